#pragma once
#include <QObject>
#include <QPointer>
#include <QVariantList>

class GameContext;
class Node;

// "volo.manager.RoomManager" Instance: the way from the hall to a PvE room
// and into a battle. It asks the server for the missions (ROOM_LIST), makes
// a room (ROOM_CREATE), starts the battle (BATTLE_START with the room's
// mission) and keeps StateManager.currentStateType following: "roomlist",
// "dungeon", back to "main".
class RoomManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.RoomManager")
    Q_PROPERTY(QObject* current READ current)
    Q_PROPERTY(QVariantList missions READ missions)
    Q_PROPERTY(QObject* view READ view)
    Q_PROPERTY(QString lastMessage READ lastMessage)
public:
    static constexpr int BATTLE_START = 40;
    RoomManager(GameContext* ctx, QObject* parent);
    QObject* current() const { return current_; }
    QVariantList missions() const { return missions_; }
    QObject* view() const;
    QString lastMessage() const { return message_; }

    // The hall is up: its treasure box and the box's time.
    Q_INVOKABLE void hallBuilt(QObject* hall);
    Q_INVOKABLE bool enterRoomList();
    Q_INVOKABLE void createRoom(int missionId);
    Q_INVOKABLE bool startBattle();
    Q_INVOKABLE void leaveRoom();
    Q_INVOKABLE void backToRoom();
    Q_INVOKABLE void backToHall();
    Q_INVOKABLE void hideRoom();

private slots:
    void onPacket(QObject* in);

private:
    void showView(Node* v, const char* state);
    void setState(const char* state);
    void send(int code, int value = -1);
    GameContext* ctx_;
    QPointer<QObject> current_;
    QVariantList missions_;
    QPointer<Node> view_;
    QString message_;
    bool creating_ = false;
};
