/*
 * Puts the opening screen and the windows over it into fixed states so that each can be grabbed as
 * a picture. Each view function makes its own controller through controlador, moves the opening
 * screen to the state the view needs, then opens its window on top. Capture arguments choose texts
 * and variants, with defaults when absent. The controller comes first because the opening screen
 * and the windows are reached through it.
 */
#include "CapturasJanelas.h"
#include "base/Capturas.h"
#include "app/VornakCelular.h"
#include "app/screens/Janela.h"
#include "app/screens/JanelaConfig.h"
#include "app/screens/TelaAbertura.h"
#include "app/screens/TelaQueda.h"
#include "runtime/ManualClock.h"
#include "runtime/Stage.h"
#include "session/Sessao.h"

namespace {
// A controller on the capture's stage that never talks to a site; it lives as long as the stage.
VornakCelular* controlador(CapturaContexto& ctx)
{
    // The empty callback means that asking for the opening to start does nothing, so the state on
    // screen comes from the view's own calls.
    Ligacoes lig;
    lig.iniciarAbertura = [](VornakCelular&) {};
    auto* app = new VornakCelular(ctx.palco, lig);
    // This connection is what frees the controller; a view that deleted it as well would cause a
    // second delete when the stage goes.
    QObject::connect(&ctx.palco, &QObject::destroyed, [app] { delete app; });
    return app;
}

void abertura(CapturaContexto& ctx)
{
    VornakCelular* app = controlador(ctx);
    TelaAbertura* t = app->abertura();
    const QString passo = ctx.argumento(QStringLiteral("passo"), QStringLiteral("Consultando os servidores…"));
    // Text that is not a number becomes 0 here, so porcento=abc gives 0, while leaving the
    // argument out gives 70.
    t->passo(passo, ctx.argumento(QStringLiteral("porcento"), QStringLiteral("70")).toDouble());
    if (ctx.argumento(QStringLiteral("pronto")) == QLatin1String("1"))
        t->pronto();
    // Applied after passo and pronto, so when several arguments are given the error is the last
    // state set.
    const QString erro = ctx.argumento(QStringLiteral("erro"));
    if (!erro.isEmpty())
        t->erro(erro);
}

void aviso(CapturaContexto& ctx)
{
    VornakCelular* app = controlador(ctx);
    app->abertura()->erro(QStringLiteral("Atualização necessária"));
    const QString tipo = ctx.argumento(QStringLiteral("tipo"), QStringLiteral("atualizar"));
    // The buttons carry null actions in these alerts, as the picture needs only their labels and
    // styles.
    if (tipo == QLatin1String("jogo")) {
        app->abrirJanela(Janela::aviso(QStringLiteral("Vornak"), QStringLiteral("Você está no jogo. O que deseja fazer?"),
                                       {{QStringLiteral("Sair do jogo"), Botao::Tipo::Normal, nullptr},
                                        {QStringLiteral("Configurações"), Botao::Tipo::Normal, nullptr},
                                        {QStringLiteral("Continuar"), Botao::Tipo::Ouro, nullptr}}));
        return;
    }
    if (tipo == QLatin1String("quarentena")) {  // the game's module ended the app twice while opening
        app->aviso(QStringLiteral("Não foi possível abrir o jogo"), QString::fromUtf8(Sessao::MSG_QUARENTENA));
        return;
    }
    // Reached for "atualizar" and also for any unknown tipo, so a misspelt value shows the update
    // alert instead of failing.
    app->abrirJanela(Janela::aviso(
        QStringLiteral("Atualização necessária"),
        QStringLiteral("Saiu uma versão nova do app Vornak. Baixe e instale por cima desta: as suas contas continuam salvas."),
        {{QStringLiteral("Sair"), Botao::Tipo::Normal, nullptr}, {QStringLiteral("Baixar agora"), Botao::Tipo::Ouro, nullptr}},
        QStringLiteral("alerta"), false));
}

void menuConta(CapturaContexto& ctx)
{
    VornakCelular* app = controlador(ctx);
    app->abertura()->pronto();
    // The sample account is entered before the menu is opened below; keep that order so the menu
    // opens with an account present.
    app->conta().entrou(QStringLiteral("captura"), QString(), QStringLiteral("marina.souza"), QStringLiteral("Marina Souza"),
                        QStringLiteral("Trovoada"), 27);
    app->menuConta(nullptr);
}

void queda(CapturaContexto& ctx)
{
    VornakCelular* app = controlador(ctx);
    app->abertura()->pronto();
    const QString tipo = ctx.argumento(QStringLiteral("tipo"), QStringLiteral("atualizacao"));
    // Only the exact value "voltou" selects the server-is-back state; otherwise the window gets an
    // address, and the empty request callback never reports an answer.
    const bool voltou = ctx.argumento(QStringLiteral("servidor")) == QLatin1String("voltou");
    // Status requests go nowhere; without an address the server counts as back at the first poll.
    auto* t = new TelaQueda(tipo, ctx.argumento(QStringLiteral("mensagem")),
                            voltou ? QString() : QStringLiteral("http://127.0.0.1:9/status"),
                            [](const QString&, std::function<void(bool)>) {});
    app->abrirJanela(t);
    // Moves the manual clock by one polling interval, so the first poll comes due without real
    // waiting. The window has to be open already, or there would be nothing to poll.
    if (voltou)
        ctx.relogio.advance(TelaQueda::INTERVALO_MS);
}

void config(CapturaContexto& ctx)
{
    VornakCelular* app = controlador(ctx);
    app->abertura()->pronto();
    app->abrirConfig();
}
}  // namespace

void registrarCapturasJanelas(Capturas& c)
{
    // The argument names in these descriptions repeat the keys read by the views, so change both
    // together.
    c.adicionar(QStringLiteral("abertura"),
                QStringLiteral("opening screen (args passo=TEXT, porcento=N, pronto=1, erro=TEXT)"), abertura);
    c.adicionar(QStringLiteral("aviso"), QStringLiteral("alert over the opening screen (arg tipo=atualizar|jogo|quarentena)"), aviso);
    c.adicionar(QStringLiteral("menu-conta"), QStringLiteral("account menu under the top-right corner"), menuConta);
    c.adicionar(QStringLiteral("config"), QStringLiteral("settings window"), config);
    c.adicionar(QStringLiteral("queda"),
                QStringLiteral("disconnect window (args tipo=atualizacao|aviso, servidor=voltou, mensagem=TEXT)"), queda);
}
