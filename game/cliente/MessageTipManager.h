#pragma once
#include "GameContext.h"
#include "sdk/GameDraw.h"
#include "sdk/Names.h"

// "volo.manager.MessageTipManager" (class object; getInstance() is itself):
// a short floating notice at the top of the stage, above every layer, gone
// after two seconds.
class MessageTipManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.MessageTipManager")
    Q_PROPERTY(QString lastText READ lastText)
public:
    static constexpr int SHOW_MS = 2000;
    static constexpr double TOP = 6, H = 36;
    MessageTipManager(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx) {}
    Q_INVOKABLE QObject* getInstance() { return this; }
    QString lastText() const { return last_; }
    Q_INVOKABLE void show(const QString& text)
    {
        last_ = text;
        Node* layer = qobject_cast<Node*>(GameSpace::call<QObject*>(ctx_->instance(GameName::LayerManager),
                                                                    "getTipLayer", nullptr));
        if (!layer)
            return;
        if (tip_)
            tip_->destroy();
        tip_ = new Node(layer);
        Text* t = GameDraw::text(nullptr, text, 16, GamePalette::GOLD_LIGHT, GamePalette::BOLD_FONT);
        GameDraw::panel(tip_, t->textWidth() + 40, H, H / 2);
        tip_->addChild(t);
        t->setPos(20, std::round((H - t->textHeight()) / 2));
        // At the stage's top edge: clear of the windows' titles and tabs below it.
        tip_->setPos(std::round((1000 - t->textWidth() - 40) / 2), TOP);
        tip_->setInteractive(false);
        QPointer<Node> shown = tip_;
        ctx_->services()->after(SHOW_MS, [shown] {
            if (shown)
                shown->destroy();
        });
    }

private:
    GameContext* ctx_;
    QPointer<Node> tip_;
    QString last_;
};
