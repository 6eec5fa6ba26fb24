#include "ChatBallTextArea.h"
#include "GameContext.h"
#include "sdk/Names.h"

ChatBallTextAreaBase::ChatBallTextAreaBase(GameContext* ctx, Node* parent)
    : Node(parent), ctx_(ctx), campo_(Balao::campo(this, 12, false, Text::Left, 0, Balao::MAX_LARGURA))
{
    setInteractive(false);
    setChildrenInteractive(false);
}

void ChatBallTextAreaBase::setText(const QString& t)
{
    campo_->setText(QString());
    campo_->setText(Balao::limpar(t));
}

void ChatBallTextAreaBase::setFormat(const QVariantMap& f)
{
    format_ = f;
    campo_->setFont(QString::fromLatin1(f.value(QStringLiteral("bold")).toBool() ? "VK Inter 700" : "VK Inter 600"),
                    f.value(QStringLiteral("size"), 12).toDouble());
    campo_->setAlign(f.value(QStringLiteral("align")).toString() == QLatin1String("center") ? Text::Center : Text::Left);
    campo_->setLineSpacing(f.value(QStringLiteral("leading"), 0).toDouble());
}

void ChatBallTextAreaBase::drawEdge()
{
    Balao::borda(this, QRectF(0, 0, campo_->width(), campo_->height()));
}

void ChatBallTextAreaBase::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    destroy();
}

ChatBallTextAreaNPC::ChatBallTextAreaNPC(GameContext* ctx, Node* parent) : ChatBallTextAreaBase(ctx, parent)
{
    setFormat({{QStringLiteral("size"), 12}, {QStringLiteral("align"), QStringLiteral("center")}});
}

void ChatBallTextAreaNPC::setText(const QString& t)
{
    plano_ = Balao::limpar(t);
    campo_->setWrapWidth(Balao::MAX_LARGURA);
    ChatBallTextAreaBase::setText(QStringLiteral("<p>") + t + QStringLiteral("</p>"));
    campo_->setWrapWidth(Balao::larguraNpc(plano_));
}

ChatBallTextAreaBoss::ChatBallTextAreaBoss(GameContext* ctx, Node* parent) : ChatBallTextAreaNPC(ctx, parent)
{
    setFormat({{QStringLiteral("size"), 12}, {QStringLiteral("bold"), true}, {QStringLiteral("leading"), 3}});
    digitacao_.ligar(this, campo_);
}

ChatBallTextAreaBoss::~ChatBallTextAreaBoss()
{
    digitando_.cancel();
}

void ChatBallTextAreaBoss::setText(const QString& t)
{
    if (disposed_)
        return;
    plano_ = Balao::limpar(t);
    ChatBallTextAreaBase::setText(t);
    campo_->setWrapWidth(Balao::MAX_LARGURA);
    digitacao_.comecar(plano_);
    digitando_.cancel();
    if (!animation_) {
        GameSpace::invoke(ctx_->instance(GameName::SoundManager, "instance"), "play", QStringLiteral("008"));
        digitacao_.mostrarTudo();
        emit complete();
        return;
    }
    digitando_ = ctx_->services()->every(TYPEINTERVAL, [this] { tick(); });
}

void ChatBallTextAreaBoss::tick()
{
    bool som = false;
    const Balao::Digitacao::Passo p = digitacao_.passo(&som);
    if (som)
        GameSpace::invoke(ctx_->instance(GameName::SoundManager, "instance"), "play", QStringLiteral("120"));
    if (p == Balao::Digitacao::Passo::Terminou) {
        digitando_.cancel();
        digitacao_.mostrarTudo();
        emit complete();
    }
}

void ChatBallTextAreaBoss::dispose()
{
    digitando_.cancel();
    ChatBallTextAreaNPC::dispose();
}
