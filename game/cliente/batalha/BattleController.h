#pragma once
#include "BattleView.h"
#include "runtime/Clock.h"
#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>

class GameContext;
class GameInfo;
class PackageIn;

// The experience a battle's end reports; vip is part of gained.
struct BattleExp {
    int gained = 0, total = 0, fight = 0, hurt = 0, kill = 0, vip = 0;
};

// "game.GameController" Instance: takes the battle packets off the game's
// connection and plays them in order on the battle screen. A shot's flight
// holds back what came after it (the next turn, the end) until it landed.
// Sets GameManager.Instance.Current and the game state while a battle runs.
class BattleController : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "game.GameController")
    Q_PROPERTY(QObject* current READ current)
    Q_PROPERTY(QObject* view READ view)
    Q_PROPERTY(int pending READ pending)
public:
    static constexpr qint64 NO_RESULTS_MS = 2000;
    BattleController(GameContext* ctx, QObject* parent);
    ~BattleController() override;

    QObject* current() const;
    QObject* view() const;
    int pending() const { return int(queue_.size()); }

    // Asks the server for a battle of `missionId`.
    Q_INVOKABLE bool requestBattle(int missionId);
    Q_INVOKABLE void leave();
    Q_INVOKABLE void dispose();

signals:
    void battleStarted();
    void battleEnded();

private slots:
    void onPacket(QObject* packageIn);
    void onFire(int angle, int power);
    void onResultsDone();
    void onDropped();

private:
    void start(PackageIn& in);
    void enqueue(std::function<void(std::function<void()> next)> step);
    void runNext();
    void finish(bool win, const BattleExp& e);
    void showResults();
    void close();
    bool send(int code, const QList<int>& ints);
    void setCurrent(QObject* info);
    void showHallLayers(bool on);

    GameContext* ctx_;
    QPointer<GameInfo> info_;
    QPointer<BattleView> view_;
    std::deque<std::function<void(std::function<void()>)>> queue_;
    bool busy_ = false;
    bool disposed_ = false;
    QPointer<QObject> results_;
    Handle resultsWait_;
    QString stateBefore_;
};
