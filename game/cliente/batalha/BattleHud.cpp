/*
 * Builds the battle's buttons and read-outs once, in the constructor, and from then on only
 * redraws them. Presses go out through the Actions callbacks; angle, power, wind and turn come
 * back in through the show methods, and none of these values is stored here. The parts the show
 * methods write to are held in QPointers and checked first, so a call that comes after a part was
 * destroyed does nothing.
 */
#include "BattleHud.h"
#include "GameContext.h"
#include "sdk/GameDraw.h"
#include "runtime/Shape.h"
#include <QLocale>

using namespace GamePalette;

namespace {
constexpr double BAR_X = 330, BAR_Y = 548, BAR_W = 340, BAR_H = 22;
}

BattleHud::BattleHud(GameContext* ctx, Actions actions, Node* parent) : Node(parent), actions_(std::move(actions))
{
    Q_UNUSED(ctx);
    setName(QStringLiteral("BattleHud"));
    auto* band = GameDraw::panel(this, 1000, 78, 0, 0.9);
    band->setPos(0, 522);
    band->setInteractive(false);

    up_ = button(QStringLiteral("angulo_mais"), QStringLiteral("▲"), 20, 532, 56, 28);
    down_ = button(QStringLiteral("angulo_menos"), QStringLiteral("▼"), 20, 564, 56, 28);
    for (auto [node, dir] : {std::pair<Node*, int>{up_, 1}, {down_, -1}}) {
        // A structured binding cannot be captured by a lambda in C++17, so the direction is copied
        // into a plain variable.
        const int d = dir;
        node->on(PointerType::Down, [this, d](PointerEvent&) { actions_.turn(d); });
        node->on(PointerType::Up, [this](PointerEvent&) { actions_.turn(0); });
    }
    angle_ = GameDraw::text(this, QString(), 18, GOLD_LIGHT, BOLD_FONT);
    angle_->setPos(88, 534);
    wind_ = GameDraw::text(this, QString(), 14, TEXT, BOLD_FONT);
    wind_->setPos(88, 566);
    windArrow_ = new Shape(this);
    windArrow_->setPos(250, 576);
    windArrow_->setInteractive(false);

    auto* label = GameDraw::text(this, QStringLiteral("FORÇA"), 12, TEXT_DIM, BOLD_FONT);
    label->setPos(BAR_X, BAR_Y - 20);
    power_ = new Shape(this);
    power_->setPos(BAR_X, BAR_Y);
    power_->setInteractive(false);

    fire_ = button(QStringLiteral("atirar"), QStringLiteral("ATIRAR"), 700, 532, 150, 58);
    fire_->on(PointerType::Down, [this](PointerEvent&) { actions_.charge(); });
    // The view also listens for lifts anywhere on the stage, so release may be called twice for
    // one lift; the second call finds no charge and returns.
    fire_->on(PointerType::Up, [this](PointerEvent&) { actions_.release(); });

    Node* leave = button(QStringLiteral("desistir"), QStringLiteral("Desistir"), 880, 548, 100, 30);
    leave->on(PointerType::Click, [this](PointerEvent&) { actions_.leave(); });

    auto* turnPlate = GameDraw::panel(this, 230, 38, 19, 0.8);
    turnPlate->setPos(12, 10);
    turnPlate->setInteractive(false);
    turn_ = GameDraw::text(this, QString(), 20, GOLD_LIGHT, TITLE_FONT);
    turn_->setPos(28, 14);
    // Draws the empty bar, which would otherwise be missing until the first turn.
    showPower(0, 0);
}

Node* BattleHud::button(const QString& name, const QString& label, double x, double y, double w, double h)
{
    auto* b = new Node(this);
    b->setName(name);
    b->setPos(x, y);
    auto* face = new Shape(b);
    face->beginGradientFill(Gradient::linear({0, 0}, {0, h}, {{0, QColor(GOLD_LIGHT)}, {0.5, QColor(GOLD)}, {1, QColor(GOLD_DARK)}}));
    face->drawRoundRect(0, 0, w, h, 8);
    face->endFill();
    face->lineStyle(1.5, QColor(0x5A3A10));
    face->drawRoundRect(0.5, 0.5, w - 1, h - 1, 8);
    // Height alone picks the style: the fire button, 58 high, gets the large title font, while
    // those 28 or 30 high get the small bold one.
    Text* t = GameDraw::text(b, label, h > 40 ? 22 : 14, INK, h > 40 ? TITLE_FONT : BOLD_FONT, Text::Center);
    t->setWrapWidth(w);
    // Centres the label by an assumed text height of 30 or 19: the fire button's label starts at
    // (58 - 30) / 2 = 14, that of a 28 high button at 4.5.
    t->setPos(0, (h - (h > 40 ? 30 : 19)) / 2);
    return b;
}

void BattleHud::showAngle(double degrees)
{
    if (angle_)
        angle_->setText(QStringLiteral("Ângulo %1°").arg(qRound(degrees)));
}

// Both values run from 0 to 100. The bar is redrawn from nothing each time, and the order is the
// stacking: trough, fill, notch, frame.
void BattleHud::showPower(double power, double lastPower)
{
    if (!power_)
        return;
    power_->clear();
    power_->beginFill(QColor(NAVY_DEEP));
    power_->drawRoundRect(0, 0, BAR_W, BAR_H, 6);
    power_->endFill();
    // A power of 50 gives 0.5 and a fill (340 - 4) * 0.5 = 168 wide. Values outside 0..100 are
    // held at the ends, so the fill stays inside the frame.
    const double f = qBound(0.0, power / 100.0, 1.0);
    if (f > 0) {
        // The gradient spans the whole bar and not just the fill, so a given power has the same
        // colour however far the bar has grown.
        power_->beginGradientFill(Gradient::linear({0, 0}, {BAR_W, 0}, {{0, QColor(0x5CE05C)}, {0.6, QColor(GOLD)}, {1, QColor(0xE0402A)}}));
        power_->drawRoundRect(2, 2, (BAR_W - 4) * f, BAR_H - 4, 4);
        power_->endFill();
    }
    // A notch where the last shot's power stood.
    if (lastPower > 0) {
        power_->beginFill(QColor(TEXT));
        // The notch is 2 wide and centred on the end of that power's fill: for 50 it starts at 2 +
        // 168 - 1 = 169, around 170. It sticks out 3 above and below the bar.
        power_->drawRect(2 + (BAR_W - 4) * qBound(0.0, lastPower / 100.0, 1.0) - 1, -3, 2, BAR_H + 6);
        power_->endFill();
    }
    power_->lineStyle(1.5, QColor(GOLD));
    power_->drawRoundRect(0, 0, BAR_W, BAR_H, 6);
}

// The sign is shown by the arrow alone: -15 reads "1,5" with an arrow to the left, 8 + 15 * 0.9 =
// 21.5 long before its tip is added.
void BattleHud::showWind(int tenths)
{
    if (wind_)
        wind_->setText(QStringLiteral("Vento %1").arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(qAbs(tenths) / 10.0, 'f', 1)));
    if (!windArrow_)
        return;
    windArrow_->clear();
    const double len = 8 + qAbs(tenths) * 0.9, s = tenths < 0 ? -1 : 1;
    // Returns only after the clear, so a calm turn also wipes the previous arrow.
    if (tenths == 0)
        return;
    windArrow_->beginFill(QColor(0x7FD0FF));
    // Each x carries the factor s, so a negative wind mirrors the outline around the middle while
    // the heights stay the same.
    windArrow_->moveTo(-s * len / 2, -3);
    windArrow_->lineTo(s * len / 2 - s * 6, -3);
    windArrow_->lineTo(s * len / 2 - s * 6, -8);
    windArrow_->lineTo(s * len / 2 + s * 4, 0);
    windArrow_->lineTo(s * len / 2 - s * 6, 8);
    windArrow_->lineTo(s * len / 2 - s * 6, 3);
    windArrow_->lineTo(-s * len / 2, 3);
    windArrow_->endFill();
}

void BattleHud::showTurn(const QString& text, bool mine)
{
    if (!turn_)
        return;
    turn_->setText(text);
    turn_->setColor(QColor(mine ? GOLD_LIGHT : TEXT_DIM));
}

QString BattleHud::turnText() const
{
    return turn_ ? turn_->text() : QString();
}
