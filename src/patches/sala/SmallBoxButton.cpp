/*
 * Builds the box button and centres its countdown under the box, using the parts the base class
 * holds.
 */
#include "SmallBoxButton.h"

SmallBoxButton::SmallBoxButton(ClassSpace* space, Node* parent) : BotaoCaixa(space, parent)
{
    setName(QStringLiteral("SmallBoxButton"));
}

void SmallBoxButton::build(int point)
{
    ligarEMontar(point);
}

void SmallBoxButton::vkCentralizar()
{
    Node* f = fundo();
    Text* t = texto();
    Node* c = contador();
    Node* caixa = fechada();
    if (!f || !t || !c || !caixa)
        return;  // not built yet
    // The box is measured in the countdown's coordinates, those in which x is set below.
    const QRectF r = caixa->mapRectToItem(c, caixa->boundingRect());
    const CaixaTempo::Centro p = CaixaTempo::centralizar(r, f->x(), f->width(), t->textWidth());
    f->setX(p.fundoX);
    t->setX(p.textoX);
}

void SmallBoxButton::dispose()
{
    encerrar();
}
