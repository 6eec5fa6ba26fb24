/*
 * Feeds a Stage from the events of a QGraphicsView and tells it after each paint that the picture
 * is out. Mouse, wheel and touch positions all pass through toStage() first, so the stage receives
 * scene coordinates. A finger reaches the stage from viewportEvent(); the mouse events Qt derives
 * from it are dropped by fromTouch() in the three mouse handlers, or one tap would count twice.
 * Apart from the wheel and the keys the stage consumes, events also go on to the base class, so
 * items in the scene still get them.
 */
#include "runtime/StageView.h"
#include "runtime/ClipBands.h"
#include "runtime/Stage.h"
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QTouchEvent>

StageView::StageView(Stage* stage, QGraphicsScene* scene) : QGraphicsView(scene), stage_(stage)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Without anchors Qt does not scroll to hold a point in place when the transform or the size
    // changes, so the scene stays put at the top left.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setOptimizationFlag(QGraphicsView::DontAdjustForAntialiasing, false);
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends the viewport no touch events, and fromTouch() would drop the
    // mouse events made in their place.
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    setWindowTitle(QStringLiteral("Vornak"));
    setMouseTracking(true);
    connect(stage, &Stage::cursorChanged, this, [this](Qt::CursorShape shape) { viewport()->setCursor(shape); });
}

namespace {
// Mouse events Qt made from a touch: the touch was already delivered.
bool fromTouch(const QMouseEvent* e)
{
    return e->pointingDevice() && e->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
}
}  // namespace

// mapToScene() takes whole view pixels, so the part lost in rounding is added afterwards: in an
// unscaled view x = 10.6 maps as 11 and gets -0.4 back.
QPointF StageView::toStage(const QPointF& viewPos) const
{
    // The root's coordinates are stage pixels; the view may scale them.
    return mapToScene(viewPos.toPoint()) + (viewPos - viewPos.toPoint());
}

void StageView::paintEvent(QPaintEvent* e)
{
    ++paints_;
    QGraphicsView::paintEvent(e);
    if (regions_) {
        QPainter p(viewport());
        p.setPen(QPen(QColor(0xFF0000), 1));
        // A one-pixel outline covers one pixel more than the rectangle's size, hence the
        // shrinking: a 10 by 10 area is drawn as 9 by 9 and fills exactly 10 pixels a side.
        for (const QRect& r : e->region())
            p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    emit stage_->painted();
}

void StageView::drawBackground(QPainter* painter, const QRectF& rect)
{
    // Filled in bands, like the nodes: Qt would share a fill of the whole window among threads it starts first.
    const QBrush brush = backgroundBrush();
    if (brush.style() == Qt::NoBrush)
        return;
    // The bands are cut in device pixels while the fill stays in scene coordinates; rounding
    // outwards keeps partly covered edge pixels inside.
    const QRect device = painter->deviceTransform().mapRect(rect).toAlignedRect();
    ClipBands::bands(*painter, device, ClipBands::FILL_LINES, [&] { painter->fillRect(rect, brush); });
}

void StageView::resizeEvent(QResizeEvent* e)
{
    QGraphicsView::resizeEvent(e);
    // The stage is sized in device pixels: a 400 by 300 viewport at ratio 2 gives 800 by 600.
    stage_->resize(viewport()->size() * devicePixelRatioF());
}

void StageView::mousePressEvent(QMouseEvent* e)
{
    if (!fromTouch(e))
        stage_->pointer(PointerType::Down, toStage(e->position()));
    QGraphicsView::mousePressEvent(e);
}

void StageView::mouseMoveEvent(QMouseEvent* e)
{
    if (!fromTouch(e))
        stage_->pointer(PointerType::Move, toStage(e->position()));
    QGraphicsView::mouseMoveEvent(e);
}

void StageView::mouseReleaseEvent(QMouseEvent* e)
{
    if (!fromTouch(e))
        stage_->pointer(PointerType::Up, toStage(e->position()));
    QGraphicsView::mouseReleaseEvent(e);
}

void StageView::wheelEvent(QWheelEvent* e)
{
    // Qt reports 120 units per wheel notch, so one notch is 1.0 and half a notch back is -0.5. The
    // base class is not called, which keeps the view itself from scrolling.
    stage_->pointer(PointerType::Wheel, toStage(e->position()), 0, false, e->angleDelta().y() / 120.0);
    e->accept();
}

void StageView::keyPressEvent(QKeyEvent* e)
{
    if (stage_->key(e->key(), e->text(), e->modifiers())) {
        e->accept();
        return;
    }
    QGraphicsView::keyPressEvent(e);
}

void StageView::keyReleaseEvent(QKeyEvent* e)
{
    // A held key produces releases between its repeats; only the real one may reach the stage.
    if (!e->isAutoRepeat())
        stage_->keyUp(e->key());
    QGraphicsView::keyReleaseEvent(e);
}

bool StageView::viewportEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Leave:
        stage_->pointerLeft(0);
        return QGraphicsView::viewportEvent(e);
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* te = static_cast<QTouchEvent*>(e);
        for (const QEventPoint& p : te->points()) {
            PointerType t = PointerType::Move;
            if (p.state() == QEventPoint::Pressed)
                t = PointerType::Down;
            else if (p.state() == QEventPoint::Released)
                t = PointerType::Up;
            else if (p.state() == QEventPoint::Stationary)
                continue;
            // Adding 1 keeps touch ids apart from 0, the id used for the wheel and for
            // pointerLeft(): Qt's point 0 becomes 1.
            stage_->pointer(t, toStage(p.position()), p.id() + 1, true);
        }
        // Qt still turns the primary point into mouse events for native widgets.
        return QGraphicsView::viewportEvent(e);
    }
    default:
        return QGraphicsView::viewportEvent(e);
    }
}
