#pragma once
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "sdk/Disposeable.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include "sdk/sala/ClassesSala.h"
#include <QPointer>
#include <QVariantMap>

// The speech balloons' two bases, one declaration for the game's module and
// the app's injection module, built once in the SDK library both link.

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
    ChatBallTextAreaBase(ClassSpace* espaco, ModuleServices* servicos, Node* parent = nullptr);
    virtual QString text() const { return campo_->text(); }
    virtual void setText(const QString& t) { ClassesSala::definirTexto(campo_, t); }
    QVariantMap format() const { return format_; }
    void setFormat(const QVariantMap& f);
    qreal textWidth() const { return campo_->textWidth(); }
    qreal textHeight() const { return campo_->textHeight(); }
    qreal maxTxtWidth() const { return Balao::MAX_LARGURA; }
    Q_INVOKABLE void drawEdge() { Balao::borda(this, QRectF(0, 0, campo_->width(), campo_->height())); }
    Q_INVOKABLE void dispose() override;

protected:
    void tocar(const QString& id) const;
    QPointer<ClassSpace> espaco_;
    QPointer<ModuleServices> servicos_;
    Text* campo_;
    QVariantMap format_;
    bool encerrado_ = false;
};

// "volo.view.chat.chatBall.ChatBallTextAreaNPC": a centred 12 px paragraph
// that narrows for short lines.
class ChatBallTextAreaNPC : public ChatBallTextAreaBase {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.chat.chatBall.ChatBallTextAreaNPC")
    Q_PROPERTY(QString plainText READ plainText)
public:
    ChatBallTextAreaNPC(ClassSpace* espaco, ModuleServices* servicos, Node* parent = nullptr);
    void setText(const QString& t) override { plano_ = ClassesSala::textoNpc(campo_, t); }
    QString plainText() const { return plano_; }

protected:
    // The boss balloon's text: left-aligned at the full width, ready to type.
    bool textoParaDigitar(const QString& t, Balao::Digitacao& d);
    QString plano_;
};
