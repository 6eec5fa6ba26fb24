/*
 * Lays out one row of the table. The kind given at construction decides how setContent turns each
 * value into a cell, and every cell's place follows from its index, which is what lines the rows
 * up under each other.
 */
#include "PrivilegeViewItem.h"
#include "runtime/Text.h"

PrivilegeViewItem::PrivilegeViewItem(GameContext* ctx, int kind, Node* parent) : VipViewBase(ctx, parent), kind_(kind)
{
    part("vip.PrivilegeViewItemBg");
    part("vip.PrivilegeViewItemSeperators");
}

void PrivilegeViewItem::setTitle(const QString& t)
{
    title_ = t;
    if (auto* label = qobject_cast<Text*>(part("vip.PrivilegeViewItemTitleTxt")))
        label->setText(t);
}

void PrivilegeViewItem::setContent(const QStringList& values)
{
    content_ = values;
    // Cells of an earlier call go first, so content can be set again; the list is cleared at once
    // because its pointers are no longer usable.
    for (Node* c : cells_)
        c->destroy();
    cells_.clear();
    QObject* factory = ctx_->instance(GameName::ComponentFactory);
    const QPointF at = GameSpace::call<QVariant>(factory, "creatCustomObject", QVariant(),
                                                 QStringLiteral("vip.levelPrivilegeItemTxtStartPos")).toPointF();
    for (int i = 0; i < values.size(); ++i) {
        Node* cell = nullptr;
        if (kind_ == TRUE_FLASE_TYPE) {
            cell = part(values[i] == QLatin1String("1") ? "vip.PrivilegeViewItem.Tick" : "vip.PrivilegeViewItem.cross");
            // The offsets adjust the mark within its column: index 2 puts it at the start position
            // plus 90 plus 12.
            if (cell)
                cell->setPos(at.x() + i * 45 + 12, at.y() - 2);
        } else if (kind_ == PICTURE_TYPE) {
            cell = qobject_cast<Node*>(GameSpace::call<QObject*>(factory, "creatBitmap", nullptr, values[i]));
            if (cell) {
                addChild(cell);
                cell->setScaleXY(0.5, 0.5);
                // Pictures use a fixed y of 1 and take only x from the configured start position.
                cell->setPos(at.x() + i * 45 + 4, 1);
            }
        } else if (auto* t = qobject_cast<Text*>(part("vip.PrivilegeViewItemTxt"))) {
            t->setText(values[i]);
            t->setPos(at.x() + i * 45, at.y());
            cell = t;
        }
        // A cell that could not be made is left out of the count, yet its column stays empty,
        // since the later cells are placed by index.
        if (cell)
            cells_.append(cell);
    }
}
