#pragma once
#include "runtime/ClassSpace.h"
#include "runtime/Clock.h"
#include "sdk/Disposeable.h"
#include "sdk/sala/Balao.h"
#include <QPointer>
#include <QVariantMap>

class ModuleServices;

// The app's speech balloons: the game's base and NPC text areas as its
// boss balloon's bases, and the boss balloon that always ends fully shown.

// "volo.view.chat.chatBall.ChatBallTextAreaBase"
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
    virtual void setText(const QString& t);
    QVariantMap format() const { return format_; }
    void setFormat(const QVariantMap& f);
    qreal textWidth() const { return campo_->textWidth(); }
    qreal textHeight() const { return campo_->textHeight(); }
    qreal maxTxtWidth() const { return Balao::MAX_LARGURA; }
    Q_INVOKABLE void drawEdge();
    Q_INVOKABLE void dispose() override;

protected:
    QPointer<ClassSpace> espaco_;
    QPointer<ModuleServices> servicos_;
    Text* campo_;
    QVariantMap format_;
    bool encerrado_ = false;
};

// "volo.view.chat.chatBall.ChatBallTextAreaNPC"
class ChatBallTextAreaNPC : public ChatBallTextAreaBase {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.chat.chatBall.ChatBallTextAreaNPC")
    Q_PROPERTY(QString plainText READ plainText)
public:
    ChatBallTextAreaNPC(ClassSpace* espaco, ModuleServices* servicos, Node* parent = nullptr);
    void setText(const QString& t) override;
    QString plainText() const { return plano_; }

protected:
    QString plano_;
};

// "volo.view.chat.chatBall.ChatBallTextAreaBoss": typed at TYPEINTERVAL ms
// a character, with a reserve timer (_reserva) of TYPEINTERVAL x the text's
// length + 1 s that shows it all when the typing timer was starved (a low
// frame rate, a busy frame): complete() comes once per text either way.
class ChatBallTextAreaBoss : public ChatBallTextAreaNPC {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.view.chat.chatBall.ChatBallTextAreaBoss")
    Q_PROPERTY(bool animation MEMBER animation_)
    Q_PROPERTY(bool typing READ typing)
    Q_PROPERTY(int shownChars READ shownChars)
    Q_PROPERTY(bool reserveActive READ reserveActive)
    Q_PROPERTY(bool imageShown READ imageShown)
public:
    static constexpr int TYPEINTERVAL = Balao::TYPEINTERVAL;
    static constexpr int RESERVA_EXTRA_MS = 1000;
    ChatBallTextAreaBoss(ClassSpace* espaco, ModuleServices* servicos, Node* parent = nullptr);
    ~ChatBallTextAreaBoss() override;
    void setText(const QString& t) override;
    bool typing() const { return digitando_.active(); }
    int shownChars() const { return digitacao_.contagem(); }
    bool reserveActive() const { return _reserva.active(); }
    bool imageShown() const { return digitacao_.imagemVisivel(); }
    Q_INVOKABLE void mostrarTudo();
    Q_INVOKABLE void pararReserva();
    Q_INVOKABLE void dispose() override;

signals:
    void complete();

private:
    void tick();
    void reservaVenceu();
    void terminar();
    void tocar(const QString& id);
    bool animation_ = true;
    bool anunciado_ = false;
    Balao::Digitacao digitacao_;
    Handle digitando_;
    Handle _reserva;
};
