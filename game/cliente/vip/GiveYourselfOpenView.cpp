/*
 * Sells the player VIP time and hands out the reward chest. chosen_ drives the offer: days(),
 * price() and the label all derive from it, and refresh() rewrites the texts and button states
 * when the choice or the player's data changes. Buying passes through a confirmation alert whose
 * answer arrives in onConfirm(), where the balance is checked before the request goes out. A part
 * that cannot be made stays null, and each use tests for that.
 */
#include "GiveYourselfOpenView.h"
#include "VipParts.h"
#include "runtime/Text.h"

namespace {
// DAYS, LABELS and the button styles in the constructor share one index, longest period first, so
// a new order has to be applied to all three and to price().
const int DAYS[] = {180, 90, 30};
const char* const LABELS[] = {"6 meses", "3 meses", "1 mês"};
}  // namespace

GiveYourselfOpenView::GiveYourselfOpenView(GameContext* ctx, Node* parent) : VipViewBase(ctx, parent)
{
    part("GiveYourselfOpenView.BGI");
    const char* styles[] = {"volovip.halfYearBtn", "volovip.threeMonthBtn", "volovip.oneMonthBtn"};
    for (int i = 0; i < 3; ++i) {
        choices_[i] = qobject_cast<VipButton*>(part(styles[i]));
        if (choices_[i])
            connect(choices_[i], &VipButton::click, this, [this, i] { choose(i); });
    }
    money_ = qobject_cast<Text*>(part("GiveYourselfOpenView.money"));
    open_ = qobject_cast<VipButton*>(part("GiveYourselfOpenView.openVipBtn"));
    if (open_)
        connect(open_, &VipButton::click, this, &GiveYourselfOpenView::buy);
    chest_ = qobject_cast<VipButton*>(part("GiveYourselfOpenView.rewardBtn"));
    if (chest_) {
        connect(chest_, &VipButton::click, this, &GiveYourselfOpenView::takeChest);
        chest_->setX(430);
    }
    if (QObject* s = self())
        connect(s, SIGNAL(propertyChanged(QString)), this, SLOT(onChange(QString)));
    // Comes last because it marks the first button and fills the texts through refresh(), which
    // needs the parts fetched above.
    choose(0);
}

int GiveYourselfOpenView::days() const { return DAYS[chosen_]; }

int GiveYourselfOpenView::price() const
{
    QObject* config = ctx_->instance(GameName::ServerConfigManager);
    const QStringList prices = (config ? config->property("getVIPopenPrice").toString() : QString()).split(QLatin1Char('|'));
    // The prices are taken as listed from the shortest period up, the reverse of DAYS. With
    // "100|250|400", choice 0 (180 days) reads entry 2, 400. A missing or non-numeric entry gives
    // 0.
    return prices.value(2 - chosen_).toInt();
}

QString GiveYourselfOpenView::moneyText() const { return money_ ? money_->text() : QString(); }

void GiveYourselfOpenView::choose(int index)
{
    // days() and refresh() index the tables with chosen_ unchecked, so it has to stay within 0..2.
    chosen_ = qBound(0, index, 2);
    for (int i = 0; i < 3; ++i)
        if (choices_[i])
            choices_[i]->setSelected(i == chosen_);
    refresh();
}

void GiveYourselfOpenView::onChange(const QString& name)
{
    // These are exactly the player properties refresh() reads; one added there has to be added
    // here, or the view goes stale.
    if (name == QLatin1String("Money") || name == QLatin1String("IsVIP") || name == QLatin1String("canTakeVipReward")
        || name == QLatin1String("VIPExp"))
        refresh();
}

void GiveYourselfOpenView::refresh()
{
    QObject* s = self();
    if (!s || disposed_)
        return;
    // The placeholders fill in order with balance, "money" text, period and price.
    if (money_)
        money_->setText(QStringLiteral("%1 %2 · %3: %4").arg(s->property("Money").toInt()).arg(text(QStringLiteral("money")),
                                                              QString::fromUtf8(LABELS[chosen_])).arg(price()));
    // A player who is not VIP now but has VIPExp above 0 is also offered a renewal.
    if (open_)
        open_->setText(s->property("IsVIP").toBool() || s->property("VIPExp").toInt() > 0 ? QStringLiteral("Renovar VIP")
                                                                                           : QStringLiteral("Quero ser VIP"));
    if (chest_)
        chest_->setEnable(s->property("IsVIP").toBool() && s->property("canTakeVipReward").toBool());
}

void GiveYourselfOpenView::buy()
{
    sound();
    QObject* s = self();
    // A locked bag ends the purchase before any alert appears.
    if (s && s->property("bagLocked").toBool()) {
        GameSpace::invoke(ctx_->instance(GameName::BaglockedManager), "show");
        return;
    }
    QObject* alert = GameSpace::call<QObject*>(
        ctx_->instance(GameName::AlertManager), "simpleAlert", nullptr, text(QStringLiteral("volo.vip.vipFrame.ConfirmTitle")),
        text(QStringLiteral("volo.vip.vipView.confirmforSelf"), QString::fromUtf8(LABELS[chosen_]), price()),
        text(QStringLiteral("ok")), text(QStringLiteral("cancel")), true, true, true, 2);
    // Without an alert nothing is bought, since only onConfirm() sends the order.
    if (alert)
        connect(alert, SIGNAL(response(int)), this, SLOT(onConfirm(int)));
}

void GiveYourselfOpenView::onConfirm(int code)
{
    QObject* ev = ctx_->space()->classObject(QString::fromLatin1(GameName::FrameEvent));
    // Submit and enter both confirm; any other code ends here without a purchase.
    if (!ev || (code != ev->property("SUBMIT_CLICK").toInt() && code != ev->property("ENTER_CLICK").toInt()))
        return;
    QObject* s = self();
    // The balance is compared at confirmation, so money spent while the alert was open counts. A
    // balance equal to the price is enough.
    if (!s || s->property("Money").toInt() < price()) {
        GameSpace::invoke(ctx_->space()->classObject(QString::fromLatin1(GameName::LeavePageManager)), "showFillFrame", QString());
        return;
    }
    GameSpace::invoke(ctx_->instance(GameName::VipController), "sendOpenVip", s->property("NickName").toString(), days(), false);
}

void GiveYourselfOpenView::takeChest()
{
    sound();
    QObject* sm = ctx_->instance(GameName::SocketManager);
    // The chest is not switched off here; refresh() does that once canTakeVipReward changes.
    GameSpace::invoke(sm ? sm->property("out").value<QObject*>() : nullptr, "sendDailyAward", 3);
}
