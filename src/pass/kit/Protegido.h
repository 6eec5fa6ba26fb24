#pragma once
#include "kit/ArtePasse.h"
#include <exception>

// Runs `f`, a call into the game that may throw, and answers true; when it
// throws, logs "passe: " + onde + ": " + the error's text (through `kit`,
// when there is one) and answers false.
template<class F>
bool protegido(const ArtePasse* kit, const QString& onde, F&& f)
{
    QString erro;
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        erro = QString::fromUtf8(e.what());
    } catch (...) {
        erro = QStringLiteral("erro desconhecido");
    }
    if (kit)
        kit->log(QStringLiteral("passe: ") + onde + QStringLiteral(": ") + erro);
    return false;
}
