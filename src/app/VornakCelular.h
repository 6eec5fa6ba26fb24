#pragma once
#include "app/ArgumentosPc.h"
#include "app/Ligacoes.h"
#include "app/Pulsos.h"
#include "app/screens/TelaAbertura.h"
#include "runtime/Clock.h"
#include "net/Servidor.h"
#include "runtime/Events.h"
#include <memory>
#include <QPointer>
#include <QRect>

class Botao;
class Fundo;
class Stage;
class Node;
class Shape;
class Tela;
class Janela;
class TelaAbertura;
struct UncaughtError;

// The app's root object: owns the stage settings, the layers, the current
// screen, the open windows and the account state, for the whole app run.
class VornakCelular {
public:
    VornakCelular(Stage& palco, Ligacoes ligacoes, ArgumentosPc argumentos = {});
    ~VornakCelular();
    VornakCelular(const VornakCelular&) = delete;
    VornakCelular& operator=(const VornakCelular&) = delete;

    static QString versao();

    // Screens and windows.
    void trocarTela(Tela* nova);
    // With no user given, the first remembered account's user is filled in, unless semUsuario.
    void mostrarEntrar(const QString& mensagem = {}, const QString& tipo = QStringLiteral("erro"),
                       const QString& usuario = {}, bool semUsuario = false);
    void mostrarCadastro();
    void mostrarInicio();
    void mostrarPersonagem(const Servidor& servidor);
    void abrirConfig();
    void abrirJanela(Janela* janela);
    void fecharJanelas();
    QList<Janela*> janelas() const;
    Tela* telaAtual() const { return telaAtual_; }
    TelaAbertura* abertura() const { return abertura_; }

    void pulsar(Node* ponto);
    void aplicarConfig();
    bool eDoApp(const Node* n) const { return n == raiz_; }
    void erroSolto(const UncaughtError& e);
    int errosSoltos() const { return errosSoltos_; }

    // Geometry.
    void modoJogo(bool ligar);
    void medirTela();
    void escalarJogo();
    void remontar();
    bool preencher() const;
    bool preencherAtivo() const;
    QRect seguro() const { return seguro_; }
    bool noJogo() const { return noJogo_; }
    int larguraTela() const { return larguraTela_; }
    int alturaTela() const { return alturaTela_; }
    double escalaJogoX() const { return escalaJogoX_; }
    double escalaJogoY() const { return escalaJogoY_; }
    double margemJogoX() const { return margemJogoX_; }
    double margemJogoY() const { return margemJogoY_; }
    Shape* molduraJogo() const { return molduraJogo_; }
    Shape* mascaraRecorte() const { return mascaraRecorte_; }
    static constexpr double LIMIAR_PREENCHER = 1.6583333333333334;  // 995 / 600

    // Account state.
    QString token;
    QString uhash;
    QString usuario;
    QString nomeExibido;
    QString personagemApelido;
    int personagemNivel = 0;
    bool servidorNoAr = false;
    int jogadoresOnline = 0;
    QList<Servidor> servidores;  // from the launch check, completed by the status sweep
    bool temSessao() const { return false; }

    // Launch and account flows. Screens get one answer per call.
    using Resposta = std::function<void(bool ok, const QString& mensagem)>;
    void iniciarAbertura();
    void entrarAutomatico();
    void consultarServidores(std::function<void()> pronto);
    void entrarConta(const QString& usuario, const QString& senha, bool lembrar, Resposta fim);
    void criarConta(const QString& nome, const QString& email, const QString& senha, Resposta fim);
    void jogar(const Servidor& servidor, Botao* botao = nullptr, bool renovado = false);
    void criarPersonagem(const Servidor& servidor, const QString& apelido, bool menino, Resposta fim,
                         bool renovado = false);
    void menuConta(Node* ancora);
    void sairDaConta(bool esquecer);
    void aviso(const QString& titulo, const QString& texto);
    void renovarToken(std::function<void()> depois);
    void lerPersonagem(std::function<void()> depois);
    void voltarAoInicio();
    void encerrarSessao(const QString& motivo);

    Stage& palco() const { return palco_; }
    Node* raiz() const { return raiz_; }
    Node* camadaTelas() const { return camadaTelas_; }
    Node* camadaJanelas() const { return camadaJanelas_; }
    Fundo* fundo() const { return fundo_; }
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
    void posicionarCamadas();
    void desenharMoldura();
    void aoInvocar();
    void verificarMedidas();
    void aplicarEscalaPalco();
    void aplicarQualidade();
    QString assinatura() const;
    void aoToque();

    Stage& palco_;
    Ligacoes lig_;
    ArgumentosPc args_;
    Node* raiz_ = nullptr;
    Fundo* fundo_ = nullptr;
    Node* camadaTelas_ = nullptr;
    Shape* molduraJogo_ = nullptr;
    Node* camadaCarga_ = nullptr;
    Node* camadaJanelas_ = nullptr;
    Shape* mascaraRecorte_ = nullptr;
    QPointer<Tela> telaAtual_;
    QPointer<TelaAbertura> abertura_;
    bool noJogo_ = false;
    int errosSoltos_ = 0;
    int telaAcesa_ = -1;
    int quadrosAcesa_ = 0;
    int larguraTela_ = 0, alturaTela_ = 0;
    QRect seguro_;
    bool medirPendente_ = false;
    QString assinaturaTela_;
    QString ultimaArea_;
    double escalaJogoX_ = 1, escalaJogoY_ = 1, margemJogoX_ = 0, margemJogoY_ = 0;
    qint64 remedirAte_ = 0;
    int quadrosRemedir_ = 0;
    qint64 ultimoToque_ = 0;
    Pulsos pulsos_;
    Handle quadro_, inicio_, fundoPendente_;
    int teclaId_ = 0, resizeId_ = 0, focoId_ = 0, toqueId_ = 0;
    bool encerrado_ = false;
    // Wraps a late callback (network answer, delayed step) so it does nothing once the controller ended.
    template <typename F>
    auto vivo(F fn)
    {
        std::weak_ptr<bool> w = vida_;
        return [w, fn](auto&&... a) {
            if (w.lock())
                fn(std::forward<decltype(a)>(a)...);
        };
    }
    std::shared_ptr<bool> vida_ = std::make_shared<bool>(true);
    std::vector<Handle> passos_;
    bool emSegundoPlano_ = false;
};
