/*
 * Records vector drawing calls as parts and replays them on paint. A part is a path with the fill
 * and pen that were current when it was added, so a later style change leaves it alone. Line and
 * curve calls build up one open path, which becomes a part when the style changes or a whole
 * figure is drawn. Painting goes through a raster cache, so calls that alter the picture end up in
 * changed(), which clears the kept images.
 */
#include "runtime/Shape.h"
#include "runtime/ClipBands.h"
#include "runtime/RasterCache.h"
#include <QPainter>

Gradient Gradient::linear(QPointF from, QPointF to, QGradientStops stops)
{
    Gradient g;
    g.kind = Linear;
    g.from = from;
    g.to = to;
    g.stops = std::move(stops);
    return g;
}

Gradient Gradient::radial(QRectF box, QGradientStops stops)
{
    Gradient g;
    g.kind = Radial;
    g.box = box;
    g.stops = std::move(stops);
    return g;
}

QBrush Gradient::brush() const
{
    if (kind == Linear) {
        QLinearGradient lg(from, to);
        lg.setStops(stops);
        return QBrush(lg);
    }
    // A unit circle stretched to the ellipse box.
    QRadialGradient rg(QPointF(0, 0), 1, focus);
    rg.setStops(stops);
    QBrush b(rg);
    // For a box at (10, 20) sized 40 by 20, the scale is 20 and 10 and the offset (30, 30), so the
    // unit point (1, 0) lands on the right edge at (50, 30). The 1e-6 floor keeps the transform
    // invertible when the box has no width or height.
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(qMax(1e-6, box.width() / 2), qMax(1e-6, box.height() / 2));
    b.setTransform(t);
    return b;
}

Shape::Shape(Node* parent) : Node(parent), raster_(std::make_unique<RasterCache>(RasterCache::MAX_PIXELS, RasterCache::POSE_PIXELS, ClipBands::SHAPE_LINES))
{
    setFlag(ItemHasNoContents, false);
}

Shape::~Shape() = default;

void Shape::clear()
{
    changed();
    parts_.clear();
    open_ = QPainterPath();
    fill_ = Qt::NoBrush;
    pen_ = Qt::NoPen;
    bounds_ = QRectF();
}

void Shape::commit()
{
    // A lone moveTo counts as empty to QPainterPath and stays pending, so moveTo(5, 5), a style
    // change and lineTo(9, 5) still start at (5, 5).
    if (!open_.isEmpty()) {
        // The open path is emptied before add(), because add() calls commit() itself and would
        // otherwise recurse without end. With a fill set, the path is closed, so the pen draws the
        // last edge too.
        QPainterPath p = open_;
        open_ = QPainterPath();
        if (fill_.style() != Qt::NoBrush)
            p.closeSubpath();
        add(p);
    }
}

void Shape::beginFill(QColor color, double alpha)
{
    commit();
    // The argument multiplies the colour's own alpha: 0.5 on a colour at 0.5 gives 0.25.
    color.setAlphaF(float(qBound(0.0, alpha, 1.0) * color.alphaF()));
    fill_ = QBrush(color);
}

void Shape::beginGradientFill(const Gradient& gradient)
{
    commit();
    fill_ = gradient.brush();
}

void Shape::endFill()
{
    commit();
    fill_ = Qt::NoBrush;
}

void Shape::lineStyle(double width, QColor color, double alpha)
{
    commit();
    color.setAlphaF(float(qBound(0.0, alpha, 1.0) * color.alphaF()));
    pen_ = QPen(color, qMax(0.0, width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Zero or negative width gives a hairline, one device pixel wide at any scale.
    if (width <= 0)
        pen_.setCosmetic(true);
}

void Shape::noLine()
{
    commit();
    pen_ = Qt::NoPen;
}

void Shape::moveTo(double x, double y)
{
    changed();
    open_.moveTo(x, y);
}

void Shape::lineTo(double x, double y)
{
    // After a commit the open path has no elements, so a line without a moveTo starts at the
    // origin, not at the last point drawn.
    if (open_.elementCount() == 0)
        open_.moveTo(0, 0);
    changed();
    open_.lineTo(x, y);
}

void Shape::curveTo(double cx, double cy, double x, double y)
{
    if (open_.elementCount() == 0)
        open_.moveTo(0, 0);
    changed();
    open_.quadTo(cx, cy, x, y);
}

void Shape::cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y)
{
    if (open_.elementCount() == 0)
        open_.moveTo(0, 0);
    changed();
    open_.cubicTo(c1x, c1y, c2x, c2y, x, y);
}

void Shape::drawRect(double x, double y, double w, double h)
{
    QPainterPath p;
    p.addRect(x, y, w, h);
    add(p);
}

void Shape::drawRoundRect(double x, double y, double w, double h, double radius)
{
    drawRoundRect(x, y, w, h, radius, radius);
}

void Shape::drawRoundRect(double x, double y, double w, double h, double rx, double ry)
{
    QPainterPath p;
    rx = qBound(0.0, rx, w / 2);
    ry = qBound(0.0, ry, h / 2);
    p.addRoundedRect(x, y, w, h, rx, ry);
    add(p);
}

void Shape::drawCircle(double cx, double cy, double r)
{
    QPainterPath p;
    p.addEllipse(QPointF(cx, cy), r, r);
    add(p);
}

void Shape::drawEllipse(double x, double y, double w, double h)
{
    QPainterPath p;
    p.addEllipse(x, y, w, h);
    add(p);
}

void Shape::drawPath(const QPainterPath& path) { add(path); }

int Shape::posesHeld() const { return raster_->poses(); }
qint64 Shape::pixelsHeld() const { return raster_->pixels(); }

void Shape::add(const QPainterPath& path)
{
    commit();
    if (path.isEmpty() || (fill_.style() == Qt::NoBrush && pen_.style() == Qt::NoPen))
        return;
    parts_.append({path, fill_, pen_});
    QRectF r = path.boundingRect();
    if (pen_.style() != Qt::NoPen) {
        // Half the stroke lies outside the path; with one unit of margin, width 4 widens the box
        // by 3 on each side.
        const double hw = pen_.widthF() / 2 + 1;
        r.adjust(-hw, -hw, hw, hw);
    }
    changed();
    bounds_ = bounds_.isNull() ? r : bounds_ | r;
}

QRectF Shape::contentRect() const
{
    if (open_.isEmpty())
        return bounds_;
    return bounds_ | open_.boundingRect();
}

QPainterPath Shape::filledPath() const
{
    QPainterPath all;
    // With winding fill, parts drawn in the same direction stay solid where they overlap; the
    // default odd-even rule would make the overlap a hole.
    all.setFillRule(Qt::WindingFill);
    for (const Part& p : parts_)
        all.addPath(p.brush.style() != Qt::NoBrush ? p.path : QPainterPathStroker(p.pen).createStroke(p.path));
    return all;
}

QPainterPath Shape::shape() const
{
    if (!mask().isEmpty())
        return mask();
    return filledPath();
}

void Shape::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (blendAdd())
        painter->setCompositionMode(QPainter::CompositionMode_Plus);
    raster_->paint(painter, contentRect(), [&](QPainter* on) {
        ClipBands::paint(on, contentRect(), ClipBands::SHAPE_LINES, [&] {
            for (const Part& p : parts_) {
                on->setBrush(p.brush);
                on->setPen(p.pen);
                on->drawPath(p.path);
            }
            // Lines the caller left open draw with the current style.
            if (!open_.isEmpty()) {
                on->setBrush(fill_);
                on->setPen(pen_);
                on->drawPath(open_);
            }
        });
    });
}

void Shape::changed()
{
    raster_->clear();
    contentChanged();
}
