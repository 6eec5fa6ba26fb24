/*
 * Builds a display tree on QGraphicsObject, using Qt's own parent links and sibling stacking as
 * the only record of the tree, so child order is read back from childItems() each time. Masks,
 * blending, filters and cursors are kept as fields and pushed to Qt or the stage when set. Pointer
 * events arrive through dispatch(), which runs matching listeners inside Runtime::guard. destroy()
 * cuts listeners and tree links at once, leaving the delete to the event loop.
 */
#include "runtime/Node.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include <QGraphicsScene>
#include <QPointer>

Node::Node(Node* parent) : QGraphicsObject(parent)
{
    // A subclass that draws must clear this flag, as Picture does, or Qt never calls its paint().
    setFlag(ItemHasNoContents, true);
}

Node::~Node()
{
    // Children go while this node is still whole: their end operations unhook
    // listeners they set on it (a button on the stage's root).
    const QList<QGraphicsItem*> children = childItems();
    for (QGraphicsItem* c : children)
        delete c;
    listeners_.clear();
}

Node* Node::addChild(Node* child)
{
    if (!child || child == this)
        return child;
    // Newest child on top, like a display list; re-adding moves it to the top.
    if (child->parentItem() == this)
        child->setParentItem(nullptr);
    // Qt ignores a parent the item already has, so the detach above is what moves a re-added child
    // to the top.
    child->setParentItem(this);
    return child;
}

Node* Node::addChildAt(Node* child, int index)
{
    addChild(child);
    setChildIndex(child, index);
    return child;
}

void Node::removeFromParent()
{
    if (parentItem())
        setParentItem(nullptr);
    // Without a parent the item would stay in the scene at top level; removeItem() also hands
    // ownership back to the caller.
    if (scene())
        scene()->removeItem(this);
}

void Node::destroy()
{
    clearListeners();
    removeFromParent();
    deleteLater();
}

void Node::destroyChildren()
{
    for (Node* n : childNodes())
        n->destroy();
}

Node* Node::parentNode() const { return qobject_cast<Node*>(parentObject()); }

QList<Node*> Node::childNodes() const
{
    QList<Node*> out;
    for (QGraphicsItem* it : childItems()) {
        // Plain graphics items are skipped, so every child index counts nodes only.
        if (Node* n = qobject_cast<Node*>(it->toGraphicsObject()))
            out.append(n);
    }
    return out;
}

int Node::childCount() const { return childNodes().size(); }

int Node::childIndex(const Node* child) const { return childNodes().indexOf(const_cast<Node*>(child)); }

Node* Node::childAt(int index) const
{
    const QList<Node*> kids = childNodes();
    return index >= 0 && index < kids.size() ? kids[index] : nullptr;
}

void Node::setChildIndex(Node* child, int index)
{
    QList<Node*> kids = childNodes();
    const int from = kids.indexOf(child);
    if (from < 0)
        return;
    // Out-of-range positions are clamped: among 4 children, 9 becomes 3 and -1 becomes 0.
    index = qBound(0, index, int(kids.size()) - 1);
    if (from == index)
        return;
    // Moving C to 0 in A, B, C gives C, A, B; the loop then puts A just under B, and C just under
    // A.
    kids.move(from, index);
    // Re-stack every child in list order.
    for (int i = int(kids.size()) - 1; i > 0; --i)
        kids[i - 1]->stackBefore(kids[i]);
}

bool Node::isAncestorOf(const Node* other) const
{
    return other && QGraphicsItem::isAncestorOf(other);
}

Stage* Node::stage() const
{
    return scene() ? Stage::of(scene()) : nullptr;
}

void Node::setScaleXY(double sx, double sy)
{
    scaleX_ = sx;
    scaleY_ = sy;
    updateTransform();
}

void Node::updateTransform()
{
    setTransform(QTransform::fromScale(scaleX_, scaleY_));
}

QRectF Node::boundsInParent() const
{
    // Mapped after the union, so scale and rotation count: a 100 by 50 box at scaleX 2 measures
    // 200 by 50.
    return mapRectToParent(contentRect() | childrenBoundingRect());
}

QPointF Node::toStage(const QPointF& local) const { return mapToScene(local); }
QPointF Node::fromStage(const QPointF& stagePos) const { return mapFromScene(stagePos); }

void Node::setMask(const QPainterPath& localPath)
{
    // Must precede the new mask, because boundingRect() depends on it and the scene needs the old
    // box first.
    prepareGeometryChange();
    mask_ = localPath;
    const bool on = !mask_.isEmpty();
    setFlag(ItemClipsChildrenToShape, on);
    setFlag(ItemClipsToShape, on);
    update();
}

void Node::setBlendAdd(bool add)
{
    blendAdd_ = add;
    update();
    for (QGraphicsItem* it : childItems())
        it->update();
}

bool Node::blendAdd() const
{
    // One additive ancestor is enough, so a child cannot opt out by clearing its own flag.
    for (const Node* n = this; n; n = n->parentNode()) {
        if (n->blendAdd_)
            return true;
    }
    return false;
}

void Node::setFilters(const QVector<Filter>& filters)
{
    filters_ = filters;
    if (filters_.isEmpty()) {
        // Qt deletes the installed effect here.
        setGraphicsEffect(nullptr);
        return;
    }
    if (auto* e = dynamic_cast<FilterEffect*>(graphicsEffect()))
        e->setFilters(filters_);
    else
        setGraphicsEffect(new FilterEffect(filters_));
}

int Node::on(PointerType type, Listener fn)
{
    // Ids start at 1 and are not reused after clearListeners(), so a stale id cannot remove a
    // newer listener.
    listeners_.push_back({++nextId_, type, std::move(fn)});
    return nextId_;
}

void Node::off(int id)
{
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->id == id) {
            listeners_.erase(it);
            return;
        }
    }
}

void Node::clearListeners() { listeners_.clear(); }

bool Node::hasListener(PointerType type) const
{
    for (const Entry& e : listeners_) {
        if (e.type == type)
            return true;
    }
    return false;
}

void Node::setCursor(Qt::CursorShape shape)
{
    hasCursor_ = true;
    cursor_ = shape;
    if (Stage* s = stage())
        s->refreshCursor();
}

void Node::unsetCursor()
{
    hasCursor_ = false;
    cursor_ = Qt::ArrowCursor;
    if (Stage* s = stage())
        s->refreshCursor();
}

void Node::dispatch(PointerEvent& e)
{
    // Copy: a listener may add or remove listeners, or destroy this node.
    std::vector<std::pair<int, Listener>> run;
    for (const Entry& en : listeners_) {
        if (en.type == e.type)
            run.emplace_back(en.id, en.fn);
    }
    // Only actual deletion ends the run early: after destroy() the node still exists, so the
    // remaining copies are called.
    QPointer<Node> self(this);
    for (auto& [id, fn] : run) {
        if (!self)
            return;
        // Set again for each listener, since an earlier one may have moved the node.
        e.current = this;
        e.localPos = mapFromScene(e.stagePos);
        Runtime::guard([&] { fn(e); });
    }
}

QRectF Node::boundingRect() const
{
    // Qt needs shape() to lie within this box, and a mask may reach beyond the content.
    return mask_.isEmpty() ? contentRect() : contentRect() | mask_.boundingRect();
}

QPainterPath Node::shape() const
{
    // The same path serves hit testing and the clipping that setMask() turns on.
    if (!mask_.isEmpty())
        return mask_;
    QPainterPath p;
    p.addRect(contentRect());
    return p;
}

void Node::contentChanged()
{
    prepareGeometryChange();
    update();
}

QVariant Node::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Qt tells every item of a subtree that joins or leaves a scene, children included.
    if (change == ItemSceneHasChanged)
        emit stageChanged();
    return QGraphicsObject::itemChange(change, value);
}
