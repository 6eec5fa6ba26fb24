#pragma once
#include <QObject>

class GameContext;
class PlayerInfo;

// "volo.manager.PlayerManager" Instance: Self, the player, filled from the
// server's PLAYER reply (and the login reply's id); its money follows the
// server's MONEY notices, sent after every answer that changed the wallet.
class PlayerManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.PlayerManager")
    Q_PROPERTY(QObject* Self READ self CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
public:
    PlayerManager(GameContext* ctx, QObject* parent);
    QObject* self() const;
    bool ready() const { return ready_; }
    Q_INVOKABLE void setId(int id);

signals:
    void readyChanged();

private slots:
    void onPacket(QObject* packageIn);

private:
    void readMoney(QObject* packageIn);
    GameContext* ctx_;
    PlayerInfo* self_;
    bool ready_ = false;
};
