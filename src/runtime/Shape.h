#pragma once
#include "runtime/Node.h"
#include <QBrush>
#include <QPen>
#include <memory>

class RasterCache;

// A gradient fill: stops of (ratio 0..1, colour with alpha).
struct Gradient {
    enum Kind { Linear, Radial };
    Kind kind = Linear;
    QGradientStops stops;
    QPointF from, to;  // linear: start and end points
    QRectF box;        // radial: ellipse box the gradient spans (centre to edge)
    QPointF focus;     // radial: focal point relative to the centre, as a fraction of the radii

    static Gradient linear(QPointF from, QPointF to, QGradientStops stops);
    static Gradient radial(QRectF box, QGradientStops stops);
    QBrush brush() const;
};

// A shape with a recorded drawing, replayed on paint. Calls record into
// the current fill and line style, as on a vector drawing surface.
class Shape : public Node {
    Q_OBJECT
public:
    explicit Shape(Node* parent = nullptr);
    ~Shape() override;

    void clear();
    void beginFill(QColor color, double alpha = 1);
    void beginGradientFill(const Gradient& gradient);
    void endFill();
    void lineStyle(double width, QColor color = Qt::black, double alpha = 1);
    void noLine();

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double cx, double cy, double x, double y);
    void cubicTo(double c1x, double c1y, double c2x, double c2y, double x, double y);
    void drawRect(double x, double y, double w, double h);
    void drawRoundRect(double x, double y, double w, double h, double radius);
    void drawRoundRect(double x, double y, double w, double h, double rx, double ry);
    void drawCircle(double cx, double cy, double r);
    void drawEllipse(double x, double y, double w, double h);
    void drawPath(const QPainterPath& path);

    bool empty() const { return parts_.isEmpty() && open_.isEmpty(); }
    QPainterPath filledPath() const;  // union of the filled areas, for hit tests
    // The drawn images of it kept for repaints, and their pixels (tests).
    int posesHeld() const;
    qint64 pixelsHeld() const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;
    QPainterPath shape() const override;

protected:
    QRectF contentRect() const override;

private:
    struct Part {
        QPainterPath path;
        QBrush brush;  // Qt::NoBrush for a stroke-only part
        QPen pen;      // Qt::NoPen for a fill-only part
    };
    void commit();
    void changed();
    void add(const QPainterPath& path);
    QVector<Part> parts_;
    QPainterPath open_;  // moveTo/lineTo path not yet committed
    QBrush fill_ = Qt::NoBrush;
    QPen pen_ = Qt::NoPen;
    QRectF bounds_;
    std::unique_ptr<RasterCache> raster_;
};
