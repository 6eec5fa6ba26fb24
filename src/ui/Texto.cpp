/*
 * Builds labels from dp sizes scaled through Medidas and places them on whole pixels; em() and
 * centrar() take their coordinates as they come, unscaled, and a null label is ignored.
 */
#include "ui/Texto.h"
#include "base/Medidas.h"
#include "ui/Rotulo.h"
#include <cmath>

Rotulo* Texto::criar(const QString& texto, double dp, QColor cor, const QString& fonte, Text::Align alinhamento,
                     double largura, double espaco, double entrelinha)
{
    auto* r = new Rotulo;
    Text* t = r->texto();
    t->setFont(fonte.isEmpty() ? QString::fromLatin1(Medidas::INTER) : fonte, Medidas::px(dp));
    t->setColor(cor);
    t->setAlign(alinhamento);
    // Zero leaves the label's own spacing untouched, as it does for the line spacing and width
    // below.
    if (espaco != 0)
        t->setLetterSpacing(espaco * Medidas::u());
    if (entrelinha != 0)
        t->setLineSpacing(Medidas::px(entrelinha));
    if (largura > 0)
        r->setLarguraCaixa(Medidas::px(largura));
    r->setText(texto);
    return r;
}

void Texto::mudar(Rotulo* t, const QString& texto)
{
    // An unchanged text is not set again, so callers may repeat the call freely.
    if (t && t->text() != texto)
        t->setText(texto);
}

void Texto::sombra(Rotulo* t, double dist, double blur, double alfa)
{
    if (!t)
        return;
    t->setFilters({Filter::dropShadow(Medidas::pxf(dist), 90, Qt::black, alfa, Medidas::pxf(blur), Medidas::pxf(blur), 1)});
}

void Texto::em(Rotulo* t, double x, double y)
{
    // Backs off by the inner margin: text wanted at (10, 20) puts the box at (8, 18).
    if (t)
        t->setPos(std::round(x - Rotulo::MARGEM), std::round(y - Rotulo::MARGEM));
}

double Texto::alturaTexto(const Rotulo* t) { return t ? t->textHeight() : 0; }

void Texto::centrar(Rotulo* t, double x0, double y0, double w, double h)
{
    if (t)
        t->setPos(std::round(x0 + (w - t->larguraCaixa()) / 2), std::round(y0 + (h - t->alturaCaixa()) / 2));
}
