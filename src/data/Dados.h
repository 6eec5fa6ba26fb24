#pragma once
#include "data/Conta.h"
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class SecureStore;

// The app's small persistent store: the four player settings and the
// remembered accounts in "vornak-app.json", the passwords in the device's
// secure store (or enciphered with the local key when it cannot be used).
// Class-wide; every change is saved at once.
class Dados {
public:
    static const char* const ARQUIVO;
    static constexpr int MAX_CONTAS = 6;
    static constexpr int FPS_MIN = 30;
    static constexpr int FPS_MAX = 60;

    // Loads the settings file, then imports the earlier app's account.
    static void carregar();
    // Writes the settings file atomically; false (and logged) on failure.
    static bool salvar();
    static QString qualidadeAutomatica();

    static bool som();
    static QString qualidade();  // "low", "medium", "high"
    static int fps();            // 30 to 60
    static QString telaJogo();   // "preencher", "original"
    static void mudarSom(bool ligado);
    static bool mudarQualidade(const QString& qualidade);  // false: not an accepted value
    static void mudarFps(int fps);                         // clamped to 30..60
    static bool mudarTelaJogo(const QString& modo);        // false: not an accepted value

    // Most recently used first, at most six.
    static const QList<Conta>& contas();
    static std::optional<Conta> conta(const QString& usuario);
    static Conta lembrarConta(const QString& usuario, const QString& nome, const std::optional<QString>& senha,
                              bool lembrar);
    static void esquecerConta(const QString& usuario);
    static void atualizarPersonagem(const QString& usuario, const std::optional<QString>& apelido, int nivel);
    // The remembered password, once every secure-store job asked before has
    // ended; may call back before returning.
    using RetornoSenha = std::function<void(const std::optional<QString>& senha)>;
    static void senhaDe(const std::optional<Conta>& conta, RetornoSenha fim);
    // Runs `fim` once every secure-store job asked so far has ended.
    static void depoisDoCofre(std::function<void()> fim);

    // The secure store to use (not owned); null means the device's keychain.
    // Jobs still running on the previous store are dropped.
    static void usarCofre(SecureStore* cofre);
    // Tests: back to defaults, forget the local key and the store, drop store jobs.
    static void reiniciar();

private:
    static void guardarSenha(Conta& conta, const std::optional<QString>& senha);
    static void importarAntigo();
};
