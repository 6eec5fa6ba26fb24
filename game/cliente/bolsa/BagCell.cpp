/*
 * Fills an inventory cell from one item record. build() takes its size from the background, adopts
 * it as a child, puts the kind's picture or a drawn gem over it and registers the cell for
 * tooltips; dispose() withdraws that registration. The record is read by property name, not
 * through its class. Call build() before setCount(), which scales and places its text by the size
 * found there.
 */
#include "BagCell.h"
#include "DefinirClasse.h"
#include "runtime/Picture.h"
#include "sdk/GameDraw.h"
#include "sdk/GameSpace.h"
#include "runtime/ClassSpace.h"
#include "sdk/Names.h"
#include <cmath>

void BagCell::build(int, QObject* info, bool, QObject* bg, bool)
{
    info_ = info;
    Node* fundo = qobject_cast<Node*>(bg);
    // The shorter side counts, so a 70 by 60 background gives 60, with 8 as the least; without a
    // background the cell is 68.
    size_ = fundo ? qMax(8.0, qMin(fundo->boundsInParent().width(), fundo->boundsInParent().height())) : 68;
    if (fundo)
        addChild(fundo);
    setChildrenInteractive(false);
    const int id = info ? info->property("TemplateID").toInt() : 0;
    // The kind's own picture (a tank, a shield, a potion...), else a gem of the template's hue.
    const QString pic = info ? info->property("Pic").toString() : QString();
    QObject* factory = ctx_ && !pic.isEmpty() ? ctx_->instance(GameName::ComponentFactory) : nullptr;
    const QImage img = GameSpace::call<QImage>(factory, "image", QImage(), QStringLiteral("item_") + pic);
    if (!img.isNull()) {
        auto* figura = new Picture(img, this);
        figura->setSmoothing(true);
        figura->setSize(size_, size_);
        figura->setInteractive(false);
        figure_ = figura;
        picture_ = QStringLiteral("item_") + pic;
    } else {
        gem(id);
    }
    if (ctx_)
        GameSpace::invoke(ctx_->instance(GameName::ShowTipManager), "addTip", static_cast<QObject*>(this));
    if (info && info->property("IsBinds").toBool()) {
        auto* cadeado = GameDraw::text(this, QStringLiteral("●"), size_ * 0.16, GamePalette::GOLD_LIGHT);
        cadeado->setPos(size_ * 0.06, size_ * 0.02);
    }
}

void BagCell::gem(int id)
{
    // Each template gets its own hue, so different items read apart.
    const QColor claro = QColor::fromHsv(int((id * 47) % 360), 120, 255);
    // Both shades share one hue: id 10 gives 470 % 360 = 110. As 47 and 360 have no common factor,
    // hues repeat only for ids a multiple of 360 apart.
    const QColor escuro = QColor::fromHsv(int((id * 47) % 360), 230, 120);
    const double s = size_, c = s / 2;
    auto* gema = new Shape(this);
    figure_ = gema;
    gema->lineStyle(std::max(1.0, s / 34), QColor(GamePalette::GOLD_DARK));
    gema->beginGradientFill(Gradient::radial(QRectF(c - s * 0.4, c - s * 0.45, s * 0.8, s * 0.8),
                                             {{0, claro}, {1, escuro}}));
    // Points are fractions of the cell's side, so the gem scales with it: at 68 its top is at (34,
    // 8.16).
    QPainterPath p;
    p.moveTo(c, s * 0.12);
    p.lineTo(s * 0.84, s * 0.4);
    p.lineTo(c, s * 0.88);
    p.lineTo(s * 0.16, s * 0.4);
    p.closeSubpath();
    gema->drawPath(p);
    gema->endFill();
    gema->lineStyle(std::max(1.0, s / 68), QColor(255, 255, 255, 150));
    gema->moveTo(s * 0.16, s * 0.4);
    gema->lineTo(s * 0.84, s * 0.4);
    gema->moveTo(c, s * 0.12);
    gema->lineTo(s * 0.38, s * 0.4);
    gema->lineTo(c, s * 0.88);
    gema->lineTo(s * 0.62, s * 0.4);
    gema->lineTo(c, s * 0.12);
}

void BagCell::setCount(int n)
{
    // The text is made on the first call and reused afterwards, so a cell that never gets a count
    // carries no label.
    if (!count_) {
        count_ = GameDraw::text(this, QString(), std::max(9.0, size_ * 0.2), GamePalette::TEXT, GamePalette::BOLD_FONT,
                                Text::Right, size_ - 4);
        GameDraw::outline(count_);
    }
    count_->setText(QString::number(n));
    // Placed from the measured height, after the text is set, to keep the count 1 above the bottom
    // edge.
    count_->setPos(0, size_ - count_->textHeight() - 1);
    count_->setVisible(true);
}

void BagCell::setCountNotVisible()
{
    if (count_)
        count_->setVisible(false);
}

void BagCell::setPictureVisible(bool on)
{
    if (figure_)
        figure_->setVisible(on);
}

void BagCell::dispose()
{
    // The tip manager is told first, while the cell it is handed still exists.
    if (ctx_)
        GameSpace::invoke(ctx_->instance(GameName::ShowTipManager), "removeTip", static_cast<QObject*>(this));
    clearListeners();
    destroy();
}

void defineBagClasses(ClassSpace& space, GameContext* ctx)
{
    space.define<InventoryItemInfo>(QString::fromLatin1(GameName::InventoryItemInfo));
    // The maker keeps the bare ctx pointer, so the context must outlive its use.
    DefinirClasse::feita<BagCell>(space, GameName::BagCell, [ctx] { return new BagCell(ctx); });
}
