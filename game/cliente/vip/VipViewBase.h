#pragma once
#include "GameContext.h"
#include "runtime/Node.h"
#include "sdk/Disposeable.h"
#include "sdk/Names.h"
#include <QPointer>

// What the game's own VIP views share: the parts by style name, the texts
// by key, the player, and an end that lets go of all of it.
class VipViewBase : public Node, public Disposeable {
    Q_OBJECT
    Q_INTERFACES(Disposeable)
public:
    explicit VipViewBase(GameContext* ctx, Node* parent = nullptr) : Node(parent), ctx_(ctx) {}
    Q_INVOKABLE void dispose() override
    {
        if (disposed_)
            return;
        disposed_ = true;
        if (QObject* s = self())
            s->disconnect(this);
        clearListeners();
        destroy();
    }

protected:
    // A part of `style` added under `parent` (this view by default), or null.
    Node* part(const char* style, Node* parent = nullptr)
    {
        QObject* o = GameSpace::call<QObject*>(ctx_->instance(GameName::ComponentFactory), "creatComponentByStylename",
                                               nullptr, QString::fromLatin1(style));
        Node* n = qobject_cast<Node*>(o);
        if (!n) {
            delete o;
            return nullptr;
        }
        (parent ? parent : this)->addChild(n);
        return n;
    }
    QString text(const QString& key, const QVariant& a0 = {}, const QVariant& a1 = {}) const
    {
        QObject* lang = ctx_->space()->classObject(QString::fromLatin1(GameName::LanguageMgr));
        return GameSpace::call<QString>(lang, "GetTranslation", key, key, a0, a1);
    }
    QObject* self() const
    {
        QObject* pm = ctx_->instance(GameName::PlayerManager);
        return pm ? pm->property("Self").value<QObject*>() : nullptr;
    }
    void sound() const { GameSpace::invoke(ctx_->instance(GameName::SoundManager, "instance"), "play", QStringLiteral("008")); }

    GameContext* ctx_;
    bool disposed_ = false;
};
