#pragma once
#include "app/ArgumentosPc.h"
#include "app/Ligacoes.h"
#include "app/Pulsos.h"
#include "app/Transicoes.h"
#include "app/screens/TelaAbertura.h"
#include "runtime/Clock.h"
#include "runtime/Events.h"
#include <QPointer>
#include <QRect>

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
    void mostrarEntrar(const QString& mensagem = {}, const QString& tipo = QStringLiteral("erro"), const QString& usuario = {});
    void mostrarCadastro();
    void mostrarInicio();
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
    int servidores = 0;  // number of servers known from the launch check
    bool temSessao() const { return false; }

    Stage& palco() const { return palco_; }
    Node* raiz() const { return raiz_; }
    Node* camadaTelas() const { return camadaTelas_; }
    Node* camadaJanelas() const { return camadaJanelas_; }
    Node* fundo() const { return fundo_; }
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
    Node* fundo_ = nullptr;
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
    Transicoes transicoes_;
    Pulsos pulsos_;
    Handle quadro_, inicio_;
    int teclaId_ = 0, resizeId_ = 0, focoId_ = 0, toqueId_ = 0;
    bool encerrado_ = false;
    bool emSegundoPlano_ = false;
};
