/*
 * Draws the loader's full-stage view on a 1000 by 600 area and shows a percentage on it. The
 * constructor builds the fixed parts first, background at the back, then fill_ and label_, which
 * setProgress redraws when the value changes. Hiding keeps the view for another show, while
 * dispose detaches it and leaves its deletion to the event loop.
 */
#include "MainLoading.h"
#include "runtime/Shape.h"
#include "runtime/Text.h"
#include <cmath>

namespace {
constexpr QRgb NAVY_DEEP = 0x0A0F1F, NAVY = 0x111936, NAVY_LIGHT = 0x1C264C;
constexpr QRgb GOLD = 0xE8B84A, GOLD_LIGHT = 0xFFE9A0, GOLD_DARK = 0x8A6420, TEXT = 0xF4EEDC;
constexpr double BAR_X = 250, BAR_Y = 380, BAR_W = 500, BAR_H = 22;
}

MainLoading::MainLoading(Node* parent) : Node(parent), clearCacheBtn_(new Node(this))
{
    clearCacheBtn_->setVisible(false);
    auto* bg = new Shape(this);
    bg->beginGradientFill(Gradient::radial(QRectF(-200, -300, 1400, 1200), {{0, QColor(NAVY_LIGHT)}, {0.6, QColor(NAVY)}, {1, QColor(NAVY_DEEP)}}));
    bg->drawRect(0, 0, 1000, 600);
    bg->endFill();
    auto* title = new Text(this);
    title->setFont(QString::fromLatin1("VK Cinzel 900"), 64);  // heap string: the font cache outlives the module
    title->setColor(QColor(GOLD));
    title->setText(QStringLiteral("VORNAK"));
    title->setPos(std::round((1000 - title->textWidth()) / 2), 200);
    title->setFilters({Filter::glow(QColor(GOLD_DARK), 0.8, 18, 18, 1.5)});
    auto* track = new Shape(this);
    track->beginFill(QColor(GOLD_DARK));
    track->drawRoundRect(BAR_X - 3, BAR_Y - 3, BAR_W + 6, BAR_H + 6, 14);
    track->endFill();
    track->beginFill(QColor(NAVY_DEEP));
    track->drawRoundRect(BAR_X, BAR_Y, BAR_W, BAR_H, 11);
    track->endFill();
    fill_ = new Shape(this);
    label_ = new Text(this);
    label_->setFont(QString::fromLatin1("VK Inter 600"), 16);
    label_->setColor(QColor(TEXT));
    // Must come after fill_ and label_ exist, since it draws both.
    setProgress(0);
    setChildrenInteractive(false);
}

void MainLoading::setProgress(int p)
{
    p = qBound(0, p, 100);
    // progress_ starts at 0, so the empty fill is what lets the constructor's setProgress(0) draw
    // the bar.
    if (p == progress_ && !fill_->empty())
        return;
    progress_ = p;
    fill_->clear();
    fill_->beginGradientFill(Gradient::linear({BAR_X, BAR_Y}, {BAR_X, BAR_Y + BAR_H}, {{0, QColor(GOLD_LIGHT)}, {1, QColor(GOLD)}}));
    // The inside is 496 wide, so 50 gives 248. The width stays at least 18, the bar's inner
    // height, to keep the rounded ends whole: 3 would give 14.88 and is drawn as 18.
    fill_->drawRoundRect(BAR_X + 2, BAR_Y + 2, std::max(BAR_H - 4, (BAR_W - 4) * p / 100.0), BAR_H - 4, 9);
    fill_->endFill();
    label_->setText(QString::number(p) + QStringLiteral("%"));
    label_->setPos(std::round((1000 - label_->textWidth()) / 2), BAR_Y + BAR_H + 14);
}

void MainLoading::show()
{
    setVisible(true);
}

void MainLoading::hide()
{
    setVisible(false);
    emit complete();
}

void MainLoading::dispose()
{
    removeFromParent();
    deleteLater();
}
