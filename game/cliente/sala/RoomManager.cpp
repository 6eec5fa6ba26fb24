/*
 * Moves the player between the hall, the mission list and a room, replacing one view with the
 * next. Requests leave through send(), and answers come back in onPacket(), which fills missions_
 * or builds current_, a plain object whose properties describe the room. Both current_ and view_
 * are QPointers, so a deleted room or view reads as null. current_ decides whether backToRoom()
 * shows the room or the list, and whether backToHall() has a room to leave.
 */
#include "RoomManager.h"
#include "GameContext.h"
#include "RoomViews.h"
#include "protocol/PacketCodes.h"
#include "sdk/Names.h"
#include "sdk/sala/CaixaTempo.h"

RoomManager::RoomManager(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx)
{
    if (QObject* sm = ctx_->instance(GameName::SocketManager))
        connect(sm, SIGNAL(packet(QObject*)), this, SLOT(onPacket(QObject*)));
}

QObject* RoomManager::view() const
{
    return view_;
}

void RoomManager::setState(const char* state)
{
    ctx_->space()->setField(QString::fromLatin1(GameName::StateManager), "currentStateType", QString::fromLatin1(state));
}

void RoomManager::send(int code, int value)
{
    QObject* sm = ctx_->instance(GameName::SocketManager);
    QObject* out = sm ? sm->property("out").value<QObject*>() : nullptr;
    // A negative value, the default, means a bare request without a body; 0 still goes out as an
    // integer.
    if (value < 0) {
        GameSpace::invoke(out, "sendRequest", code);
        return;
    }
    QObject* p = ctx_->create(GameName::PackageOut);
    if (!p)
        return;
    GameSpace::invoke(p, "init", code);
    GameSpace::invoke(p, "writeInt", value);
    GameSpace::invoke(out, "sendPackage", p);
    // The packet belongs to this method and is deleted at once, so sendPackage may not hold on to
    // the pointer.
    delete p;
}

void RoomManager::hallBuilt(QObject* hall)
{
    Node* h = qobject_cast<Node*>(hall);
    QObject* box = ctx_->create("volo.view.bossbox.SmallBoxButton");
    if (Node* b = qobject_cast<Node*>(box); b && h) {
        h->addChild(b);
        GameSpace::invoke(box, "build", CaixaTempo::HALL_POINT);
    } else {
        // With no hall to hold it, the box would leak. The refresh below runs in either case.
        delete box;
    }
    GameSpace::invoke(ctx_->instance("volo.manager.BossBoxManager"), "refresh");
}

void RoomManager::showView(Node* v, const char* state)
{
    // The old view is disposed before the assignment, because view_ is the manager's only pointer
    // to it.
    if (view_)
        GameSpace::invoke(view_.data(), "dispose");
    view_ = v;
    GameSpace::invoke(ctx_->instance(GameName::LayerManager), "addToLayer", static_cast<QObject*>(v), 0, false, 0, false);
    setState(state);
}

bool RoomManager::enterRoomList()
{
    // Deleting the room also nulls current_, so startBattle() returns false until another room is
    // created.
    delete current_;
    creating_ = false;  // an answer that never came does not lock the list
    showView(new RoomListView(ctx_, this), "roomlist");
    send(PacketCode::ROOM_LIST);
    return true;
}

void RoomManager::createRoom(int missionId)
{
    // A second tap while the first request is pending sends nothing; the flag drops with the
    // answer or when the list is reopened.
    if (creating_)
        return;
    creating_ = true;
    send(PacketCode::ROOM_CREATE, missionId);
}

bool RoomManager::startBattle()
{
    if (!current_)
        return false;
    GameSpace::invoke(ctx_->instance(GameName::SoundManager, "instance"), "play", QStringLiteral("008"));
    send(BATTLE_START, current_->property("missionId").toInt());
    ctx_->log(QStringLiteral("sala: batalha pedida (missao %1)").arg(current_->property("missionId").toInt()));
    return true;
}

void RoomManager::leaveRoom()
{
    send(PacketCode::ROOM_LEAVE);
    delete current_;
    enterRoomList();
}

void RoomManager::backToRoom()
{
    if (current_)
        showView(new DungeonRoomView(ctx_, current_, this), "dungeon");
    else
        enterRoomList();
}

void RoomManager::hideRoom()
{
    if (view_)
        view_->setVisible(false);
}

void RoomManager::backToHall()
{
    if (current_)
        send(PacketCode::ROOM_LEAVE);
    delete current_;
    if (view_)
        GameSpace::invoke(view_.data(), "dispose");
    setState("main");
}

void RoomManager::onPacket(QObject* in)
{
    const int code = in ? in->property("code").toInt() : 0;
    if (code != PacketCode::ROOM_LIST && code != PacketCode::ROOM_CREATE)
        return;
    // Sets the read position outright, so the fields below start at the same place whatever
    // another listener has already read.
    in->setProperty("position", 20);
    if (code == PacketCode::ROOM_LIST) {
        QVariantList list;
        const int n = GameSpace::call<int>(in, "readInt", 0);
        // The count is held to 0..50: -3 reads nothing and 1000 stops at 50. The loop also ends
        // once a read clears ok, and the list is then dropped whole, leaving missions_ as it was.
        for (int i = 0; i < qBound(0, n, 50) && in->property("ok").toBool(); ++i) {
            QVariantMap m;
            m.insert(QStringLiteral("id"), GameSpace::call<int>(in, "readInt", 0));
            m.insert(QStringLiteral("name"), GameSpace::call<QString>(in, "readUTF", QString()));
            m.insert(QStringLiteral("difficulty"), GameSpace::call<int>(in, "readInt", 0));
            m.insert(QStringLiteral("grade"), GameSpace::call<int>(in, "readInt", 0));
            list.append(m);
        }
        if (!in->property("ok").toBool()) {
            ctx_->log(QStringLiteral("sala: lista ilegivel"));
            return;
        }
        missions_ = list;
        // The answer can arrive after the player has moved to another view; the cast then gives
        // null and the list is only stored.
        if (auto* v = qobject_cast<RoomListView*>(view_.data()))
            v->setMissions(missions_);
        return;
    }
    // Cleared before the answer is judged, so a refusal or an unreadable packet also allows
    // another try.
    creating_ = false;
    const bool ok = GameSpace::call<bool>(in, "readBoolean", false);
    const QString message = GameSpace::call<QString>(in, "readUTF", QString());
    const int id = GameSpace::call<int>(in, "readInt", 0);
    const int mission = GameSpace::call<int>(in, "readInt", 0);
    const QString name = GameSpace::call<QString>(in, "readUTF", QString());
    // The fields are all read before this test, so the packet's ok covers every one of them. A
    // failed read and a server refusal end alike: a message is shown and the current room stays.
    if (!in->property("ok").toBool() || !ok) {
        message_ = message.isEmpty() ? QStringLiteral("A sala não pôde ser criada.") : message;
        GameSpace::invoke(ctx_->space()->classObject(QString::fromLatin1(GameName::MessageTipManager)), "show", message_);
        return;
    }
    delete current_;
    auto* room = new QObject(this);
    room->setProperty("id", id);
    room->setProperty("missionId", mission);
    room->setProperty("roomType", 4);
    room->setProperty("name", name);
    // Has to be set before backToRoom(), which would otherwise find no room and open the list.
    current_ = room;
    backToRoom();
}
