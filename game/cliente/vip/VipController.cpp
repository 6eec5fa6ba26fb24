/*
 * Links the server's VIP packets to the player's Self object and to the VIP window. Incoming
 * packets are sorted by code: the player's data triggers a request for the VIP state, a state
 * packet updates Self and then emits vipChanged, and an answer to a purchase or chest only shows
 * its message. Outgoing calls report whether the packet was sent, not what the server decided.
 * Managers are looked up by name at each use, so their pointers are not kept here.
 */
#include "VipController.h"
#include "GameContext.h"
#include "sdk/GameDraw.h"
#include "protocol/HallCodes.h"
#include "protocol/PacketCodes.h"
#include "sdk/Names.h"
#include <QDateTime>

VipController::VipController(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx)
{
    if (QObject* sm = ctx->instance(GameName::SocketManager))
        connect(sm, SIGNAL(packet(QObject*)), this, SLOT(onPacket(QObject*)));
}

QObject* VipController::self() const
{
    QObject* pm = ctx_->instance(GameName::PlayerManager);
    return pm ? pm->property("Self").value<QObject*>() : nullptr;
}

void VipController::show()
{
    // A closed window is detached at once and freed a little later.
    if (frame_ && frame_->parentNode())
        return;
    QObject* f = ctx_->create(GameName::VipFrame);
    // frame_ is a weak pointer, so it turns null by itself once the window is freed. An object
    // that is not a Node is deleted below, and the next show() tries again.
    frame_ = qobject_cast<Node*>(f);
    if (!frame_) {
        delete f;
        ctx_->log(QStringLiteral("janela VIP indisponivel"));
        return;
    }
    GameSpace::invoke(f, "show");
    ctx_->log(QStringLiteral("janela VIP aberta"));
}

// The text has no parent, so the caller must place or delete it. Sizes above 40 fall back to 18
// px, and types from 2 up get the orange tone instead of gold. Without a Self the text is empty.
QObject* VipController::getVipNameTxt(int size, int type)
{
    QObject* s = self();
    Text* t = GameDraw::text(nullptr, s ? s->property("NickName").toString() : QString(), size > 40 ? 18 : size,
                             type >= 2 ? 0xFFB347 : GamePalette::GOLD, GamePalette::TITLE_FONT);
    t->setFilters({Filter::glow(QColor(0x8A, 0x40, 0x00), 0.9, 4, 4, 2)});
    return t;
}

bool VipController::sendOpenVip(const QString& nick, int days, bool bind)
{
    QObject* sm = ctx_->instance(GameName::SocketManager);
    QObject* out = sm ? sm->property("out").value<QObject*>() : nullptr;
    QObject* p = ctx_->create(GameName::PackageOut);
    // The chain stops at the first step that fails, so a half-written packet is not sent. The
    // write order is the packet's layout: name, days, then the bind flag.
    const bool ok = p && GameSpace::invoke(p, "init", int(PacketCode::VIP_BUY)) && GameSpace::invoke(p, "writeUTF", nick)
                    && GameSpace::invoke(p, "writeInt", days) && GameSpace::invoke(p, "writeBoolean", bind)
                    && GameSpace::call<bool>(out, "sendPackage", false, p);
    // The packet belongs to this function and is deleted whether or not it was sent.
    delete p;
    ctx_->log(QStringLiteral("vip: compra de %1 dias pedida").arg(days));
    return ok;
}

bool VipController::requestInfo()
{
    QObject* sm = ctx_->instance(GameName::SocketManager);
    return GameSpace::call<bool>(sm ? sm->property("out").value<QObject*>() : nullptr, "sendRequest", false,
                                 int(PacketCode::VIP_INFO));
}

QVariantList VipController::boxContents(int templateId) const
{
    // The chests grow with their level: the later a chest, the more it holds.
    const int step = templateId >= 112204 ? 9 + (templateId - 112204) : qBound(1, templateId - 112111, 9);
    QVariantList out;
    // The halved count is rounded up so that it never drops to 0: step 1 gives 2, 1 and 1, step 9
    // gives 18, 9 and 5.
    const QPair<int, int> items[] = {{7001, 2 * step}, {7003, step}, {11020, (step + 1) / 2}};
    QObject* im = ctx_->instance(GameName::ItemManager);
    for (const auto& [id, count] : items) {
        QObject* t = GameSpace::call<QObject*>(im, "getTemplateById", nullptr, id);
        out.append(QVariantMap{{QStringLiteral("TemplateID"), id},
                               {QStringLiteral("Name"), t ? t->property("Name").toString() : QString()},
                               {QStringLiteral("Count"), count}});
    }
    return out;
}

void VipController::onPacket(QObject* in)
{
    const int code = in ? in->property("code").toInt() : 0;
    if (code == HallCode::PLAYER)
        requestInfo();
    else if (code == PacketCode::VIP_INFO)
        readInfo(in);
    else if (code == PacketCode::VIP_BUY || code == PacketCode::VIP_CHEST)
        readAnswer(in, code == PacketCode::VIP_CHEST);
}

void VipController::readInfo(QObject* in)
{
    using GameSpace::call;
    // Puts the reader at a fixed place first, so the result does not depend on what was read from
    // this packet before. The reads below must keep this order, since each one moves the position
    // on.
    in->setProperty("position", 20);
    const int level = call<int>(in, "readInt", 0);
    const bool vip = call<bool>(in, "readBoolean", false);
    const int exp = call<int>(in, "readInt", 0);
    const int type = call<int>(in, "readInt", 0);
    const QDateTime expires = call<QDateTime>(in, "readDate", QDateTime());
    const int days = call<int>(in, "readInt", 0);
    const bool canTake = call<bool>(in, "readBoolean", false);
    const int coupons = call<int>(in, "readInt", 0);
    QObject* s = self();
    // The reads are checked together at the end, before anything is stored, so a bad packet leaves
    // the player's fields as they were. Level must be within 0..99, and experience and coupons
    // must not be negative.
    if (!in->property("ok").toBool() || level < 0 || level > 99 || exp < 0 || coupons < 0 || !s) {
        ctx_->log(QStringLiteral("vip: estado ilegivel (ignorado)"));
        return;
    }
    // One update call carries all the fields, and both Money and Gift take the same coupon count.
    // The signal follows it so that listeners read the new values.
    GameSpace::invoke(s, "update",
                      QVariantMap{{QStringLiteral("VIPLevel"), level},
                                  {QStringLiteral("IsVIP"), vip},
                                  {QStringLiteral("VIPExp"), exp},
                                  {QStringLiteral("typeVIP"), type},
                                  {QStringLiteral("VipExpireDay"), expires},
                                  {QStringLiteral("VIPNextLevelDaysNeeded"), days},
                                  {QStringLiteral("canTakeVipReward"), canTake},
                                  {QStringLiteral("Money"), coupons},
                                  {QStringLiteral("Gift"), coupons}});
    emit vipChanged();
}

// Handles purchase and chest answers, which share one layout; chest only changes the log text.
// Self is not touched here, as new VIP values arrive through readInfo.
void VipController::readAnswer(QObject* in, bool chest)
{
    in->setProperty("position", 20);
    const bool ok = GameSpace::call<bool>(in, "readBoolean", false);
    const QString message = GameSpace::call<QString>(in, "readUTF", QString());
    if (!in->property("ok").toBool()) {
        ctx_->log(QStringLiteral("vip: resposta ilegivel (ignorada)"));
        return;
    }
    // Kept and shown for refusals too, since the server's message is what tells the player the
    // reason.
    lastMessage_ = message;
    ctx_->log(QStringLiteral("vip: %1 %2").arg(chest ? QStringLiteral("bau") : QStringLiteral("compra"),
                                               ok ? QStringLiteral("aceita") : QStringLiteral("recusada")));
    QObject* tips = ctx_->space()->classObject(QString::fromLatin1(GameName::MessageTipManager));
    GameSpace::invoke(tips, "show", message);
}
