/*
 * Shows the pass levels five at a time, with the free and VIP tracks, the level bar and the
 * buttons to claim, activate and buy. Fixed art and buttons are made once in the constructor; what
 * changes sits under muda_ and is rebuilt by atualizar(). primeiroNivel_ holds the first level on
 * show: paginaInicial() picks it when none is set, voltar() and avancar() move it by five, and
 * atualizar() clamps it to the season's last level. After dispose() a refresh does nothing.
 */
#include "AbaNiveis.h"
#include <cmath>
#include "ColunaNivel.h"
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

namespace {
constexpr double X_COLUNAS = 388;
// Five columns start at 388, 470, 552, 634 and 716, which leaves the forward arrow clear at 794.
constexpr double PASSO_COLUNA = 82;
constexpr double LARGURA_BARRA = 331;
}  // namespace

AbaNiveis::AbaNiveis(ModeloPasse& m, JanelaPasse& j) : m_(m), janela_(&j)
{
    ArtePasse& kit = j.kit();
    QPointer<JanelaPasse> jp(&j);
    QPointer<Passe> pp(&j.passe());
    addChild(kit.nove(QStringLiteral("bit41"), 0, 0, 250, 368));
    addChild(kit.nove(QStringLiteral("bit41"), 262, 0, 564, 368));
    addChild(kit.imagem(QStringLiteral("bit3"), 5, 4));
    addChild(kit.imagem(QStringLiteral("bit4"), 5, 324));
    addChild(kit.escalada(QStringLiteral("bit49"), 106, 8, 38, 38));
    addChild(kit.imagem(QStringLiteral("bit23"), 300, 46));
    addChild(TextoPasse::rotulo(QStringLiteral("GRÁTIS"), 13, 0xFFFFFF, 0x1E3010, 300, 74, 84, RotuloPasse::Centro));
    rotuloVip_ = kit.imagem(QStringLiteral("bit29"), 300, 128);
    addChild(rotuloVip_);
    addChild(TextoPasse::rotulo(QStringLiteral("VIP"), 18, 0xFFD24A, 0x3E1456, 300, 150, 84, RotuloPasse::Centro));
    cadeado_ = kit.imagem(QStringLiteral("bit11"), 333, 186);
    addChild(cadeado_);
    addChild(kit.imagem(QStringLiteral("bit48"), 270, 298));

    previa_ = PecasAba::botao(kit, QStringLiteral("bit6"), QStringLiteral("VER RECOMPENSAS"), [jp] {
        if (jp)
            jp->abrirPrevia();
    }, 30, 116);
    ativar_ = PecasAba::botao(kit, QStringLiteral("bit27"), QStringLiteral("ATIVAR PASSE"), [jp] {
        if (jp)
            jp->abrirEscolha();
    }, 25, 164, 14);
    comprarNivel_ = PecasAba::botao(kit, QStringLiteral("bit34"), QStringLiteral("COMPRAR NÍVEL"), [pp] {
        if (pp)
            pp->comprarNivel();
    }, 10, 252, 12);
    // Replaces the x passed above with one that centres the button on the 240-wide panel: a width
    // of 200 gives 5 + 20 = 25.
    comprarNivel_->setX(std::round(5 + (240 - comprarNivel_->width()) / 2));
    pegar_ = PecasAba::botao(kit, QStringLiteral("bit28"), QStringLiteral("PEGAR PRÊMIOS"), [pp] {
        if (pp)
            pp->pegarNiveis();
    }, 668, 302, 13);
    voltar_ = BotaoArte::daArte(kit, QStringLiteral("bit21"), [this] { voltar(); }, 266, 150);
    // The back arrow is the forward art mirrored. Flipping around x = 0 throws it to the left of
    // the button, and the shift of 32 brings it back.
    voltar_->arte()->setScaleX(-1);
    voltar_->arte()->setX(32);
    avancar_ = BotaoArte::daArte(kit, QStringLiteral("bit21"), [this] { avancar(); }, 794, 150);
    for (BotaoArte* b : {previa_, ativar_, comprarNivel_, pegar_, voltar_, avancar_})
        addChild(b);
    // Must exist before atualizar(), which fills it.
    muda_ = new Node(this);
    atualizar();
}

int AbaNiveis::paginaInicial(const ModeloPasse& m)
{
    int nivel = qMax(1, m.nivel);
    int primeiro = 0;
    if (m.pendentesGratis() > 0)
        primeiro = m.resgatadoGratis + 1;
    // Opens at the earliest level with a reward waiting on either track. With free claimed up to 7
    // and premium up to 3, both with rewards pending, the candidates are 8 and 4, and 4 wins.
    if (m.pendentesPremium() > 0)
        primeiro = primeiro > 0 ? qMin(primeiro, m.resgatadoPremium + 1) : m.resgatadoPremium + 1;
    if (primeiro > 0)
        nivel = primeiro;
    // Integer division snaps to the start of a block of five: level 12 gives 11 / 5 * 5 + 1 = 11,
    // level 5 gives 1.
    return (nivel - 1) / 5 * 5 + 1;
}

QList<ColunaNivel*> AbaNiveis::colunas() const
{
    return PecasAba::vivos(colunas_);
}

void AbaNiveis::atualizar()
{
    if (encerrada_ || !janela_)
        return;
    JanelaPasse& j = *janela_;
    ArtePasse& kit = j.kit();
    // The columns are children of muda_, so they are disposed before destroyChildren() removes
    // them.
    for (const auto& c : colunas_)
        if (c)
            c->dispose();
    colunas_.clear();
    muda_->destroyChildren();

    // Kept at 1 or more, so the paging sums below hold even when the model has no levels.
    const int topo = qMax(1, m_.nivelMax);
    muda_->addChild(TextoPasse::rotulo(QString::number(m_.nivel), 18, 0xFFFFFF, 0x0A0F1F, 270, 310, 46,
                                       RotuloPasse::Centro));
    Node* barra = PecasAba::barraNivel(kit, m_, QStringLiteral("bit30"), QStringLiteral("bit30_bar"), LARGURA_BARRA);
    barra->setPos(322, 312);
    muda_->addChild(barra);
    // With 1000 points a level and 350 gathered at level 4 it reads "Faltam 650 pontos para o
    // nível 5".
    const QString falta = m_.nivel >= topo
        ? QStringLiteral("Nível máximo! Os pontos a mais viram Pontos do Passe (LOJA)")
        : QStringLiteral("Faltam ") + QString::number(m_.pontosPorNivel - m_.pontosNoNivel) +
              QStringLiteral(" pontos para o nível ") + QString::number(m_.nivel + 1);
    auto* linhaFalta = TextoPasse::rotulo(falta, 12, 0xE8D5B5, -1, 15, 50, 220, RotuloPasse::Centro, true, true);
    linhaFalta->setObjectName(QStringLiteral("falta"));
    muda_->addChild(linhaFalta);
    auto* pontos = TextoPasse::rotulo(PecasAba::textoPontos(m_), 12, 0xFFFFFF, 0x3A1A08, 322, 313, LARGURA_BARRA,
                                      RotuloPasse::Centro);
    pontos->setObjectName(QStringLiteral("pontos"));
    muda_->addChild(pontos);

    const bool compra = m_.compraNivelLigada && !m_.soResgate() && m_.nivel < topo;
    // Hidden rather than disabled when levels are not for sale, the season is claim-only or the
    // last level is reached.
    comprarNivel_->setVisible(compra);
    // The pass held is a status, not a control: it stands on the panel's lower ribbon.
    muda_->addChild(PecasAba::linhaPasse(m_, m_.nomePremium(), 15, 5, 337, 240));

    // The empty filter list matters: it takes the grey off again once the player gains the premium
    // track.
    rotuloVip_->setFilters(m_.temPremium() ? QVector<Filter>() : QVector<Filter>{ArtePasse::cinza(0.95)});
    cadeado_->setVisible(!m_.temPremium());

    if (primeiroNivel_ < 1)
        primeiroNivel_ = paginaInicial(m_);
    // Keeps the page full at the end: with 32 levels the last start is 28, showing 28 to 32. With
    // fewer than five levels the start stays at 1 and the loop below stops early.
    primeiroNivel_ = qMax(1, qMin(primeiroNivel_, topo - 4));
    for (int i = 0; i < 5; ++i) {
        const int n = primeiroNivel_ + i;
        if (n > topo)
            break;
        auto* c = new ColunaNivel(m_, n, kit, j.passe().espaco());
        c->setPos(X_COLUNAS + PASSO_COLUNA * i, 4);
        muda_->addChild(c);
        colunas_.append(c);
    }
    // Forward needs at least one level beyond the five shown: start 25 of 30 passes since 30 <=
    // 30, start 26 does not.
    const bool temVoltar = primeiroNivel_ > 1, temAvancar = primeiroNivel_ + 5 <= topo;
    voltar_->setVisible(temVoltar);
    voltar_->setHabilitado(temVoltar);
    avancar_->setVisible(temAvancar);
    avancar_->setHabilitado(temAvancar);
    pegar_->setHabilitado(m_.temNivelParaPegar());
    ativar_->setHabilitado(m_.premium != 2 && !m_.soResgate());
    auto* preco = TextoPasse::rotulo(j.textoPreco(), 12, 0x724210, -1, 0, 214, 250, RotuloPasse::Centro);
    preco->setObjectName(QStringLiteral("preco"));
    muda_->addChild(preco);
}

void AbaNiveis::voltar()
{
    // Steps from the current start, not from a block edge: from a clamped 28 it goes to 23, and
    // from 3 it stops at 1.
    primeiroNivel_ = qMax(1, primeiroNivel_ - 5);
    atualizar();
}

void AbaNiveis::avancar()
{
    // Stops at the last full page: from 25 of 30 levels it moves to 26, not 30.
    primeiroNivel_ = qMin(qMax(1, m_.nivelMax - 4), primeiroNivel_ + 5);
    atualizar();
}

void AbaNiveis::dispose()
{
    if (encerrada_)
        return;
    // Raised before anything is torn down, so neither a late refresh nor a second dispose()
    // reaches disposed columns or buttons.
    encerrada_ = true;
    for (const auto& c : colunas_)
        if (c)
            c->dispose();
    colunas_.clear();
    for (BotaoArte* b : {previa_, ativar_, comprarNivel_, pegar_, voltar_, avancar_})
        b->dispose();
    destroy();
}
