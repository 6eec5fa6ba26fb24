/*
 * Tells the battle pass, when the session has one, that the hall was entered or left, by invoking
 * its methods by name.
 */
#include "PresencaPasse.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include <exception>

namespace {
QObject* passe(ClassSpace* space)
{
    const QString nome = QString::fromLatin1(PresencaPasse::PASSE);
    return space && space->has(nome) ? space->classObject(nome) : nullptr;
}

// Runs `chamada` and turns its failure into a log line: a false result logs "passe: sem " and the
// operation. Without services the call still runs, unlogged.
template<class F>
void guardado(ModuleServices* services, const char* operacao, F chamada)
{
    auto log = [services](const QString& l) {
        if (services)
            services->log(QStringLiteral("passe: ") + l);
    };
    try {
        if (!chamada())
            log(QStringLiteral("sem %1").arg(QString::fromLatin1(operacao)));
    } catch (const std::exception& e) {
        log(QString::fromUtf8(e.what()));
    } catch (...) {
        log(QStringLiteral("erro em %1").arg(QString::fromLatin1(operacao)));
    }
}
}  // namespace

void PresencaPasse::entrou(ClassSpace* space, ModuleServices* services, QObject* barra)
{
    QObject* p = passe(space);
    if (!p)
        return;
    guardado(services, "entrouNoSalao", [p, barra] {
        // Direct, so the call runs before this returns and an exception it throws lands in
        // guardado's try.
        return QMetaObject::invokeMethod(p, "entrouNoSalao", Qt::DirectConnection, Q_ARG(QObject*, barra));
    });
}

void PresencaPasse::saiu(ClassSpace* space, ModuleServices* services)
{
    QObject* p = passe(space);
    if (!p)
        return;
    guardado(services, "saiuDoSalao", [p] { return QMetaObject::invokeMethod(p, "saiuDoSalao", Qt::DirectConnection); });
}
