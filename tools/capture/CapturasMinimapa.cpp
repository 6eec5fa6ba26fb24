/*
 * Composes a battle picture without running a battle: a drawn terrain with two tanks, and over it
 * the minimap class taken from the loaded modules. The modules go into one session class space,
 * then plain objects with the properties of a battle are set as the game manager's current game.
 * After that the minimap is created, initialised with the map and the mission, and given its
 * markers and route. The stages depend on each other in that order, and a failure to load a module
 * or start the minimap ends the capture.
 */
#include "CapturasMinimapa.h"
#include "CapturasJogo.h"
#include "JogoNaCaptura.h"
#include "MapaDeCaptura.h"
#include "base/Capturas.h"
#include "runtime/ClassSpace.h"
#include "runtime/ManualClock.h"
#include "runtime/Module.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include "session/Sessao.h"
#include "session/TelaCarregamento.h"
#include <QFile>
#include <QTextStream>
#include <cmath>

namespace {

// Loads a module file into `space`; the run is left to the process's end.
bool carregar(JogoNaCaptura& espera, ClassSpace* space, const QString& arquivo, const QString& nome)
{
    // Returns true only if the module reported that it loaded; a missing file, a failure signal or
    // running out of time gives false, and the caller decides whether that is fatal.
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "minimapa: sem " << arquivo << "\n";
        return false;
    }
    ModuleOptions o;
    o.name = nome;
    auto* m = new Module(space, o);
    bool fim = false, ok = false;
    // Both signals are connected before load, so one emitted during the call is not missed. Either
    // ends the wait, but only loaded sets ok.
    QObject::connect(m, &Module::loaded, [&] { fim = ok = true; });
    QObject::connect(m, &Module::failed, [&] { fim = true; });
    m->load(f.readAll());
    return espera.esperar([&] { return fim; }, 20000) && ok;
}

// A tank on the battlefield, and its marker on the minimap.
void tanque(Node* mapa, QColor cor, QPointF pos)
{
    // Drawn around its own origin with the body spanning y from -18 to 0, so a position on the
    // terrain's surface rests the tank on the ground. As a child of the map it moves with it.
    auto* t = new Shape(mapa);
    t->beginFill(cor);
    t->drawRoundRect(-22, -18, 44, 18, 6);
    t->drawCircle(0, -20, 10);
    t->endFill();
    t->lineStyle(5, cor.darker(140));
    t->moveTo(0, -22);
    t->lineTo(26, -40);
    t->setPos(pos);
}

// Returned without a parent; batalha gives it one.
Node* marcador(QColor cor, double r)
{
    auto* m = new Shape;
    m->beginFill(cor);
    m->lineStyle(1, Qt::black, 0.8);
    m->drawCircle(0, 0, r);
    m->endFill();
    return m;
}

void batalha(CapturaContexto& ctx)
{
    const bool doJogo = ctx.argumento(QStringLiteral("versao")) == QLatin1String("jogo");
    const QStringList tam = ctx.argumento(QStringLiteral("mapa"), QStringLiteral("3000x1000")).split(QLatin1Char('x'));
    // A missing or unreadable number becomes 0 and is raised to 200, so "50x90000" gives 200 by
    // 20000 and "3000" alone gives 3000 by 200.
    const int mw = qBound(200, tam.value(0).toInt(), 20000), mh = qBound(200, tam.value(1).toInt(), 20000);

    // The battle's sky over the game's stage.
    Node* jogo = palcoDoJogo(ctx);
    auto* ceu = new Shape(jogo);
    ceu->beginGradientFill(Gradient::linear({0, 0}, {0, 600}, {{0, QColor(0x1C, 0x26, 0x4C)}, {1, QColor(0x6A, 0x8E, 0xB8)}}));
    ceu->drawRect(0, 0, 1000, 600);
    ceu->endFill();

    auto* app = new ClassSpace(nullptr, QStringLiteral("app"));
    auto* space = new ClassSpace(app, QStringLiteral("sessao"));
    // Used here only for its waiting loop; the hall is not entered in this view.
    auto* espera = new JogoNaCaptura(ctx, jogo);
    // Goes in ahead of the game's module so that the app's versions of the classes are the ones in
    // force; versao=jogo skips it.
    if (!doJogo && !carregar(*espera, space, QStringLiteral(":/injecao/%1.vmod").arg(Sessao::nomeInjecao()),
                             QStringLiteral("injecao")))
        qFatal("minimapa: o modulo de injecao nao carregou");
    if (!carregar(*espera, space, QStringLiteral(VORNAK_GAME_FILES "/cliente.vmod"), QStringLiteral("cliente")))
        qFatal("minimapa: o modulo do jogo nao carregou");
    QFile arte(QStringLiteral(VORNAK_GAME_FILES "/cliente-arte.cbor"));
    // The art is optional in this view: if the file cannot be opened, the capture goes on without
    // it.
    if (arte.open(QIODevice::ReadOnly))
        GameSpace::call<int>(GameSpace::instance(space, GameName::ComponentFactory), "addArt", 0, arte.readAll());

    auto* mapa = new MapaDeCaptura(mw, mh, jogo);
    // On the default width of 3000 the player stands at x 1020 and the boss at 1920, each at the
    // height the terrain has there.
    const QPointF eu(mw * 0.34, mapa->superficie(mw * 0.34)), chefe(mw * 0.64, mapa->superficie(mw * 0.64));
    tanque(mapa, QColor(0xE8, 0xB8, 0x4A), eu);
    tanque(mapa, QColor(0xC0, 0x28, 0x1A), chefe);
    mapa->centerAt(eu.x() + 250, eu.y() - 60);

    // What the battle would hold: the player, the boss and the route shown.
    auto* atual = new QObject(space);
    // The player and the boss are children of atual, which belongs to the space, so they live as
    // long as the battle object.
    auto* self = new QObject(atual);
    self->setProperty("LivingID", 1);
    self->setProperty("pos", eu);
    QVariantList rota;
    // Nine points spread evenly in x from player to boss, with a sine arch in y. With a map height
    // of 1000 the route starts 60 above the player's ground, peaks 410 above it at i = 4 and
    // returns to 60 at the end.
    for (int i = 0; i <= 8; ++i) {
        const double t = i / 8.0;
        rota << QPointF(eu.x() + (chefe.x() - eu.x()) * t, eu.y() - 60 - std::sin(t * M_PI) * mh * 0.35);
    }
    self->setProperty("route", rota);
    auto* boss = new QObject(atual);
    boss->setProperty("LivingID", 2);
    boss->setProperty("pos", chefe);
    atual->setProperty("selfGamePlayer", QVariant::fromValue<QObject*>(self));
    atual->setProperty("livings", QVariantList{QVariant::fromValue<QObject*>(self), QVariant::fromValue<QObject*>(boss)});
    if (QObject* gm = GameSpace::instance(space, GameName::GameManager))
        gm->setProperty("Current", QVariant::fromValue(atual));

    auto* missao = new QObject(space);
    missao->setProperty("canShowTitle", true);
    missao->setProperty("roomType", 4);
    missao->setProperty("hardLevel", 2);
    QObject* vista = space->create(QString::fromLatin1(GameName::SmallMapView));
    auto* n = qobject_cast<Node*>(vista);
    if (!n)
        qFatal("minimapa: sem SmallMapView");
    jogo->addChild(n);
    // Stays false both when init returns false and when no matching init can be invoked, so the
    // check below covers the two cases.
    bool ok = false;
    QMetaObject::invokeMethod(vista, "init", Qt::DirectConnection, Q_RETURN_ARG(bool, ok), Q_ARG(QObject*, mapa),
                              Q_ARG(QObject*, missao));
    if (!ok)
        qFatal("minimapa: init falhou");
    // Uses the map's position after centerAt, so the minimap is told the part of the map that is
    // on screen.
    GameSpace::invoke(vista, "setScreenPos", mapa->x(), mapa->y());
    const QPair<QObject*, QPointF> vivos[] = {{self, eu}, {boss, chefe}};
    for (const auto& [vivo, pos] : vivos) {
        Node* m = marcador(vivo == self ? QColor(0xFF, 0xE9, 0xA0) : QColor(0xFF, 0x4A, 0x3A), vivo == self ? 3 : 4);
        m->setParent(vista);  // kept with the minimap
        GameSpace::invoke(vista, "addObj", static_cast<QObject*>(m));
        GameSpace::invoke(vista, "updatePos", static_cast<QObject*>(m), pos);
    }
    GameSpace::invoke(vista, "drawRouteLine", 1);
    GameSpace::invoke(vista, "setBarrier", 2, 5);
}

}  // namespace

void registrarCapturasMinimapa(Capturas& c)
{
    c.adicionar(QStringLiteral("batalha"),
                QStringLiteral("Battle scene with the minimap and its ruler (arg versao=jogo: the game's own; mapa=WxH)"),
                batalha);
}
