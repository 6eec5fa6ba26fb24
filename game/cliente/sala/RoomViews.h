#pragma once
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include <QPointer>
#include <QVariantList>

class GameContext;
class RoomManager;

// The PvE room list ("volo.view.roomlist.DungeonRoomListView"): the
// server's missions, one row each; a tap makes a room of that mission.
class RoomListView : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.roomlist.DungeonRoomListView")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(int rows READ rows)
public:
    RoomListView(GameContext* ctx, RoomManager* rooms);
    void setMissions(const QVariantList& missions);
    int rows() const { return rows_; }
    Q_INVOKABLE void dispose() override;

private:
    GameContext* ctx_;
    QPointer<RoomManager> rooms_;
    QPointer<Node> list_;
    QPointer<Node> box_;
    int rows_ = 0;
};

// The PvE room ("volo.view.room.DungeonRoomView"): the mission, the player's
// seat, "Iniciar" (starts the battle) and "Sair".
class DungeonRoomView : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.room.DungeonRoomView")
    Q_INTERFACES(Disposeable)
public:
    DungeonRoomView(GameContext* ctx, QObject* room, RoomManager* rooms);
    Q_INVOKABLE void dispose() override;

private:
    GameContext* ctx_;
    QPointer<RoomManager> rooms_;
    QPointer<Node> box_;
};
