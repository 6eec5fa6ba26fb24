#pragma once
#include "runtime/Node.h"
#include <QPointer>
#include <QRectF>

class GameContext;
class Living;
class Shape;
class Text;

// A living on the map: its picture (the player's tank with a barrel that
// follows the aim, or the boss), its name and a life bar. Stands with its
// origin at the living's feet. `marker` is its dot for the minimap.
class LivingView : public Node {
    Q_OBJECT
    Q_PROPERTY(QRectF nameplate READ nameplate)
public:
    LivingView(GameContext* ctx, Living* living, Node* parent = nullptr);

    Living* living() const { return living_; }
    Node* marker() const { return marker_; }
    void setAngle(double degrees);
    // Updates position and life from the model.
    void refresh();
    // Where shots leave, in map pixels.
    QPointF barrelTip() const;
    // The name plate and life bar, unshifted, in this view's units; and their shift.
    QRectF labelRect() const { return labelRect_; }
    // Where the name and life bar stand now, moved or not.
    QRectF nameplate() const { return labelRect_.translated(labelShift()); }
    QPointF labelShift() const;
    void setLabelShift(QPointF shift);

private:
    QPointer<Living> living_;
    QPointer<Node> barrel_;
    QPointer<Shape> bar_;
    QPointer<Node> marker_;
    QPointer<Node> label_;
    QRectF labelRect_;
    double angle_ = 50;
    double width_ = 40, height_ = 50;
};
