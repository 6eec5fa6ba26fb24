/*
 * Feeds balloon text and format to one shared field through ClassesSala, plays sounds through the
 * game's sound manager, and readies NPC text for typing.
 */
#include "sdk/sala/BaloesBase.h"

ChatBallTextAreaBase::ChatBallTextAreaBase(ClassSpace* espaco, ModuleServices* servicos, Node* parent)
    : Node(parent), espaco_(espaco), servicos_(servicos),
      campo_(Balao::campo(this, 12, false, Text::Left, 0, Balao::MAX_LARGURA))
{
    setInteractive(false);
    setChildrenInteractive(false);
}

void ChatBallTextAreaBase::setFormat(const QVariantMap& f)
{
    format_ = f;
    ClassesSala::formatar(campo_, f);
}

void ChatBallTextAreaBase::dispose()
{
    // The flag is set before destroy(), so a repeated dispose() does nothing.
    if (encerrado_)
        return;
    encerrado_ = true;
    destroy();
}

void ChatBallTextAreaBase::tocar(const QString& id) const
{
    GameSpace::invoke(GameSpace::instance(espaco_, GameName::SoundManager, "instance"), "play", id);
}

ChatBallTextAreaNPC::ChatBallTextAreaNPC(ClassSpace* espaco, ModuleServices* servicos, Node* parent)
    : ChatBallTextAreaBase(espaco, servicos, parent)
{
    setFormat(ClassesSala::formatoNpc());
}

bool ChatBallTextAreaNPC::textoParaDigitar(const QString& t, Balao::Digitacao& d)
{
    if (encerrado_ || !servicos_)
        return false;
    const Balao::Marcado m = Balao::ler(t);
    plano_ = m.plano;
    // The qualified call bypasses the NPC override, which would narrow the field for short lines;
    // the next line also undoes any narrowing left by an earlier setText().
    ChatBallTextAreaBase::setText(t);
    campo_->setWrapWidth(Balao::MAX_LARGURA);
    d.comecar(plano_, m.cores);
    return true;
}
