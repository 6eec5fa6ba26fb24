#include "ChatBallTextArea.h"
#include "sdk/sala/ClassesSala.h"
#include "runtime/ModuleServices.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"

ChatBallTextAreaBase::ChatBallTextAreaBase(ClassSpace* espaco, ModuleServices* servicos, Node* parent)
    : Node(parent), espaco_(espaco), servicos_(servicos),
      campo_(Balao::campo(this, 12, false, Text::Left, 0, Balao::MAX_LARGURA))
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
    if (encerrado_)
        return;
    encerrado_ = true;
    destroy();
}

ChatBallTextAreaNPC::ChatBallTextAreaNPC(ClassSpace* espaco, ModuleServices* servicos, Node* parent)
    : ChatBallTextAreaBase(espaco, servicos, parent)
{
    setFormat(ClassesSala::formatoNpc());
}

void ChatBallTextAreaNPC::setText(const QString& t)
{
    plano_ = ClassesSala::textoNpc(campo_, t);
}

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

void ChatBallTextAreaBoss::tocar(const QString& id)
{
    GameSpace::invoke(GameSpace::instance(espaco_, GameName::SoundManager, "instance"), "play", id);
}

void ChatBallTextAreaBoss::setText(const QString& t)
{
    if (encerrado_ || !servicos_)
        return;
    plano_ = Balao::limpar(t);
    ChatBallTextAreaBase::setText(t);
    campo_->setWrapWidth(Balao::MAX_LARGURA);
    digitacao_.comecar(plano_);
    anunciado_ = false;
    digitando_.cancel();
    pararReserva();
    if (!animation_) {
        tocar(QStringLiteral("008"));
        terminar();
        return;
    }
    digitando_ = servicos_->every(TYPEINTERVAL, [this] { tick(); });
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
    anunciado_ = true;
    emit complete();
}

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
