#pragma once
#include "protocol/BattleTerrain.h"
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include <QHash>
#include <QImage>
#include <QPointer>

class GameContext;
class Picture;

// "game.view.map.MapView": the battle map, ground over stone, scrolled by
// its position (x, y <= 0). Its terrain is the server's: built from the
// battle's seed and dug where the server says a shot landed.
class MapView : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "game.view.map.MapView")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(int mapWidth READ mapWidth CONSTANT)
    Q_PROPERTY(int mapHeight READ mapHeight CONSTANT)
    Q_PROPERTY(QImage ground READ ground NOTIFY mapChanged)
    Q_PROPERTY(QImage stone READ stone NOTIFY mapChanged)
public:
    static constexpr int STAGE_W = 1000, STAGE_H = 600;
    MapView(GameContext* ctx, const BattleTerrain& terrain, Node* parent = nullptr);

    int mapWidth() const { return terrain_.width(); }
    int mapHeight() const { return terrain_.height(); }
    QImage ground() const { return ground_; }
    QImage stone() const { return stone_; }
    const BattleTerrain& terrain() const { return terrain_; }
    Node* things() const { return things_; }
    // The map point at the centre of the stage now.
    QPointF center() const { return QPointF(-x() + STAGE_W / 2.0, -y() + STAGE_H / 2.0); }

    Q_INVOKABLE void centerAt(double x, double y);
    Q_INVOKABLE void dig(double x, double y, double radius);
    Q_INVOKABLE void dispose() override;

signals:
    void mapChanged();

private:
    void paintGround();
    void compose(const QRect& area);
    void retile(const QRect& area);
    GameContext* ctx_;
    BattleTerrain terrain_;
    QImage ground_, stone_;
    QImage shown_;  // stone under ground: what the map shows
    // The shown map in square tiles; a tile with nothing on it has no picture,
    // so the sky above the ground costs nothing to draw.
    static constexpr int TILE = 256;
    QHash<int, QPointer<Picture>> tiles_;
    QPointer<Node> things_;
    bool disposed_ = false;
};
