#pragma once
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include "runtime/Node.h"

class GameContext;
class Node;

// "vip.VipController" Instance: the game's VIP. It keeps the player's VIP
// fields up to date from the server (asked for once the player's data came,
// and sent again after every purchase or chest), opens the VIP window, and
// sends purchases.
class VipController : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vip.VipController")
    Q_PROPERTY(QObject* frame READ frame)
    Q_PROPERTY(QString lastMessage READ lastMessage)
public:
    VipController(GameContext* ctx, QObject* parent);

    QObject* frame() const { return frame_; }
    QString lastMessage() const { return lastMessage_; }
    // Opens the VIP window (one at a time) on layer 1.
    Q_INVOKABLE void show();
    // The player's name as a VIP's: gold text of `size` px for VIP type `type`.
    Q_INVOKABLE QObject* getVipNameTxt(int size, int type);
    // Buys `days` of VIP for the player named `nick` (only oneself on this server).
    Q_INVOKABLE bool sendOpenVip(const QString& nick, int days, bool bind);
    Q_INVOKABLE bool requestInfo();
    // What the VIP chest of `templateId` holds: records TemplateID, Name, Count.
    Q_INVOKABLE QVariantList boxContents(int templateId) const;

signals:
    void vipChanged();

private slots:
    void onPacket(QObject* packageIn);

private:
    void readInfo(QObject* in);
    void readAnswer(QObject* in, bool chest);
    QObject* self() const;
    GameContext* ctx_;
    QPointer<Node> frame_;
    QString lastMessage_;
};
