/*
 * Joins the socket, which receives, and the package sender, which writes to it. Packets are passed
 * on through the packet signal, and the login flag drives the heartbeat: it starts when the flag
 * turns on and stops when it turns off, on close, on a new connection or when the server hangs up.
 */
#include "SocketManager.h"
#include "GameContext.h"
#include "PackageSender.h"
#include "PacketSocket.h"
#include "protocol/PacketCodes.h"
#include "sdk/Names.h"

SocketManager::SocketManager(GameContext* ctx, QObject* parent)
    : QObject(parent), ctx_(ctx), socket_(new PacketSocket(ctx, this)), out_(new PackageSender(ctx, this))
{
    out_->setSocket(socket_);
    connect(socket_, &PacketSocket::data, this, &SocketManager::packet);
    connect(socket_, &PacketSocket::closedByServer, this, [this] { setIsLogin(false); });
}

QObject* SocketManager::socket() const { return socket_; }
QObject* SocketManager::out() const { return out_; }

SocketManager::~SocketManager()
{
    heartbeat_.cancel();
}

void SocketManager::setIsLogin(bool on)
{
    if (isLogin_ == on)
        return;
    isLogin_ = on;
    heartbeat_.cancel();
    if (on) {
        heartbeat_ = ctx_->services()->every(HEARTBEAT_MS, [this] {
            QObject* p = ctx_->create(GameName::PackageOut);
            if (!p)
                return;
            GameSpace::invoke(p, "init", int(PacketCode::HEARTBEAT));
            // The count goes up before it is written, so the first beat carries 1. It is not reset
            // by a new login.
            GameSpace::invoke(p, "writeInt", ++beats_);
            out_->sendPackage(p);
            delete p;
        });
    }
    emit isLoginChanged();
}

bool SocketManager::connectTo(const QString& host, int port)
{
    // A new attempt begins logged out, which also stops the heartbeat of the previous connection.
    setIsLogin(false);
    ctx_->log(QStringLiteral("conectando a %1:%2").arg(host).arg(port));
    return socket_->connectTo(host, port);
}

void SocketManager::close()
{
    setIsLogin(false);
    socket_->close();
}

void SocketManager::setClientId(int id)
{
    out_->setClientId(id);
}
