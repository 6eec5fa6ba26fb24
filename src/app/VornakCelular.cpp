#include "app/VornakCelular.h"
#include "app/AreaSegura.h"
#include "base/Log.h"
#include "data/Dados.h"
#include "net/Api.h"
#include "base/Medidas.h"
#include "app/screens/Janela.h"
#include "app/screens/JanelaConfig.h"
#include "app/screens/TelaCadastro.h"
#include "app/screens/TelaEntrar.h"
#include "app/screens/TelaInicio.h"
#include "app/screens/TelaPersonagem.h"
#include "app/screens/TelaAbertura.h"
#include "ui/Animacao.h"
#include "ui/Fundo.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include <QRegularExpression>
#include <cmath>

QString VornakCelular::versao()
{
    const QString v = QString::fromLatin1(VORNAK_VERSION);
    return v.isEmpty() ? QStringLiteral("?") : v;
}

VornakCelular::VornakCelular(Stage& palco, Ligacoes ligacoes, ArgumentosPc argumentos)
    : palco_(palco), lig_(std::move(ligacoes)), args_(std::move(argumentos))
{
    // 1. Stage settings; a refused setting is ignored.
    palco_.setBackground(Medidas::cor(Medidas::FUNDO));
    palco_.setFrameRate(60);
    palco_.setQuality(QStringLiteral("high"));
    // 2-3. Fonts, uncaught errors.
    Medidas::registrarFontes();
    Runtime::setErrorHandler([this](const UncaughtError& e) { erroSolto(e); });
    // 4. Banner.
    const DeviceInfo d = Runtime::device().info();
    const QStringList banner = {
        QStringLiteral("Vornak (APK novo) ") + versao(),
        d.os,
        d.runtime,
        d.cpu,
        QStringLiteral("tela %1x%2 @ %3 dpi").arg(d.screen.width()).arg(d.screen.height()).arg(d.dpi),
        QStringLiteral("servidor ") + Api::base(),
    };
    Log::info(banner.join(QStringLiteral(" | ")));
    for (const QString& aviso : args_.avisos)
        Log::info(aviso);
    // 5-6. Settings and accounts; memory probe.
    Dados::carregar();
    if (lig_.sondarMemoria)
        lig_.sondarMemoria(*this);
    // 8-10. Sound, screen idle mode, focus.
    aplicarSom();
    manterTelaAcesa(false);
    focoId_ = palco_.onFocus([this](bool ativo) { aoFoco(ativo); });
    // 11. Layers, bottom to top.
    raiz_ = new Node;
    raiz_->setName(QStringLiteral("vornak"));
    fundo_ = new Fundo;
    fundo_->setAlpha(0);  // fades in with the first screen
    raiz_->addChild(fundo_);
    camadaTelas_ = raiz_->addChild(new Node);
    molduraJogo_ = new Shape;
    molduraJogo_->setInteractive(false);
    raiz_->addChild(molduraJogo_);
    molduraJogo_->setVisible(false);
    camadaCarga_ = raiz_->addChild(new Node);
    camadaJanelas_ = raiz_->addChild(new Node);
    mascaraRecorte_ = new Shape;
    mascaraRecorte_->setInteractive(false);
    raiz_->addChild(mascaraRecorte_);
    palco_.root()->addChild(raiz_);
    // 12. Resize, frames, keys at priority 100, input for idle tracking.
    resizeId_ = palco_.onResize([this] {
        if (!noJogo_)
            medirPendente_ = true;
    });
    quadro_ = Runtime::clock().onFrame([this] { aoQuadro(); });
    teclaId_ = palco_.onKey(100, [this](KeyEvent& e) { aoTecla(e); });
    toqueId_ = palco_.onPointerAny([this](const PointerEvent&) { aoToque(); });
    ultimoToque_ = Runtime::clock().now();
    // 13. Desktop test arguments, then the first measurement.
    aoInvocar();
    medirTela();
    // 14. Opening screen.
    auto* abertura = new TelaAbertura(this);
    abertura->aoTentar = [this] { iniciarAbertura(); };
    abertura->aoSairApp = [] { Runtime::device().exit(0); };
    abertura_ = abertura;
    trocarTela(abertura);
    // 15. The launch flow, 450 ms later.
    inicio_ = Runtime::clock().after(450, [this] {
        if (lig_.iniciarAbertura)
            lig_.iniciarAbertura(*this);
        else
            iniciarAbertura();
    });
}

VornakCelular::~VornakCelular() { encerrar(); }

void VornakCelular::encerrar()
{
    if (encerrado_)
        return;
    encerrado_ = true;
    quadro_.cancel();
    inicio_.cancel();
    fundoPendente_.cancel();
    vida_.reset();
    for (Handle& h : passos_)
        h.cancel();
    pulsos_.encerrar();
    for (int id : {teclaId_, resizeId_, focoId_, toqueId_})
        palco_.removeListener(id);
    Runtime::setErrorHandler(nullptr);
    if (telaAtual_)
        telaAtual_->fechar();
    if (raiz_) {
        raiz_->removeFromParent();
        delete raiz_;
        raiz_ = nullptr;
    }
}

// --- Screens and windows ---------------------------------------------------

void VornakCelular::trocarTela(Tela* nova)
{
    if (encerrado_)
        return;
    Tela* velha = telaAtual_;
    if (velha) {
        velha->fechar();
        velha->setChildrenInteractive(false);
        velha->setInteractive(false);
        QPointer<Tela> alvo(velha);
        OpcoesAnimacao op;
        op.fim = [alvo] {
            if (alvo)
                alvo->destroy();
        };
        Animacao::para(velha, 0.18, {{QStringLiteral("alpha"), 0}}, op);
    }
    telaAtual_ = nova;
    if (!nova)
        return;
    const bool fundoInvisivel = !fundo_->isVisible() || fundo_->alpha() <= 0;
    if (!fundo_->isVisible() || fundo_->alpha() < 1) {
        fundo_->setVisible(true);
        Animacao::para(fundo_, 0.3, {{QStringLiteral("alpha"), 1}});
    }
    fundoPendente_.cancel();
    const QString estilo = nova->estiloFundo();
    auto montarFundo = [this, estilo] {
        fundo_->montar(larguraTela_, alturaTela_, estilo);
        fundo_->ligar();
    };
    // A backdrop that is not showing yet is composed once the window has painted its first frame (or on
    // the next frame tick when nothing is shown), so the player sees the screen sooner; it fades in anyway.
    if (fundoInvisivel) {
        fundoPendente_ = Runtime::clock().onFrame([this, montarFundo] {
            if (palco_.isShown() && palco_.paintCount() == 0)
                return;
            fundoPendente_.cancel();
            montarFundo();
        });
    } else {
        montarFundo();
    }
    nova->montar(seguro_.width(), seguro_.height());
    nova->setAlpha(0);
    camadaTelas_->addChild(nova);
    OpcoesAnimacao entrada;
    entrada.atraso = velha ? 0.08 : 0;
    Animacao::para(nova, 0.3, {{QStringLiteral("alpha"), 1}}, entrada);
    nova->entrar();
}

void VornakCelular::mostrarEntrar(const QString& mensagem, const QString& tipo, const QString& usuarioInicial,
                                  bool semUsuario)
{
    QString u = usuarioInicial;
    if (u.isEmpty() && !semUsuario && !Dados::contas().isEmpty())
        u = Dados::contas().first().usuario;
    trocarTela(lig_.telaEntrar ? lig_.telaEntrar(*this, mensagem, tipo, u) : new TelaEntrar(this, mensagem, tipo, u));
}

void VornakCelular::mostrarCadastro()
{
    trocarTela(lig_.telaCadastro ? lig_.telaCadastro(*this) : new TelaCadastro(this));
}

void VornakCelular::mostrarInicio()
{
    trocarTela(lig_.telaInicio ? lig_.telaInicio(*this) : new TelaInicio(this));
}

void VornakCelular::mostrarPersonagem(const Servidor& servidor)
{
    trocarTela(lig_.telaPersonagem ? lig_.telaPersonagem(*this, servidor) : new TelaPersonagem(this, servidor));
}

void VornakCelular::abrirConfig()
{
    abrirJanela(new JanelaConfig(this));
}

void VornakCelular::abrirJanela(Janela* janela)
{
    if (!janela || encerrado_)
        return;
    janela->montar(seguro_.width(), seguro_.height());
    camadaJanelas_->addChild(janela);
    janela->mostrar();
}

QList<Janela*> VornakCelular::janelas() const
{
    QList<Janela*> out;
    for (Node* n : camadaJanelas_->childNodes()) {
        if (auto* j = qobject_cast<Janela*>(n))
            out.append(j);
    }
    return out;
}

void VornakCelular::fecharJanelas()
{
    QList<Janela*> js = janelas();
    for (int i = int(js.size()) - 1; i >= 0; --i)
        js[i]->fechar();
}

void VornakCelular::pulsar(Node* ponto) { pulsos_.pulsar(ponto); }

// --- Settings, sound, screen sleep ------------------------------------------

void VornakCelular::aplicarSom()
{
    Runtime::device().setVolume(Dados::som() ? 1 : 0);
}

void VornakCelular::aplicarConfig()
{
    aplicarSom();
    if (noJogo_) {
        aplicarQualidade();
        escalarJogo();
        remontar();
    }
    Log::info(QStringLiteral("configuracoes: som ") + (Dados::som() ? QStringLiteral("ligado") : QStringLiteral("mudo"))
              + QStringLiteral(", qualidade ") + Dados::qualidade() + QStringLiteral(", fps ") + QString::number(Dados::fps())
              + QStringLiteral(", tela do jogo ") + Dados::telaJogo());
}

void VornakCelular::manterTelaAcesa(bool sim)
{
    const int estado = sim ? 1 : 0;
    if (estado == telaAcesa_)
        return;
    telaAcesa_ = estado;
    Runtime::device().setKeepAwake(sim);
    if (noJogo_)
        Log::info(sim ? QStringLiteral("tela do celular: sempre acesa (jogando)")
                      : QStringLiteral("tela do celular: apaga no tempo do aparelho (parado ha 5 min fora da partida)"));
}

void VornakCelular::aoFoco(bool ativo)
{
    if (!ativo) {
        emSegundoPlano_ = true;
        Runtime::device().setVolume(0);
        Log::info(QStringLiteral("segundo plano: som pausado") + (noJogo_ ? QStringLiteral(" (no jogo)") : QString()));
        return;
    }
    // The first activation at launch is not a return.
    if (!emSegundoPlano_)
        return;
    emSegundoPlano_ = false;
    aplicarSom();
    Log::info(Dados::som() ? QStringLiteral("de volta: som ligado") : QStringLiteral("de volta: som mudo"));
}

// --- Frames --------------------------------------------------------------------

qint64 VornakCelular::msParado() const { return Runtime::clock().now() - ultimoToque_; }

void VornakCelular::aoToque() { ultimoToque_ = Runtime::clock().now(); }

void VornakCelular::aoQuadro()
{
    if (encerrado_)
        return;
    verificarMedidas();
    if (noJogo_) {
        aplicarEscalaPalco();
        Node* topo = palco_.root()->childAt(palco_.root()->childCount() - 1);
        if (topo != raiz_)
            palco_.root()->addChild(raiz_);
    }
    if (!noJogo_ && !temSessao()) {
        const double alvo = (Animacao::rodando() || msParado() < 2500) ? 60 : 30;
        if (palco_.frameRate() != alvo)
            palco_.setFrameRate(alvo);
    }
    if (++quadrosAcesa_ >= 30) {
        quadrosAcesa_ = 0;
        manterTelaAcesa(noJogo_ && msParado() < 300000);
    }
    pulsos_.animar(Runtime::clock().now());
}

// --- Keys ----------------------------------------------------------------------

void VornakCelular::aoTecla(KeyEvent& e)
{
    if (encerrado_)
        return;
    if (Runtime::device().isDesktopTestBuild() && teclaDeTeste(e))
        return;
    if (e.back)
        voltar(e);
}

bool VornakCelular::teclaDeTeste(KeyEvent& e)
{
    const bool logado = !token.isEmpty();
    auto caso = [&](const char* linha, bool condicao, const std::function<void()>& acao) {
        Log::info(QString::fromUtf8(linha));
        if (condicao && acao)
            acao();
        e.consume();
        return true;
    };
    switch (e.key) {
    case Qt::Key_F2:
        return caso("teste no PC: configuracoes", true, [this] { abrirConfig(); });
    case Qt::Key_F3:
        return caso("teste no PC: entrar (contas salvas)", !temSessao(), [this] { mostrarEntrar(); });
    case Qt::Key_F4:
        return caso("teste no PC: criar conta", !temSessao(), [this] { mostrarCadastro(); });
    case Qt::Key_F5:
        return caso("teste no PC: jogar", !temSessao() && !servidores.isEmpty() && logado, [this] {
            jogar(servidores.first());
        });
    case Qt::Key_F6:
        return caso("teste no PC: inicio", !temSessao() && logado, [this] { mostrarInicio(); });
    case Qt::Key_F7:
        return caso("teste no PC: menu da conta", !temSessao() && logado, [this] { menuConta(nullptr); });
    case Qt::Key_F11:
        return caso("teste no PC: criar personagem (layout)", !temSessao() && !servidores.isEmpty() && logado, [this] {
            mostrarPersonagem(servidores.first());
        });
    case Qt::Key_F8:
        Log::info(QStringLiteral("teste no PC (F8): botao voltar do Android"));
        e.back = true;
        return false;
    default:
        // F9 and F10 act on a running session only.
        return false;
    }
}

void VornakCelular::voltar(KeyEvent& e)
{
    const QList<Janela*> js = janelas();
    for (int i = int(js.size()) - 1; i >= 0; --i) {
        if (js[i]->aberta()) {
            e.consume();
            if (js[i]->fechavel())
                js[i]->fechar();
            return;
        }
    }
    if (temSessao()) {
        e.consume();
        abrirJanela(Janela::aviso(QStringLiteral("Vornak"), QStringLiteral("Você está no jogo. O que deseja fazer?"),
                                  {{QStringLiteral("Sair do jogo"), QStringLiteral("normal"),
                                    [this] {
                                        encerrarSessao(QStringLiteral("voltar do Android"));
                                        mostrarInicio();
                                    }},
                                   {QStringLiteral("Configurações"), QStringLiteral("normal"), [this] { abrirConfig(); }},
                                   {QStringLiteral("Continuar"), QStringLiteral("ouro"), nullptr}}));
        return;
    }
    if (telaAtual_ && telaAtual_->voltar())
        e.consume();
}

// --- Uncaught errors -----------------------------------------------------------

void VornakCelular::erroSolto(const UncaughtError& e)
{
    ++errosSoltos_;
    if (errosSoltos_ > 50)
        return;
    QString texto = e.stack.isEmpty() ? e.message : e.message + QLatin1Char('\n') + e.stack;
    static const QRegularExpression chave(QStringLiteral("key=[^&\\s]+"));
    texto.replace(chave, QStringLiteral("key=***"));
    Log::info(QStringLiteral("ERRO NAO TRATADO: ") + texto);
}
