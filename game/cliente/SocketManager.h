/*
 * Declares the object that owns the connection and its login state. Managers listen to packet()
 * here and send through out, while isLogin decides whether heartbeats run.
 */
#pragma once
#include "runtime/Clock.h"
#include <QObject>
#include <QPointer>

class GameContext;
class PacketSocket;
class PackageSender;

// "volo.manager.SocketManager" Instance: the game's one server connection.
class SocketManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.SocketManager")
    Q_PROPERTY(QObject* socket READ socket)
    Q_PROPERTY(bool isLogin READ isLogin WRITE setIsLogin NOTIFY isLoginChanged)
    Q_PROPERTY(QObject* out READ out)
public:
    static constexpr qint64 HEARTBEAT_MS = 10000;  // keeps an idle connection alive
    SocketManager(GameContext* ctx, QObject* parent);
    ~SocketManager() override;

    QObject* socket() const;
    QObject* out() const;
    bool isLogin() const { return isLogin_; }
    // Does nothing when the value is unchanged; otherwise restarts or stops the heartbeat before
    // isLoginChanged() is emitted.
    void setIsLogin(bool on);

    Q_INVOKABLE bool connectTo(const QString& host, int port);
    Q_INVOKABLE void close();
    Q_INVOKABLE void setClientId(int id);

signals:
    void isLoginChanged();
    // Every packet of the connection, for the game's managers.
    void packet(QObject* packageIn);

private:
    GameContext* ctx_;
    PacketSocket* socket_;
    PackageSender* out_;
    bool isLogin_ = false;
    // The repeating timer calls back into this object, so the destructor cancels it.
    Handle heartbeat_;
    // Heartbeats counted over the life of this object, across logins.
    int beats_ = 0;
};
