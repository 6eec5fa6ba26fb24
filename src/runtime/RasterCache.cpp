#include "runtime/RasterCache.h"
#include "runtime/ClipBands.h"
#include <cmath>

bool RasterCache::Key::operator==(const Key& o) const
{
    return m11 == o.m11 && m12 == o.m12 && m21 == o.m21 && m22 == o.m22 && fx == o.fx && fy == o.fy
           && opacity == o.opacity && offset == o.offset && size == o.size && mode == o.mode && hints == o.hints;
}

void RasterCache::paint(QPainter* painter, const QRectF& area, const std::function<void(QPainter*)>& draw)
{
    const QTransform device = painter->deviceTransform();
    const QRect rect = device.mapRect(area).toAlignedRect().adjusted(-1, -1, 1, 1);
    // Additive blending at part opacity is not the same in one piece where it saturates. A clip (an
    // ancestor's mask) cuts the kept image exactly as it would cut the drawing.
    if (painter->compositionMode() != QPainter::CompositionMode_SourceOver || rect.isEmpty()
        || qint64(rect.width()) * rect.height() > largest_) {
        draw(painter);
        return;
    }
    // The whole-pixel part of the offset only places the image.
    const qreal ix = std::floor(device.dx()), iy = std::floor(device.dy());
    Key key;
    key.m11 = device.m11();
    key.m12 = device.m12();
    key.m21 = device.m21();
    key.m22 = device.m22();
    // To a billionth of a pixel: a stage scaled by a fraction puts the same
    // subpixel offset a rounding error apart from one place to the next.
    key.fx = std::round((device.dx() - ix) * 1e9) / 1e9;
    key.fy = std::round((device.dy() - iy) * 1e9) / 1e9;
    key.opacity = painter->opacity();
    key.offset = rect.topLeft() - QPoint(int(ix), int(iy));
    key.size = rect.size();
    key.mode = painter->compositionMode();
    key.hints = painter->renderHints();
    if (!isKept(key)) {
        if (!seen_.contains(key)) {
            if (seen_.size() >= SEEN)
                seen_.removeFirst();
            seen_.append(key);
            draw(painter);
            return;
        }
    }
    const QImage& image = pose(key, device, rect, draw);
    // Drawn in the device's pixels, whatever the painter's world is.
    const QTransform world = painter->worldTransform();
    painter->save();
    painter->setWorldTransform(device.inverted() * world);
    painter->setOpacity(1);
    ClipBands::drawImage(painter, rect.topLeft(), image);
    painter->restore();
}

qint64 RasterCache::pixels() const
{
    qint64 n = 0;
    for (const Pose& p : poses_)
        n += qint64(p.image.width()) * p.image.height();
    return n;
}

bool RasterCache::isKept(const Key& key) const
{
    for (const Pose& p : poses_) {
        if (p.key == key)
            return true;
    }
    return false;
}

const QImage& RasterCache::pose(const Key& key, const QTransform& device, const QRect& rect,
                                const std::function<void(QPainter*)>& draw)
{
    ++uses_;
    for (Pose& p : poses_) {
        if (p.key == key) {
            p.used = uses_;
            return p.image;
        }
    }
    // Room for the new pose: the least recently used go first, the newest always stays.
    const qint64 added = qint64(rect.width()) * rect.height();
    qint64 held = pixels();
    while (!poses_.isEmpty() && held + added > held_) {
        int oldest = 0;
        for (int i = 1; i < poses_.size(); ++i) {
            if (poses_[i].used < poses_[oldest].used)
                oldest = i;
        }
        held -= qint64(poses_[oldest].image.width()) * poses_[oldest].image.height();
        poses_.removeAt(oldest);
    }
    Pose p;
    p.key = key;
    p.used = uses_;
    p.image = QImage(rect.size(), QImage::Format_ARGB32_Premultiplied);
    p.image.fill(Qt::transparent);
    QPainter q(&p.image);
    q.setRenderHints(key.hints);
    q.setCompositionMode(key.mode);
    q.setOpacity(key.opacity);
    q.setTransform(device * QTransform::fromTranslate(-rect.left(), -rect.top()));
    if (lines_ > 0)
        ClipBands::bands(q, p.image.rect(), lines_, [&] { draw(&q); });
    else
        draw(&q);
    q.end();
    poses_.append(p);
    return poses_.last().image;
}
