/*
 * Types the boss's words one step per clock tick, or shows them at once when animation_ is off;
 * both ways finish with the full text and complete(). The repeating handle digitando_ doubles as
 * the typing flag, so whatever ends the typing has to cancel it.
 */
#include "ChatBallTextArea.h"
#include "GameContext.h"

ChatBallTextAreaBoss::ChatBallTextAreaBoss(GameContext* ctx, Node* parent)
    : ChatBallTextAreaNPC(ctx->space(), ctx->services(), parent)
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
    if (!textoParaDigitar(t, digitacao_))
        return;
    // A text that arrives in mid-typing drops the old timer, so the interrupted one never gets its
    // own complete().
    digitando_.cancel();
    if (!animation_) {
        tocar(QStringLiteral("008"));
        digitacao_.mostrarTudo();
        emit complete();
        return;
    }
    digitando_ = servicos_->every(TYPEINTERVAL, [this] { tick(); });
}

void ChatBallTextAreaBoss::tick()
{
    bool som = false;
    const Balao::Digitacao::Passo p = digitacao_.passo(&som);
    if (som)
        tocar(QStringLiteral("120"));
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
