#include "ChatBallTextArea.h"
#include "sdk/sala/ClassesSala.h"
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
    ClassesSala::definirTexto(campo_, t);
}

void ChatBallTextAreaBase::setFormat(const QVariantMap& f)
{
    format_ = f;
    ClassesSala::formatar(campo_, f);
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
    setFormat(ClassesSala::formatoNpc());
}

void ChatBallTextAreaNPC::setText(const QString& t)
{
    plano_ = ClassesSala::textoNpc(campo_, t);
}

ChatBallTextAreaBoss::ChatBallTextAreaBoss(GameContext* ctx, Node* parent) : ChatBallTextAreaNPC(ctx, parent)
{
    setFormat(ClassesSala::formatoChefe());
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
