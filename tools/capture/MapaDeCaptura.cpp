/*
 * Draws a synthetic battle map once, in the constructor, and afterwards only moves it. Ground and
 * stone go into separate transparent images, both shaped by superficie, so hills, craters and
 * ledges line up. The images are shown by two child pictures and also exposed as properties.
 */
#include "MapaDeCaptura.h"
#include "runtime/Picture.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

// The sizes are set before the body runs because superficie reads them.
MapaDeCaptura::MapaDeCaptura(int w, int h, Node* parent) : Node(parent), largura_(w), altura_(h)
{
    terreno_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    terreno_.fill(Qt::transparent);
    QPainterPath chao;
    chao.moveTo(0, h);
    for (int x = 0; x <= w; x += 8)
        chao.lineTo(x, superficie(x));
    chao.lineTo(w, h);
    chao.closeSubpath();
    {
        // The block ends the painter before the image is handed to Picture.
        QPainter p(&terreno_);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, h * 0.4, 0, h);
        g.setColorAt(0, QColor(0x8A, 0x64, 0x20));
        g.setColorAt(1, QColor(0x3A, 0x24, 0x10));
        p.fillPath(chao, g);
        p.setPen(QPen(QColor(0x6F, 0xA8, 0x3C), 10));
        QPainterPath topo;
        topo.moveTo(0, superficie(0));
        for (int x = 8; x <= w; x += 8)
            topo.lineTo(x, superficie(x));
        p.drawPath(topo);
        // Craters of earlier shots.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(Qt::NoPen);
        // Clear mode erases to transparent whatever the colour; the brush only makes the ellipses
        // filled.
        p.setBrush(Qt::black);
        for (double f : {0.22, 0.47, 0.71})
            p.drawEllipse(QPointF(w * f, superficie(w * f) + 10), 55, 45);
    }
    pedra_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
    pedra_.fill(Qt::transparent);
    {
        QPainter p(&pedra_);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0x7C, 0x80, 0x8C));
        p.setPen(QPen(QColor(0x44, 0x48, 0x55), 4));
        for (double f : {0.12, 0.58, 0.86})
            p.drawRoundedRect(QRectF(w * f - 90, superficie(w * f) - 40, 180, 60), 14, 14);
    }
    auto* vista = new Picture(terreno_, this);
    vista->setInteractive(false);
    auto* pedras = new Picture(pedra_, this);
    pedras->setInteractive(false);
}

// Two sine waves around 0.62 of the height keep the result between 0.44 and 0.80 of it. At x = 0
// and height 1000 it is about 678. A width of 0 divides by 1 instead.
double MapaDeCaptura::superficie(double x) const
{
    const double t = x / std::max(1, largura_);
    return altura_ * (0.62 + 0.12 * std::sin(t * 9.4) + 0.06 * std::sin(t * 23 + 1.3));
}

// Moves the map opposite to the view. With a width of 3000, x = 1500 gives -1000, and x = 2900
// stops at -2000, the right edge. Maps smaller than the stage stay at 0.
void MapaDeCaptura::centerAt(double x, double y)
{
    setPos(-std::clamp(x - 500, 0.0, std::max(0.0, largura_ - 1000.0)),
           -std::clamp(y - 300, 0.0, std::max(0.0, altura_ - 600.0)));
}
