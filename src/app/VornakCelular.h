#pragma once
#include "app/Aplicativo.h"
#include "app/ArgumentosPc.h"
#include "app/Camadas.h"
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
// and its flows, and runs the per-frame work, the keys and the focus.
// Screens reach it through Aplicativo only.
//
// The game session's side (starting and ending a session, its loading and
// disconnect screens) and the memory budget come as a piece of their own
// beside the flows; until then they are reached through Ligacoes
// (sondarMemoria, memoriaCheia, iniciarSessao), temSessao() is false and
// encerrarSessao() has nothing to end.
class VornakCelular final : public Aplicativo {
public:
    VornakCelular(Stage& palco, Ligacoes ligacoes, ArgumentosPc argumentos = {});
    ~VornakCelular();
    VornakCelular(const VornakCelular&) = delete;
    VornakCelular& operator=(const VornakCelular&) = delete;

    // Screens and windows.
    void trocarTela(Tela* nova);
    void mostrarEntrar(const QString& mensagem = {}, const QString& tipo = QStringLiteral("erro"),
                       const QString& usuario = {}, bool semUsuario = false) override;
    void mostrarCadastro() override;
    void mostrarInicio() override;
    void mostrarPersonagem(const Servidor& servidor);
    void abrirConfig() override;
    void abrirJanela(Janela* janela) override { pilha_.abrirJanela(janela); }
    void fecharJanelas() { pilha_.fecharJanelas(); }
    QList<Janela*> janelas() const { return pilha_.janelas(); }
    Tela* telaAtual() const { return pilha_.telaAtual(); }
    TelaAbertura* abertura() const;

    void pulsar(Node* ponto) override { pulsos_.pulsar(ponto); }
    void aplicarConfig() override;
    bool eDoApp(const Node* n) const { return n && n == camadas_.raiz(); }
    void erroSolto(const UncaughtError& e);
    int errosSoltos() const { return errosSoltos_; }

    // Geometry.
    const Geometria& geometria() const { return geometria_; }
    void modoJogo(bool ligar) { geometria_.modoJogo(ligar); }
    void medirTela() { geometria_.medirTela(); }
    void escalarJogo() { geometria_.escalarJogo(); }
    void remontar() { geometria_.remontar(); }
    bool preencher() const { return geometria_.preencher(); }
    bool preencherAtivo() const { return geometria_.preencherAtivo(); }
    QRect seguro() const { return geometria_.seguro(); }
    bool noJogo() const { return geometria_.noJogo(); }
    int larguraTela() const { return geometria_.larguraTela(); }
    int alturaTela() const { return geometria_.alturaTela(); }
    double escalaJogoX() const { return geometria_.escalaJogoX(); }
    double escalaJogoY() const { return geometria_.escalaJogoY(); }
    double margemJogoX() const { return geometria_.margemJogoX(); }
    double margemJogoY() const { return geometria_.margemJogoY(); }
    Shape* molduraJogo() const { return camadas_.moldura(); }
    Shape* mascaraRecorte() const { return camadas_.recorte(); }
    static constexpr double LIMIAR_PREENCHER = Geometria::LIMIAR_PREENCHER;

    // Account state: screens read it; the flows, and tests that set the scene, change it.
    const EstadoConta& conta() const override { return conta_; }
    EstadoConta& conta() { return conta_; }

    // Launch and account flows.
    void iniciarAbertura();
    void entrarAutomatico() { fluxos_.entrarAutomatico(); }
    void consultarServidores(std::function<void()> pronto) override { fluxos_.consultarServidores(std::move(pronto)); }
    void entrarConta(const QString& usuario, const QString& senha, bool lembrar, Resposta fim) override;
    void criarConta(const QString& nome, const QString& email, const QString& senha, Resposta fim) override;
    void jogar(const Servidor& servidor, Botao* botao = nullptr, bool renovado = false) override;
    void criarPersonagem(const Servidor& servidor, const QString& apelido, bool menino, Resposta fim,
                         bool renovado = false) override;
    void menuConta(Node* ancora) override;
    void sairDaConta(bool esquecer) { fluxos_.sairDaConta(esquecer); }
    void aviso(const QString& titulo, const QString& texto) { fluxos_.aviso(titulo, texto); }
    void renovarToken(std::function<void()> depois) { fluxos_.renovarToken(std::move(depois)); }
    void lerPersonagem(std::function<void()> depois) { fluxos_.lerPersonagem(std::move(depois)); }
    void voltarAoInicio() { fluxos_.voltarAoInicio(); }

    // The session's side.
    bool temSessao() const { return sessao_.temSessao(); }
    void encerrarSessao(const QString& motivo) { sessao_.encerrarSessao(motivo); }
    bool memoriaCheia() { return sessao_.memoriaCheia(); }
    void iniciarSessao(const Servidor& servidor, const QString& chave) { sessao_.iniciarSessao(servidor, chave); }
    LadoSessao& ladoSessao() { return sessao_; }
    ControleFps& fps() { return sessao_.fps(); }

    Stage& palco() const { return palco_; }
    Node* raiz() const { return camadas_.raiz(); }
    Node* camadaTelas() const { return camadas_.telas(); }
    Node* camadaJanelas() const { return camadas_.janelas(); }
    Node* camadaCarga() const { return camadas_.carga(); }
    Fundo* fundo() const { return camadas_.fundo(); }
    int telaAcesa() const { return telaAcesa_; }
    qint64 msParado() const;
    const Ligacoes& ligacoes() const { return lig_; }

    // Ends everything: listeners, timers, layers. Late callbacks do nothing.
    void encerrar();

private:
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
    Camadas camadas_;
    EstadoConta conta_;
    Geometria geometria_;
    PilhaTelas pilha_;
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
