// The battle minimap's body, shared by the game's minimap and the app's
// version with its ruler: the view, its driver, title bar, splitter and route.
#include "EscalaMinimapa.h"
#include <QtGlobal>
#include <cmath>

namespace {
constexpr double LARGURA_MAXIMA = 240;

// Tries a height, keeping the width within the limit.
EscalaMinimapa tentar(double altura, double mapaW, double mapaH)
{
    EscalaMinimapa e;
    e.sx = e.sy = altura / mapaH;
    double w = mapaW * e.sx;
    double h = altura;
    if (w > LARGURA_MAXIMA) {
        e.sx = e.sy = LARGURA_MAXIMA / mapaW;
        w = LARGURA_MAXIMA;
        h = mapaH * e.sy;
    }
    // Fractions dropped, but not a rounding error below a whole pixel.
    e.w = int(w + 1e-9);
    e.h = int(h + 1e-9);
    return e;
}

double limite(double v, double maximo) { return qBound(0.0, v, qMax(0.0, maximo)); }
}  // namespace

EscalaMinimapa EscalaMinimapa::calcular(double mapaW, double mapaH)
{
    if (!(mapaW > 0) || !(mapaH > 0) || !std::isfinite(mapaW) || !std::isfinite(mapaH))
        return {};
    EscalaMinimapa e = tentar(96, mapaW, mapaH);
    if (mapaW * e.sx >= LARGURA_MAXIMA)
        return e;  // already as wide as allowed
    return tentar(104, mapaW, mapaH);
}

EscalaMinimapa EscalaMinimapa::pontilhada(double mapaW, double mapaH, int kX, int kY)
{
    if (!(mapaW > 0) || !(mapaH > 0) || !std::isfinite(mapaW) || !std::isfinite(mapaH))
        return {};
    EscalaMinimapa e;
    e.pontilhado = true;
    e.w = 120;
    e.h = 100;
    e.sx = 120 / mapaW;
    e.sy = 100 / mapaH;
    e.razaoX = 1 - qBound(0, kX, 4) / 10.0;
    e.razaoY = 1 - qBound(0, kY, 4) / 10.0;
    return e;
}

QSizeF EscalaMinimapa::moldura(double palcoW, double palcoH, bool alfa) const
{
    QSizeF s(palcoW * sx, palcoH * sy - (alfa ? 0 : 4));
    if (pontilhado)
        s = QSizeF(s.width() * razaoX, s.height() * razaoY);
    return QSizeF(qMax(0.0, s.width()), qMax(0.0, s.height()));
}

QPointF EscalaMinimapa::posicaoMoldura(double x, double y, const QSizeF& m) const
{
    double l = std::abs(x * sx);
    double t = std::abs(y * sy);
    if (pontilhado) {
        l /= razaoX;
        t /= razaoY;
    }
    return QPointF(limite(l, w - m.width()), limite(t, h - m.height()));
}

QPointF EscalaMinimapa::limitar(const QPointF& p, const QSizeF& m) const
{
    return QPointF(limite(p.x(), w - m.width()), limite(p.y(), h - m.height()));
}

QPointF EscalaMinimapa::centroNoMapa(const QPointF& topo, const QSizeF& m) const
{
    QSizeF s = m;
    if (pontilhado)
        s = QSizeF(s.width() / razaoX, s.height() / razaoY);
    if (sx <= 0 || sy <= 0)
        return {};
    return QPointF((topo.x() + s.width() / 2) / sx, (topo.y() + s.height() / 2) / sy);
}
