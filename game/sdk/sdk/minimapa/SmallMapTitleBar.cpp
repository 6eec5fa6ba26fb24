/*
 * Paints a fixed-height gradient strip with a centred title and a right-aligned count. Both texts
 * start empty, and each setter lays them out again because their positions depend on the measured
 * text width. The text pointers are weak, so getters return an empty string and setters do nothing
 * once the texts are gone.
 */
#include "SmallMapTitleBar.h"
#include "sdk/GameDraw.h"
#include "sdk/GamePalette.h"
#include <cmath>

// The width is raised to at least 1, so the strip has an area even when given zero or a negative
// width.
SmallMapTitleBar::SmallMapTitleBar(int largura, Node* parent) : Node(parent), largura_(qMax(1, largura))
{
    auto* fundo = new Shape(this);
    fundo->beginGradientFill(Gradient::linear({0, 0}, {0, double(ALTURA)},
                                              {{0, QColor(GamePalette::NAVY_LIGHT)}, {1, QColor(GamePalette::NAVY_DEEP)}}));
    fundo->drawRect(0, 0, largura_, ALTURA);
    fundo->endFill();
    fundo->lineStyle(1, QColor(GamePalette::GOLD_DARK));
    fundo->moveTo(0, ALTURA - 0.5);
    fundo->lineTo(largura_, ALTURA - 0.5);
    fundo->beginFill(QColor(GamePalette::GOLD), 0.9);
    fundo->drawRect(0, 0, largura_, 1);
    fundo->endFill();
    titulo_ = GameDraw::text(this, QString(), 11, GamePalette::GOLD_LIGHT, GamePalette::BOLD_FONT);
    GameDraw::outline(titulo_);
    barreira_ = GameDraw::text(this, QString(), 10, GamePalette::TEXT, GamePalette::BODY_FONT);
    setChildrenInteractive(false);
}

QString SmallMapTitleBar::title() const { return titulo_ ? titulo_->text() : QString(); }

void SmallMapTitleBar::setTitle(const QString& t)
{
    if (!titulo_)
        return;
    titulo_->setText(t);
    centrar();
}

QString SmallMapTitleBar::barrier() const { return barreira_ ? barreira_->text() : QString(); }

void SmallMapTitleBar::setBarrier(int a, int b)
{
    if (!barreira_)
        return;
    // A total of zero or less blanks the count: (2, 5) shows "2/5", while (2, 0) shows nothing.
    barreira_->setText(b > 0 ? QStringLiteral("%1/%2").arg(a).arg(b) : QString());
    centrar();
}

void SmallMapTitleBar::centrar()
{
    // Positions are rounded to whole pixels. In a 165 px bar, a 60 px title gives 52.5 and lands
    // at x = 53.
    if (titulo_)
        titulo_->setPos(std::round((largura_ - titulo_->textWidth()) / 2), std::round((ALTURA - titulo_->textHeight()) / 2));
    if (barreira_)
        barreira_->setPos(std::round(largura_ - barreira_->textWidth() - 4), std::round((ALTURA - barreira_->textHeight()) / 2));
}

void SmallMapTitleBar::dispose() { destroy(); }
