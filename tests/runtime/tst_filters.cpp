#include "runtime/Filters.h"
#include <QPainter>
#include <QtTest>

namespace {
// A 20x20 opaque white square in a 60x60 transparent image.
QImage quadrado()
{
    QImage img(60, 60, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.fillRect(20, 20, 20, 20, Qt::white);
    return img;
}

int alfa(const QImage& img, QPoint origin, int x, int y)
{
    const QPoint at = QPoint(x, y) - origin;
    if (!img.rect().contains(at))
        return 0;
    return qAlpha(img.pixel(at));
}
}  // namespace

class TstFilters : public QObject {
    Q_OBJECT
private slots:
    void dropShadowFallsAtItsAngle()
    {
        QPoint o(0, 0);
        // 90 degrees: straight down, 10 px.
        const QImage out = applyFilters(quadrado(), {Filter::dropShadow(10, 90, Qt::black, 1, 0, 0)}, o);
        QVERIFY(o.x() < 0 && o.y() < 0);  // grown to make room
        QCOMPARE(alfa(out, o, 30, 45), 255);  // under the square: shadow
        QCOMPARE(alfa(out, o, 30, 15), 0);    // above it: nothing
        QCOMPARE(QColor(out.pixel(QPoint(30, 30) - o)), QColor(Qt::white));  // source on top
    }

    void strengthAndAlphaScaleTheShadow()
    {
        QPoint o(0, 0);
        const QImage weak = applyFilters(quadrado(), {Filter::dropShadow(10, 90, Qt::black, 0.5, 0, 0)}, o);
        QVERIFY(qAbs(alfa(weak, o, 30, 45) - 128) <= 1);
        QPoint o2(0, 0);
        const QImage blurred = applyFilters(quadrado(), {Filter::glow(Qt::red, 1, 9, 9, 1)}, o2);
        QPoint o3(0, 0);
        const QImage strong = applyFilters(quadrado(), {Filter::glow(Qt::red, 1, 9, 9, 3)}, o3);
        const int edgeWeak = alfa(blurred, o2, 30, 43), edgeStrong = alfa(strong, o3, 30, 43);
        QVERIFY(edgeWeak > 0);
        QVERIFY(edgeStrong > edgeWeak);
    }

    void knockoutLeavesOnlyTheShadow()
    {
        QPoint o(0, 0);
        const QImage out = applyFilters(quadrado(), {Filter::glow(Qt::red, 1, 6, 6, 2, false, true)}, o);
        QCOMPARE(alfa(out, o, 30, 30), 0);   // the source is cut out
        QVERIFY(alfa(out, o, 30, 41) > 0);   // the glow around it stays
    }

    void innerShadowStaysInside()
    {
        QPoint o(0, 0);
        const QImage out = applyFilters(quadrado(), {Filter::dropShadow(4, 0, Qt::black, 1, 0, 0, 1, true)}, o);
        QCOMPARE(alfa(out, o, 10, 10), 0);  // nothing outside the shape
        // Left edge of the square darkened by the shadow coming in from the left.
        const QColor edge(out.pixel(QPoint(21, 30) - o));
        QVERIFY(edge.red() < 40);
        QCOMPARE(QColor(out.pixel(QPoint(35, 30) - o)), QColor(Qt::white));
    }

    void colorMatrixMapsChannels()
    {
        // Swap red into blue; keep alpha.
        std::array<float, 20> m{};
        m[2] = 1;       // R' = B
        m[5 + 1] = 1;   // G' = G
        m[10 + 0] = 1;  // B' = R
        m[15 + 3] = 1;  // A' = A
        QImage img(2, 1, QImage::Format_ARGB32_Premultiplied);
        img.setPixel(0, 0, qRgba(255, 0, 0, 255));
        img.setPixel(1, 0, qRgba(0, 0, 0, 0));
        QPoint o(0, 0);
        const QImage out = applyFilters(img, {Filter::colorMatrix(m)}, o);
        QCOMPARE(o, QPoint(0, 0));
        QCOMPARE(QColor(out.pixel(0, 0)), QColor(0, 0, 255));
        QCOMPARE(qAlpha(out.pixel(1, 0)), 0);
    }
};

QTEST_GUILESS_MAIN(TstFilters)
#include "tst_filters.moc"
