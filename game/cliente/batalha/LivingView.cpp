/*
 * Builds the figure of one living in the constructor, then keeps it in step with the model:
 * refresh() copies position, visibility and life, while setAngle() turns the barrel. The origin is
 * at the feet, so body and label sit at negative y. Name, plate and life bar hang on one label
 * node that callers can shift as a unit, with labelRect_ keeping the unshifted place. The minimap
 * dot is built here but not added as a child; whoever takes marker() places it.
 */
#include "LivingView.h"
#include <cmath>
#include "BattleModel.h"
#include "GameContext.h"
#include "sdk/GameDraw.h"
#include "runtime/Picture.h"
#include "runtime/Shape.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"

using namespace GamePalette;

LivingView::LivingView(GameContext* ctx, Living* living, Node* parent) : Node(parent), living_(living)
{
    setName(QStringLiteral("living_%1").arg(living->id));
    setInteractive(false);
    QObject* factory = ctx->instance(GameName::ComponentFactory);
    if (living->isBoss()) {
        width_ = 70;
        height_ = 90;
    }
    const QImage art = GameSpace::call<QImage>(factory, "image", QImage(),
                                               living->isBoss() ? QStringLiteral("batalha_chefe") : QStringLiteral("batalha_tanque"));
    if (living->isPlayer) {
        // The barrel under the body, turning about the turret.
        auto* b = new Shape(this);
        b->beginFill(QColor(0x2B2F3A));
        b->drawRoundRect(0, -3, 30, 6, 3);
        b->endFill();
        b->beginFill(QColor(GOLD));
        b->drawRect(24, -3, 6, 6);
        b->endFill();
        b->setPos(0, -height_ * 0.6);
        barrel_ = b;
    }
    const double artW = living->isBoss() ? 110 : 64, artH = living->isBoss() ? 110 : 44;
    if (!art.isNull()) {
        auto* pic = new Picture(art, this);
        pic->setSize(artW, artH);
        pic->setPos(-artW / 2, -artH);
    } else {
        auto* s = new Shape(this);
        s->beginFill(QColor(living->isBoss() ? 0x8A5A20 : 0x3C6E9E));
        s->drawRoundRect(-width_ / 2, -height_, width_, height_, 8);
        s->endFill();
    }
    // A plate, not a glow, behind the name: ten blurred labels would be redone every frame.
    // Name and life bar move together, out of the way of what covers them.
    label_ = new Node(this);
    label_->setInteractive(false);
    Text* name = GameDraw::text(nullptr, living->nickName, 12, living->isSelf ? GOLD_LIGHT : TEXT, BOLD_FONT, Text::Center);
    name->setWrapWidth(160);
    name->setPos(-80, -artH - 31);
    // The plate is as wide as the name it carries.
    const double plateW = std::ceil(qMin(160.0, qMax(84.0, name->textWidth() + 14)));
    // Added before the name so that the name draws over it. A name 100 wide gives a plate of 114;
    // the limits are 84 and 160.
    auto* plate = new Shape(label_);
    plate->beginFill(QColor(NAVY_DEEP), 0.55);
    plate->drawRoundRect(-plateW / 2, -artH - 31, plateW, 17, 8);
    plate->endFill();
    plate->setInteractive(false);
    label_->addChild(name);
    bar_ = new Shape(label_);
    bar_->setPos(-30, -artH - 12);
    // The height of 26 runs from the plate's top to the bar's bottom: the bar starts 19 lower and
    // is 7 tall.
    labelRect_ = QRectF(-plateW / 2, -artH - 31, plateW, 26);

    auto* dot = new Shape;
    dot->beginFill(QColor(living->isBoss() ? 0xE0402A : living->isSelf ? 0x5CE05C : 0x4AA0FF));
    dot->lineStyle(1, QColor(0x10131C));
    dot->drawCircle(0, -2, living->isBoss() ? 4 : 3);
    dot->endFill();
    dot->setName(QStringLiteral("marcador_%1").arg(living->id));
    dot->setInteractive(false);
    marker_ = dot;
    // The dot has no parent here, so its life is tied to this view's. Naming it as the context
    // drops the connection if the dot dies first.
    connect(this, &QObject::destroyed, dot, [dot] { dot->destroy(); });
    setAngle(living->isBoss() ? 130 : 50);
    refresh();
}

QPointF LivingView::labelShift() const
{
    return label_ ? label_->pos() : QPointF();
}

void LivingView::setLabelShift(QPointF shift)
{
    if (label_)
        label_->setPos(shift);
}

void LivingView::setAngle(double degrees)
{
    angle_ = degrees;
    if (barrel_)
        barrel_->setRotation(-degrees);
}

// Gives the turret's pivot in the parent's units, so the result does not depend on the angle: feet
// at (400, 300) and height 50 give (400, 270).
QPointF LivingView::barrelTip() const
{
    return pos() + QPointF(0, -height_ * 0.6);
}

void LivingView::refresh()
{
    if (!living_)
        return;
    setPos(living_->pos);
    setVisible(living_->isLiving());
    if (bar_) {
        // Life outside 0..maxHp is clamped, and a maxHp of 0 gives an empty bar instead of a
        // division by zero. 30 of 120 is 0.25, which is already red because the comparisons are
        // strict, and fills 14.5 of 58.
        const double f = living_->maxHp > 0 ? qBound(0.0, double(living_->hp) / living_->maxHp, 1.0) : 0;
        bar_->clear();
        bar_->beginFill(QColor(NAVY_DEEP), 0.85);
        bar_->drawRoundRect(0, 0, 60, 7, 3);
        bar_->endFill();
        bar_->beginFill(QColor(f > 0.5 ? 0x5CE05C : f > 0.25 ? 0xE8B84A : 0xE0402A));
        bar_->drawRoundRect(1, 1, 58 * f, 5, 2);
        bar_->endFill();
    }
}
