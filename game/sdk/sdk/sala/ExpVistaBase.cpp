/*
 * Runs the results view from show to its end. show builds the scene and subscribes to frames; each
 * frame calls the subclass's quadro, and the timeline's end, the button and Return all meet in
 * terminar. mostrado_ lets show run once, terminado_ does the same for the ending, and encerrado_
 * for disposal.
 */
#include "sdk/sala/ExpVistaBase.h"

ExpVistaBase::ExpVistaBase(ClassSpace* espaco, ModuleServices* servicos, Node* parent)
    : Node(parent), espaco_(espaco), servicos_(servicos)
{
    setName(QStringLiteral("ExpView"));
}

ExpVistaBase::~ExpVistaBase()
{
    quadros_.cancel();
    soltarTecla();
}

void ExpVistaBase::show()
{
    if (mostrado_ || encerrado_ || !servicos_)
        return;
    mostrado_ = true;
    // Nothing to show still goes through terminar, so the handover and expshowed happen here too.
    if (!ExpVista::montar(this, espaco_, cena_)) {
        terminar();
        return;
    }
    inicio_ = servicos_->now();
    quadros_ = servicos_->onFrame([this] {
        if (!terminado_ && servicos_ && quadro())
            terminar();
    });
    // The timeline still ends the view by itself; the button and Return end it sooner.
    botao_ = ExpCena::botaoContinuar(this);
    botao_->on(PointerType::Click, [this](PointerEvent&) { continuar(); });
    if ((palco_ = stage()))
        tecla_ = palco_->onKey(60, [this](KeyEvent& e) {
            if (e.key != Qt::Key_Return && e.key != Qt::Key_Enter)
                return;
            e.consume();
            continuar();
        });
}

void ExpVistaBase::continuar()
{
    if (mostrado_ && !terminado_ && !encerrado_)
        terminar();
}

void ExpVistaBase::soltarTecla()
{
    if (palco_ && tecla_)
        palco_->removeListener(tecla_);
    tecla_ = 0;
}

void ExpVistaBase::showCard(bool large)
{
    if (!servicos_)
        return;
    ExpVista::mostrarCartas(cena_, large, [this](Node* n, double dx) {
        // Each frame sets the place from the fixed start, so rounding does not add up: x0 = 20, dx
        // = 1000 and f = 0.4 give 420.
        const double x0 = n->x();
        QPointer<Node> alvo(n);
        auto fracao = deslize();
        // Shared so that the callback can cancel its own subscription, at the end or once the node
        // is gone.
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
    soltarTecla();
    destroy();
}

void ExpVistaBase::terminar()
{
    if (terminado_)
        return;
    // Set before the calls below, so a listener that calls continuar cannot start the ending
    // again.
    terminado_ = true;
    quadros_.cancel();
    soltarTecla();
    // Hidden, not destroyed: its own tap may be what is running now.
    if (botao_)
        botao_->setVisible(false);
    cena_.terminar();
    ExpVista::entregar(this, espaco_);
    emit expshowed();
    // With no card controller to take the view over, it disposes of itself.
    if (!ExpVista::temCartas(espaco_))
        dispose();
}
