#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// What the app remembers of game modules that ended it while they were
// opening. A signed module can still crash the process, and nothing on one
// thread catches that: so a marker naming the file and its signature's
// digest is written before the module's code first runs and cleared once
// the game is up. A marker found on the next start names the file that
// ended the app; per file the digest that did so is counted, and the same
// digest ending the app twice keeps it out until the site serves another.
// Holds no state in memory: every call works on one file in private storage.
class GuardaModulos {
public:
    static const char* const ARQUIVO;  // "modulos-abertos.json"
    static constexpr int VEZES_QUARENTENA = 2;
    static constexpr int MAX_ARQUIVOS = 16;

    struct Queda {
        QString arquivo;
        QString digesto;
        int vezes = 0;
    };

    // Hex SHA-256 of a module's signature.
    static QString digesto(const QByteArray& assinatura);
    static QString curto(const QString& digesto) { return digesto.left(8); }

    static void marcar(const QString& arquivo, const QString& digesto);
    static void limpar();
    // On start: a marker left over is a module that ended the app while
    // opening. Logs it, drops the cached copy when it is the loader, counts it
    // and clears the marker; none when there was no marker.
    static std::optional<Queda> conferirInicio();
    static bool emQuarentena(const QString& arquivo, const QString& digesto);

    static QString caminho();
};
