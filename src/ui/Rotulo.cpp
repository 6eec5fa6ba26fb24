/*
 * Keeps a Text inset in a box whose size is computed on demand from the set width or the measured
 * text.
 */
#include "ui/Rotulo.h"

Rotulo::Rotulo(Node* parent) : Node(parent)
{
    texto_ = new Text(this);
    texto_->setPos(MARGEM, MARGEM);
    texto_->setInteractive(false);
    // Labels take no touches: what lies below gets them.
    setInteractive(false);
    setChildrenInteractive(false);
}

void Rotulo::setText(const QString& t)
{
    contentChanged();
    texto_->setText(t);
}

void Rotulo::setLarguraCaixa(double px)
{
    contentChanged();
    largura_ = qMax(0.0, px);
    // A 100 px box wraps its text at 96. At least 1 is passed for narrow boxes, because 0 means no
    // wrapping.
    texto_->setWrapWidth(largura_ > 0 ? qMax(1.0, largura_ - 2 * MARGEM) : 0);
}

double Rotulo::larguraCaixa() const { return largura_ > 0 ? largura_ : texto_->textWidth() + 2 * MARGEM; }
double Rotulo::alturaCaixa() const { return texto_->textHeight() + 2 * MARGEM; }

QRectF Rotulo::contentRect() const { return QRectF(0, 0, larguraCaixa(), alturaCaixa()); }
