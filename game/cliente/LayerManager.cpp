/*
 * Builds the stage's layers and the tip layer at construction, then places items on them by type.
 * addToLayer() finds the layer through getLayerByType(), lays the optional veil, adds the item and
 * centres it last.
 */
#include "LayerManager.h"
#include "GameContext.h"
#include "runtime/Shape.h"

LayerManager::LayerManager(GameContext* ctx, Node* stage, QObject* parent) : QObject(parent), ctx_(ctx)
{
    // Creation order is the stacking order, while the array stays indexed by type: type 2 is made
    // last and lies above type 3.
    for (int i : {0, 4, 1, 3, 2}) {
        layers_[i] = new Node(stage);
        layers_[i]->setName(QStringLiteral("layer%1").arg(i));
    }
    tips_ = new Node(stage);
    tips_->setName(QStringLiteral("tips"));
    tips_->setInteractive(false);
    tips_->setChildrenInteractive(false);
}

QObject* LayerManager::getLayerByType(int type) const
{
    return type >= 0 && type < LAYERS ? layers_[type].data() : nullptr;
}

QObject* LayerManager::getTipLayer() const
{
    return tips_.data();
}

bool LayerManager::addToLayer(QObject* item, int type, bool center, int blockBackground, bool)
{
    Node* n = qobject_cast<Node*>(item);
    Node* layer = qobject_cast<Node*>(getLayerByType(type));
    if (!n || !layer) {
        ctx_->log(QStringLiteral("addToLayer: camada %1 ou item invalido").arg(type));
        return false;
    }
    // Made before the item is added, so it lies beneath it; it overhangs the stage by 2 units on
    // each side.
    if (blockBackground > 0) {
        auto* veil = new Shape(layer);
        veil->beginFill(QColor(0, 0, 0), 0.45);
        veil->drawRect(-2, -2, 1004, 604);
        veil->endFill();
        veil->on(PointerType::Click, [](PointerEvent&) {});
        QObject::connect(n, &QObject::destroyed, veil, [veil] { veil->destroy(); });
    }
    layer->addChild(n);
    if (center) {
        const QRectF b = n->boundsInParent();
        // Subtracting the bounds' offset centres what is drawn, not the origin: x 0, left bound
        // -10 and width 200 give 410, so the left edge lands at 400.
        n->setPos(std::round(n->x() - b.x() + (1000 - b.width()) / 2), std::round(n->y() - b.y() + (600 - b.height()) / 2));
    }
    return true;
}
