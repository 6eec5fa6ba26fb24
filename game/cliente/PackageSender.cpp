/*
 * Builds requests as short-lived PackageOut objects, frames them with the client id and passes the
 * bytes to the socket.
 */
#include "PackageSender.h"
#include "GameContext.h"
#include "PacketSocket.h"
#include "protocol/PacketCodes.h"
#include "sdk/Names.h"

// The caller keeps packageOut. True means the bytes were handed to the socket, not that the server
// received them.
bool PackageSender::sendPackage(QObject* packageOut)
{
    if (!socket_ || !socket_->connected() || !packageOut)
        return false;
    const QByteArray bytes = GameSpace::call<QByteArray>(packageOut, "frame", QByteArray(), clientId_);
    if (bytes.isEmpty())
        return false;
    socket_->writeBytes(bytes);
    return true;
}

bool PackageSender::sendRequest(int code)
{
    QObject* p = ctx_->create(GameName::PackageOut);
    // The chain stops at the first step that fails, so a packet without its code is not sent.
    const bool ok = p && GameSpace::invoke(p, "init", code) && sendPackage(p);
    delete p;
    return ok;
}

bool PackageSender::sendDailyAward(int kind)
{
    // The server's one daily award is the VIP chest of the level (kind 3).
    QObject* p = ctx_->create(GameName::PackageOut);
    const bool ok = p && GameSpace::invoke(p, "init", int(PacketCode::VIP_CHEST)) && GameSpace::invoke(p, "writeInt", kind)
                    && sendPackage(p);
    delete p;
    ctx_->log(QStringLiteral("premio diario %1 pedido").arg(kind));
    return ok;
}
