/*
 * Builds the app around the stage and routes what the device sends into it. The constructor loads
 * the saved data, registers the listeners, puts up the opening screen and starts the launch check
 * 450 ms later. From then on aoQuadro does the per-frame work, and aoTecla passes a key to the
 * test keys, the open window, the session or the current screen. The show methods hand a screen to
 * pilha_, while account work goes to fluxos_ and game work to sessao_. encerrar undoes the
 * registrations and sets encerrado_, which aoQuadro, aoTecla and the show methods check.
 */
#include "app/VornakCelular.h"
#include "app/Montagem.h"
#include "app/screens/Janela.h"
#include "app/screens/JanelaConfig.h"
#include "app/screens/MenuConta.h"
#include "app/screens/TelaAbertura.h"
#include "app/screens/TelaCadastro.h"
#include "app/screens/TelaEntrar.h"
#include "app/screens/TelaInicio.h"
#include "app/screens/TelaPersonagem.h"
#include "app/screens/TelaQueda.h"
#include "session/Sessao.h"
#include "base/Log.h"
#include "base/Medidas.h"
#include "data/Dados.h"
#include "data/GuardaModulos.h"
#include "net/Api.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "ui/Animacao.h"
#include "ui/Fundo.h"
#include <QRegularExpression>
#include <algorithm>

// Members are initialised in the order the header declares them, and that order matters: args_
// comes before the Montagem built from it, montagem_ before the three references taken out of it,
// and conta_ before fluxos_, which is given a reference to it. Moving a declaration in the header
// can leave one of these reading an object that does not exist yet.
VornakCelular::VornakCelular(Stage& palco, Ligacoes ligacoes, ArgumentosPc argumentos, std::unique_ptr<Montagem> montagem)
    : palco_(palco),
      lig_(std::move(ligacoes)),
      args_(std::move(argumentos)),
      montagem_(montagem ? std::move(montagem) : std::make_unique<Montagem>(palco, args_)),
      camadas_(montagem_->camadas()),
      geometria_(montagem_->geometria()),
      pilha_(montagem_->pilha()),
      fluxos_(*this, conta_),
      sessao_(*this)
{
    // A scene painted before the app was loaded has its stage set up already.
    const bool pintada = montagem_->montada();
    if (!pintada)
        montagem_->prepararPalco();
    // The handler captures this, so encerrar has to clear it before the object goes.
    Runtime::setErrorHandler([this](const UncaughtError& e) { erroSolto(e); });
    // One banner line: app version, system, runtime, processor, screen and the site it talks to.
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
    // Settings and remembered accounts before anything reads them; the memory probe runs alongside.
    Dados::carregar();
    // A game module that ended the last run while opening is dropped before any entry.
    GuardaModulos::conferirInicio();
    sessao_.lerMemoriaAparelho();
    // The governor exists from start-up; outside a game it holds the chosen rate.
    sessao_.fps().setAlvo(qMax(ControleFps::MINIMO, ControleFps::lerFps(Dados::fps())));
    aplicarSom();
    // The screen may sleep as the device decides until a game runs.
    manterTelaAcesa(false);
    // The ids returned here and below are kept because encerrar needs them to remove the
    // listeners, whose callbacks all capture this.
    focoId_ = palco_.onFocus([this](bool ativo) { aoFoco(ativo); });
    // A geometry rebuild remakes the screens and windows first and the session's loading view
    // after them.
    geometria_.aoRemontar = [this] {
        pilha_.remontar();
        sessao_.remontarCarregamento();
    };
    // Keys at priority 100, above the screens' own; any pointer input counts against idleness.
    resizeId_ = palco_.onResize([this] { geometria_.aoRedimensionar(); });
    quadro_ = Runtime::clock().onFrame([this] { aoQuadro(); });
    teclaId_ = palco_.onKey(100, [this](KeyEvent& e) { aoTecla(e); });
    toqueId_ = palco_.onPointerAny([this](const PointerEvent&) { aoToque(); });
    // Idle time is counted from launch until the first touch, so the app starts at the full frame
    // rate.
    ultimoToque_ = Runtime::clock().now();
    montagem_->montar();
    // What the scene measured before the banner line is written now.
    geometria_.soltarRegistro();
    // A scene painted early may already show the opening screen. That one is linked to the app; a
    // new one is made only when there is none.
    TelaAbertura* abertura = montagem_->abertura();
    if (abertura)
        abertura->ligarApp(this);
    else
        abertura = montagem_->mostrarAbertura(this);
    abertura->aoTentar = [this] { iniciarAbertura(); };
    abertura->aoSairApp = [] { Runtime::device().exit(0); };
    // Held through a QPointer, so abertura() gives null once the screen has been deleted.
    abertura_ = abertura;
    // The opening screen shows for a moment before the launch check starts.
    inicio_ = Runtime::clock().after(450, [this] {
        // A launch function supplied in lig_ replaces the built-in check entirely.
        if (lig_.iniciarAbertura)
            lig_.iniciarAbertura(*this);
        else
            iniciarAbertura();
    });
}

VornakCelular::~VornakCelular() { encerrar(); }

TelaAbertura* VornakCelular::abertura() const { return abertura_; }

void VornakCelular::encerrar()
{
    // Runs once: the destructor calls this again after an explicit close. The flag is set before
    // the teardown starts, so a callback fired by one of the steps below finds the app already
    // closed.
    if (encerrado_)
        return;
    encerrado_ = true;
    Log::info(QStringLiteral("app: fechando"));
    // The session ends first, while the stack, the geometry and the layers it may still use are
    // there; the layers go last.
    sessao_.encerrar();
    quadro_.cancel();
    inicio_.cancel();
    fluxos_.encerrar();
    pulsos_.encerrar();
    for (int id : {teclaId_, resizeId_, focoId_, toqueId_})
        palco_.removeListener(id);
    Runtime::setErrorHandler(nullptr);
    conta_.encerrar();
    geometria_.encerrar();
    pilha_.encerrar();
    camadas_.encerrar();
}

// --- Screens and windows ---------------------------------------------------

void VornakCelular::trocarTela(Tela* nova) { pilha_.trocarTela(nova); }

void VornakCelular::mostrarEntrar(const QString& mensagem, Controles::Mensagem tipo, const QString& usuarioInicial,
                                  bool semUsuario)
{
    if (encerrado_)
        return;
    QString u = usuarioInicial;
    // Without a given user name the first remembered account fills the field. semUsuario turns
    // that off, so a caller can ask for an empty field even when accounts are saved.
    if (u.isEmpty() && !semUsuario && !Dados::contas().isEmpty())
        u = Dados::contas().first().usuario;
    // A factory set in lig_ takes the place of the built-in screen; the other show methods choose
    // in the same way.
    trocarTela(lig_.telaEntrar ? lig_.telaEntrar(*this, mensagem, tipo, u) : new TelaEntrar(this, mensagem, tipo, u));
}

void VornakCelular::mostrarCadastro()
{
    if (encerrado_)
        return;
    trocarTela(lig_.telaCadastro ? lig_.telaCadastro(*this) : new TelaCadastro(this));
}

void VornakCelular::mostrarInicio()
{
    if (encerrado_)
        return;
    trocarTela(lig_.telaInicio ? lig_.telaInicio(*this) : new TelaInicio(this));
}

void VornakCelular::mostrarPersonagem(const Servidor& servidor)
{
    if (encerrado_)
        return;
    trocarTela(lig_.telaPersonagem ? lig_.telaPersonagem(*this, servidor) : new TelaPersonagem(this, servidor));
}

void VornakCelular::abrirConfig()
{
    if (encerrado_)
        return;
    abrirJanela(new JanelaConfig(this));
}

// --- Flows -------------------------------------------------------------------

void VornakCelular::iniciarAbertura()
{
    // The retry callback of the opening screen also lands here, and it may fire after the app has
    // closed.
    if (!encerrado_)
        fluxos_.iniciarAbertura();
}

void VornakCelular::entrarConta(const QString& usuario, const QString& senha, bool lembrar, Resposta fim)
{
    fluxos_.entrarConta(usuario, senha, lembrar, std::move(fim));
}

void VornakCelular::criarConta(const QString& nome, const QString& email, const QString& senha, Resposta fim)
{
    fluxos_.criarConta(nome, email, senha, std::move(fim));
}

void VornakCelular::jogar(const Servidor& servidor, Botao* botao, bool renovado)
{
    fluxos_.jogar(servidor, botao, renovado);
}

void VornakCelular::criarPersonagem(const Servidor& servidor, const QString& apelido, bool menino, Resposta fim,
                                    bool renovado)
{
    fluxos_.criarPersonagem(servidor, apelido, menino, std::move(fim), renovado);
}

void VornakCelular::menuConta(Node* ancora) { fluxos_.menuConta(ancora); }

void VornakCelular::iniciarSessao(const Servidor& servidor, const QString& chave)
{
    // Both the flows and the screens start a session through this method, so a replacement in lig_
    // catches each start made through it.
    if (lig_.iniciarSessao)
        lig_.iniciarSessao(*this, servidor, chave);
    else
        sessao_.iniciarSessao(servidor, chave);
}


// --- Settings, sound, screen sleep ------------------------------------------

void VornakCelular::aplicarSom()
{
    // Sound is all or nothing: the setting becomes volume 1 or 0.
    Runtime::device().setVolume(Dados::som() ? 1 : 0);
}

void VornakCelular::aplicarConfig()
{
    aplicarSom();
    // In a game the new rate goes through the governor's own configuration, and quality and scale
    // are applied before the rebuild that follows them. Outside a game there is only a target rate
    // to set, with the same lower limit as at start-up.
    if (geometria_.noJogo()) {
        sessao_.fps().configurar({{QStringLiteral("fps"), QString::number(Dados::fps())}});
        geometria_.aplicarQualidade();
        geometria_.escalarJogo();
        geometria_.remontar();
    } else {
        sessao_.fps().setAlvo(qMax(ControleFps::MINIMO, ControleFps::lerFps(Dados::fps())));
    }
    Log::info(QStringLiteral("configuracoes: som ") + (Dados::som() ? QStringLiteral("ligado") : QStringLiteral("mudo"))
              + QStringLiteral(", qualidade ") + Dados::qualidade() + QStringLiteral(", fps ") + QString::number(Dados::fps())
              + QStringLiteral(", tela do jogo ") + Dados::telaJogo());
}

void VornakCelular::manterTelaAcesa(bool sim)
{
    const int estado = sim ? 1 : 0;
    // Repeated calls with the same state stop here, so aoQuadro can ask again and again without
    // reaching the device. telaAcesa_ starts at -1, which equals neither 0 nor 1, so the first
    // call always goes through.
    if (estado == telaAcesa_)
        return;
    telaAcesa_ = estado;
    Runtime::device().setKeepAwake(sim);
    if (geometria_.noJogo())
        Log::info(sim ? QStringLiteral("tela do celular: sempre acesa (jogando)")
                      : QStringLiteral("tela do celular: apaga no tempo do aparelho (parado ha 5 min fora da partida)"));
}

void VornakCelular::aoFoco(bool ativo)
{
    if (!ativo) {
        emSegundoPlano_ = true;
        // The device is muted directly and the sound setting stays untouched, so the return can go
        // through aplicarSom and a player who chose silence stays in silence.
        Runtime::device().setVolume(0);
        // Being in a match changes only the log line; the sound stops either way.
        const bool partida = geometria_.noJogo() && sessao_.fps().emPartida();
        Log::info(QStringLiteral("segundo plano: som pausado")
                  + (partida ? QStringLiteral(" (na partida)") : geometria_.noJogo() ? QStringLiteral(" (no jogo)") : QString()));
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
    // Measurements are checked before the game state is read, so the rest of the frame works with
    // current geometry.
    geometria_.verificarMedidas();
    const bool noJogo = geometria_.noJogo();
    if (noJogo) {
        sessao_.fps().vigiar();
        geometria_.aplicarEscalaPalco();
        // The game module is placed under the app's root; the root stays on top of it.
        Node* topo = palco_.root()->childAt(palco_.root()->childCount() - 1);
        // Adding a child that is already there moves it to the top. The check on the topmost child
        // avoids doing that on every frame.
        if (topo != camadas_.raiz())
            palco_.root()->addChild(camadas_.raiz());
    }
    if (!noJogo && !temSessao()) {
        // Menus run at 60 while something animates or for 2.5 s after a touch, and at 30
        // otherwise: 2499 ms idle still gives 60, 2500 ms gives 30. With a session or in game mode
        // the rate is left alone here.
        const double alvo = (Animacao::rodando() || msParado() < 2500) ? 60 : 30;
        if (palco_.frameRate() != alvo)
            palco_.setFrameRate(alvo);
    }
    // Checked every 30 frames, which is about half a second at 60 frames a second and one second
    // at 30.
    if (++quadrosAcesa_ >= 30) {
        quadrosAcesa_ = 0;
        // The screen is kept awake only in a game, and there until 300000 ms (5 min) pass without
        // a touch. A match in progress keeps it awake however long the player is idle.
        manterTelaAcesa(noJogo && (msParado() < 300000 || sessao_.fps().emPartida()));
    }
}

// --- Keys ----------------------------------------------------------------------

void VornakCelular::aoTecla(KeyEvent& e)
{
    if (encerrado_)
        return;
    // Test keys come first. F8 sets e.back and returns false, so it falls through to the back
    // handling below as a real back key would.
    if (Runtime::device().isDesktopTestBuild() && teclaDeTeste(e))
        return;
    // Enter is consumed only when a window took it as its confirmation; otherwise it stays free
    // for other listeners.
    if (e.back)
        voltar(e);
    else if ((e.key == Qt::Key_Return || e.key == Qt::Key_Enter) && pilha_.confirmarNaJanela())
        e.consume();
}

namespace {
// A test key pressed again while its window is up would stack a second copy.
template <class T>
bool aberta(const QList<Janela*>& janelas)
{
    return std::any_of(janelas.begin(), janelas.end(), [](Janela* j) { return qobject_cast<T*>(j) != nullptr; });
}
}  // namespace

bool VornakCelular::teclaDeTeste(KeyEvent& e)
{
    const bool logado = conta_.logado();
    const QList<Servidor>& servidores = conta_.servidores();
    // Logs and consumes the key even when the condition fails, so a test key pressed at the wrong
    // moment does nothing but leave a line in the log. The action runs only when the condition
    // holds.
    auto caso = [&](const char* linha, bool condicao, const std::function<void()>& acao) {
        Log::info(QString::fromUtf8(linha));
        if (condicao && acao)
            acao();
        e.consume();
        return true;
    };
    switch (e.key) {
    case Qt::Key_F2:
        return caso("teste no PC: configuracoes", !aberta<JanelaConfig>(janelas()), [this] { abrirConfig(); });
    case Qt::Key_F3:
        return caso("teste no PC: entrar (contas salvas)", !temSessao(), [this] { mostrarEntrar(); });
    case Qt::Key_F4:
        return caso("teste no PC: criar conta", !temSessao(), [this] { mostrarCadastro(); });
    case Qt::Key_F5:
        // Not over an open window: each press would stack another entry's outcome on it.
        return caso("teste no PC: jogar", !temSessao() && janelas().isEmpty() && !servidores.isEmpty() && logado, [this] {
            jogar(conta_.servidores().first());
        });
    case Qt::Key_F6:
        return caso("teste no PC: inicio", !temSessao() && logado, [this] { mostrarInicio(); });
    case Qt::Key_F7:
        return caso("teste no PC: menu da conta", !temSessao() && logado && !aberta<MenuConta>(janelas()),
                    [this] { menuConta(nullptr); });
    case Qt::Key_F11:
        // The list is checked for being non-empty before first() is called on it, here as for F5.
        return caso("teste no PC: criar personagem (layout)", !temSessao() && !servidores.isEmpty() && logado, [this] {
            mostrarPersonagem(conta_.servidores().first());
        });
    case Qt::Key_F8:
        Log::info(QStringLiteral("teste no PC (F8): botao voltar do Android"));
        e.back = true;
        return false;
    case Qt::Key_F9:
        // Without a session F9 and F10 are not consumed and go on to the normal key handling.
        if (!temSessao())
            return false;
        e.consume();
        // Two presses make a full round: the first simulates the drop, and the next one, with the
        // drop screen up, presses its enter button.
        if (TelaQueda* q = sessao_.janelaQueda()) {
            Log::info(QStringLiteral("teste no PC (F9): Entrar na tela de queda"));
            q->tocarEntrar();
        } else {
            Log::info(QStringLiteral("teste no PC (F9): simulando a queda do jogo"));
            sessao_.sessao()->simularQueda();
        }
        return true;
    case Qt::Key_F10:
        if (!temSessao())
            return false;
        e.consume();
        Log::info(QStringLiteral("teste no PC (F10): sair do jogo"));
        // Windows are closed before the session ends, so none that belongs to the game is left
        // over the home screen.
        pilha_.fecharJanelas();
        encerrarSessao(QStringLiteral("sair do jogo (teste)"));
        mostrarInicio();
        return true;
    default:
        return false;
    }
}

void VornakCelular::voltar(KeyEvent& e)
{
    // Back goes to the nearest layer first: an open window, then the running session, then the
    // current screen. If none of them takes it, the event stays unconsumed.
    if (pilha_.voltarNaJanela()) {
        e.consume();
        return;
    }
    if (temSessao()) {
        e.consume();
        // Back never leaves a running game by itself; it asks first. Leaving ends the session
        // before the home screen is shown.
        abrirJanela(Janela::aviso(QStringLiteral("Vornak"), QStringLiteral("Você está no jogo. O que deseja fazer?"),
                                  {{QStringLiteral("Sair do jogo"), Botao::Tipo::Normal,
                                    [this] {
                                        encerrarSessao(QStringLiteral("voltar do Android"));
                                        mostrarInicio();
                                    }},
                                   {QStringLiteral("Configurações"), Botao::Tipo::Normal, [this] { abrirConfig(); }},
                                   {QStringLiteral("Continuar"), Botao::Tipo::Ouro, nullptr}}));
        return;
    }
    if (telaAtual() && telaAtual()->voltar())
        e.consume();
}

// --- Uncaught errors -----------------------------------------------------------

void VornakCelular::erroSolto(const UncaughtError& e)
{
    ++errosSoltos_;
    // Errors past the fiftieth are still counted for errosSoltos() but no longer logged, so one
    // that repeats on every frame cannot flood the log.
    if (errosSoltos_ > 50)
        return;
    QString texto = e.stack.isEmpty() ? e.message : e.message + QLatin1Char('\n') + e.stack;
    // Values of key= are masked before the text is logged, up to the next & or white space:
    // "key=abc&v=2" becomes "key=***&v=2". The expression is static, so it is built only once.
    static const QRegularExpression chave(QStringLiteral("key=[^&\\s]+"));
    texto.replace(chave, QStringLiteral("key=***"));
    Log::info(QStringLiteral("ERRO NAO TRATADO: ") + texto);
}
