#include "CapturasBatalha.h"
#include "CapturasJogo.h"
#include "JogoNaCaptura.h"
#include "base/Capturas.h"
#include "runtime/ManualClock.h"
#include "runtime/Node.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QCoreApplication>

namespace {

// The battle at the player's first turn. fase=mira (default): aiming, the
// power charged to about 60; fase=tiro: the shot in flight; fase=fim: the
// player's next turn, after the boss's shot; fase=chefe: the camera on the
// boss while it speaks. By default the app's versions of
// the battle's views (the minimap with its ruler) are in force; versao=jogo
// shows the game's own.
void batalha(CapturaContexto& ctx)
{
    Node* jogo = palcoDoJogo(ctx);
    auto* j = new JogoNaCaptura(ctx, jogo);
    j->usarInjecao(injecaoDaCaptura(ctx));
    if (!j->entrarNoSalao())
        qFatal("jogo-batalha: a captura nao chegou ao salao");
    ClassSpace* space = j->espaco();
    // The hall's welcome notice would stand over the battle.
    Node* l1 = qobject_cast<Node*>(GameSpace::call<QObject*>(GameSpace::instance(space, GameName::LayerManager),
                                                             "getLayerByType", nullptr, 1));
    j->esperar([&] { return l1 && l1->childCount() > 0; }, 5000);
    for (Node* n : l1 ? l1->childNodes() : QList<Node*>())
        GameSpace::invoke(n, "close");
    QObject* control = GameSpace::instance(space, GameName::GameController);
    if (!GameSpace::call<bool>(control, "requestBattle", false, 1))
        qFatal("jogo-batalha: o pedido de batalha nao saiu");
    QObject* view = nullptr;
    if (!j->esperar([&] {
            view = control->property("view").value<QObject*>();
            return view && view->property("myTurn").toBool();
        }))
        qFatal("jogo-batalha: a batalha nao comecou");
    const QString fase = ctx.argumento(QStringLiteral("fase"), QStringLiteral("mira"));
    if (fase == QLatin1String("chefe")) {
        // The camera where the boss's turn puts it, its greeting still up.
        QObject* info = control->property("current").value<QObject*>();
        QObject* map = info ? info->property("mapView").value<QObject*>() : nullptr;
        for (const QVariant& l : info ? info->property("livings").toList() : QVariantList())
            if (QObject* o = l.value<QObject*>(); o && o->property("isBoss").toBool())
                GameSpace::invoke(map, "centerAt", o->property("pos").toPointF().x() - 250, o->property("pos").toPointF().y() - 120);
        ctx.relogio.advance(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return;
    }
    view->setProperty("angle", 58);
    GameSpace::invoke(view, "startCharge");
    ctx.relogio.advance(1100);
    if (fase != QLatin1String("mira")) {
        GameSpace::invoke(view, "releaseCharge");
        // The clock stands still until the shot flies, so it is caught at the same point every time.
        j->esperar([&] { return view->property("flying").toBool(); }, 10000, false);
        ctx.relogio.advance(fase == QLatin1String("tiro") ? 900 : 0);
        if (fase == QLatin1String("fim"))
            j->esperar([&] {
                QObject* info = control->property("current").value<QObject*>();
                return info && info->property("turn").toInt() == 3 && view->property("myTurn").toBool();
            }, 20000);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

void registrarCapturasBatalha(Capturas& c)
{
    c.adicionar(QStringLiteral("jogo-batalha"),
                QStringLiteral("Reference game: the boss battle (arg fase=mira|tiro|fim|chefe)"), batalha);
}
