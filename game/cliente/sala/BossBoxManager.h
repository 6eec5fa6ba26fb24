#pragma once
#include "runtime/Clock.h"
#include <QObject>
#include <QPointer>

class GameContext;

// "volo.manager.BossBoxManager" Instance: the timed treasure box. The server
// keeps the time (packets BOX_STATE, BOX_OPEN); between its answers the
// manager counts the seconds down itself and asks again once they run out.
// Notices: update_smallBoxButton_state and updateTimeCount, each with an
// event carrying boxButtonShowType and delaySumTime.
class BossBoxManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.BossBoxManager")
    Q_PROPERTY(int boxButtonShowType READ boxButtonShowType)
    Q_PROPERTY(int delaySumTime READ delaySumTime)
    Q_PROPERTY(int opened READ opened)
    Q_PROPERTY(QString lastMessage READ lastMessage)
public:
    BossBoxManager(GameContext* ctx, QObject* parent);
    ~BossBoxManager() override;
    int boxButtonShowType() const { return showType_; }
    int delaySumTime() const { return seconds_; }
    int opened() const { return opened_; }
    QString lastMessage() const { return message_; }

    // Asks the server where the box stands (the hall calls it once logged in).
    Q_INVOKABLE void refresh();
    // The box tapped: opens it when due, otherwise tells how long is left.
    Q_INVOKABLE void showTimeBox();
    Q_INVOKABLE void dispose();

signals:
    void update_smallBoxButton_state(QObject* event);
    void updateTimeCount(QObject* event);

private slots:
    void onPacket(QObject* in);

private:
    void apply(int opened, int total, int seconds);
    void setShowType(int t);
    void tick();
    void send(int code);
    QString texto(const char* key) const;
    GameContext* ctx_;
    QObject* event_;
    Handle tick_;
    int showType_;
    int seconds_ = 0;
    int opened_ = 0;
    bool asking_ = false;
    bool opening_ = false;
    bool disposed_ = false;
    QString message_;
};
