#pragma once
#include "protocol/BattleTerrain.h"
#include "runtime/Clock.h"
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include <QHash>
#include <QPointer>
#include <QVector>
#include <functional>

class BattleHud;
class GameContext;
class GameInfo;
class LivingView;
class MapView;
class Shape;
class Stage;

// One shot as the server played it.
struct BattleShotInfo {
    int turn = 0, shooterId = 0, angle = 0, power = 0, wind = 0, stepMs = 40;
    QVector<QPointF> points;
    QPointF impact;
    int crater = 0;
    struct Hit {
        int id = 0, damage = 0, hp = 0;
        QPointF pos;
    };
    QVector<Hit> hits;
};

// "game.view.GameView": the battle screen on layer 0: the sky, the map with
// its livings, the minimap, the boss's balloon and the controls. Aiming and
// charging run by elapsed time, so they feel the same at any frame rate.
class BattleView : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "game.view.GameView")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(double angle READ angle WRITE setAngle)
    Q_PROPERTY(double power READ power)
    Q_PROPERTY(bool charging READ charging)
    Q_PROPERTY(bool myTurn READ myTurn)
    Q_PROPERTY(bool flying READ flying)
    Q_PROPERTY(QObject* mapView READ mapViewObject)
    Q_PROPERTY(QObject* minimap READ minimap)
    Q_PROPERTY(QObject* balloon READ balloon)
    Q_PROPERTY(QString turnText READ turnText)
public:
    static constexpr double TURN_SPEED = 40;     // degrees a second while held
    static constexpr double CHARGE_SPEED = 55;   // power points a second while held
    static constexpr qint64 BALLOON_KEEP_MS = 2000;

    BattleView(GameContext* ctx, GameInfo* info, const BattleTerrain& terrain, Node* parent = nullptr);
    ~BattleView() override;

    double angle() const { return angle_; }
    void setAngle(double a);
    double power() const { return power_; }
    bool charging() const { return charging_; }
    bool myTurn() const { return myTurn_; }
    bool flying() const { return !shot_.points.isEmpty(); }
    QObject* mapViewObject() const;
    QObject* minimap() const { return minimap_; }
    QObject* balloon() const { return balloon_; }
    MapView* map() const;

    // Once on the stage: keys, frames and the minimap.
    void start();
    void beginTurn(int livingId, int wind, qint64 turnMs);
    void playShot(const BattleShotInfo& shot, std::function<void()> done);
    Q_INVOKABLE void say(int livingId, const QString& text);
    // The battle is over: no more turns, the countdown and the controls stop.
    void endTurns();
    QString turnText() const;

    Q_INVOKABLE void turnBy(int dir);
    Q_INVOKABLE void startCharge();
    Q_INVOKABLE void releaseCharge();
    Q_INVOKABLE void dispose() override;

signals:
    void fire(int angle, int power);
    void leaveAsked();

private slots:
    void onBalloonComplete();

private:
    void frame();
    void flyStep(qint64 now);
    void land();
    void makeMinimap();
    void closeBalloon();
    // Moves names and life bars out from under the minimap.
    void keepClearOfMinimap();
    void placeBalloon();
    // `r` in `in`'s units as this view's.
    QRectF inView(Node* in, const QRectF& r) const;
    void showTurnText(qint64 now);
    LivingView* viewOf(int livingId) const;

    GameContext* ctx_;
    QPointer<GameInfo> info_;
    QPointer<MapView> map_;
    QPointer<BattleHud> hud_;
    QHash<int, QPointer<LivingView>> livings_;
    QPointer<Node> minimap_;
    QPointer<Node> bubble_;
    QPointF bubbleAt_;  // where the balloon stands unless the minimap is there
    QPointer<LivingView> speaker_;
    QPointer<QObject> balloon_;
    QPointer<Shape> ball_;
    QPointer<Stage> stage_;
    int keyId_ = 0, keyUpId_ = 0, pointerId_ = 0;
    Handle frame_;
    qint64 lastFrame_ = 0;
    double angle_ = 50, power_ = 0, lastPower_ = 0;
    int turning_ = 0;
    double holdFrom_ = 0;  // the angle when the current turning hold began
    bool charging_ = false, myTurn_ = false, disposed_ = false, ended_ = false;
    qint64 turnEnds_ = 0;
    int shownSeconds_ = -1;
    qint64 balloonDoneAt_ = 0;
    BattleShotInfo shot_;
    qint64 shotStarted_ = 0;
    std::function<void()> shotDone_;
    Handle landing_;
};
