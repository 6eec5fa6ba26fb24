/*
 * Types the boss balloon's text out on one timer, with a second timer as a backstop. Both paths
 * can end in terminar, which stops the typing, shows the full text and emits complete() if this
 * text has not announced it yet.
 */
#include "ChatBallTextArea.h"

ChatBallTextAreaBoss::ChatBallTextAreaBoss(ClassSpace* espaco, ModuleServices* servicos, Node* parent)
    : ChatBallTextAreaNPC(espaco, servicos, parent)
{
    setFormat(ClassesSala::formatoChefe());
    digitacao_.ligar(this, campo_);
}

ChatBallTextAreaBoss::~ChatBallTextAreaBoss()
{
    digitando_.cancel();
    _reserva.cancel();
}

void ChatBallTextAreaBoss::setText(const QString& t)
{
    if (!textoParaDigitar(t, digitacao_))
        return;
    anunciado_ = false;
    digitando_.cancel();
    pararReserva();
    if (!animation_) {
        tocar(QStringLiteral("008"));
        terminar();
        return;
    }
    digitando_ = servicos_->every(TYPEINTERVAL, [this] { tick(); });
    // For 20 characters this is 20 intervals plus 1000 ms; the widening to qint64 keeps a long
    // text from overflowing int.
    _reserva = servicos_->after(qint64(TYPEINTERVAL) * digitacao_.comprimento() + RESERVA_EXTRA_MS,
                                [this] { reservaVenceu(); });
}

void ChatBallTextAreaBoss::tick()
{
    bool som = false;
    const Balao::Digitacao::Passo p = digitacao_.passo(&som);
    if (som)
        tocar(QStringLiteral("120"));
    if (p == Balao::Digitacao::Passo::Terminou)
        terminar();
}

void ChatBallTextAreaBoss::reservaVenceu()
{
    // Typing still running means its timer was starved: end it here. When it
    // already ended, make sure the real text is what shows.
    if (digitando_.active() || !anunciado_) {
        terminar();
        return;
    }
    mostrarTudo();
}

void ChatBallTextAreaBoss::terminar()
{
    digitando_.cancel();
    mostrarTudo();
    if (anunciado_)
        return;
    // Raised before the signal: a handler may call setText, which clears it for the next text.
    anunciado_ = true;
    emit complete();
}

// Leaves a running typing timer alone and emits nothing; terminar does both.
void ChatBallTextAreaBoss::mostrarTudo()
{
    pararReserva();
    digitacao_.mostrarTudo();
}

void ChatBallTextAreaBoss::pararReserva()
{
    _reserva.cancel();
    _reserva = Handle();
}

void ChatBallTextAreaBoss::dispose()
{
    digitando_.cancel();
    pararReserva();
    ChatBallTextAreaNPC::dispose();
}
