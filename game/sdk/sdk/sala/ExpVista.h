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

QObject* partida(const ClassSpace* space);

// Builds the scene on `vista` and puts the view on its layer; false when
// there is nothing to show (a watcher, a player not in the battle, types 0 and 3).
bool montar(Node* vista, ClassSpace* space, ExpCena& cena);

bool temCartas(const ClassSpace* space);

// Hands the battle and the room to the card controller, with the view for its clean-up.
void entregar(QObject* vista, ClassSpace* space);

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
