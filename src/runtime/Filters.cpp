/*
 * Renders a node's filter list into an image and keeps that image between repaints. Qt calls
 * draw(), which fetches the source in device pixels, runs applyFilters() if the source or its
 * offset changed, and blits the result. Filters are chained, each working on the previous one's
 * output: shadows and glows blur and tint the source's alpha, colour matrices recompute each pixel
 * in place. Filter::margin() sizes both the grown images and the bounds reported to Qt, so the two
 * stay in step.
 */
#include "runtime/Filters.h"
#include "runtime/ClipBands.h"
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <vector>

Filter Filter::dropShadow(double distance, double angle, QColor color, double alpha, double blurX,
                          double blurY, double strength, bool inner, bool knockout)
{
    Filter f;
    f.kind = DropShadow;
    f.distance = distance;
    f.angle = angle;
    f.color = color;
    f.alpha = alpha;
    f.blurX = blurX;
    f.blurY = blurY;
    f.strength = strength;
    f.inner = inner;
    f.knockout = knockout;
    return f;
}

Filter Filter::glow(QColor color, double alpha, double blurX, double blurY, double strength, bool inner,
                    bool knockout)
{
    // The zero distance matters although a glow is never offset: margin() adds the distance
    // whatever the kind.
    Filter f = dropShadow(0, 0, color, alpha, blurX, blurY, strength, inner, knockout);
    f.kind = Glow;
    return f;
}

Filter Filter::colorMatrix(const std::array<float, 20>& m)
{
    Filter f;
    f.kind = ColorMatrix;
    f.matrix = m;
    return f;
}

int Filter::margin() const
{
    if (kind == ColorMatrix || inner)
        return 0;
    // The full distance is added on every side, whatever the angle. The 2 spare pixels absorb
    // rounding: a blur of 5 becomes three passes of radius 2, which reach 6 pixels.
    return int(std::ceil(std::max(blurX, blurY) + std::abs(distance))) + 2;
}

namespace {

// Three box passes approximate a gaussian of the given radius on one channel.
void boxBlur(std::vector<float>& a, int w, int h, double rx, double ry)
{
    std::vector<float> tmp(a.size());
    // Slides a window along each line, adding the sample that enters and subtracting the one that
    // leaves, so the cost per pixel does not grow with the radius. Samples beyond the edge count
    // as 0. A zero radius returns before the swap and leaves `a` as it was.
    auto pass = [&](int radius, bool horizontal) {
        if (radius <= 0)
            return;
        const int n = horizontal ? w : h, lines = horizontal ? h : w;
        const float inv = 1.0f / float(2 * radius + 1);
        for (int l = 0; l < lines; ++l) {
            auto at = [&](int i) -> float& { return horizontal ? a[size_t(l) * w + i] : a[size_t(i) * w + l]; };
            auto out = [&](int i) -> float& { return horizontal ? tmp[size_t(l) * w + i] : tmp[size_t(i) * w + l]; };
            float sum = 0;
            for (int i = -radius; i <= radius; ++i)
                sum += (i >= 0 && i < n) ? at(i) : 0.0f;
            for (int i = 0; i < n; ++i) {
                out(i) = sum * inv;
                const int add = i + radius + 1, sub = i - radius;
                sum += (add < n ? at(add) : 0.0f) - (sub >= 0 ? at(sub) : 0.0f);
            }
        }
        std::swap(a, tmp);
    };
    // Each of the three passes takes a third of the blur: 4 gives radius 1, a window 3 wide. A
    // blur below 1.5 rounds to 0 and leaves that axis sharp.
    const int bx = int(std::lround(rx / 3.0)), by = int(std::lround(ry / 3.0));
    for (int i = 0; i < 3; ++i) {
        pass(bx, true);
        pass(by, false);
    }
}

QImage shadowOf(const QImage& src, const Filter& f)
{
    const int w = src.width(), h = src.height();
    std::vector<float> a(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const float v = qAlpha(line[x]) / 255.0f;
            // An inner shadow is cast by what surrounds the shape, so it starts from the inverted
            // alpha.
            a[size_t(y) * w + x] = f.inner ? 1.0f - v : v;
        }
    }
    boxBlur(a, w, h, f.blurX, f.blurY);
    int dx = 0, dy = 0;
    if (f.kind == Filter::DropShadow) {
        // At distance 4 and angle 45 both offsets are 2.83, rounded to 3: right and down, since y
        // grows downwards.
        dx = int(std::lround(std::cos(qDegreesToRadians(f.angle)) * f.distance));
        dy = int(std::lround(std::sin(qDegreesToRadians(f.angle)) * f.distance));
    }
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    const float r = f.color.redF(), g = f.color.greenF(), b = f.color.blueF();
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const int sy = y - dy;
        for (int x = 0; x < w; ++x) {
            const int sx = x - dx;
            // Reads backwards from the target pixel, which moves the shadow by +dx, +dy. Beyond
            // the image there is no shape: full cover for an inner shadow, none for an outer one.
            float v = (sx >= 0 && sx < w && sy >= 0 && sy < h) ? a[size_t(sy) * w + sx] : (f.inner ? 1.0f : 0.0f);
            // Strength is capped before alpha applies, so it can harden the edge but never exceed
            // alpha: cover 0.4 at strength 3 caps at 1, and alpha 0.5 then gives 128 of 255.
            v = std::min(1.0f, v * float(f.strength)) * float(f.alpha);
            const int al = int(v * 255.0f + 0.5f);
            // Channels are scaled by `al` because the image is premultiplied. The colour's own
            // alpha is not used.
            line[x] = qRgba(int(r * al + 0.5f), int(g * al + 0.5f), int(b * al + 0.5f), al);
        }
    }
    return out;
}

QImage applyShadow(const QImage& src, const Filter& f)
{
    QImage shadow = shadowOf(src, f);
    QImage out(src.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    if (f.inner) {
        // Shadow inside the source's shape only.
        QPainter sp(&shadow);
        sp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        sp.drawImage(0, 0, src);
        sp.end();
        if (!f.knockout)
            p.drawImage(0, 0, src);
        // SourceAtop tints the source and keeps its alpha; with knockout the trimmed shadow alone
        // remains.
        p.setCompositionMode(f.knockout ? QPainter::CompositionMode_Source : QPainter::CompositionMode_SourceAtop);
        p.drawImage(0, 0, shadow);
    } else {
        p.drawImage(0, 0, shadow);
        if (f.knockout) {
            // Erases the shadow wherever the source is opaque, leaving only the part outside the
            // shape.
            p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            p.drawImage(0, 0, src);
        } else {
            p.drawImage(0, 0, src);
        }
    }
    return out;
}

QImage applyMatrix(const QImage& src, const std::array<float, 20>& m)
{
    // The matrix needs straight colour; on premultiplied values its offsets would act on channels
    // already scaled by alpha.
    QImage out = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const float c[4] = {float(qRed(line[x])), float(qGreen(line[x])), float(qBlue(line[x])),
                                float(qAlpha(line[x]))};
            int o[4];
            for (int row = 0; row < 4; ++row) {
                // Each row holds four weights and an offset on the 0..255 scale: red 220 with
                // weight 1 and offset 50 gives 270, clamped to 255.
                const float* k = &m[size_t(row) * 5];
                const float v = k[0] * c[0] + k[1] * c[1] + k[2] * c[2] + k[3] * c[3] + k[4];
                o[row] = std::clamp(int(v + 0.5f), 0, 255);
            }
            line[x] = qRgba(o[0], o[1], o[2], o[3]);
        }
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QImage applyFilters(const QImage& src, const QVector<Filter>& filters, QPoint& origin)
{
    QImage img = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const Filter& f : filters) {
        const int m = f.margin();
        if (m > 0) {
            QImage grown(img.width() + 2 * m, img.height() + 2 * m, QImage::Format_ARGB32_Premultiplied);
            grown.fill(Qt::transparent);
            QPainter p(&grown);
            p.drawImage(m, m, img);
            p.end();
            img = grown;
            // The origin moves up and left by the margin, so the picture stays in place. Two
            // filters with margin 10 widen the image by 40 and shift the origin by -20.
            origin -= QPoint(m, m);
        }
        img = f.kind == Filter::ColorMatrix ? applyMatrix(img, f.matrix) : applyShadow(img, f);
    }
    return img;
}

void FilterEffect::setFilters(QVector<Filter> filters)
{
    filters_ = std::move(filters);
    // The source's key does not change with the filters, so draw() would go on showing the old
    // result if it were kept.
    result_ = QImage();
    updateBoundingRect();
    update();
}

QRectF FilterEffect::boundingRectFor(const QRectF& rect) const
{
    int m = 0;
    for (const Filter& f : filters_)
        m += f.margin();
    return rect.adjusted(-m, -m, m, m);
}

void FilterEffect::sourceChanged(ChangeFlags flags)
{
    // A changed source shows as a new source pixmap (new key); only a
    // detached one lets the result go.
    if (flags & SourceDetached)
        result_ = QImage();
}

void FilterEffect::draw(QPainter* painter)
{
    QPoint offset;
    // Qt keeps the source pixmap cached while the source is unchanged; its key says so.
    const QPixmap pm = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pm.isNull())
        return;
    if (result_.isNull() || pm.cacheKey() != sourceKey_ || offset != sourceOffset_) {
        // applyFilters() shifts the origin it is given; the untouched offset is kept for the next
        // comparison.
        QPoint origin = offset;
        result_ = applyFilters(pm.toImage(), filters_, origin);
        resultOrigin_ = origin;
        sourceKey_ = pm.cacheKey();
        sourceOffset_ = offset;
        ++renders_;
    }
    const QTransform saved = painter->worldTransform();
    // The pixmap was taken in device coordinates with the transform already in it; leaving the
    // transform set would apply it twice.
    painter->setWorldTransform(QTransform());
    ClipBands::drawImage(painter, resultOrigin_, result_);
    painter->setWorldTransform(saved);
}
