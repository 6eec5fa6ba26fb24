#include "Batalha.h"
#include "BattleController.h"
#include "BattleModel.h"
#include "DefinirClasse.h"
#include "GameContext.h"
#include "MapView.h"
#include "sdk/Names.h"

void definirBatalha(ClassSpace& space, GameContext* ctx)
{
    // The controller lives as long as the module: the class object owns it.
    if (!DefinirClasse::unica<BattleController>(space, GameName::GameController, ctx))
        return;
    // The models and views are made by the controller; their names are known
    // to the space so others can test an object's kind.
    for (auto [name, meta] : {std::pair<const char*, const QMetaObject*>{GameName::GameInfo, &GameInfo::staticMetaObject},
                              {GameName::Living, &Living::staticMetaObject},
                              {GameName::MapView, &MapView::staticMetaObject},
                              {GameName::GameView, &BattleView::staticMetaObject}}) {
        ClassDef k;
        k.name = QString::fromLatin1(name);
        k.meta = meta;
        k.classObject = new QObject;
        space.define(std::move(k));
    }
}
