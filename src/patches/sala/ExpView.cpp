#include "ExpView.h"
#include "TempoJogo.h"

ExpView::ExpView(ClassSpace* espaco, ModuleServices* servicos, Node* parent) : ExpVistaBase(espaco, servicos, parent) {}

double ExpView::segundos(double s) const
{
    return TempoJogo::segundos(espaco_, s);
}

bool ExpView::quadro()
{
    // The timeline's seconds are the clock's: a lower frame rate draws fewer
    // steps of the same effects, never slower ones.
    const bool fim = cena_.em(segundos((servicos_->now() - inicio_) / 1000.0));
    if (cena_.tremorPronto()) {
        if (cena_.passosTremor() == 0 || ++_blurQuadros >= TempoJogo::quadros(espaco_, 1)) {
            _blurQuadros = 0;
            cena_.passoTremor();
        }
    }
    return fim;
}

std::function<double()> ExpView::deslize()
{
    ModuleServices* s = servicos_;
    const qint64 t0 = s->now();
    const double dura = segundos(DESLIZE_CARTAS_S) * 1000;
    QPointer<ModuleServices> vivo(s);
    return [vivo, t0, dura] { return !vivo || dura <= 0 ? 1.0 : qMin(1.0, (vivo->now() - t0) / dura); };
}
