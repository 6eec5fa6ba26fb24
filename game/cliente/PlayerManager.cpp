/*
 * Fills one PlayerInfo object from the packets coded PLAYER that the socket manager relays. The
 * same object is reused for later replies, so a pointer taken from self() stays current, and
 * readyChanged() is emitted once, after the first reply that reads well.
 */
#include "PlayerManager.h"
#include "GameContext.h"
#include "PlayerInfo.h"
#include "protocol/HallCodes.h"
#include "sdk/Names.h"

PlayerManager::PlayerManager(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx), self_(new PlayerInfo(this))
{
    if (QObject* sm = ctx->instance(GameName::SocketManager))
        connect(sm, SIGNAL(packet(QObject*)), this, SLOT(onPacket(QObject*)));
}

QObject* PlayerManager::self() const { return self_; }

void PlayerManager::setId(int id)
{
    self_->setProperty("ID", id);
}

void PlayerManager::onPacket(QObject* in)
{
    if (in->property("code").toInt() != HallCode::PLAYER)
        return;
    in->setProperty("position", 20);
    // A failed read is logged and leaves ready_ as it was.
    if (!self_->read(in)) {
        ctx_->log(QStringLiteral("dados do jogador ilegiveis: ") + in->property("error").toString());
        return;
    }
    if (!ready_) {
        ready_ = true;
        emit readyChanged();
    }
}
