#pragma once
#include "GameFrame.h"
#include <QPointer>

// "vip.view.VipFrame": the game's VIP window, opened from the player's
// badge: the header, the privilege table and the purchase, each made by
// qualified name through the space (so a host's versions of them show).
class VipFrame : public GameFrame {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vip.view.VipFrame")
    Q_PROPERTY(QObject* head READ head)
    Q_PROPERTY(QObject* privileges READ privileges)
    Q_PROPERTY(QObject* purchase READ purchase)
public:
    static constexpr int WIDTH = 900, HEIGHT = 560;
    explicit VipFrame(GameContext* ctx, Node* parent = nullptr);
    QObject* head() const { return parts_[0]; }
    QObject* privileges() const { return parts_[1]; }
    QObject* purchase() const { return parts_[2]; }
    Q_INVOKABLE void dispose() override;

private:
    GameContext* ctx_;
    QPointer<QObject> parts_[3];
};
