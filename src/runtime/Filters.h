#pragma once
#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QVector>
#include <array>

// A bitmap filter applied to a node and its children.
struct Filter {
    enum Kind { DropShadow, Glow, ColorMatrix };
    Kind kind = DropShadow;
    QColor color = Qt::black;
    double alpha = 1;
    double distance = 4;   // drop shadow offset, pixels
    double angle = 45;     // degrees, 0 points right, 90 down
    double blurX = 4, blurY = 4;
    double strength = 1;   // multiplies the shadow's opacity
    bool inner = false;
    bool knockout = false;
    std::array<float, 20> matrix{};  // 4x5 colour matrix, rows R G B A

    static Filter dropShadow(double distance, double angle, QColor color, double alpha, double blurX,
                             double blurY, double strength = 1, bool inner = false, bool knockout = false);
    static Filter glow(QColor color, double alpha, double blurX, double blurY, double strength = 1,
                       bool inner = false, bool knockout = false);
    static Filter colorMatrix(const std::array<float, 20>& m);

    // Extra room the filter needs around the source, in pixels.
    int margin() const;
};

// Applies filters in order. `src` is premultiplied ARGB; its origin is at
// `origin` and the result's origin is returned there.
QImage applyFilters(const QImage& src, const QVector<Filter>& filters, QPoint& origin);

// The Qt effect that runs a node's filter list.
// The result is kept until the source's pixels change: a repaint of
// something over the node (sparkles above a card) only blits it again.
class FilterEffect : public QGraphicsEffect {
public:
    explicit FilterEffect(QVector<Filter> filters) : filters_(std::move(filters)) {}
    void setFilters(QVector<Filter> filters);
    // How many times the filters have really run (repaint accounting, tests).
    int renders() const { return renders_; }

protected:
    QRectF boundingRectFor(const QRectF& rect) const override;
    void draw(QPainter* painter) override;
    void sourceChanged(ChangeFlags flags) override;

private:
    QVector<Filter> filters_;
    QImage result_;
    QPoint resultOrigin_;
    QPoint sourceOffset_;
    qint64 sourceKey_ = 0;
    int renders_ = 0;
};
