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
// the app's injection module (each builds its own copy, listing this header
// among its sources so that its meta-object is made there too).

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
    ChatBallTextAreaBase(ClassSpace* espaco, ModuleServices* servicos, Node* parent = nullptr)
        : Node(parent), espaco_(espaco), servicos_(servicos),
          campo_(Balao::campo(this, 12, false, Text::Left, 0, Balao::MAX_LARGURA))
    {
        setInteractive(false);
        setChildrenInteractive(false);
    }
    virtual QString text() const { return campo_->text(); }
    virtual void setText(const QString& t) { ClassesSala::definirTexto(campo_, t); }
    QVariantMap format() const { return format_; }
    void setFormat(const QVariantMap& f)
    {
        format_ = f;
        ClassesSala::formatar(campo_, f);
    }
    qreal textWidth() const { return campo_->textWidth(); }
    qreal textHeight() const { return campo_->textHeight(); }
    qreal maxTxtWidth() const { return Balao::MAX_LARGURA; }
    Q_INVOKABLE void drawEdge() { Balao::borda(this, QRectF(0, 0, campo_->width(), campo_->height())); }
    Q_INVOKABLE void dispose() override
    {
        if (encerrado_)
            return;
        encerrado_ = true;
        destroy();
    }

protected:
    void tocar(const QString& id) const
    {
        GameSpace::invoke(GameSpace::instance(espaco_, GameName::SoundManager, "instance"), "play", id);
    }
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
    ChatBallTextAreaNPC(ClassSpace* espaco, ModuleServices* servicos, Node* parent = nullptr)
        : ChatBallTextAreaBase(espaco, servicos, parent)
    {
        setFormat(ClassesSala::formatoNpc());
    }
    void setText(const QString& t) override { plano_ = ClassesSala::textoNpc(campo_, t); }
    QString plainText() const { return plano_; }

protected:
    // The boss balloon's text: left-aligned at the full width, ready to type.
    bool textoParaDigitar(const QString& t, Balao::Digitacao& d)
    {
        if (encerrado_ || !servicos_)
            return false;
        const Balao::Marcado m = Balao::ler(t);
        plano_ = m.plano;
        ChatBallTextAreaBase::setText(t);
        campo_->setWrapWidth(Balao::MAX_LARGURA);
        d.comecar(plano_, m.cores);
        return true;
    }
    QString plano_;
};
