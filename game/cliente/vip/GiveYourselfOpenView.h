#pragma once
#include "VipViewBase.h"

class Text;
class VipButton;

// "vip.view.GiveYourselfOpenView", the game's own: one, three or six
// months of VIP for oneself, bought with coupons after a confirmation, and
// the VIP chest of the level when it can be taken.
class GiveYourselfOpenView : public VipViewBase {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vip.view.GiveYourselfOpenView")
    Q_PROPERTY(int days READ days)
    Q_PROPERTY(int price READ price)
    Q_PROPERTY(QString moneyText READ moneyText)
public:
    explicit GiveYourselfOpenView(GameContext* ctx, Node* parent = nullptr);
    int days() const;
    int price() const;
    QString moneyText() const;
    // Picks a duration: 0 six months, 1 three months, 2 one month.
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void buy();
    Q_INVOKABLE void takeChest();

private slots:
    void onChange(const QString& name);
    void onConfirm(int code);

private:
    void refresh();
    VipButton* choices_[3] = {};
    VipButton* open_ = nullptr;
    VipButton* chest_ = nullptr;
    Text* money_ = nullptr;
    int chosen_ = 0;
};
