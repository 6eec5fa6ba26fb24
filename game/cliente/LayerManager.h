#pragma once
#include <QObject>
#include <QPointer>

class GameContext;
class Node;

// "com.lumenfold.ui.LayerManager" Instance: the game's layers 0..4 on its
// 1000 x 600 stage, bottom to top: 0 the hall and scenes, 1 windows,
// 2 windows over windows, 3 hall icons and overlays, 4 toolbar and tips.
class LayerManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "com.lumenfold.ui.LayerManager")
public:
    static constexpr int LAYERS = 5;
    LayerManager(GameContext* ctx, Node* stage, QObject* parent);

    Q_INVOKABLE QObject* getLayerByType(int type) const;
    // Puts `item` (a Node) on top of layer `type`. center: in the middle of
    // the stage; blockBackground > 0: a dim veil under it that takes the
    // touches, removed with the item; focusTop: ignored (no keyboard focus).
    Q_INVOKABLE bool addToLayer(QObject* item, int type, bool center = false, int blockBackground = 0,
                                bool focusTop = false);

private:
    GameContext* ctx_;
    QPointer<Node> layers_[LAYERS];
};
