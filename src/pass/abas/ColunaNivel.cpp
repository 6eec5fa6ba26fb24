/*
 * Builds one level of the track as a header and three reward slots, reading the model once in the
 * constructor. The model is not kept, so a column does not follow later changes and has to be
 * built anew to show them. casaPremio makes each slot and appends to the slot and state lists
 * together, which is why the same index works for both.
 */
#include "ColunaNivel.h"
#include "CelulaItem.h"
#include "ModeloPasse.h"
#include "kit/ArtePasse.h"
#include "kit/TextoPasse.h"
#include "runtime/Picture.h"

ColunaNivel::ColunaNivel(const ModeloPasse& m, int nivel, ArtePasse& kit, ClassSpace* espaco)
    : kit_(kit), espaco_(espaco), nivel_(nivel)
{
    // At level 0 no column matches the player's level, so the first one is marked as current
    // instead.
    atual_ = nivel == m.nivel || (nivel == 1 && m.nivel == 0);
    addChild(kit.imagem(atual_ ? QStringLiteral("bit43") : QStringLiteral("bit42")));
    addChild(TextoPasse::rotulo(QStringLiteral("Nv. ") + QString::number(nivel), 14, 0x724210, -1, 0, 8, LARGURA,
                                RotuloPasse::Centro));

    const bool alcancado = nivel <= m.nivel;
    const bool vip = alcancado && m.temPremium();
    const NivelPasse* info = m.nivelInfo(nivel);
    // Gives null for a missing level or a list that is too short, which casaPremio turns into an
    // empty slot.
    auto premio = [](const QList<PremioPasse>* l, int i) -> const PremioPasse* {
        return l && i < l->size() ? &l->at(i) : nullptr;
    };
    // Not reached wins over claimed. For level 5 with the player at 7, a free claim mark of 4
    // gives Brilho and a mark of 5 gives Pega; with the player at 3 it is Cinza.
    auto estado = [](bool chegou, bool pego) { return !chegou ? Cinza : pego ? Pega : Brilho; };
    const QList<PremioPasse>* gratis = info ? &info->gratis : nullptr;
    const QList<PremioPasse>* premium = info ? &info->premium : nullptr;
    casaPremio(premio(gratis, 0), estado(alcancado, nivel <= m.resgatadoGratis), 3, 42);
    const bool vipPego = m.temPremium() && nivel <= m.resgatadoPremium;
    casaPremio(premio(premium, 0), estado(vip, vipPego), 3, 124);
    casaPremio(premio(premium, 1), estado(vip, vipPego), 3, 204);
}

Node* ColunaNivel::casaPremio(const PremioPasse* p, Estado e, double x, double y)
{
    auto* casa = new Node(this);
    casa->setPos(x, y);
    Picture* fundo = kit_.imagem(QStringLiteral("bit5"));
    casa->addChild(fundo);
    casas_.append(casa);
    // The empty slot still adds its entry to casas_ and estados_, which keeps their indexes
    // aligned. celulas_ gets none, so it must not be indexed by slot.
    if (!p) {
        fundo->setAlpha(0.45);
        estados_.append(Vazia);
        return casa;
    }
    auto* cel = new CelulaItem(espaco_, kit_, p->id, p->qtd, p->dias, 68, p->vinculado());
    cel->setPos(3, 3);
    casa->addChild(cel);
    celulas_.append(cel);
    estados_.append(e);
    if (e == Cinza) {
        casa->setFilters({ArtePasse::cinza(0.85)});
    } else if (e == Brilho) {
        fundo->setFilters({Filter::glow(QColor(0xFFE070), 1, 7, 7, 3), Filter::glow(QColor(0xFFB820), 0.7, 14, 14, 2)});
    } else if (e == Pega) {
        cel->setAlpha(0.8);
        casa->addChild(kit_.imagem(QStringLiteral("bit47"), 38, 42));
    }
    return casa;
}

void ColunaNivel::dispose()
{
    if (encerrada_)
        return;
    encerrada_ = true;
    for (const auto& c : celulas_)
        if (c)
            c->dispose();
    celulas_.clear();
    destroy();
}
