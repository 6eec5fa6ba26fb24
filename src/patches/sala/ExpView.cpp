#include "ExpView.h"
#include "TempoJogo.h"
#include "runtime/ModuleServices.h"
#include "sdk/sala/ExpVista.h"
#include <memory>

ExpView::ExpView(ClassSpace* espaco, ModuleServices* servicos, Node* parent)
    : Node(parent), espaco_(espaco), servicos_(servicos)
{
    setName(QStringLiteral("ExpView"));
}

ExpView::~ExpView()
{
    quadros_.cancel();
}

double ExpView::segundos(double s) const
{
    return TempoJogo::segundos(espaco_, s);
}

void ExpView::show()
{
    if (mostrado_ || encerrado_ || !servicos_)
        return;
    mostrado_ = true;
    if (!ExpVista::montar(this, espaco_, cena_)) {
        terminar();
        return;
    }
    inicio_ = servicos_->now();
    quadros_ = servicos_->onFrame([this] { quadro(); });
}

void ExpView::quadro()
{
    if (terminado_ || !servicos_)
        return;
    // The timeline's seconds are the clock's: a lower frame rate draws fewer
    // steps of the same effects, never slower ones.
    const double s = segundos((servicos_->now() - inicio_) / 1000.0);
    const bool fim = cena_.em(s);
    if (cena_.tremorPronto()) {
        if (cena_.passosTremor() == 0 || ++_blurQuadros >= TempoJogo::quadros(espaco_, 1)) {
            _blurQuadros = 0;
            cena_.passoTremor();
        }
    }
    if (fim)
        terminar();
}

void ExpView::terminar()
{
    if (terminado_)
        return;
    terminado_ = true;
    quadros_.cancel();
    cena_.terminar();
    ExpVista::entregar(this, espaco_);
    emit expshowed();
    if (!ExpVista::temCartas(espaco_))
        dispose();
}

void ExpView::showCard(bool large)
{
    if (!servicos_)
        return;
    ModuleServices* s = servicos_;
    const double dura = segundos(0.4) * 1000;
    ExpVista::mostrarCartas(cena_, large, [s, dura](Node* n, double dx) {
        const double x0 = n->x();
        const qint64 t0 = s->now();
        QPointer<Node> alvo(n);
        auto h = std::make_shared<Handle>();
        *h = s->onFrame([s, alvo, x0, dx, t0, dura, h] {
            const double f = dura > 0 ? qMin(1.0, (s->now() - t0) / dura) : 1.0;
            if (alvo)
                alvo->setX(x0 + dx * f);
            if (!alvo || f >= 1)
                h->cancel();
        });
    });
}

void ExpView::dispose()
{
    if (encerrado_)
        return;
    encerrado_ = true;
    quadros_.cancel();
    destroy();
}
