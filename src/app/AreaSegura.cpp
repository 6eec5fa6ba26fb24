/*
 * Computes the usable rectangle of a w x h stage, either from a simulated cut-out, which takes
 * precedence, or from the device's safe area. Without usable data the whole stage is returned.
 */
#include "app/AreaSegura.h"
#include <cmath>

namespace {
int arred(double v) { return int(std::floor(v + 0.5)); }
}

QRect AreaSegura::calcular(int w, int h) const
{
    QRect r(0, 0, w, h);
    if (!recorteLado.isEmpty()) {
        // The cut-out takes at most 15% of the width: 200 px on a 1000 px stage becomes 150.
        const int c = qMin(recortePx, int(0.15 * w));
        if (recorteLado == QLatin1String("esquerda"))
            r.setLeft(c);
        else
            r.setWidth(w - c);
        return r;
    }
    if (!sistema || segura.width() <= 0 || segura.height() <= 0)
        return r;
    double left = qMax(0, segura.x() - tela.x());
    double right = qMax(0, (tela.x() + tela.width()) - (segura.x() + segura.width()));
    double top = qMax(0, segura.y() - tela.y());
    double bottom = qMax(0, (tela.y() + tela.height()) - (segura.y() + segura.height()));
    const double dw = qMax(0, tela.width() - w);
    const double dh = qMax(0, tela.height() - h);
    // A screen wider than the stage already covers part of the insets, the left one first. With
    // left 80, right 40 and dw 100, left becomes 0 and right 20.
    if (dw > 0) {
        const double m = qMin(left, dw);
        left -= m;
        right = qMax(0.0, right - (dw - m));
    }
    if (dh > 0)
        top = qMax(0.0, top - dh);
    // Caps each inset so that odd device numbers cannot swallow the stage.
    left = qMin(left, 0.12 * w);
    right = qMin(right, 0.12 * w);
    top = qMin(top, 0.15 * h);
    bottom = qMin(bottom, 0.12 * h);
    return QRect(arred(left), arred(top), arred(w - left - right), arred(h - top - bottom));
}

QString AreaSegura::retangulo(const QRect& r)
{
    return QStringLiteral("(x=%1, y=%2, w=%3, h=%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString AreaSegura::descricao(int w, int h, const QRect& resultado) const
{
    return QStringLiteral("area segura do aparelho: tela ") + retangulo(tela) + QStringLiteral(", segura ")
           + retangulo(segura) + QStringLiteral(", palco %1x%2 -> ").arg(w).arg(h) + retangulo(resultado);
}
