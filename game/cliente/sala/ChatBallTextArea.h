#pragma once
#include "runtime/Clock.h"
#include "sdk/Disposeable.h"
#include "sdk/sala/Balao.h"
#include <QVariantMap>

class GameContext;

// "volo.view.chat.chatBall.ChatBallTextAreaBase": a wrapping, multi-line
// text area that takes no input.
class ChatBallTextAreaBase : public Node, public Disposeable {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.chat.chatBall.ChatBallTextAreaBase")
    Q_INTERFACES(Disposeable)
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(QVariantMap format READ format WRITE setFormat)
    Q_PROPERTY(qreal textWidth READ textWidth)
    Q_PROPERTY(qreal textHeight READ textHeight)
    Q_PROPERTY(qreal maxTxtWidth READ maxTxtWidth)
public:
    explicit ChatBallTextAreaBase(GameContext* ctx, Node* parent = nullptr);
    virtual QString text() const { return campo_->text(); }
    virtual void setText(const QString& t);
    QVariantMap format() const { return format_; }
    // size (px), bold (bool), align ("left", "center"), leading (px).
    void setFormat(const QVariantMap& f);
    qreal textWidth() const { return campo_->textWidth(); }
    qreal textHeight() const { return campo_->textHeight(); }
    qreal maxTxtWidth() const { return Balao::MAX_LARGURA; }
    Q_INVOKABLE void drawEdge();
    Q_INVOKABLE void dispose() override;

protected:
    GameContext* ctx_;
    Text* campo_;
    QVariantMap format_;
    bool disposed_ = false;
};

// "volo.view.chat.chatBall.ChatBallTextAreaNPC": a centred 12 px paragraph
// that narrows for short lines.
class ChatBallTextAreaNPC : public ChatBallTextAreaBase {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.chat.chatBall.ChatBallTextAreaNPC")
    Q_PROPERTY(QString plainText READ plainText)
public:
    explicit ChatBallTextAreaNPC(GameContext* ctx, Node* parent = nullptr);
    void setText(const QString& t) override;
    QString plainText() const { return plano_; }

protected:
    QString plano_;
};

// "volo.view.chat.chatBall.ChatBallTextAreaBoss": the boss's words, typed
// at TYPEINTERVAL ms a character; complete() once the whole text shows.
class ChatBallTextAreaBoss : public ChatBallTextAreaNPC {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.chat.chatBall.ChatBallTextAreaBoss")
    Q_PROPERTY(bool animation MEMBER animation_)
    Q_PROPERTY(bool typing READ typing)
    Q_PROPERTY(int shownChars READ shownChars)
public:
    static constexpr int TYPEINTERVAL = Balao::TYPEINTERVAL;
    explicit ChatBallTextAreaBoss(GameContext* ctx, Node* parent = nullptr);
    ~ChatBallTextAreaBoss() override;
    void setText(const QString& t) override;
    bool typing() const { return digitando_.active(); }
    int shownChars() const { return digitacao_.contagem(); }
    Q_INVOKABLE void dispose() override;

signals:
    void complete();

private:
    void tick();
    bool animation_ = true;
    Balao::Digitacao digitacao_;
    Handle digitando_;
};
