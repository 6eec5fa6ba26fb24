#pragma once
#include "runtime/Node.h"
#include <QPointer>
#include <functional>

class GameContext;
class Shape;
class Text;

// The battle's controls and read-outs along the bottom of the stage: angle
// buttons, the power bar with the fire button (hold to charge, release to
// fire), the angle, the wind and whose turn it is. It only shows; the
// battle view holds the state and tells it what to draw.
class BattleHud : public Node {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(int dir)> turn;  // +1, -1 while a button is held, 0 on release
        std::function<void()> charge;
        std::function<void()> release;
        std::function<void()> leave;
    };
    BattleHud(GameContext* ctx, Actions actions, Node* parent = nullptr);

    void showAngle(double degrees);
    void showPower(double power, double lastPower);
    void showWind(int tenths);
    void showTurn(const QString& text, bool mine);
    QString turnText() const;
    Node* fireButton() const { return fire_; }
    Node* upButton() const { return up_; }
    Node* downButton() const { return down_; }

private:
    Node* button(const QString& name, const QString& label, double x, double y, double w, double h);
    Actions actions_;
    QPointer<Text> angle_, wind_, turn_;
    QPointer<Shape> power_, windArrow_;
    QPointer<Node> fire_, up_, down_;
};
