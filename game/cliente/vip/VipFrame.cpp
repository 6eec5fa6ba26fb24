/*
 * Stacks three separately created views in one window, at fixed heights from top to bottom. A view
 * that can't be created is logged and skipped, and its entry in parts_ stays null.
 */
#include "VipFrame.h"
#include "GameContext.h"
#include "sdk/Names.h"

VipFrame::VipFrame(GameContext* ctx, Node* parent) : GameFrame(ctx, parent), ctx_(ctx)
{
    build(WIDTH, HEIGHT, {});
    setTitleText(QStringLiteral("VIP"));
    Node* body = qobject_cast<Node*>(content());
    const char* names[] = {GameName::VipFrameHead, GameName::LevelPrivilegeView, GameName::GiveYourselfOpenView};
    const double ys[] = {0, 118, 396};
    for (int i = 0; i < 3; ++i) {
        QObject* o = ctx_->create(names[i]);
        Node* n = qobject_cast<Node*>(o);
        if (!n) {
            delete o;
            ctx_->log(QStringLiteral("janela VIP sem ") + QString::fromLatin1(names[i]));
            continue;
        }
        body->addChild(n);
        n->setPos(0, ys[i]);
        parts_[i] = n;
    }
}

void VipFrame::dispose()
{
    // The views get their own dispose call before the frame's, while they still exist; the guarded
    // pointers skip any that are already gone.
    for (const QPointer<QObject>& p : parts_)
        if (p)
            GameSpace::invoke(p.data(), "dispose");
    GameFrame::dispose();
}
