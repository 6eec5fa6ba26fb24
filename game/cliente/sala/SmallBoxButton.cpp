/*
 * A thin shell that hands build() and dispose() on to the BotaoCaixa base, where the box's work is
 * done.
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


void SmallBoxButton::dispose()
{
    encerrar();
}
