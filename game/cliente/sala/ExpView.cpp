#include "ExpView.h"
#include "GameContext.h"
#include "sdk/Names.h"
#include "sdk/sala/ExpVista.h"

ExpView::ExpView(GameContext* ctx, Node* parent) : Node(parent), ctx_(ctx)
{
    setName(QStringLiteral("ExpView"));
}

ExpView::~ExpView()
{
    frames_.cancel();
}

void ExpView::show()
{
    if (shown_ || disposed_)
        return;
    shown_ = true;
    if (!ExpVista::montar(this, ctx_->space(), cena_)) {
        finish();
        return;
    }
    frames_ = ctx_->services()->onFrame([this] { frame(); });
}

void ExpView::frame()
{
    if (finished_)
        return;
    ++counted_;
    const bool over = cena_.em(double(counted_) / BASE);
    // The shake takes one step a frame, whatever the frame rate.
    if (cena_.tremorPronto())
        cena_.passoTremor();
    if (over)
        finish();
}

void ExpView::finish()
{
    if (finished_)
        return;
    finished_ = true;
    frames_.cancel();
    cena_.terminar();
    ExpVista::entregar(this, ctx_->space());
    emit expshowed();
    if (!ExpVista::temCartas(ctx_->space()))
        dispose();
}

void ExpView::showCard(bool large)
{
    ExpVista::mostrarCartas(cena_, large, [this](Node* n, double dx) {
        const double x0 = n->x();
        auto quadros = std::make_shared<int>(0);
        const int total = BASE * 4 / 10;  // 0.4 s
        QPointer<Node> alvo(n);
        auto h = std::make_shared<Handle>();
        *h = ctx_->services()->onFrame([alvo, x0, dx, quadros, total, h] {
            if (!alvo) {
                h->cancel();
                return;
            }
            ++*quadros;
            alvo->setX(x0 + dx * qMin(1.0, double(*quadros) / total));
            if (*quadros >= total)
                h->cancel();
        });
    });
}

void ExpView::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    frames_.cancel();
    destroy();
}
