/*
 * Turns counted frames into seconds for the results scene: with BASE at 25, the 50th quadro() call
 * puts it at 2.0 seconds, however long the frames really took.
 */
#include "ExpView.h"
#include "GameContext.h"

ExpView::ExpView(GameContext* ctx, Node* parent) : ExpVistaBase(ctx->space(), ctx->services(), parent) {}

bool ExpView::quadro()
{
    ++contados_;
    const bool fim = cena_.em(double(contados_) / BASE);
    if (cena_.tremorPronto())
        cena_.passoTremor();
    return fim;
}

std::function<double()> ExpView::deslize()
{
    // The count is shared so that copies of the returned function advance together; each deslize()
    // call starts a new one.
    auto contados = std::make_shared<int>(0);
    const double total = DESLIZE_CARTAS_S * BASE;
    return [contados, total] { return qMin(1.0, ++*contados / total); };
}
