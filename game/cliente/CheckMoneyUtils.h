#pragma once
#include "GameContext.h"
#include "sdk/Names.h"

// "volo.utils.CheckMoneyUtils" instance.
class CheckMoneyUtils : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.utils.CheckMoneyUtils")
public:
    CheckMoneyUtils(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx) {}
    // When the player holds `amount` coupons (bound money is not kept apart
    // in this game), calls target's `method` and answers true; else offers
    // the recharge (LeavePageManager.showFillFrame) and answers false.
    Q_INVOKABLE bool checkMoney(bool bind, int amount, QObject* target, const QString& method)
    {
        Q_UNUSED(bind);
        QObject* pm = ctx_->instance(GameName::PlayerManager);
        QObject* self = pm ? pm->property("Self").value<QObject*>() : nullptr;
        if (!self || amount < 0 || self->property("Gift").toInt() < amount) {
            GameSpace::invoke(ctx_->space()->classObject(QString::fromLatin1(GameName::LeavePageManager)),
                              "showFillFrame", QString());
            return false;
        }
        if (target)
            QMetaObject::invokeMethod(target, method.toLatin1().constData(), Qt::DirectConnection);
        return true;
    }

private:
    GameContext* ctx_;
};
