/*
 * Shows the VIP window on top of the running game's hall. janelaVip takes the game as far as the
 * hall, waits for the server's VIP state, writes the asked level over it, clears layer 1 and only
 * then tells the VIP controller to show itself. The wait comes first because a state arriving
 * later could replace the one written here.
 */
#include "CapturasVip.h"
#include "CapturasJogo.h"
#include "JogoNaCaptura.h"
#include "base/Capturas.h"
#include "runtime/ClassSpace.h"
#include "runtime/Node.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {


// The VIP window over the hall for a player of the asked level: the app's
// versions (default) or the game's own (versao=jogo).
void janelaVip(CapturaContexto& ctx)
{
    const int nivel = qBound(1, ctx.argumento(QStringLiteral("nivel"), QStringLiteral("13")).toInt(), 15);
    // Not deleted here, since the game has to go on running after this function returns. The
    // injection must be set before entrarNoSalao(), which reads it.
    auto* j = new JogoNaCaptura(ctx, palcoDoJogo(ctx));
    j->usarInjecao(injecaoDaCaptura(ctx));
    if (!j->entrarNoSalao())
        qFatal("vip: a captura nao chegou ao salao");
    ClassSpace* space = j->espaco();
    QObject* self = GameSpace::instance(space, GameName::PlayerManager)->property("Self").value<QObject*>();
    // Wait for the server's VIP state, then stand in the asked level.
    j->esperar([self] { return self->property("VipExpireDay").toDateTime().isValid(); }, 5000);
    const QVariantList tabela = GameSpace::instance(space, GameName::ServerConfigManager)->property("VIPExpNeededForEachLv").toList();
    // Entry nivel - 1 holds the level's own threshold, and the bar is put a third of the way to
    // the next: 300 and 600 would give 400. The last level has no next one and stays at its
    // threshold.
    const int exp = tabela.value(nivel - 1).toInt() + (nivel < tabela.size() ? (tabela.value(nivel).toInt() - tabela.value(nivel - 1).toInt()) / 3 : 0);
    GameSpace::invoke(self, "update", QVariantMap{{QStringLiteral("VIPLevel"), nivel}, {QStringLiteral("IsVIP"), true},
                                                  {QStringLiteral("VIPExp"), exp}, {QStringLiteral("canTakeVipReward"), true}});
    Node* l1 = qobject_cast<Node*>(GameSpace::call<QObject*>(GameSpace::instance(space, GameName::LayerManager), "getLayerByType", nullptr, 1));
    j->esperar([l1] { return l1 && l1->childCount() > 0; }, 5000);
    for (Node* n : l1 ? l1->childNodes() : QList<Node*>())
        GameSpace::invoke(n, "close");
    // Views that closed themselves with deleteLater() are removed now, so none is left under the
    // new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    GameSpace::invoke(GameSpace::instance(space, GameName::VipController), "show");
}

}  // namespace

void registrarCapturasVip(Capturas& c)
{
    c.adicionar(QStringLiteral("vip"),
                QStringLiteral("VIP window over the game's hall (args nivel=1..15, versao=jogo for the game's own)"), janelaVip);
}
