/*
 * Mirrors the model's list of icon ids as a column of clickable slots. Each rebuild throws the old
 * slots away and makes new ones, and a click plays a sound and emits iconClicked with the slot's
 * id. One model is followed at a time, and dispose() lets go of it before destroying the view.
 */
#include "HallLeftIconView.h"
#include "GameContext.h"
#include "sdk/GameDraw.h"
#include "runtime/Picture.h"
#include "sdk/Names.h"
#include <QStringList>

HallLeftIconView::HallLeftIconView(GameContext* ctx, Node* parent) : Node(parent), ctx_(ctx)
{
    setName(QStringLiteral("HallLeftIconView"));
}

void HallLeftIconView::setModel(QObject* model)
{
    // Otherwise the old model's updates would keep rebuilding a column that now shows another
    // list.
    if (model_)
        model_->disconnect(this);
    model_ = model;
    if (model)
        connect(model, SIGNAL(updateLeftIconView()), this, SLOT(rebuild()));
    // Runs for a null model too, which leaves the column empty.
    rebuild();
}

void HallLeftIconView::rebuild()
{
    destroyChildren();
    if (!model_)
        return;
    QObject* factory = ctx_->instance(GameName::ComponentFactory);
    QObject* lang = ctx_->space()->classObject(QString::fromLatin1(GameName::LanguageMgr));
    const QStringList ids = model_->property("icons").toStringList();
    for (int i = 0; i < ids.size(); ++i) {
        const QString id = ids[i];
        auto* slot = new Node(this);
        slot->setPos(0, i * SLOT);
        slot->setChildrenInteractive(false);
        const QImage img = GameSpace::call<QImage>(factory, "image", QImage(), QStringLiteral("icone_") + id);
        auto* pic = new Picture(img, slot);
        pic->setSize(58, 58);
        Text* label = GameDraw::text(slot, GameSpace::call<QString>(lang, "GetTranslation", id, QStringLiteral("hall.icon.") + id),
                                     12, GamePalette::GOLD_LIGHT, GamePalette::BOLD_FONT);
        label->setPos(std::round((58 - label->textWidth()) / 2), 56);
        GameDraw::outline(label);
        // The id is captured by value because the list it comes from ends with this call.
        slot->on(PointerType::Click, [this, id](PointerEvent&) {
            GameSpace::invoke(ctx_->instance(GameName::SoundManager, "instance"), "play", QStringLiteral("008"));
            emit iconClicked(id);
        });
    }
}

void HallLeftIconView::dispose()
{
    if (model_)
        model_->disconnect(this);
    destroy();
}
