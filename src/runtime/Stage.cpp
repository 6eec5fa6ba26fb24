/*
 * Ties a graphics scene to its view and passes input, resizes and focus changes to listeners and
 * nodes. A pointer event gets its target from a hit test, goes to the any-pointer listeners,
 * updates the hover state and then bubbles up from the target; a release that matches a press adds
 * a Click. Listener lists are copied before they run, so a callback may add or remove listeners,
 * and one removed during a round is still called in that round. Covers are opaque pictures used to
 * work out which drawing would be painted over anyway.
 */
#include "runtime/Stage.h"
#include "runtime/Device.h"
#include "runtime/InputField.h"
#include "runtime/Node.h"
#include "runtime/Picture.h"
#include "runtime/Runtime.h"
#include "runtime/StageView.h"
#include <QGraphicsEffect>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Dynamic property through which a scene leads back to its stage; the constructor sets it and of()
// reads it.
const char* const kStageProperty = "vornakStage";
}

Stage::Stage(QSize size, QObject* parent) : QObject(parent), size_(size)
{
    scene_ = new QGraphicsScene(this);
    scene_->setProperty(kStageProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    scene_->setItemIndexMethod(QGraphicsScene::NoIndex);
    scene_->setSceneRect(0, 0, size_.width(), size_.height());
    root_ = new Node;
    root_->setName(QStringLiteral("palco"));
    scene_->addItem(root_);
    view_ = new StageView(this, scene_);
    view_->resize(size_);
    setBackground(QColor(0x0A0F1F));
    setQuality(quality_);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
            // Inactive and suspended both count as focus lost; the hidden state is not passed on.
            if (s == Qt::ApplicationActive || s == Qt::ApplicationInactive || s == Qt::ApplicationSuspended)
                focusChanged(s == Qt::ApplicationActive);
        });
    }
}

Stage::~Stage()
{
    // Listeners are dropped before the view goes, so events raised while it is torn down do not
    // reach them. The view is deleted here because the scene, a child of this object, dies later
    // in the QObject destructor, and the view must not outlive it.
    keys_.clear();
    pointerListeners_.clear();
    hovered_.clear();
    resizeListeners_.clear();
    lateResizeListeners_.clear();
    focusListeners_.clear();
    onUnhandledBack = nullptr;
    delete view_;
    view_ = nullptr;
}

Stage* Stage::of(const QGraphicsScene* scene)
{
    return scene ? qobject_cast<Stage*>(scene->property(kStageProperty).value<QObject*>()) : nullptr;
}

void Stage::show()
{
    view_->show();
    // Ask for the keyboard at once: a window that is never activated (no window manager, a
    // launcher that starts it in the background) gets the keys but shows no focus.
    view_->raise();
    view_->activateWindow();
}

bool Stage::isShown() const { return view_->isVisible(); }

void Stage::resize(QSize size)
{
    if (!size.isValid())
        return;
    // The size is in device pixels but widgets use logical ones: 1280x720 at ratio 2 makes a
    // 640x360 view. This comes before the equality check, so an unchanged pixel size is still
    // applied if the ratio has changed.
    view_->resize(size / view_->devicePixelRatioF());
    if (size == size_)
        return;
    size_ = size;
    updateSceneRect();
    emit resized();
    // The new size and scene rect are in place before any callback runs. Both lists are copied up
    // front, so an end listener added by a resize listener waits for the next resize.
    auto copy = resizeListeners_;
    auto late = lateResizeListeners_;
    for (auto& [id, fn] : copy)
        Runtime::guard(fn);
    for (auto& [id, fn] : late)
        Runtime::guard(fn);
}

double Stage::frameRate() const { return Runtime::clock().frameRate(); }
void Stage::setFrameRate(double fps) { Runtime::clock().setFrameRate(fps); }

bool Stage::setQuality(const QString& quality)
{
    const QString q = quality.toLower();
    QPainter::RenderHints hints;
    if (q == QLatin1String("high") || q == QLatin1String("best"))
        hints = QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing;
    else if (q == QLatin1String("medium"))
        hints = QPainter::Antialiasing | QPainter::TextAntialiasing;
    else if (q == QLatin1String("low"))
        hints = QPainter::TextAntialiasing;
    else
        return false;
    // Reached for known names only; an unknown one returns false above and leaves the old quality
    // in force. "best" draws like "high" but is kept under its own name.
    quality_ = q;
    view_->setRenderHints(hints);
    return true;
}

bool Stage::setFullScreen(bool on)
{
    fullScreen_ = on;
    if (!view_->isVisible())
        return true;
    if (on)
        view_->showFullScreen();
    else
        view_->showNormal();
    return true;
}

void Stage::setBackground(QColor color)
{
    background_ = color;
    view_->setBackgroundBrush(color);
    // An opaque background paints every exposed pixel: the viewport need not fill them first.
    view_->viewport()->setAutoFillBackground(color.alpha() < 255);
    // Nor need the window fill them under it.
    view_->viewport()->setAttribute(Qt::WA_OpaquePaintEvent, color.alpha() == 255);
}

void Stage::setShowRedrawRegions(bool on) { view_->setShowRedrawRegions(on); }

// Reads contentTransform_ and size_, so it has to run after either changes. With scale 2 and an
// offset of 100 to the right, a 1280x720 window shows the scene rect (-50, 0) sized 640x360.
void Stage::updateSceneRect()
{
    // The view lines the scene rect up with its corner and scrolls whatever is larger, which would drop a
    // content transform's offset: the scene rect is exactly the part of the scene that lands on the window.
    scene_->setSceneRect(contentTransform_.inverted().mapRect(QRectF(0, 0, size_.width(), size_.height())));
}

void Stage::setContentTransform(const QTransform& t)
{
    contentTransform_ = t;
    updateSceneRect();
    const double dpr = view_->devicePixelRatioF();
    // The view works in logical pixels, so the device ratio is divided out: content scale 3 at
    // ratio 2 gives a view scale of 1.5. grab() multiplies it back in.
    view_->setTransform(t * QTransform::fromScale(1 / dpr, 1 / dpr));
}

int Stage::onKey(int priority, std::function<void(KeyEvent&)> fn)
{
    // Ids come from one counter shared by the listener kinds, starting at 1, so removeListener()
    // needs no kind. Listeners of equal priority keep the order in which they were added.
    keys_.emplace(priority, std::make_pair(++nextId_, std::move(fn)));
    return nextId_;
}

int Stage::onKeyUp(std::function<void(int)> fn)
{
    keyUpListeners_.emplace(++nextId_, std::move(fn));
    return nextId_;
}

void Stage::keyUp(int k)
{
    auto copy = keyUpListeners_;
    for (auto& [id, fn] : copy)
        Runtime::guard([&] { fn(k); });
}

int Stage::onResize(std::function<void()> fn)
{
    resizeListeners_.emplace(++nextId_, std::move(fn));
    return nextId_;
}

int Stage::onResizeEnd(std::function<void()> fn)
{
    lateResizeListeners_.emplace(++nextId_, std::move(fn));
    return nextId_;
}

int Stage::onFocus(std::function<void(bool)> fn)
{
    focusListeners_.emplace(++nextId_, std::move(fn));
    return nextId_;
}

int Stage::onPointerAny(std::function<void(const PointerEvent&)> fn)
{
    pointerListeners_.emplace(++nextId_, std::move(fn));
    return nextId_;
}

void Stage::removeListener(int id)
{
    pointerListeners_.erase(id);
    resizeListeners_.erase(id);
    lateResizeListeners_.erase(id);
    focusListeners_.erase(id);
    keyUpListeners_.erase(id);
    // Keys are filed by priority, not by id, so the entry has to be searched for. An unknown id
    // changes nothing.
    for (auto it = keys_.begin(); it != keys_.end(); ++it) {
        if (it->second.first == id) {
            keys_.erase(it);
            return;
        }
    }
}

Node* Stage::nodeAt(const QPointF& stagePos) const
{
    const QList<QGraphicsItem*> hits = scene_->items(stagePos, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem* item : hits) {
        QGraphicsObject* obj = item->toGraphicsObject();
        Node* n = obj ? qobject_cast<Node*>(obj) : nullptr;
        // An item that is not a Node, such as an embedded widget's proxy, stands for its direct
        // parent if that is one.
        if (!n && item->parentItem()) {
            QGraphicsObject* up = item->parentItem()->toGraphicsObject();
            n = up ? qobject_cast<Node*>(up) : nullptr;
        }
        if (!n || !n->isVisible())
            continue;
        // A container that keeps its children's input takes the hit itself.
        Node* target = n;
        // The walk does not stop at the first such container, so the outermost one wins when they
        // are nested.
        for (Node* a = n->parentNode(); a; a = a->parentNode()) {
            if (!a->childrenInteractive())
                target = a;
        }
        // A target that takes no input is passed over, and the search goes on with the next item
        // beneath the point.
        bool blocked = !target->interactive();
        for (Node* a = target->parentNode(); a && !blocked; a = a->parentNode())
            blocked = !a->childrenInteractive() && a != target;
        if (!blocked)
            return target;
    }
    return nullptr;
}

void Stage::bubble(PointerEvent& e, Node* target)
{
    // Collect the chain first: listeners may change the tree.
    std::vector<QPointer<Node>> chain;
    for (Node* n = target; n; n = n->parentNode())
        chain.emplace_back(n);
    // Weak pointers turn null when a listener deletes a node further up, and that node is skipped.
    // A node moved elsewhere meanwhile still gets the event, as the chain is fixed at the start.
    for (QPointer<Node>& n : chain) {
        if (!n)
            continue;
        n->dispatch(e);
        if (e.stopped)
            break;
    }
}

void Stage::pointer(PointerType type, const QPointF& stagePos, int pointerId, bool touch, double wheel)
{
    // Input over no node goes to the root, so a drag can be followed off its content.
    Node* target = nodeAt(stagePos);
    if (!target)
        target = root_;
    PointerEvent e;
    e.type = type;
    e.stagePos = stagePos;
    e.target = target;
    e.pointerId = pointerId;
    e.touch = touch;
    e.wheelDelta = wheel;
    if (!pointerListeners_.empty()) {
        auto copy = pointerListeners_;
        for (auto& [id, fn] : copy)
            Runtime::guard([&] { fn(e); });
    }
    // Recorded before the event bubbles, one press per pointer id; a second Down with the same id
    // replaces the first.
    if (type == PointerType::Down)
        presses_[pointerId] = Press{target};
    // A finger is over something only while it touches.
    if (!touch || type != PointerType::Up)
        hover(e, target);
    if (target)
        bubble(e, target);
    // A lifted finger leaves whatever it was over, so Out arrives after the Up has bubbled and
    // before any Click.
    if (touch && type == PointerType::Up)
        pointerLeft(pointerId);
    if (type != PointerType::Up)
        return;
    auto it = presses_.find(pointerId);
    if (it == presses_.end())
        return;
    // The press is forgotten before the Click is sent, so input fed back in by a click listener
    // does not find it again. If the pressed node has been deleted, there is no click.
    QPointer<Node> down = it->second.target;
    presses_.erase(it);
    if (!down || !target)
        return;
    // A click belongs to the deepest node that holds both the press and the release.
    Node* common = down;
    // Climbs from the pressed node to the first one that is the release target or its ancestor.
    // Press on a button's label and release on its icon, and the Click starts at the button.
    while (common && common != target && !common->isAncestorOf(target))
        common = common->parentNode();
    if (!common)
        return;
    PointerEvent c = e;
    c.type = PointerType::Click;
    // The copied event may carry a stop from the Up, which would end the Click at its first node.
    c.stopped = false;
    // Listeners see the pressed node as the target, even though bubbling starts at the common one.
    c.target = down;
    bubble(c, common);
}

namespace {
std::vector<QPointer<Node>> chainOf(Node* n)
{
    std::vector<QPointer<Node>> c;
    for (; n; n = n->parentNode())
        c.emplace_back(n);
    return c;
}
bool holds(const std::vector<QPointer<Node>>& chain, const Node* n)
{
    for (const QPointer<Node>& c : chain)
        if (c == n)
            return true;
    return false;
}
}  // namespace

void Stage::hover(const PointerEvent& base, Node* target)
{
    QPointer<Node>& slot = hovered_[base.pointerId];
    // The node is the same, but the cursor it asks for may have changed.
    if (slot == target) {
        refreshCursor();
        return;
    }
    // Both chains are taken before slot changes and before listeners run. Nodes in both hear
    // nothing: moving from B to its sibling C under A sends Out to B and Over to C, but nothing to
    // A.
    const std::vector<QPointer<Node>> before = chainOf(slot);
    const std::vector<QPointer<Node>> after = chainOf(target);
    // Set before the events go out, so hovered() already gives the new node to their listeners.
    slot = target;
    PointerEvent e = base;
    e.type = PointerType::Out;
    e.target = before.empty() ? nullptr : before.front().data();
    for (const QPointer<Node>& n : before)
        if (n && !holds(after, n)) {
            // Reset for each node: a stop in one must not keep the others from learning that the
            // pointer left. Out runs from the deepest node up, Over from the outermost down.
            e.stopped = false;
            n->dispatch(e);
        }
    e.type = PointerType::Over;
    e.target = target;
    // Walks the chain backwards, so a container hears Over before its content does.
    for (auto it = after.rbegin(); it != after.rend(); ++it)
        if (*it && !holds(before, *it)) {
            e.stopped = false;
            (*it)->dispatch(e);
        }
    refreshCursor();
}

void Stage::pointerLeft(int pointerId)
{
    auto it = hovered_.find(pointerId);
    if (it == hovered_.end())
        return;
    PointerEvent e;
    e.pointerId = pointerId;
    // Id 0 is treated as the mouse and other ids as fingers.
    e.touch = pointerId != 0;
    e.stagePos = QPointF(-1, -1);
    hover(e, nullptr);
    // Erased by key, not through the iterator found above, because listeners called by hover() may
    // have changed the map.
    hovered_.erase(pointerId);
}

Node* Stage::hovered(int pointerId) const
{
    auto it = hovered_.find(pointerId);
    return it == hovered_.end() ? nullptr : it->second.data();
}

void Stage::refreshCursor()
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    // The cursor follows pointer 0 alone. The nearest node with a cursor of its own wins over its
    // ancestors, and the arrow is used when none has one.
    for (Node* n = hovered(0); n; n = n->parentNode()) {
        if (n->hasCursor()) {
            shape = n->cursorShape();
            break;
        }
    }
    if (shape == cursor_)
        return;
    cursor_ = shape;
    emit cursorChanged(shape);
}

bool Stage::key(int k, const QString& text, Qt::KeyboardModifiers mods)
{
    KeyEvent e;
    e.key = k;
    e.text = text;
    e.modifiers = mods;
    // Escape acts as the back key in a desktop test build only; elsewhere it is an ordinary key.
    e.back = k == Qt::Key_Back || (k == Qt::Key_Escape && Runtime::device().isDesktopTestBuild());
    std::vector<std::function<void(KeyEvent&)>> run;
    for (auto& [prio, entry] : keys_)
        run.push_back(entry.second);
    for (auto& fn : run) {
        Runtime::guard([&] { fn(e); });
        if (e.consumed)
            break;
    }
    // Runs after the listeners have all declined. The return value stays false, as this handler
    // does not mark the key consumed.
    if (e.back && !e.consumed && onUnhandledBack)
        Runtime::guard(onUnhandledBack);
    return e.consumed;
}

void Stage::focusChanged(bool active)
{
    auto copy = focusListeners_;
    for (auto& [id, fn] : copy)
        Runtime::guard([&] { fn(active); });
}

QImage Stage::grab()
{
    QImage img(size_, QImage::Format_ARGB32_Premultiplied);
    // The background brush belongs to the view, and rendering the scene does not draw it.
    img.fill(background_);
    QPainter p(&img);
    p.setRenderHints(view_->renderHints());
    const double dpr = view_->devicePixelRatioF();
    p.setTransform(view_->transform() * QTransform::fromScale(dpr, dpr));
    const QRectF all(0, 0, size_.width(), size_.height());
    const QRectF source = p.transform().inverted().mapRect(all);
    // Source and target are the same rect, so render() adds no scaling of its own and the
    // painter's transform does all the mapping.
    scene_->render(&p, source, source);
    return img;
}

void Stage::addCover(Picture* picture)
{
    // Deleted pictures are weeded out on each call, even one with null. Opacity is not checked
    // here but at each use, since it may change later.
    covers_.erase(std::remove_if(covers_.begin(), covers_.end(), [](const QPointer<Picture>& p) { return !p; }),
                  covers_.end());
    if (picture && std::find(covers_.begin(), covers_.end(), picture) == covers_.end())
        covers_.emplace_back(picture);
}

namespace {
// The chain from the top-level item down to `item`.
std::vector<const QGraphicsItem*> chain(const QGraphicsItem* item)
{
    std::vector<const QGraphicsItem*> c;
    for (; item; item = item->parentItem())
        c.push_back(item);
    std::reverse(c.begin(), c.end());
    return c;
}

// Whether `over` is painted after `under` (children after their parent, siblings by stacking order).
bool paintedAfter(const QGraphicsItem* over, const QGraphicsItem* under)
{
    const auto a = chain(over), b = chain(under);
    // Finds where the two chains part. For root/a/x and root/b that is index 1, so a and b are
    // compared as children of root.
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == b.size())
        return i < a.size();  // a descendant of `under`
    // False is the cautious answer: the item is then drawn although it might have been skipped.
    if (i == a.size() || i == 0)
        return false;  // an ancestor, or in another tree
    const QList<QGraphicsItem*> siblings = a[i - 1]->childItems();  // in stacking order
    return siblings.indexOf(const_cast<QGraphicsItem*>(a[i])) > siblings.indexOf(const_cast<QGraphicsItem*>(b[i]));
}

// A cover draws every pixel of its box as is: opaque, unclipped, unfiltered, unblended, not rotated.
bool coversAsIs(const Picture* p)
{
    if (!p->isOpaque() || !p->isVisible() || p->effectiveOpacity() < 1 || p->blendAdd() || p->isClipped())
        return false;
    // Qt's visibility, effective opacity and clipping queries already take ancestors into account;
    // effects do not, hence the walk.
    for (const QGraphicsItem* a = p; a; a = a->parentItem()) {
        if (a->graphicsEffect() && a->graphicsEffect()->isEnabled())
            return false;
    }
    return true;
}

// The pixels wholly inside a device box: edges on fractions of a pixel may be blended.
QRect wholePixels(const QRectF& r)
{
    // Rounds inward: a span from 0.3 to 10.7 keeps pixels 1 to 9. QRect corners are inclusive,
    // hence the -1, and the 1e-6 keeps rounding noise from costing a whole pixel.
    return QRect(QPoint(int(std::ceil(r.left() - 1e-6)), int(std::ceil(r.top() - 1e-6))),
                 QPoint(int(std::floor(r.right() + 1e-6)) - 1, int(std::floor(r.bottom() + 1e-6)) - 1));
}
}  // namespace

bool Stage::hiddenByCover(const QGraphicsItem* item, const QPainter* painter, const QRectF& localBox) const
{
    if (covers_.empty() || !item->scene())
        return false;
    // Drawn into an effect's source (a shadow, a glow), it shapes pixels beyond itself.
    for (const QGraphicsItem* a = item; a; a = a->parentItem()) {
        if (a->graphicsEffect() && a->graphicsEffect()->isEnabled())
            return false;
    }
    const QTransform device = painter->deviceTransform();
    const QRectF mine = device.mapRect(localBox);
    // Rounds outward, the opposite of wholePixels(): 0.3 to 10.7 touches pixels 0 to 10. A rotated
    // item is judged by its bounding box.
    const QRect outward(QPoint(int(std::floor(mine.left())), int(std::floor(mine.top()))),
                        QPoint(int(std::ceil(mine.right())) - 1, int(std::ceil(mine.bottom())) - 1));
    // The painter's transform without the item's own: the scene's place on the device.
    const QTransform base = item->sceneTransform().inverted() * device;
    for (const QPointer<Picture>& c : covers_) {
        if (!c || c == item || c->scene() != item->scene() || !coversAsIs(c))
            continue;
        const QTransform t = c->sceneTransform() * base;
        // Under rotation or shear the mapped rect is a bounding box larger than the picture, so it
        // would claim pixels the cover does not paint.
        if (t.type() > QTransform::TxScale)
            continue;
        if (wholePixels(t.mapRect(QRectF(QPointF(), c->size()))).contains(outward) && paintedAfter(c, item))
            return true;
    }
    return false;
}

QRegion Stage::coveredOnDevice(const QTransform& sceneToDevice) const
{
    QRegion covered;
    for (const QPointer<Picture>& c : covers_) {
        if (!c || c->scene() != scene_ || !coversAsIs(c))
            continue;
        // The caller supplies the scene's place on the device, so no item transform has to be
        // taken out as in hiddenByCover().
        const QTransform t = c->sceneTransform() * sceneToDevice;
        if (t.type() <= QTransform::TxScale)
            covered += wholePixels(t.mapRect(QRectF(QPointF(), c->size())));
    }
    return covered;
}

int Stage::paintCount() const { return view_->paintCount(); }
void Stage::resetPaintCount() { view_->resetPaintCount(); }
