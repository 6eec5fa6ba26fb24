/*
 * Shows single pieces of the game, namely the countdown box, the boss's speech bubble and the
 * battle result, without entering the hall. montar does the shared work: it builds the class
 * spaces, loads the modules and art, and fits the game's root into the stage. Each view then
 * creates its piece through criar and feeds it by property and method name. Data that a piece
 * looks up elsewhere must be in place before it is shown, as resultado does with the current
 * battle.
 */
#include "CapturasSala.h"
#include "base/Capturas.h"
#include "base/TempoClasse.h"
#include "runtime/ClassSpace.h"
#include "runtime/ManualClock.h"
#include "runtime/Module.h"
#include "runtime/Picture.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include "sdk/sala/CaixaTempo.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QThread>

namespace {

// The game's main module (after the app's injection module unless the
// game's own versions are asked for) in a space of its own, its root
// fitted into the capture's stage. Left to the process's end, like the
// other game captures.
struct SalaNaCaptura {
    // Plain pointers with no ownership: returning the struct copies them, and its end deletes
    // nothing.
    ClassSpace* app = nullptr;
    ClassSpace* sessao = nullptr;
    Module* cliente = nullptr;
    Node* raiz = nullptr;

    QObject* inst(const char* nome, const char* campo = "Instance") const
    {
        return GameSpace::instance(sessao, nome, campo);
    }
    // Needs raiz, so it works only after montar. Gives null when the class cannot be created or is
    // not a Node; an object of the wrong kind is deleted here, and a Node joins the game's root.
    Node* criar(const char* nome) const
    {
        QObject* o = sessao->create(QString::fromLatin1(nome));
        Node* n = qobject_cast<Node*>(o);
        if (n)
            raiz->addChild(n);
        else
            delete o;
        return n;
    }
};

// Blocks until the module has loaded, so callers can use its classes straight away. Failure or 30
// seconds without an answer ends the process, which is why no caller checks the result.
Module* carregar(ClassSpace* espaco, const QByteArray& bytes, const QString& nome)
{
    ModuleOptions o;
    o.name = nome;
    auto* m = new Module(espaco, o);
    bool pronto = false, falhou = false;
    QObject::connect(m, &Module::loaded, [&] { pronto = true; });
    QObject::connect(m, &Module::failed, [&] { falhou = true; });
    m->load(bytes);
    QElapsedTimer t;
    t.start();
    // Events must be processed for a result that arrives later, and the short sleep keeps the loop
    // from taking a whole processor core. If a signal already came during load, the loop is
    // skipped.
    while (!pronto && !falhou && t.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    if (!pronto)
        qFatal("sala: o modulo %s nao carregou: %s", qPrintable(nome), qPrintable(m->error()));
    return m;
}

// A file that cannot be opened ends the process, so callers receive bytes without checking; an
// empty file still gives an empty array.
QByteArray ler(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("sala: sem %s", qPrintable(caminho));
    return f.readAll();
}

SalaNaCaptura montar(CapturaContexto& ctx, bool fundo = true)
{
    SalaNaCaptura s;
    s.app = new ClassSpace(nullptr, QStringLiteral("app"));
    // Registered in the parent space before either module is loaded, so it is already there when
    // the session's classes come in.
    TempoClasse::registrar(*s.app);
    s.sessao = new ClassSpace(s.app, QStringLiteral("sessao"));
    if (ctx.argumento(QStringLiteral("versao")) != QLatin1String("jogo"))
        carregar(s.sessao, ler(QStringLiteral(":/injecao/vornak-injecao.vmod")), QStringLiteral("injecao"));
    s.cliente = carregar(s.sessao, ler(QStringLiteral(VORNAK_GAME_FILES "/cliente.vmod")), QStringLiteral("cliente"));
    // Unlike in the minimap view, the art is required here, since ler stops the capture when the
    // file cannot be opened.
    GameSpace::call<int>(s.inst(GameName::ComponentFactory), "addArt", -1,
                         ler(QStringLiteral(VORNAK_GAME_FILES "/cliente-arte.cbor")));

    auto* tela = new Shape(ctx.palco.root());
    tela->beginFill(QColor(0x05, 0x08, 0x12));
    tela->drawRect(0, 0, ctx.palco.width(), ctx.palco.height());
    tela->endFill();
    // The root comes from the game's module itself and is added after the dark backdrop, so it is
    // drawn over it.
    s.raiz = s.cliente->services()->display();
    ctx.palco.root()->addChild(s.raiz);
    // The smaller ratio keeps the whole 1000 x 600 area visible. On a 1280 x 720 stage the ratios
    // are 1.28 and 1.2, so k is 1.2 and the root sits at x 40, y 0; rounding keeps that position
    // on whole units.
    const double k = std::min(ctx.palco.width() / 1000.0, ctx.palco.height() / 600.0);
    s.raiz->setScaleXY(k, k);
    s.raiz->setPos(std::round((ctx.palco.width() - 1000 * k) / 2), std::round((ctx.palco.height() - 600 * k) / 2));
    if (fundo) {
        // Requested after addArt, because the image is looked up by name in the component factory;
        // an empty image is the fallback.
        auto* f = new Picture(GameSpace::call<QImage>(s.inst(GameName::ComponentFactory), "image", QImage(),
                                                      QStringLiteral("salao_fundo")),
                              nullptr);
        f->setSize(1000, 600);
        s.raiz->addChildAt(f, 0);  // under the game's layers
    }
    return s;
}

// --arg ponto=salao|sala, --arg segundos=65
void caixa(CapturaContexto& ctx)
{
    SalaNaCaptura s = montar(ctx);
    // Any value other than "sala" gives the hall version.
    const bool sala = ctx.argumento(QStringLiteral("ponto")) == QLatin1String("sala");
    if (sala) {
        // The veil is added before the box, so it darkens the background and leaves the box clear.
        auto* veu = new Shape(s.raiz);
        veu->beginFill(QColor(0x0A0F1F), 0.55);
        veu->drawRect(0, 0, 1000, 600);
        veu->endFill();
    }
    Node* b = s.criar(GameName::SmallBoxButton);
    GameSpace::invoke(b, "build", sala ? CaixaTempo::PVE_ROOM_POINT : CaixaTempo::HALL_POINT);
    GameSpace::invoke(b, "showType", CaixaTempo::showTypeCountDown);
    // Text that is not a number gives 0 seconds.
    GameSpace::invoke(b, "updateTime", ctx.argumento(QStringLiteral("segundos"), QStringLiteral("65")).toInt());
}

// --arg estado=digitando|completo (typing is caught at --time)
void balao(CapturaContexto& ctx)
{
    SalaNaCaptura s = montar(ctx);
    auto* bolha = new Shape(s.raiz);
    bolha->setPos(560, 180);
    Node* b = s.criar(GameName::ChatBallTextAreaBoss);
    if (!b)
        return;
    bolha->addChild(b);
    b->setPos(16, 14);
    // Set before the text, so the text arrives with the animation already off.
    if (ctx.argumento(QStringLiteral("estado")) == QLatin1String("completo"))
        b->setProperty("animation", false);
    b->setProperty("text", QStringLiteral("Tolos! Ninguém sai vivo do meu ninho de ferro. Preparem-se para virar sucata!"));
    // The text sits 16 from the left and 14 from the top, and the size adds the same margin on
    // both sides: 140 + 32 = 172 wide, and a text height of 60 gives 88. The height is read after
    // the text is set, because it depends on it.
    const double w = 140 + 32, h = b->property("textHeight").toDouble() + 28;
    bolha->beginFill(QColor(0xFFFDF4));
    bolha->lineStyle(3, QColor(0x8A6420));
    bolha->drawRoundRect(0, 0, w, h, 16);
    bolha->endFill();
    // The tail: filled over the body's border where they meet, outlined on its two sides only,
    // so no seam crosses it.
    bolha->noLine();
    bolha->beginFill(QColor(0xFFFDF4));
    bolha->moveTo(30, h - 3);
    bolha->lineTo(18, h + 22);
    bolha->lineTo(56, h - 3);
    bolha->endFill();
    bolha->lineStyle(3, QColor(0x8A6420));
    // With h = 88 the fill begins at 85, these strokes begin at 86.5 and the tip is at 110. The
    // path is left open at the top, as closing it would draw a line across the bubble's mouth.
    bolha->moveTo(30, h - 1.5);
    bolha->lineTo(18, h + 22);
    bolha->lineTo(56, h - 1.5);
}

// --arg resultado=vitoria|derrota
void resultado(CapturaContexto& ctx)
{
    SalaNaCaptura s = montar(ctx);
    // A card controller keeps the view up once its effects ended.
    auto* cartas = new QObject;
    cartas->setProperty("Instance", QVariant::fromValue<QObject*>(new QObject(cartas)));
    s.sessao->defineStatic(QStringLiteral("game.view.card.CardController"), cartas);
    // Anything except "derrota" counts as a victory.
    const bool vitoria = ctx.argumento(QStringLiteral("resultado"), QStringLiteral("vitoria")) != QLatin1String("derrota");
    // A child of the game's root, with the player and the result as its own children, so the whole
    // sample battle goes when the root does.
    auto* p = new QObject(s.raiz);
    p->setProperty("roomType", 4);
    auto* eu = new QObject(p);
    eu->setProperty("NickName", QStringLiteral("Demo"));
    eu->setProperty("isWin", vitoria);
    p->setProperty("selfGamePlayer", QVariant::fromValue<QObject*>(eu));
    auto* r = new QObject(p);
    // The six partial experience values add up to the total: 120 + 85 + 60 + 45 + 20 + 15 = 345.
    // Keep gainedExp in step when changing one of them; the two exploit values are not part of
    // that sum.
    const QPair<const char*, int> campos[] = {{"gameOverType", 1}, {"killExp", 120}, {"hurtExp", 85}, {"fightExp", 60},
                                              {"vipExp", 45}, {"serverExp", 20}, {"luckyExp", 15}, {"fightExploit", 12},
                                              {"vipExploit", 4}, {"gainedExp", 345}};
    for (const auto& [k, v] : campos)
        r->setProperty(k, v);
    p->setProperty("expInfo", QVariant::fromValue<QObject*>(r));
    // Must be set before show, so the battle is in place when the view appears.
    s.inst(GameName::GameManager)->setProperty("Current", QVariant::fromValue<QObject*>(p));
    // Without a player manager or its Self object this part is skipped and the view is still
    // shown. The name matches the one given to the battle's player above.
    if (QObject* pm = s.inst(GameName::PlayerManager))
        if (QObject* self = pm->property("Self").value<QObject*>()) {
            self->setProperty("NickName", QStringLiteral("Demo"));
            self->setProperty("Grade", 12);
        }
    Node* v = s.criar(GameName::ExpView);
    GameSpace::invoke(v, "show");
}

}  // namespace

void registrarCapturasSala(Capturas& c)
{
    // These descriptions list the accepted arguments by hand, so a new key read by a view has to
    // be added here too.
    c.adicionar(QStringLiteral("sala-caixa"),
                QStringLiteral("Baú com contagem: --arg ponto=salao|sala, segundos=65, versao=jogo"), caixa);
    c.adicionar(QStringLiteral("sala-balao"),
                QStringLiteral("Balão do chefe: --arg estado=digitando|completo, versao=jogo (digitação no --time)"), balao);
    c.adicionar(QStringLiteral("sala-resultado"),
                QStringLiteral("Resultado da batalha: --arg resultado=vitoria|derrota, versao=jogo"), resultado);
}
