#pragma once
#include "runtime/ClassSpace.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include "sdk/sala/ExpCena.h"

// What the results view reaches in the game, shared by the game's view and
// the app's: the battle, the player, the layer it stands on and the card
// controller it hands over to.
namespace ExpVista {
constexpr const char* CARD_CONTROLLER = "game.view.card.CardController";
constexpr const char* ROOM_MANAGER = "volo.manager.RoomManager";
constexpr int LAYER = 2;

inline QObject* partida(const ClassSpace* space)
{
    QObject* gm = GameSpace::instance(space, GameName::GameManager);
    return gm ? gm->property("Current").value<QObject*>() : nullptr;
}

// Builds the scene on `vista` and puts the view on its layer; false when
// there is nothing to show (a watcher, a player not in the battle, types 0 and 3).
inline bool montar(Node* vista, ClassSpace* space, ExpCena& cena)
{
    QObject* p = partida(space);
    QObject* eu = ResultadoExp::jogadorProprio(p);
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
        return v.isValid() ? v.toPointF() : QPointF(400, 96);
    };
    const QString apelido = self ? self->property("NickName").toString() : eu->property("NickName").toString();
    const int nivel = self ? self->property("Grade").toInt() : 1;
    GameSpace::invoke(GameSpace::instance(space, GameName::LayerManager), "addToLayer", static_cast<QObject*>(vista),
                      LAYER, false, 0, false);
    return cena.montar(vista, p, eu, apelido, nivel, g);
}

inline bool temCartas(const ClassSpace* space)
{
    return space && space->has(QString::fromLatin1(CARD_CONTROLLER));
}

// Hands the battle and the room to the card controller, with the view for its clean-up.
inline void entregar(QObject* vista, ClassSpace* space)
{
    QObject* sala = GameSpace::instance(space, ROOM_MANAGER);
    GameSpace::invoke(GameSpace::instance(space, CARD_CONTROLLER), "setup", partida(space),
                      sala ? sala->property("current").value<QObject*>() : static_cast<QObject*>(nullptr), vista);
}

// The right view slides away before a card view; for the large one the left view too.
template<class Deslizar>
void mostrarCartas(ExpCena& cena, bool grande, Deslizar deslizar)
{
    if (Node* d = cena.direita())
        deslizar(d, 1000.0);
    if (grande)
        if (Node* e = cena.esquerdaNo())
            deslizar(e, -1000.0);
}
}  // namespace ExpVista
