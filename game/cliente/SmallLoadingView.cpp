/*
 * Draws a fixed card once, in the constructor, and afterwards redraws only its bar and percentage.
 * show() and hide() attach and detach the same node, so its progress carries over between
 * showings.
 */
#include "SmallLoadingView.h"
#include "GameContext.h"
#include "sdk/GameDraw.h"
#include "sdk/Names.h"

using namespace GamePalette;

SmallLoadingView::SmallLoadingView(GameContext* ctx, Node* parent) : Node(parent), ctx_(ctx)
{
    GameDraw::panel(this, 260, 86, 12);
    QObject* lang = ctx_->space()->classObject(QString::fromLatin1(GameName::LanguageMgr));
    // The literal is the fallback for a failed call; a missing key comes back from LanguageMgr as
    // the key itself.
    Text* t = GameDraw::text(this, GameSpace::call<QString>(lang, "GetTranslation", QStringLiteral("Carregando…"),
                                                            QStringLiteral("smallLoading.text")),
                             15, TEXT, BODY_FONT);
    t->setPos(std::round((260 - t->textWidth()) / 2), 16);
    auto* track = new Shape(this);
    track->beginFill(QColor(NAVY_DEEP));
    track->lineStyle(1.5, QColor(GOLD_DARK));
    track->drawRoundRect(20, 48, 220, 14, 7);
    track->endFill();
    fill_ = new Shape(this);
    label_ = GameDraw::text(this, QStringLiteral("0%"), 11, TEXT_DIM, BODY_FONT);
    label_->setPos(20, 64);
    // Centres the 260 x 86 card: (1000 - 260) / 2 = 370 and (600 - 86) / 2 = 257. That is why
    // show() asks for no centring.
    setPos(370, 257);
    on(PointerType::Click, [](PointerEvent&) {});
}

void SmallLoadingView::setProgress(int p)
{
    progress_ = qBound(0, p, 100);
    fill_->clear();
    if (progress_ > 0) {
        // The gradient spans the whole track, so colours stay in place as the bar grows. At 50 the
        // bar is 108 units wide.
        fill_->beginGradientFill(Gradient::linear({20, 0}, {240, 0}, {{0, QColor(GOLD_DARK)}, {1, QColor(GOLD_LIGHT)}}));
        fill_->drawRoundRect(22, 50, 216.0 * progress_ / 100, 10, 5);
        fill_->endFill();
    }
    label_->setText(QString::number(progress_) + QLatin1Char('%'));
}

void SmallLoadingView::show()
{
    setVisible(true);
    // Layer type 4 stacks just above the hall and below every window.
    GameSpace::invoke(ctx_->instance(GameName::LayerManager), "addToLayer", static_cast<QObject*>(this), 4, false, 0,
                      false);
}

void SmallLoadingView::hide()
{
    removeFromParent();
}
