#pragma once
#include "app/AnfitriaoFluxos.h"
#include "app/AnfitriaoLadoSessao.h"
#include "app/Aplicativo.h"
#include "app/ArgumentosPc.h"
#include "app/Camadas.h"
#include "app/Montagem.h"
#include "app/EstadoConta.h"
#include "app/FluxosConta.h"
#include "app/Geometria.h"
#include "app/Ligacoes.h"
#include "app/PilhaTelas.h"
#include "app/LadoSessao.h"
#include "app/Pulsos.h"
#include "net/Servidor.h"
#include "runtime/Clock.h"
#include "runtime/Events.h"
#include <QPointer>
#include <QRect>
#include <memory>

class Botao;
class Fundo;
class Janela;
class Node;
class Shape;
class Stage;
class Tela;
class TelaAbertura;
struct UncaughtError;

// The app's root object, for the whole app run: it owns the stage settings,
// the layers, the screen and window stack, the geometry, the account state
// with its flows, and the session's side (sessions, the memory budget, the
// frame-rate governor), and runs the per-frame work, the keys and the focus.
// Screens reach it through Aplicativo, the flows through AnfitriaoFluxos and
// the session's side through AnfitriaoLadoSessao.
class VornakCelular final : public Aplicativo, public AnfitriaoFluxos, public AnfitriaoLadoSessao {
public:
    // Takes over `montagem` when the executable painted it before loading the app; makes its own otherwise.
    VornakCelular(Stage& palco, Ligacoes ligacoes, ArgumentosPc argumentos = {}, std::unique_ptr<Montagem> montagem = nullptr);
    ~VornakCelular();
    VornakCelular(const VornakCelular&) = delete;
    VornakCelular& operator=(const VornakCelular&) = delete;

    // Screens and windows.
    void trocarTela(Tela* nova) override;
    void mostrarEntrar(const QString& mensagem = {}, Controles::Mensagem tipo = Controles::Mensagem::Erro,
                       const QString& usuario = {}, bool semUsuario = false) override;
    void mostrarCadastro() override;
    void mostrarInicio() override;
    void mostrarPersonagem(const Servidor& servidor) override;
    void abrirConfig() override;
    void abrirJanela(Janela* janela) override { pilha_.abrirJanela(janela); }
    QList<Janela*> janelas() const { return pilha_.janelas(); }
    Tela* telaAtual() const override { return pilha_.telaAtual(); }
    TelaAbertura* abertura() const override;
    void aviso(const QString& titulo, const QString& texto) override { fluxos_.aviso(titulo, texto); }

    void pulsar(Node* ponto) override { pulsos_.pulsar(ponto); }
    void aplicarConfig() override;
    int errosSoltos() const { return errosSoltos_; }

    // Geometry and layers; tests that set the scene change the geometry.
    const Geometria& geometria() const { return geometria_; }
    Geometria& geometria() { return geometria_; }
    void modoJogo(bool ligar) override { geometria_.modoJogo(ligar); }
    QRect seguro() const override { return geometria_.seguro(); }
    const Camadas& camadas() const { return camadas_; }
    Node* raiz() const override { return camadas_.raiz(); }
    Node* camadaJanelas() const override { return camadas_.janelas(); }
    Node* camadaCarga() const override { return camadas_.carga(); }
    Fundo* fundo() const override { return camadas_.fundo(); }
    Stage& palco() const override { return palco_; }

    // Account state: screens read it; the flows, and tests that set the scene, change it.
    const EstadoConta& conta() const override { return conta_; }
    EstadoConta& conta() { return conta_; }

    // Launch and account flows.
    void iniciarAbertura();
    void consultarServidores(std::function<void()> pronto) override { fluxos_.consultarServidores(std::move(pronto)); }
    void entrarConta(const QString& usuario, const QString& senha, bool lembrar, Resposta fim) override;
    void criarConta(const QString& nome, const QString& email, const QString& senha, Resposta fim) override;
    void jogar(const Servidor& servidor, Botao* botao = nullptr, bool renovado = false) override;
    void criarPersonagem(const Servidor& servidor, const QString& apelido, bool menino, Resposta fim,
                         bool renovado = false) override;
    void menuConta(Node* ancora) override;
    void sairDaConta(bool esquecer) { fluxos_.sairDaConta(esquecer); }

    // The session's side.
    bool temSessao() const override { return sessao_.temSessao(); }
    void encerrarSessao(const QString& motivo) override { sessao_.encerrarSessao(motivo); }
    bool memoriaCheia() override { return sessao_.memoriaCheia(); }
    // Through Ligacoes::iniciarSessao when a test stands in for the session.
    void iniciarSessao(const Servidor& servidor, const QString& chave) override;
    LadoSessao& ladoSessao() { return sessao_; }

    // Ends everything: listeners, timers, layers. Late callbacks do nothing.
    void encerrar();

private:
    void erroSolto(const UncaughtError& e);
    qint64 msParado() const;
    void aoQuadro();
    void aoTecla(KeyEvent& e);
    bool teclaDeTeste(KeyEvent& e);
    void voltar(KeyEvent& e);
    void aoFoco(bool ativo);
    void aplicarSom();
    void manterTelaAcesa(bool sim);
    void aoToque();

    Stage& palco_;
    Ligacoes lig_;
    ArgumentosPc args_;
    std::unique_ptr<Montagem> montagem_;
    Camadas& camadas_;
    EstadoConta conta_;
    Geometria& geometria_;
    PilhaTelas& pilha_;
    FluxosConta fluxos_;
    Pulsos pulsos_;
    LadoSessao sessao_;
    QPointer<TelaAbertura> abertura_;
    int errosSoltos_ = 0;
    int telaAcesa_ = -1;
    int quadrosAcesa_ = 0;
    qint64 ultimoToque_ = 0;
    Handle quadro_, inicio_;
    int teclaId_ = 0, resizeId_ = 0, focoId_ = 0, toqueId_ = 0;
    bool encerrado_ = false;
    bool emSegundoPlano_ = false;
};
