/*
 * Repeats one drawing call for successive horizontal bands.
 */
#include "ui/PinturaEmFaixas.h"
#include <QPainter>

void PinturaEmFaixas::pintar(QPainter& painter, const QRect& area, const std::function<void()>& desenhar)
{
    const QTransform mundo = painter.worldTransform();
    for (int y = area.top(); y <= area.bottom(); y += LINHAS) {
        painter.save();
        painter.resetTransform();
        // The clip is given in device pixels, hence the reset transform. An area 50 lines high
        // gives bands of 24, 24 and 2.
        painter.setClipRect(QRect(area.left(), y, area.width(), qMin(LINHAS, area.bottom() + 1 - y)), Qt::ReplaceClip);
        painter.setWorldTransform(mundo);
        desenhar();
        painter.restore();
    }
}
