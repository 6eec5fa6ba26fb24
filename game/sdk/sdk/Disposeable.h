#pragma once
// The game's SDK (vornak-game-sdk): what the game's modules and the app's
// injection module both build on. sala/ holds the room classes the app
// carries as bases, minimapa/ the minimap's body.

#include <QObject>

// "com.lumenfold.ui.core.Disposeable": something the game releases by
// calling dispose(); it removes its listeners and children and leaves its
// parent. A second dispose() does nothing.
//
// Interfaces are matched by their IID text (qobject_cast on an interface
// compares strings), so the test works between modules that each compiled
// this header: qobject_cast<Disposeable*>(o) or o->inherits(IID).
class Disposeable {
public:
    virtual ~Disposeable() = default;
    virtual void dispose() = 0;
};
#define Disposeable_iid "com.lumenfold.ui.core.Disposeable"
Q_DECLARE_INTERFACE(Disposeable, Disposeable_iid)
