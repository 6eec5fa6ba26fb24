#pragma once
#include <QStringList>
#include <QTime>
#include <functional>

// The app's one logger: a plain text file in private storage plus the
// latest entries in memory. Never fails toward its caller.
class Log {
public:
    static constexpr int MAX_ULTIMAS = 60;
    static constexpr qint64 MAX_BYTES = 524288;
    static const char* const ARQUIVO;  // file name in private storage

    static void info(const QString& mensagem);
    static QString caminho();
    static QStringList ultimas();

    // Hides the value of every "acesso=" (any case).
    static QString mascarar(const QString& mensagem);

    // Tests: forget the resolved file and the entries; replace the local-time source.
    static void reiniciar();
    static void usarRelogio(std::function<QTime()> agora);
};
