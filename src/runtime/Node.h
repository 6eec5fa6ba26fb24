#pragma once
#include "runtime/Events.h"
#include "runtime/Filters.h"
#include <QGraphicsObject>
#include <QPainterPath>
#include <QVector>
#include <functional>
#include <vector>

class Stage;

// A display node: container of children with position, scale, rotation,
// opacity, an optional mask, filters and pointer listeners. Children are
// owned; `destroy()` detaches at once and frees after the current event.
class Node : public QGraphicsObject {
    Q_OBJECT
public:
    explicit Node(Node* parent = nullptr);
    ~Node() override;

    QString name() const { return objectName(); }
    void setName(const QString& n) { setObjectName(n); }

    // Tree.
    Node* addChild(Node* child);
    Node* addChildAt(Node* child, int index);
    void removeFromParent();  // detached, not freed: the caller owns it again
    void destroy();           // detach and free later
    void destroyChildren();
    Node* parentNode() const;
    QList<Node*> childNodes() const;
    int childCount() const;
    int childIndex(const Node* child) const;
    void setChildIndex(Node* child, int index);
    Node* childAt(int index) const;
    bool isAncestorOf(const Node* other) const;
    Stage* stage() const;
    bool onStage() const { return stage() != nullptr; }

    // Placement.
    double x() const { return pos().x(); }
    double y() const { return pos().y(); }
    void setX(double v) { setPos(v, y()); }
    void setY(double v) { setPos(x(), v); }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double s) { setScaleXY(s, scaleY_); }
    void setScaleY(double s) { setScaleXY(scaleX_, s); }
    void setScaleXY(double sx, double sy);
    double alpha() const { return opacity(); }
    void setAlpha(double a) { setOpacity(qBound(0.0, a, 1.0)); }
    // Size of the content including children, in the parent's units.
    QRectF boundsInParent() const;
    double width() const { return boundsInParent().width(); }
    double height() const { return boundsInParent().height(); }
    QPointF toStage(const QPointF& local) const;
    QPointF fromStage(const QPointF& stagePos) const;

    // Look.
    void setMask(const QPainterPath& localPath);  // empty path removes it
    QPainterPath mask() const { return mask_; }
    void setBlendAdd(bool add);
    bool blendAdd() const;  // this node or an ancestor draws additively
    void setFilters(const QVector<Filter>& filters);
    QVector<Filter> filters() const { return filters_; }

    // Input.
    void setInteractive(bool on) { interactive_ = on; }
    bool interactive() const { return interactive_; }
    void setChildrenInteractive(bool on) { childrenInteractive_ = on; }
    bool childrenInteractive() const { return childrenInteractive_; }
    using Listener = std::function<void(PointerEvent&)>;
    int on(PointerType type, Listener fn);  // returns an id for off()
    void off(int id);
    void clearListeners();
    bool hasListener(PointerType type) const;
    void dispatch(PointerEvent& e);  // runs this node's listeners for e.type
    // The pointer's look while over this node (nearest ancestor's when unset).
    void setCursor(Qt::CursorShape shape);
    void unsetCursor();
    bool hasCursor() const { return hasCursor_; }
    Qt::CursorShape cursorShape() const { return cursor_; }

    QRectF boundingRect() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
    QPainterPath shape() const override;

signals:
    // The node (or an ancestor) joined or left a scene: read onStage().
    void stageChanged();

protected:
    // Local content box of a drawing node (without children).
    virtual QRectF contentRect() const { return {}; }
    void contentChanged();  // call after the drawing changed size
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void updateTransform();
    double scaleX_ = 1, scaleY_ = 1;
    QPainterPath mask_;
    bool blendAdd_ = false;
    bool interactive_ = true;
    bool childrenInteractive_ = true;
    bool hasCursor_ = false;
    Qt::CursorShape cursor_ = Qt::ArrowCursor;
    QVector<Filter> filters_;
    struct Entry {
        int id;
        PointerType type;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 0;
};
