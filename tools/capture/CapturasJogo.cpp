#include "CapturasJogo.h"
#include "JogoNaCaptura.h"
#include "base/Capturas.h"
#include "app/VornakCelular.h"
#include "data/Dados.h"
#include "session/Sessao.h"
#include "runtime/ClassSpace.h"
#include "runtime/Node.h"
#include "runtime/Stage.h"
#include "runtime/Shape.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QCoreApplication>
#include <QFile>

// The game's 1000 x 600 stage, fitted and centred in the capture's stage.
Node* palcoDoJogo(CapturaContexto& ctx)
{
    auto* fundo = new Shape(ctx.palco.root());
    fundo->beginFill(QColor(0x05, 0x08, 0x12));
    fundo->drawRect(0, 0, ctx.palco.width(), ctx.palco.height());
    fundo->endFill();
    auto* jogo = new Node(ctx.palco.root());
    const double s = std::min(ctx.palco.width() / 1000.0, ctx.palco.height() / 600.0);
    jogo->setScaleXY(s, s);
    jogo->setPos(std::round((ctx.palco.width() - 1000 * s) / 2), std::round((ctx.palco.height() - 600 * s) / 2));
    jogo->setMask([] {
        QPainterPath p;
        p.addRect(0, 0, 1000, 600);
        return p;
    }());
    return jogo;
}

namespace {


// The run is left to the process's end: the capture exits right after the
// grab, and unloading under a stage being torn down would free nodes twice.
JogoNaCaptura* jogar(CapturaContexto& ctx, bool comInjecao = false)
{
    auto* j = new JogoNaCaptura(ctx, palcoDoJogo(ctx));
    if (comInjecao)
        j->usarInjecao(injecaoDaCaptura(ctx));
    if (!j->entrarNoSalao())
        qFatal("jogo: a captura nao chegou ao salao");
    return j;
}

QObject* instancia(JogoNaCaptura* j, const char* nome, const char* campo = "Instance")
{
    return GameSpace::instance(j->espaco(), nome, campo);
}

void fecharAviso(JogoNaCaptura* j)
{
    Node* layer = nullptr;
    j->esperar([&] {
        layer = qobject_cast<Node*>(GameSpace::call<QObject*>(instancia(j, GameName::LayerManager), "getLayerByType", nullptr, 0));
        for (Node* n : layer ? layer->childNodes() : QList<Node*>())
            if (n->property("notice").value<QObject*>())
                return true;
        return false;
    }, 5000);
    for (Node* n : layer ? layer->childNodes() : QList<Node*>())
        if (QObject* aviso = n->property("notice").value<QObject*>())
            GameSpace::invoke(aviso, "close");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The welcome notice is closed: the hall itself is what this view shows,
// with the app's versions of the game's classes in force (the toolbar's
// clock plate) unless "versao=jogo".
void salao(CapturaContexto& ctx)
{
    JogoNaCaptura* j = jogar(ctx, true);
    fecharAviso(j);
    // "respostas=1": complaint replies wait, so the complaint button glows.
    if (ctx.argumentos.contains(QStringLiteral("respostas=1"))) {
        if (QObject* fb = instancia(j, GameName::FeedbackManager, "instance"))
            fb->setProperty("feedbackReplyData", QVariantList{QStringLiteral("resposta")});
        QObject* barra = j->espaco()->field(QString::fromLatin1(GameName::DailyButtunBar), "Insance").value<QObject*>();
        GameSpace::invoke(barra, "show");
    }
}

// The hall hosted the way a session hosts it: the game's root beneath the
// app's own root, unscaled, and the controller in game mode scaling the stage.
void salaoNoApp(CapturaContexto& ctx)
{
    QString tela = QStringLiteral("preencher");
    for (const QString& a : ctx.argumentos)
        if (a.startsWith(QLatin1String("tela=")))
            tela = a.mid(5);
    if (!Dados::mudarTelaJogo(tela))
        qFatal("jogo-no-app: tela=preencher ou tela=original");
    auto* app = new VornakCelular(ctx.palco, Ligacoes{});
    QObject::connect(&ctx.palco, &QObject::destroyed, [app] { delete app; });
    auto* jogo = new Node;
    ctx.palco.root()->addChildAt(jogo, 0);
    app->modoJogo(true);
    auto* j = new JogoNaCaptura(ctx, jogo);
    if (!j->entrarNoSalao())
        qFatal("jogo: a captura nao chegou ao salao");
    fecharAviso(j);
}

// A game window over the hall: the VIP levels with the game's badge, 1 to 12.
void janela(CapturaContexto& ctx)
{
    JogoNaCaptura* j = jogar(ctx);
    j->esperar([&] {
        Node* l1 = qobject_cast<Node*>(GameSpace::call<QObject*>(instancia(j, GameName::LayerManager), "getLayerByType", nullptr, 1));
        return l1 && l1->childCount() > 0;
    }, 5000);
    // Close the notice, then open the window this view is about.
    Node* l1 = qobject_cast<Node*>(GameSpace::call<QObject*>(instancia(j, GameName::LayerManager), "getLayerByType", nullptr, 1));
    for (Node* n : l1 ? l1->childNodes() : QList<Node*>())
        GameSpace::invoke(n, "close");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    ClassSpace* space = j->espaco();
    QObject* frame = space->create(QString::fromLatin1(GameName::Frame));
    GameSpace::invoke(frame, "build", 640, 340, QStringList{QStringLiteral("Quero ser VIP"), QStringLiteral("Fechar")});
    frame->setProperty("titleText", QStringLiteral("Níveis VIP"));
    Node* content = qobject_cast<Node*>(frame->property("content").value<QObject*>());
    QObject* self = instancia(j, GameName::PlayerManager)->property("Self").value<QObject*>();
    for (int level = 1; level <= 12; ++level) {
        QObject* badge = space->create(QString::fromLatin1(GameName::VipLevelIcon));
        auto* n = qobject_cast<Node*>(badge);
        if (!n)
            continue;
        // Another player's badge of that level: no tap, the level shown.
        QObject fake;
        fake.setProperty("ID", -level);
        fake.setProperty("VIPLevel", level);
        fake.setProperty("IsVIP", true);
        fake.setProperty("VIPExp", 1);
        GameSpace::invoke(badge, "setInfo", static_cast<QObject*>(&fake), true, true);
        GameSpace::invoke(badge, "setSize", 0);
        content->addChild(n);
        n->setPos(18 + ((level - 1) % 6) * 96, 8 + ((level - 1) / 6) * 104);
    }
    GameSpace::invoke(frame, "show");
    Q_UNUSED(self);
}

}  // namespace

void registrarCapturasJogo(Capturas& c)
{
    c.adicionar(QStringLiteral("jogo-salao"), QStringLiteral("Reference game: the hall on its 1000x600 stage, the app's classes in force (args versao=jogo, respostas=1)"), salao);
    c.adicionar(QStringLiteral("jogo-no-app"), QStringLiteral("Reference game: the hall in the app's game mode (arg tela=original)"),
                salaoNoApp);
    c.adicionar(QStringLiteral("jogo-janela"), QStringLiteral("Reference game: a window with the VIP badges 1-12"), janela);
}

QByteArray injecaoDaCaptura(const CapturaContexto& ctx)
{
    if (ctx.argumento(QStringLiteral("versao")) == QLatin1String("jogo"))
        return {};
    QFile f(QStringLiteral(":/injecao/") + Sessao::nomeInjecao() + QStringLiteral(".vmod"));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("captura: o modulo de injecao nao esta no app");
    return f.readAll();
}
