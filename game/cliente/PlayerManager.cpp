/*
 * Keeps one PlayerInfo current from the socket's packets: a PLAYER reply refills it and a MONEY
 * notice changes its two balances. Other codes are ignored.
 */
#include "PlayerManager.h"
#include "GameContext.h"
#include "PlayerInfo.h"
#include "protocol/HallCodes.h"
#include "sdk/GameSpace.h"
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
    const int code = in->property("code").toInt();
    if (code == HallCode::MONEY) {
        readMoney(in);
        return;
    }
    if (code != HallCode::PLAYER)
        return;
    // Sets the read position explicitly, so the result doesn't depend on where another reader of
    // this packet stopped.
    in->setProperty("position", 20);
    if (!self_->read(in)) {
        ctx_->log(QStringLiteral("dados do jogador ilegiveis: ") + in->property("error").toString());
        return;
    }
    // Only the first good reply announces readiness; later ones refresh the same object silently
    // here.
    if (!ready_) {
        ready_ = true;
        emit readyChanged();
    }
}

void PlayerManager::readMoney(QObject* in)
{
    using GameSpace::call;
    in->setProperty("position", 20);
    // Money comes before Gift in the body, so the reads must keep this order. Both are checked
    // before update(): a good Money with an unreadable Gift changes neither.
    const int money = call<int>(in, "readInt", -1);
    const int gift = call<int>(in, "readInt", -1);
    if (!in->property("ok").toBool() || money < 0 || gift < 0) {
        ctx_->log(QStringLiteral("dinheiro ilegivel (ignorado)"));
        return;
    }
    self_->update({{QStringLiteral("Money"), money}, {QStringLiteral("Gift"), gift}});
}
