#pragma once
#include <QRectF>
#include <QSizeF>

// The minimap's geometry from the map's size: pure arithmetic, so the
// sizes, the frame and its limits are the same wherever they are drawn.
struct EscalaMinimapa {
    double sx = 0, sy = 0;        // map pixels to minimap pixels
    int w = 0, h = 0;             // the minimap's size, whole pixels
    double razaoX = 1, razaoY = 1;  // the dotted-line mode's random ratios
    bool pontilhado = false;

    bool valida() const { return w > 0 && h > 0; }

    // The usual size: 96 or 104 px high, never wider than 240 px.
    static EscalaMinimapa calcular(double mapaW, double mapaH);
    // The dotted-line mode: always 120 x 100, with ratios of 1 - k/10 (k 0..4).
    static EscalaMinimapa pontilhada(double mapaW, double mapaH, int kX, int kY);

    // The screen frame for a stage of that size; 4 px lower unless `alfa`.
    QSizeF moldura(double palcoW, double palcoH, bool alfa) const;
    // The frame's top-left for the map view's position (x, y), kept inside.
    QPointF posicaoMoldura(double x, double y, const QSizeF& moldura) const;
    // A dragged frame's top-left, kept inside the minimap.
    QPointF limitar(const QPointF& p, const QSizeF& moldura) const;
    // The map point at the frame's centre (what the map view scrolls to).
    QPointF centroNoMapa(const QPointF& topo, const QSizeF& moldura) const;
};
