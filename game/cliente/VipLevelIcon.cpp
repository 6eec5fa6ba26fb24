/*
 * Turns a player's VIP properties into a badge frame, a tooltip text and a choice of whether a tap
 * opens the VIP screen. setInfo() copies the values and picks the text, frame() computes the frame
 * from those copies and the size, and redraw() passes it to the badge made by the component
 * factory. The icon is registered with the tip manager until dispose().
 */
#include "VipLevelIcon.h"
#include "GameContext.h"
#include "sdk/Names.h"

VipLevelIcon::VipLevelIcon(GameContext* ctx, Node* parent) : Node(parent), ctx_(ctx)
{
    setChildrenInteractive(false);
    QObject* senior = GameSpace::call<QObject*>(ctx_->instance(GameName::ComponentFactory), "creatComponentByStylename",
                                                nullptr, QStringLiteral("core.SeniorVipLevelIcon"));
    // Without a badge node the icon stays empty, and redraw() does nothing.
    if (Node* n = qobject_cast<Node*>(senior)) {
        addChild(n);
        senior_ = n;
    }
    GameSpace::invoke(ctx_->instance(GameName::ShowTipManager), "addTip", static_cast<QObject*>(this));
    on(PointerType::Click, [this](PointerEvent&) {
        // Tested at click time because the icon can be interactive just for its tooltip.
        if (!tap_)
            return;
        GameSpace::invoke(ctx_->instance(GameName::SoundManager, "instance"), "play", QStringLiteral("008"));
        GameSpace::invoke(ctx_->instance(GameName::VipController), "show");
    });
    redraw();
}

QString VipLevelIcon::text(const QString& key, const QVariant& a0, const QVariant& a1) const
{
    QObject* lang = ctx_->space()->classObject(QString::fromLatin1(GameName::LanguageMgr));
    return GameSpace::call<QString>(lang, "GetTranslation", key, key, a0, a1);
}

void VipLevelIcon::setInfo(QObject* player, bool withTip, bool noTap)
{
    if (!player || disposed_)
        return;
    level_ = player->property("VIPLevel").toInt();
    isVip_ = player->property("IsVIP").toBool();
    vipExp_ = player->property("VIPExp").toInt();
    QObject* self = GameSpace::instance(ctx_->space(), GameName::PlayerManager);
    self = self ? self->property("Self").value<QObject*>() : nullptr;
    // The player counts as one's own by matching ID, so a different object describing the same
    // player also qualifies.
    const bool own = self && self->property("ID") == player->property("ID");
    tap_ = own && !noTap;
    setInteractive(withTip || tap_);
    if (own) {
        const QVariantList table = GameSpace::instance(ctx_->space(), GameName::ServerConfigManager)
                                       ? GameSpace::instance(ctx_->space(), GameName::ServerConfigManager)
                                             ->property("VIPExpNeededForEachLv")
                                             .toList()
                                       : QVariantList();
        // The server's table sets the top level; without one, MAX_LEVEL stands in.
        const int top = table.isEmpty() ? MAX_LEVEL : int(table.size());
        // table[level_] is the total needed for the next level: at level 3 with table[3] = 500 and
        // 420 points, the tip gets 80 and 4. The second size test keeps an empty table from being
        // indexed, since top is then 12.
        if (isVip_ && level_ < top && level_ < table.size())
            tipData_ = text(QStringLiteral("volo.vip.vipIcon.upGradDays"), table[level_].toInt() - vipExp_, level_ + 1);
        else if (isVip_)
            tipData_ = text(QStringLiteral("volo.vip.vipIcon.upGradFull"));
        else if (vipExp_ > 0)
            tipData_ = text(QStringLiteral("volo.vip.vipView.expiredTrue"));
        else
            tipData_ = text(QStringLiteral("volo.vip.vipFrame.youarenovip"));
        // Done after the tip is chosen, so level() reports 0 for an own player who was never VIP.
        if (!isVip_ && vipExp_ <= 0)
            level_ = 0;
    } else {
        tipData_ = text(QStringLiteral("volo.vip.vipIcon.otherVipTip"), level_);
    }
    // Clears a tip left by an earlier call too.
    if (!withTip)
        tipData_ = QVariant();
    redraw();
}

void VipLevelIcon::setSize(int size)
{
    size_ = size == SIZE_BIG ? SIZE_BIG : SIZE_SMALL;
    redraw();
}

int VipLevelIcon::frame() const
{
    // Remaining points mark an expired VIP, who keeps the numbered badge instead of the grey one.
    const bool wasVip = isVip_ || vipExp_ > 0;
    const int l = qBound(0, level_, MAX_LEVEL);
    if (size_ == SIZE_BIG)
        return wasVip && l > 0 ? l + 1 : 1;
    // The small badges start at 14: level 3 gives frame 17, while the big badge uses frame 4.
    return wasVip && l > 0 ? l + 14 : 14;
}

void VipLevelIcon::redraw()
{
    if (senior_)
        GameSpace::invoke(senior_.data(), "gotoAndStop", frame());
}

void VipLevelIcon::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    // Unregistered before the node is destroyed, while the pointer passed is still valid.
    GameSpace::invoke(ctx_->instance(GameName::ShowTipManager), "removeTip", static_cast<QObject*>(this));
    clearListeners();
    destroy();
}
