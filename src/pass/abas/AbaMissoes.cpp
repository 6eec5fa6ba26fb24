/*
 * Shows the pass missions by week, with a level panel on the left. The constructor builds the
 * fixed art, the two buttons and three containers; atualizar() then settles which week is shown
 * and refills the week strip, the mission list and the footer from the model. All three read
 * semana_ or the model directly, so the week must be settled first. A click on a week stores it
 * and runs the same refresh. After dispose() a refresh does nothing.
 */
#include "AbaMissoes.h"
#include "LinhaMissao.h"
#include "ModeloPasse.h"
#include "PecasAba.h"
#include "Passe.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "janela/JanelaPasse.h"
#include "kit/ArtePasse.h"
#include "kit/BotaoArte.h"
#include "kit/ListaRolagem.h"
#include "kit/TextoPasse.h"
#include "runtime/Picture.h"
#include "runtime/Shape.h"
#include <QCursor>
#include <cmath>

namespace {
constexpr double PASSO_LINHA = 55;
// The strip starts at x 272, so 545 units end it at 817, inside the right panel that ends at 826.
constexpr double LARGURA_FAIXA = 545;
}  // namespace

AbaMissoes::AbaMissoes(ModeloPasse& m, JanelaPasse& j) : m_(m), janela_(&j)
{
    ArtePasse& kit = j.kit();
    addChild(kit.nove(QStringLiteral("bit41"), 0, 0, 250, 368));
    addChild(kit.nove(QStringLiteral("bit41"), 262, 0, 564, 368));
    addChild(kit.imagem(QStringLiteral("bit3"), 5, 4));
    addChild(kit.imagem(QStringLiteral("bit4"), 5, 324));
    addChild(kit.escalada(QStringLiteral("bit49"), 106, 8, 38, 38));
    addChild(TextoPasse::rotulo(QStringLiteral("MISSÕES DO PASSE"), 13, 0xFFE9A0, 0x0A0F1F, 5, 52, 240,
                                RotuloPasse::Centro));
    addChild(kit.imagem(QStringLiteral("bit48"), 16, 100));
    // The click handlers hold guarded pointers, so a click that comes after the window or the pass
    // is gone does nothing.
    QPointer<JanelaPasse> jp(&j);
    QPointer<Passe> pp(&j.passe());
    receberTudo_ = PecasAba::botao(kit, QStringLiteral("bit28"), QStringLiteral("RECEBER TUDO"), [pp] {
        if (pp)
            pp->pegarMissoes({});
    }, 50, 162);
    ativar_ = PecasAba::botao(kit, QStringLiteral("bit27"), QStringLiteral("ATIVAR PASSE"), [jp] {
        if (jp)
            jp->abrirEscolha();
    }, 25, 214, 14);
    addChild(receberTudo_);
    addChild(ativar_);
    // faixa_ and rodape_ are emptied on every refresh. The two buttons stay outside them and live
    // as long as the tab, which is why the footer just switches them on or off.
    faixa_ = new Node(this);
    faixa_->setPos(272, 10);
    lista_ = new ListaRolagem(kit, 533, 275, 55, 523, 20);
    lista_->setPos(272, 70);
    addChild(lista_);
    rodape_ = new Node(this);
    atualizar();
}

QList<int> AbaMissoes::listaSemanas(const ModeloPasse& m)
{
    QList<int> l;
    // A season of 3 weeks with daily missions gives 0, 1, 2, 3; without them it starts at 1.
    if (m.temDiarias())
        l.append(0);
    for (int s = 1; s <= m.semanas; ++s)
        l.append(s);
    return l;
}

// Relies on faixa_ holding nothing but week tabs.
QList<Node*> AbaMissoes::abasSemana() const { return faixa_->childNodes(); }

QList<LinhaMissao*> AbaMissoes::linhas() const
{
    QList<LinhaMissao*> l;
    // The list also holds the notice labels, so the cast picks out the mission rows.
    for (Node* n : lista_->conteudo()->childNodes())
        if (auto* linha = qobject_cast<LinhaMissao*>(n))
            l.append(linha);
    return l;
}

void AbaMissoes::escolher()
{
    const QList<int> semanas = listaSemanas(m_);
    // A choice is kept for as long as the season lists that week, so a refresh does not move the
    // player away from it; -1 means nothing has been chosen yet.
    if (semana_ != -1 && semanas.contains(semana_))
        return;
    // Bounded on both sides: current week 7 of a 6-week season gives 6, and a season with no weeks
    // gives 1.
    semana_ = qMax(1, qMin(m_.semanaAtual, m_.semanas));
    for (int s : semanas) {
        // The first open week with missions ready to claim overrides the current week. Daily
        // missions come first in the list, so they win over any numbered week.
        if (m_.semanaAberta(s) && m_.prontasDaSemana(s) > 0) {
            semana_ = s;
            break;
        }
    }
}

void AbaMissoes::escolherSemana(int s)
{
    // A week that is not listed does not stick, because escolher() replaces it during the refresh.
    semana_ = s;
    atualizar();
}

void AbaMissoes::atualizar()
{
    if (encerrada_ || !janela_)
        return;
    escolher();
    montarSemanas();
    montarLista();
    montarRodape();
}

void AbaMissoes::montarSemanas()
{
    ArtePasse& kit = janela_->kit();
    faixa_->destroyChildren();
    const QList<int> semanas = listaSemanas(m_);
    const int n = int(semanas.size());
    // Up to seven tabs stand 78 apart. Eight or more share the strip: 8 tabs get floor(545 / 8) =
    // 68.
    const double passo = n > 7 ? std::floor(LARGURA_FAIXA / n) : 78;
    // One unit wider than the step, so neighbours overlap by their border. Eight tabs end at 7 *
    // 68 + 69 = 545, exactly the strip's width.
    const double largura = qMin(79.0, passo + 1);
    for (int i = 0; i < n; ++i) {
        const int s = semanas.at(i);
        const bool aberta = m_.semanaAberta(s), escolhida = s == semana_;
        auto* aba = new Node(faixa_);
        aba->setObjectName(QStringLiteral("semana%1").arg(s));
        aba->setX(std::lround(i * passo));
        aba->setChildrenInteractive(false);
        aba->setCursor(Qt::PointingHandCursor);
        Picture* fundo = kit.nove(escolhida ? QStringLiteral("bit43") : QStringLiteral("bit42"), 0, 0, largura, 37, 15,
                                  15, 15, 15);
        // A locked week can still be chosen to preview its missions, and then keeps its colour so
        // the selection is visible.
        if (!aberta && !escolhida)
            fundo->setFilters({ArtePasse::cinza(0.9)});
        aba->addChild(fundo);
        const QString nome = s == 0 ? QStringLiteral("Diárias") : TextoPasse::semana(s);
        // On a locked tab the text moves 6 units left to make room for the padlock at the right
        // edge.
        auto* rotulo = TextoPasse::rotulo(nome, 12, aberta ? 0x724210 : 0x6A5A48, -1, aberta ? 0 : -6, 0, largura,
                                          RotuloPasse::Centro);
        // Centred by its own line on the tab's face (the art's lower rim takes about a unit).
        rotulo->setY(std::round((37 - rotulo->alturaTexto()) / 2) - 1);
        aba->addChild(rotulo);
        if (!aberta)
            aba->addChild(kit.escalada(QStringLiteral("bit11"), largura - 19, 9, 17, 19));
        else if (m_.prontasDaSemana(s) > 0) {
            auto* ponto = new Shape(aba);
            ponto->setObjectName(QStringLiteral("pontoVermelho"));
            ponto->lineStyle(1, Qt::white);
            ponto->beginFill(QColor(0xE0301E));
            ponto->drawCircle(largura - 6, 6, 4.5);
            ponto->endFill();
        }
        aba->on(PointerType::Click, [this, s](PointerEvent& e) {
            e.stop();
            if (janela_)
                janela_->passe().som();
            // Must come last: it refills the strip, which destroys the very tab being clicked.
            escolherSemana(s);
        });
    }
}

void AbaMissoes::montarLista()
{
    lista_->limpar();
    // Reset on each rebuild, so aviso() returns null when the chosen week needs no notice.
    aviso_ = nullptr;
    const bool trancada = !m_.semanaAberta(semana_);
    double y = 0;
    if (trancada) {
        aviso_ = TextoPasse::rotulo(QStringLiteral("Esta semana abre em ") + TextoPasse::data(m_.aberturaDaSemana(semana_)) +
                                        QStringLiteral(". Veja as missões que vêm aí:"),
                                    12, 0x724210, -1, 4, 0);
        lista_->conteudo()->addChild(aviso_);
        // Rows start below the opening-date notice: a locked week puts them at 24, 79 and 134, an
        // open one at 0, 55 and 110.
        y = 24;
    }
    const QList<MissaoPasse> missoes = m_.missoesDaSemana(semana_);
    for (const MissaoPasse& missao : missoes) {
        auto* linha = new LinhaMissao(m_, missao, trancada, *janela_);
        linha->setY(y);
        lista_->conteudo()->addChild(linha);
        y += PASSO_LINHA;
    }
    if (missoes.isEmpty()) {
        // Without the configuration an empty week means the missions are still on their way; with
        // it, the week really has none.
        auto* vazio = TextoPasse::rotulo(m_.temConfig ? QStringLiteral("Nenhuma missão nesta semana.")
                                                      : QStringLiteral("Carregando as missões..."),
                                         14, 0x724210, -1, 0, y + 60, 533, RotuloPasse::Centro);
        // The opening-date notice keeps its place as aviso_ when a locked week is also empty.
        if (!aviso_)
            aviso_ = vazio;
        lista_->conteudo()->addChild(vazio);
    }
    lista_->atualizar(true);
}

void AbaMissoes::montarRodape()
{
    ArtePasse& kit = janela_->kit();
    rodape_->destroyChildren();
    rodape_->addChild(TextoPasse::rotulo(QString::number(m_.nivel), 18, 0xFFFFFF, 0x0A0F1F, 16, 112, 46,
                                         RotuloPasse::Centro));
    Node* barra = PecasAba::barraNivel(kit, m_, QStringLiteral("bit31"), QStringLiteral("bit31_bar"), 151);
    barra->setPos(70, 118);
    rodape_->addChild(barra);
    rodape_->addChild(TextoPasse::rotulo(PecasAba::textoPontos(m_), 11, 0xFFFFFF, 0x3A1A08, 70, 117, 151,
                                         RotuloPasse::Centro));
    QString passe = m_.nomePremium();
    // With a bonus the tier's short name and its percentage replace the plain name: tier 1 with a
    // bonus of 10 reads "Herói: +10% nas missões".
    if (m_.bonusAtivo() > 0)
        passe = (m_.premium == 2 ? QStringLiteral("Lenda") : QStringLiteral("Herói")) + QStringLiteral(": +") +
                QString::number(m_.bonusAtivo()) + QStringLiteral("% nas missões");
    // The pass held is a status, not a control: it stands on the panel's lower ribbon.
    rodape_->addChild(PecasAba::linhaPasse(m_, passe, 15, 5, 337, 240));
    // missoesProntas() takes no week, so the button does not depend on the tab being shown.
    receberTudo_->setHabilitado(!m_.missoesProntas().isEmpty());
    // Tier 2 is the highest the button leads to, so a holder of tier 1 can still use it to move
    // up.
    ativar_->setHabilitado(m_.premium != 2 && !m_.soResgate());
    auto* preco = TextoPasse::rotulo(janela_->textoPreco(), 12, 0x724210, -1, 0, 262, 250, RotuloPasse::Centro);
    preco->setObjectName(QStringLiteral("preco"));
    rodape_->addChild(preco);
}

void AbaMissoes::dispose()
{
    if (encerrada_)
        return;
    // Set first, so a refresh during the teardown returns before touching parts that are already
    // disposed.
    encerrada_ = true;
    lista_->dispose();
    receberTudo_->dispose();
    ativar_->dispose();
    destroy();
}
