/*
 * Builds a privilege table once, in the constructor: an icon per level across the top, a marker on
 * the player's own column, then rows gathered in a container that ends up inside the scroll panel.
 * Cell values come from the server config manager, either as ready lists or as a minimum level
 * turned into yes/no flags, and row() wraps each list in a PrivilegeViewItem. Nothing here listens
 * for later changes, so the marker keeps the level and VIP state read at construction.
 */
#include "LevelPrivilegeView.h"
#include "PrivilegeViewItem.h"
#include "runtime/Text.h"

LevelPrivilegeView::LevelPrivilegeView(GameContext* ctx, Node* parent) : VipViewBase(ctx, parent)
{
    part("vip.LevelPrivilegeViewBg");
    part("vip.LevelPrivilegeTitleBg");
    if (auto* t = qobject_cast<Text*>(part("vip.LevelPrivilegeView.TitleTxt")))
        t->setText(text(QStringLiteral("volo.vip.LevelPrivilegeView.TitleTxt")));
    part("vip.LevelPrivilegeSeperator");
    for (int level = 1; level <= MAX_LEVEL; ++level) {
        Node* head = part(QStringLiteral("vip.LevelPrivilegeView.VipIcon%1").arg(level).toLatin1().constData());
        if (!head)
            continue;
        // Icons move from the position they arrive with, so level 1 stays put and level 3 shifts
        // by 90 px. The 45 px step has to match the one in PrivilegeViewItem::setContent, or icons
        // and cells drift apart.
        head->setX(head->x() + (level - 1) * 45);
        ++columns_;
    }
    QObject* s = self();
    marker_ = part("vip.LevelPrivilegeView.currentVip");
    if (marker_) {
        // Clamping keeps the marker on a real column: level 0 lands on column 1 and level 15 on
        // column 12.
        const int level = s ? qBound(1, s->property("VIPLevel").toInt(), MAX_LEVEL) : 1;
        marker_->setX(marker_->x() + (level - 1) * 45);
        marker_->setVisible(s && s->property("IsVIP").toBool());
    }
    Node* panel = part("vip.LevelPrivilegeView.ItemScrollPanel");
    QObject* factory = ctx_->instance(GameName::ComponentFactory);
    Node* box = qobject_cast<Node*>(GameSpace::call<QObject*>(factory, "creatComponentByStylename", nullptr,
                                                             QStringLiteral("vip.PrivilegeViewItemContainer")));
    QObject* config = ctx_->instance(GameName::ServerConfigManager);
    // Lists longer than the table are cut to twelve entries; a shorter one just gives a row with
    // fewer cells.
    auto values = [config](const char* field) {
        return GameSpace::call<QStringList>(config, "analyzeData", QStringList(), QString::fromLatin1(field)).mid(0, MAX_LEVEL);
    };
    QStringList chests;
    for (int level = 1; level <= MAX_LEVEL; ++level)
        chests.append(QStringLiteral("vip.reward.lv%1").arg(level));
    row("VIPRwardInfo", PrivilegeViewItem::PICTURE_TYPE, chests, box);
    row("VIPRateForGP", PrivilegeViewItem::TEXT_TYPE, values("VIPRateForGP"), box);
    QStringList strengthen = values("VIPStrengthenEx");
    for (QString& v : strengthen)
        v += QLatin1Char('%');
    row("VIPStrengthenEx", PrivilegeViewItem::TEXT_TYPE, strengthen, box);
    row("VIPQuestStar", PrivilegeViewItem::TEXT_TYPE, values("VIPQuestStar"), box);
    // The yes/no privileges, from the level each starts at.
    const QPair<const char*, int> privileges[] = {{"VIPLotteryNoTime", 13}, {"VIPBossBattle", 11}, {"FarmAssistant", 10}};
    for (const auto& [field, id] : privileges) {
        // The fallback of 99 lies above every level, so a row without an answer shows only
        // crosses. With a minimum of 4, levels 1 to 3 get "0" and levels 4 to 12 get "1".
        const int from = GameSpace::call<int>(config, "getPrivilegeMinLevel", 99, id);
        QStringList ticks;
        for (int level = 1; level <= MAX_LEVEL; ++level)
            ticks.append(level >= from ? QStringLiteral("1") : QStringLiteral("0"));
        row(field, PrivilegeViewItem::TRUE_FLASE_TYPE, ticks, box);
    }
    GameSpace::invoke(panel, "setView", static_cast<QObject*>(box));
}

void LevelPrivilegeView::row(const char* field, int kind, const QStringList& values, Node* box)
{
    // The item starts without a parent. It is deleted below when there is no box, because nothing
    // else would own it.
    auto* item = new PrivilegeViewItem(ctx_, kind);
    item->setTitle(text(QStringLiteral("volo.vip.PrivilegeViewItem.") + QString::fromLatin1(field)));
    item->setContent(values);
    if (box)
        GameSpace::invoke(box, "addItem", static_cast<QObject*>(item));
    else
        delete item;
    ++rows_;
}
