/*
 * Shows the player's VIP status and redraws it from Self. The constructor creates the fixed parts,
 * connects to Self's change signal and calls refresh, which reads all values anew each time
 * instead of tracking single changes. The badge is made on the first refresh, because it needs the
 * player's object and its place depends on the width of the name.
 */
#include "VipFrameHead.h"
#include "VipParts.h"
#include "runtime/Text.h"
#include <QDateTime>

VipFrameHead::VipFrameHead(GameContext* ctx, Node* parent) : VipViewBase(ctx, parent)
{
    part("VIPFrame.topBG");
    QObject* factory = ctx_->instance(GameName::ComponentFactory);
    if (Node* p = qobject_cast<Node*>(GameSpace::call<QObject*>(factory, "creatCustomObject", nullptr,
                                                               QStringLiteral("vip.PortraitView"), QVariantList{QStringLiteral("right")})))
        addChild(p);
    name_ = qobject_cast<Text*>(part("VipStatusView.name"));
    bar_ = part("VIPFrame.vipLevelProgress");
    level_ = qobject_cast<Text*>(part("VipStatusView.selfLevel"));
    next_ = qobject_cast<Text*>(part("VipStatusView.nextLevel"));
    if (Text* label = qobject_cast<Text*>(part("VipStatusView.dueDateFontTxt")))
        label->setText(text(QStringLiteral("volo.vip.dueDateFontTxt")));
    due_ = qobject_cast<Text*>(part("VipStatusView.dueDate"));
    if (auto* rules = qobject_cast<VipButton*>(part("vipHead.RuleDescriptionBtn"))) {
        rules->setText(text(QStringLiteral("volo.vip.vipFrameHead.VipPrivilegeTxt")));
        // The button shares the slot with Self's change signal and passes an empty name to tell
        // the two apart.
        connect(rules, &VipButton::click, this, [this] { onChange(QString()); });
    }
    if (QObject* s = self())
        connect(s, SIGNAL(propertyChanged(QString)), this, SLOT(onChange(QString)));
    // The signal reports only later changes, so the first values have to be drawn here.
    refresh();
}

QString VipFrameHead::levelText() const { return level_ ? level_->text() : QString(); }
QString VipFrameHead::nextLevelText() const { return next_ ? next_->text() : QString(); }
QString VipFrameHead::dueDateText() const { return due_ ? due_->text() : QString(); }

void VipFrameHead::onChange(const QString& name)
{
    if (name.isEmpty()) {
        // The rules button.
        sound();
        QObject* rules = GameSpace::call<QObject*>(ctx_->instance(GameName::ComponentFactory), "creatComponentByStylename",
                                                   nullptr, QStringLiteral("vip.VipPrivilegeFrame"));
        GameSpace::invoke(ctx_->instance(GameName::LayerManager), "addToLayer", rules, 2, true, 1, true);
        return;
    }
    // The comparison is case-sensitive: VIPLevel, VIPExp and VipExpireDay cause a redraw, while
    // typeVIP, Money and NickName do not.
    if (name.startsWith(QLatin1String("VIP")) || name.startsWith(QLatin1String("Vip")) || name == QLatin1String("IsVIP"))
        refresh();
}

void VipFrameHead::refresh()
{
    QObject* s = self();
    // A change signal can still arrive after disposal, when the parts should no longer be touched.
    if (!s || disposed_)
        return;
    const int level = qBound(0, s->property("VIPLevel").toInt(), TOP);
    const bool vip = s->property("IsVIP").toBool();
    const int exp = s->property("VIPExp").toInt();
    if (name_)
        name_->setText(s->property("NickName").toString());
    // Later refreshes reuse the badge. The guarded pointer turns null if the badge is destroyed
    // elsewhere, and the next refresh then makes a new one.
    if (!badge_) {
        QObject* factory = ctx_->instance(GameName::ComponentFactory);
        badge_ = qobject_cast<Node*>(GameSpace::call<QObject*>(factory, "creatCustomObject", nullptr,
                                                               QStringLiteral("VipStatusView.vipIcon"), QVariantList{}));
        if (badge_)
            addChild(badge_);
    }
    if (badge_) {
        GameSpace::invoke(badge_.data(), "setInfo", s, true, true);
        // Must follow the name's setText, since the badge sits 5 px after the measured text;
        // without a name label it goes to x 121.
        badge_->setX(std::round((name_ ? name_->x() + name_->textWidth() : 116) + 5));
    }
    if (level_)
        level_->setText(QStringLiteral("Nv %1").arg(level));
    if (next_)
        next_->setText(level < TOP ? QStringLiteral("Nv %1").arg(level + 1) : QString());
    const QVariantList table = GameSpace::instance(ctx_->space(), GameName::ServerConfigManager)
                                   ? GameSpace::instance(ctx_->space(), GameName::ServerConfigManager)->property("VIPExpNeededForEachLv").toList()
                                   : QVariantList();
    // At the top the bar is full over the last level's span.
    const int shown = level >= TOP ? TOP - 1 : level;
    // The table holds running totals: entry level - 1 is where a level starts and entry level is
    // where it ends. With 100 and 250 as the first entries, level 1 and 180 experience give 80 of
    // 150, and level 0 runs from 0 to 100.
    const int from = shown >= 1 && shown <= table.size() ? table[shown - 1].toInt() : 0;
    // When the table is too short or absent, start and end coincide and the bar reads 0/0.
    const int to = shown < table.size() ? table[shown].toInt() : from;
    // At level 12 the span from the eleventh to the twelfth entry is shown as full, whatever the
    // experience. Below that, qBound needs the end not to be under the start, so the table must
    // not decrease.
    const int within = level >= TOP ? to - from : qBound(0, exp - from, to - from);
    GameSpace::invoke(bar_, "setProgress", within, to - from);
    GameSpace::invoke(bar_, "setText", QStringLiteral("%1/%2").arg(within).arg(to - from));
    const QDateTime due = s->property("VipExpireDay").toDateTime();
    // Formatting in UTC gives the same day in every time zone of the player's machine. The date
    // stays blank without active VIP, even if one is stored.
    if (due_)
        due_->setText(vip && due.isValid() ? due.toUTC().toString(QStringLiteral("dd/MM/yyyy")) : QString());
    QObject* factory = ctx_->instance(GameName::ComponentFactory);
    for (Node* n : {bar_, badge_.data()})
        GameSpace::invoke(factory, "applyFilters", static_cast<QObject*>(n), vip ? QString() : QStringLiteral("grayFilter"));
}
