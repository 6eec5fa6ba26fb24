/*
 * Opens the complaint window as a plain alert with translated texts, once the loader reports its
 * UI part as loaded, and holds the reply data for whoever reads or writes it. The two halves are
 * independent: show() does not touch the replies.
 */
#pragma once
#include "GameContext.h"
#include "sdk/Names.h"

// "feedback.FeedbackManager" instance: the complaint window and its replies.
class FeedbackManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "feedback.FeedbackManager")
    Q_PROPERTY(QVariant feedbackReplyData READ feedbackReplyData WRITE setFeedbackReplyData)
public:
    FeedbackManager(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx) {}
    QVariant feedbackReplyData() const { return replies_; }
    void setFeedbackReplyData(const QVariant& v) { replies_ = v; }
    // Opens the complaint window; false before the "volofeedback" UI part is ready.
    Q_INVOKABLE bool show()
    {
        QObject* loader = ctx_->instance(GameName::UIModuleLoader);
        if (!GameSpace::call<bool>(loader, "loaded", false, QStringLiteral("volofeedback")))
            return false;
        QObject* lang = ctx_->space()->classObject(QString::fromLatin1(GameName::LanguageMgr));
        auto tr = [lang](const char* k) {
            return GameSpace::call<QString>(lang, "GetTranslation", QString(), QString::fromLatin1(k));
        };
        // The result tells whether an alert object came back, not whether the player answered it;
        // its response signal is not connected here.
        return GameSpace::call<QObject*>(ctx_->instance(GameName::AlertManager), "simpleAlert", nullptr,
                                         tr("feedback.title"), tr("feedback.text"), tr("ok"), QString(), true, true,
                                         true, 2)
               != nullptr;
    }

private:
    GameContext* ctx_;
    // Starts as an empty list, so a reader that comes before the first write still finds a list.
    QVariant replies_ = QVariantList();
};
