#pragma once
#include "net/Servidor.h"
#include "runtime/Clock.h"
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class Botao;
class EstadoConta;
class Node;
class AnfitriaoFluxos;

// The launcher's flows between start-up and the game: the launch check on
// the opening screen, the status sweep, automatic and manual login,
// registration, the account menu, and the way into the game with one silent
// re-login when the token has expired. They set the account state and ask
// their host for screens, windows and the session.
class FluxosConta {
public:
    using Resposta = std::function<void(bool ok, const QString& mensagem)>;

    FluxosConta(AnfitriaoFluxos& app, EstadoConta& conta);
    ~FluxosConta();
    FluxosConta(const FluxosConta&) = delete;
    FluxosConta& operator=(const FluxosConta&) = delete;

    void iniciarAbertura();
    void consultarServidores(std::function<void()> pronto);
    void entrarConta(const QString& usuario, const QString& senha, bool lembrar, Resposta fim);
    void criarConta(const QString& nome, const QString& email, const QString& senha, Resposta fim);
    void jogar(const Servidor& servidor, Botao* botao, bool renovado);
    void criarPersonagem(const Servidor& servidor, const QString& apelido, bool menino, Resposta fim, bool renovado);
    void menuConta(Node* ancora);
    void sairDaConta(bool esquecer);
    void aviso(const QString& titulo, const QString& texto);

    // Cancels the pending steps; answers that come later do nothing.
    void encerrar();

private:
    void entrarAutomatico();
    void renovarToken(std::function<void()> depois);
    void lerPersonagem(std::function<void()> depois);
    // Home when nothing else is on screen and no game runs.
    void voltarAoInicio();

    // Wraps a late callback (network answer, delayed step) so it does nothing once ended.
    template <typename F>
    auto vivo(F fn)
    {
        std::weak_ptr<bool> w = vida_;
        return [w, fn](auto&&... a) {
            if (w.lock())
                fn(std::forward<decltype(a)>(a)...);
        };
    }

    AnfitriaoFluxos& app_;
    EstadoConta& conta_;
    std::shared_ptr<bool> vida_ = std::make_shared<bool>(true);
    std::vector<Handle> passos_;
};
