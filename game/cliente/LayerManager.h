#pragma once
#include <QObject>
#include <QPointer>

class GameContext;
class Node;

// "com.lumenfold.ui.LayerManager" Instance: the game's layer types 0..4 on
// its 1000 x 600 stage: 0 the hall and scenes, 1 windows, 2 windows over
// windows (alerts, answers to another window), 3 big windows and overlays
// (the pass), 4 the hall's chrome (toolbar, icon column). Types are not
// depths: bottom to top they stack 0, 4, 1, 3, 2, so every window and its
// veil stands above the hall's chrome and an alert above the window it
// answers; the tips' own layer is above them all.
class LayerManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "com.lumenfold.ui.LayerManager")
public:
    static constexpr int LAYERS = 5;
    LayerManager(GameContext* ctx, Node* stage, QObject* parent);

    Q_INVOKABLE QObject* getLayerByType(int type) const;
    // Where short notices go: above every layer type.
    Q_INVOKABLE QObject* getTipLayer() const;
    // Puts `item` (a Node) on top of layer `type`. center: in the middle of
    // the stage; blockBackground > 0: a dim veil under it that takes the
    // touches, removed with the item; focusTop: ignored (no keyboard focus).
    Q_INVOKABLE bool addToLayer(QObject* item, int type, bool center = false, int blockBackground = 0,
                                bool focusTop = false);

private:
    GameContext* ctx_;
    QPointer<Node> layers_[LAYERS];
    QPointer<Node> tips_;
};
