/*
 * Measures and draws the minimap's ruler. medir() works out the baseline and the ticks without
 * drawing anything, and desenhar() turns them into a band, lines and numbers under one node. That
 * node has no parent; the caller has to place it.
 */
#include "ReguaMinimapa.h"
#include "runtime/Filters.h"
#include "runtime/Shape.h"
#include "runtime/Text.h"
#include <cmath>

namespace ReguaMinimapa {

namespace {
constexpr double PASSO_MINIMO = 6;
constexpr double PASSO_MEIO = 10;  // from here on, half ticks too
constexpr double ALTURA_MINIMA = 40;
constexpr double MOLDURA = 3;

// Halves go up: 2.5 gives 3.
double arred(double v) { return std::floor(v + 0.5); }

Filter brilho() { return Filter::glow(Qt::black, 0.85, 2, 2, 3); }
}  // namespace

Medidas medir(double w, double h)
{
    Medidas m;
    m.passo = w / 10;
    // Written as negated comparisons so that a NaN size is refused too.
    if (!(m.passo >= PASSO_MINIMO) || !(h >= ALTURA_MINIMA))
        return m;
    m.ativa = true;
    // The added half pixel centres a 1 px line on a pixel row: h = 100 gives 96.5.
    m.base = arred(h - 4) + 0.5;
    const double minimo = 1.5, maximo = w - 1.5;
    for (int i = 0; i <= 10; ++i) {
        // The end ticks are pulled inside the map: with w = 100, tick 0 moves from 0.5 to 1.5 and
        // tick 10 from 100.5 to 98.5.
        m.tracos.append({qBound(minimo, arred(i * m.passo) + 0.5, maximo), 4, i});
        // No half tick follows the tenth tick, which closes the ruler.
        if (i < 10 && m.passo >= PASSO_MEIO)
            m.tracos.append({arred((i + 0.5) * m.passo) + 0.5, 2, 0});
    }
    return m;
}

Node* desenhar(double w, double h)
{
    const Medidas m = medir(w, h);
    if (!m.ativa)
        return nullptr;
    auto* regua = new Node;
    regua->setName(QStringLiteral("_vkRegua"));
    auto* faixa = new Shape(regua);
    faixa->beginFill(QColor(0x08162B), 0.28);
    faixa->drawRect(1, m.base - 12.5, w - 2, 14);
    faixa->endFill();

    auto* linhas = new Shape(regua);
    linhas->lineStyle(1, Qt::white);
    linhas->moveTo(1.5, m.base);
    linhas->lineTo(w - 1.5, m.base);
    for (const Traco& t : m.tracos) {
        linhas->moveTo(t.x, m.base);
        linhas->lineTo(t.x, m.base - t.altura);
    }
    linhas->setFilters({brilho()});

    const QString fonte = QString::fromLatin1("Arial");
    for (const Traco& t : m.tracos) {
        // Skips the half ticks and the tick at 0, which carry no number.
        if (t.numero <= 0)
            continue;
        auto* n = new Text(regua);
        n->setFont(fonte, 7);
        n->setBold(true);
        n->setColor(Qt::white);
        n->setText(QString::number(t.numero));
        n->setName(QStringLiteral("numero%1").arg(t.numero));
        const double tw = n->textWidth();
        // Clear of the map's frame, which covers its outer pixels.
        n->setPos(std::min(t.x - tw / 2, w - MOLDURA - tw), m.base - 3 - n->textHeight());
        n->setFilters({brilho()});
    }
    // The ruler takes no pointer input, neither itself nor through its children.
    regua->setAlpha(0.8);
    regua->setInteractive(false);
    regua->setChildrenInteractive(false);
    return regua;
}

}  // namespace ReguaMinimapa
