/*
 * Cuts each segment of a route into dashes, starting the pattern afresh at every point.
 */
#include "RotaMinimapa.h"
#include <cmath>

namespace RotaMinimapa {

QVector<QLineF> tracos(const QVector<QPointF>& pontos, const QRectF& caixa)
{
    QVector<QLineF> out;
    for (int i = 0; i + 1 < pontos.size(); ++i) {
        const QLineF seg(pontos[i], pontos[i + 1]);
        const double len = seg.length();
        // An infinite length would keep the dash loop running forever.
        if (!(len > 0) || !std::isfinite(len))
            continue;
        bool primeiro = true;
        QPointF fimAnterior;
        for (double d = 0; d < len; d += TRACO + VAO) {
            // Ends this segment only; the next one is still drawn.
            if (!primeiro && caixa.contains(fimAnterior))
                break;
            // A 20 px segment gives dashes 0-8 and 13-20, the last cut short.
            const double fim = std::min(d + TRACO, len);
            const QLineF t(seg.pointAt(d / len), seg.pointAt(fim / len));
            out.append(t);
            fimAnterior = t.p2();
            primeiro = false;
        }
    }
    return out;
}

}  // namespace RotaMinimapa
