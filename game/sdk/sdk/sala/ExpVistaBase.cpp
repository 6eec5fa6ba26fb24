#include "sdk/sala/ExpVistaBase.h"

ExpVistaBase::ExpVistaBase(ClassSpace* espaco, ModuleServices* servicos, Node* parent)
    : Node(parent), espaco_(espaco), servicos_(servicos)
{
    setName(QStringLiteral("ExpView"));
}

void ExpVistaBase::show()
{
    if (mostrado_ || encerrado_ || !servicos_)
        return;
    mostrado_ = true;
    if (!ExpVista::montar(this, espaco_, cena_)) {
        terminar();
        return;
    }
    inicio_ = servicos_->now();
    quadros_ = servicos_->onFrame([this] {
        if (!terminado_ && servicos_ && quadro())
            terminar();
    });
}

void ExpVistaBase::showCard(bool large)
{
    if (!servicos_)
        return;
    ExpVista::mostrarCartas(cena_, large, [this](Node* n, double dx) {
        const double x0 = n->x();
        QPointer<Node> alvo(n);
        auto fracao = deslize();
        auto h = std::make_shared<Handle>();
        *h = servicos_->onFrame([alvo, x0, dx, fracao, h] {
            const double f = fracao();
            if (alvo)
                alvo->setX(x0 + dx * f);
            if (!alvo || f >= 1)
                h->cancel();
        });
    });
}

void ExpVistaBase::dispose()
{
    if (encerrado_)
        return;
    encerrado_ = true;
    quadros_.cancel();
    destroy();
}

void ExpVistaBase::terminar()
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
