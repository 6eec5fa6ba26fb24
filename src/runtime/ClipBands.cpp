#include "runtime/ClipBands.h"
#include <QPaintEngine>
#include <QImage>
#include <QPainter>
#include <QRegion>

void ClipBands::paint(QPainter* painter, const QRectF& area, int lines, const std::function<void()>& draw)
{
    QPaintEngine* engine = painter->paintEngine();
    const QRegion repaint = engine ? engine->systemClip() : QRegion();
    if (repaint.isEmpty() || (lines == 0 && (painter->hasClipping() || repaint.rectCount() == 1))) {
        draw();
        return;
    }
    // The repaint's region is in the device's pixels, scaled by its pixel ratio.
    const QRect deviceRect = painter->deviceTransform().mapRect(area).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (painter->hasClipping()) {
        // Under a clip of its own (an ancestor's mask) every fill is spans: bands cut into that clip.
        const QRect r = repaint.boundingRect().intersected(deviceRect);
        if (!r.isEmpty())
            bands(*painter, r, lines, draw, Qt::IntersectClip);
        return;
    }
    const QRegion pieces = repaint.intersected(deviceRect);
    if (pieces.isEmpty())
        return;
    for (const QRect& r : pieces)
        bands(*painter, r, lines > 0 ? lines : r.height(), draw);
}

void ClipBands::bands(QPainter& painter, const QRect& deviceArea, int lines, const std::function<void()>& draw,
                      Qt::ClipOperation operation)
{
    const int step = qMax(1, lines);
    const QTransform world = painter.worldTransform();
    // Identity from the device's point of view, whatever offset the window gives the widget.
    const QTransform device = painter.deviceTransform().inverted() * world;
    for (int y = deviceArea.top(); y <= deviceArea.bottom(); y += step) {
        painter.save();
        painter.setWorldTransform(device);
        painter.setClipRect(QRect(deviceArea.left(), y, deviceArea.width(), qMin(step, deviceArea.bottom() + 1 - y)),
                            operation);
        painter.setWorldTransform(world);
        draw();
        painter.restore();
    }
}

void ClipBands::drawImage(QPainter* painter, const QPoint& at, const QImage& image)
{
    const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    paint(painter, QRectF(at, image.size()), image.hasAlphaChannel() ? IMAGE_LINES : 0,
          [&] { painter->drawImage(at, image); });
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}
