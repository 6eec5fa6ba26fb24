#pragma once
#include "GameContext.h"
#include "sdk/Names.h"

// "volo.manager.BuriedManager" Instance: money checks before a purchase.
class BuriedManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.BuriedManager")
public:
    BuriedManager(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx) {}
    // True when the player is short of `price` coupons (bound coupons are
    // not kept apart in this game); the game's recharge offer shows then.
    Q_INVOKABLE bool checkMoney(bool bind, int price)
    {
        QObject* checker = ctx_->instance(GameName::CheckMoneyUtils, "instance");
        return !GameSpace::call<bool>(checker, "checkMoney", false, bind, price, static_cast<QObject*>(nullptr), QString());
    }

private:
    GameContext* ctx_;
};

// "volo.bagStore.BaglockedManager" Instance: the locked-bag notice.
class BaglockedManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.bagStore.BaglockedManager")
    Q_PROPERTY(int shown MEMBER shown_)
public:
    BaglockedManager(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx) {}
    Q_INVOKABLE void show()
    {
        ++shown_;
        QObject* lang = ctx_->space()->classObject(QString::fromLatin1(GameName::LanguageMgr));
        const QString key = QStringLiteral("vip.bag.locked");
        GameSpace::invoke(ctx_->space()->classObject(QString::fromLatin1(GameName::MessageTipManager)), "show",
                          GameSpace::call<QString>(lang, "GetTranslation", key, key));
    }

private:
    GameContext* ctx_;
    int shown_ = 0;
};
