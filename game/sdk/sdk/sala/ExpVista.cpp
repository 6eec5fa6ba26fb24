/*
 * Looks up the game's objects by name in the class space and joins them to the results scene:
 * images, sounds and positions go in as callbacks, the battle and its player as objects read
 * through properties. montar comes first and builds the scene; entregar later passes the battle,
 * the current room and the view to the card controller.
 */
#include "sdk/sala/ExpVista.h"

namespace ExpVista {

QObject* partida(const ClassSpace* space)
{
    QObject* gm = GameSpace::instance(space, GameName::GameManager);
    return gm ? gm->property("Current").value<QObject*>() : nullptr;
}

bool montar(Node* vista, ClassSpace* space, ExpCena& cena)
{
    QObject* p = partida(space);
    QObject* eu = ResultadoExp::jogadorProprio(p);
    // Checked before the layer manager is called, so this false leaves the view on no layer.
    if (!eu)
        return false;
    QObject* pm = GameSpace::instance(space, GameName::PlayerManager);
    QObject* self = pm ? pm->property("Self").value<QObject*>() : nullptr;
    QObject* f = GameSpace::instance(space, GameName::ComponentFactory);
    QObject* som = GameSpace::instance(space, GameName::SoundManager, "instance");
    ExpCena::Ganchos g;
    g.imagem = [f](const QString& n) { return GameSpace::call<QImage>(f, "image", QImage(), n); };
    g.som = [som](const QString& id) { GameSpace::invoke(som, "play", id); };
    g.posicao = [f](const QString& n) {
        const QVariant v = GameSpace::call<QVariant>(f, "creatCustomObject", QVariant(), n);
        // A name the factory has no object for falls back to the fixed point (400, 96).
        return v.isValid() ? v.toPointF() : QPointF(400, 96);
    };
    // Without the player manager's Self, the nickname comes from the battle's player and the level
    // counts as 1.
    const QString apelido = self ? self->property("NickName").toString() : eu->property("NickName").toString();
    const int nivel = self ? self->property("Grade").toInt() : 1;
    GameSpace::invoke(GameSpace::instance(space, GameName::LayerManager), "addToLayer", static_cast<QObject*>(vista),
                      LAYER, false, 0, false);
    return cena.montar(vista, p, eu, apelido, nivel, g);
}

bool temCartas(const ClassSpace* space)
{
    return space && space->has(QString::fromLatin1(CARD_CONTROLLER));
}

void entregar(QObject* vista, ClassSpace* space)
{
    QObject* sala = GameSpace::instance(space, ROOM_MANAGER);
    GameSpace::invoke(GameSpace::instance(space, CARD_CONTROLLER), "setup", partida(space),
                      sala ? sala->property("current").value<QObject*>() : static_cast<QObject*>(nullptr), vista);
}
}  // namespace ExpVista
