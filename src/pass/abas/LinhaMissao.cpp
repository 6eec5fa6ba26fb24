/*
 * Lays out one mission row from the model's progress at the time of construction. The shared part,
 * badge and description, comes first; a locked row then ends with the padlock, a claimed one with
 * the tick, and the others get the receive button. The accessors for the pieces a row lacks
 * therefore return null. Clicking the button hands the mission id to the pass, and the row does
 * not update itself afterwards.
 */
#include "LinhaMissao.h"
#include "ModeloPasse.h"
#include "PecasAba.h"
#include "Passe.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "janela/JanelaPasse.h"
#include "kit/ArtePasse.h"
#include "kit/BotaoArte.h"
#include "kit/TextoPasse.h"
#include "runtime/Picture.h"
#include "runtime/Shape.h"
#include <cmath>

LinhaMissao::LinhaMissao(const ModeloPasse& m, const MissaoPasse& missao, bool trancada, JanelaPasse& j)
    : id_(missao.id), trancada_(trancada)
{
    ArtePasse& kit = j.kit();
    const ProgressoMissao p = m.progressoDe(missao.id);
    // A target of 0 or less counts as 1, and progress is capped at the target, so 12 out of 10 is
    // shown as 10/10.
    const int alvo = qMax(1, missao.alvo);
    const int feito = qMin(p.progresso, alvo);
    addChild(kit.imagem(QStringLiteral("bit25")));
    addChild(kit.imagem(QStringLiteral("bit9"), 6, 0));
    addChild(TextoPasse::rotulo(QStringLiteral("Pontos"), 10, 0xFFFFFF, 0x5A2A08, 6, 12, 62, RotuloPasse::Centro));
    addChild(TextoPasse::rotulo(QStringLiteral("+") + QString::number(missao.pontos), 15, 0xFFFFFF, 0x5A2A08, 6, 24, 62,
                                RotuloPasse::Centro));

    // This decides just the colour of the counter; the button further down goes by p.concluida
    // alone.
    const bool completa = p.concluida || feito >= alvo;
    const QString texto = TextoPasse::html(missao.texto) + QStringLiteral(" <font color=\"") +
                          (completa ? QStringLiteral("#2E7D00") : QStringLiteral("#A02000")) + QStringLiteral("\">(") +
                          QString::number(feito) + QLatin1Char('/') + QString::number(alvo) + QStringLiteral(")</font>");
    descricao_ = TextoPasse::rotulo(texto, 12, 0x3A2410, -1, 78, 0, 275, RotuloPasse::Esquerda, true, true, true);
    // Centres the text in the row and rounds to a whole unit: a height of 30 gives (57 - 30) / 2 +
    // 0.5 = 14.
    descricao_->setY(std::floor((ALTURA - descricao_->height()) / 2 + 0.5));
    addChild(descricao_);

    // Returns before the bonus badge, tick and button are made, so a locked row offers nothing to
    // click.
    if (trancada) {
        setFilters({ArtePasse::cinza(0.9)});
        cadeado_ = kit.imagem(QStringLiteral("bit11"), 468, 18);
        addChild(cadeado_);
        return;
    }
    if (m.temPremium() && m.bonusAtivo() > 0) {
        selo_ = seloBonus(kit, m.bonusAtivo());
        selo_->setPos(16, -18);
        selo_->setRotation(40);
        selo_->setScaleXY(0.86, 0.86);
        addChild(selo_);
    }
    if (p.resgatada) {
        visto_ = kit.imagem(QStringLiteral("bit47"), 436, 12);
        addChild(visto_);
        return;
    }
    // The callback keeps a guarded pointer and a copy of the id, so it depends neither on the pass
    // still existing nor on the caller's mission record.
    QPointer<Passe> pp(&j.passe());
    const int id = missao.id;
    receber_ = PecasAba::botao(kit, QStringLiteral("bit24"), QStringLiteral("RECEBER"), [pp, id] {
        if (pp)
            pp->pegarMissoes({id});
    }, 405, 12, 12);
    receber_->setHabilitado(p.concluida);
    addChild(receber_);
}

Node* LinhaMissao::seloBonus(ArtePasse& kit, int bonus)
{
    if (bonus == 20) {
        Node* arte = kit.imagem(QStringLiteral("bit46"));
        arte->setObjectName(QStringLiteral("seloArte"));
        return arte;
    }
    auto* selo = new Node;
    selo->setObjectName(QStringLiteral("seloDesenhado"));
    auto* estrela = new Shape(selo);
    estrela->lineStyle(2, QColor(0x9B2A12));
    estrela->beginFill(QColor(0xFFE3B0));
    QPainterPath caminho;
    // Sixteen points alternate between radius 20 and 16, which makes eight tips, with x stretched
    // by 1.2. Starting at minus a quarter turn puts the first tip at the top, at (28.5, 1); k = 4
    // gives the right one at (52.5, 21).
    for (int k = 0; k < 16; ++k) {
        const double a = 2 * M_PI * k / 16 - M_PI / 2;
        const double r = k % 2 == 0 ? 20 : 16;
        const QPointF pt(28.5 + 1.2 * r * std::cos(a), 21 + r * std::sin(a));
        if (k == 0)
            caminho.moveTo(pt);
        else
            caminho.lineTo(pt);
    }
    caminho.closeSubpath();
    estrela->drawPath(caminho);
    estrela->endFill();
    selo->addChild(TextoPasse::rotulo(QString::number(bonus) + QLatin1Char('%'), 13, 0xFFE21A, 0x000000, 0, 11, 57,
                                      RotuloPasse::Centro));
    return selo;
}

void LinhaMissao::dispose()
{
    if (encerrada_)
        return;
    encerrada_ = true;
    // Null for locked and claimed rows. The pointer is cleared afterwards so botaoReceber() does
    // not hand out a disposed button.
    if (receber_)
        receber_->dispose();
    receber_ = nullptr;
    destroy();
}
