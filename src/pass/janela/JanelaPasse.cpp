/*
 * Builds the pass window and keeps it in step with the model. The constructor lays out the fixed
 * parts, then mostrarAba() selects a tab, rebuilds the tab buttons and creates the tab's content
 * once state and configuration are both present. Later model changes arrive in aoMudarModelo(),
 * which refreshes the content, builds it if it was still waiting, or closes the window. Dialogs go
 * through mostrarDialogo(), which replaces the one already open. Closing ends in dispose(), which
 * sets encerrada_ so that late callbacks find nothing to do.
 */
#include "JanelaPasse.h"
#include "DialogoPasse.h"
#include "DialogosPasse.h"
#include "abas/PecasAba.h"
#include "KitPasse.h"
#include "ModeloPasse.h"
#include "Passe.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "abas/AbaLoja.h"
#include "abas/AbaMissoes.h"
#include "abas/AbaNiveis.h"
#include "kit/ArtePasse.h"
#include "kit/BotaoArte.h"
#include "kit/TextoPasse.h"
#include "runtime/ClassSpace.h"
#include "runtime/Picture.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QCursor>
#include <QGraphicsScene>
#include <exception>

namespace {
constexpr int TECLA_ESC = 27;
constexpr int PRIORIDADE_TECLA = 101;  // above the app's back key (100): an open pass window closes first
// The row is the tab index; column 0 is the picture for the current tab and column 1 the one for a
// tab in the background.
const char* const ARTE_ABA[3][2] = {{"bit16", "bit17"}, {"bit14", "bit15"}, {"bit18", "bit19"}};
}  // namespace

// mostrarAba() has to come last: it uses faixaAbas_, data_, suporte_ and carregando_, which must
// exist by then. Siblings are painted in the order they are added, so the dimming rectangle goes
// in first and stays behind the rest.
JanelaPasse::JanelaPasse(Passe& passe, int abaInicial)
    : passe_(&passe), kit_(&kitDoPasse(passe)), abaInicial_(abaInicial)
{
    // Without this flag setFocus() has no effect on the item.
    setFlag(ItemIsFocusable, true);
    auto* escuro = new Shape(this);
    escuro->beginFill(Qt::black, 0.45);
    escuro->drawRect(-2000, -2000, 5000, 5000);
    escuro->endFill();

    addChild(kit_->imagem(QStringLiteral("bit13")));
    addChild(TextoPasse::rotulo(QStringLiteral("PASSE DE BATALHA"), 26, 0xFFE9A0, 0x5A3212, 0, 44, 1000,
                                RotuloPasse::Centro));
    faixaAbas_ = new Node(this);
    data_ = TextoPasse::rotulo(QString(), 13, 0xE8D5B5, 0x0A0F1F, 560, 126, 360, RotuloPasse::Direita, false);
    addChild(data_);
    suporte_ = new Node(this);
    carregando_ = TextoPasse::rotulo(QStringLiteral("Carregando o Passe de Batalha..."), 16, 0x5A3212, -1, 80, 330,
                                     826, RotuloPasse::Centro);
    addChild(carregando_);
    montarFechar();

    ligacao_ = connect(&passe.modelo(), &ModeloPasse::mudou, this, [this](const QString&) { aoMudarModelo(); });
    mostrarAba(abaInicial_);
}

JanelaPasse::~JanelaPasse()
{
    // Covers a window deleted without dispose(): the stage listener captures `this` and must not
    // outlive it. After dispose() both calls find nothing left to undo.
    ouvirTeclas(false);
    disconnect(ligacao_);
}

ModeloPasse& JanelaPasse::modelo() const { return passe_->modelo(); }

QList<BotaoArte*> JanelaPasse::abas() const
{
    return PecasAba::vivos(botoesAbas_);
}

void JanelaPasse::montarFechar()
{
    // Asks the game's component factory for its stock close button. A thrown error or a result
    // that is not a Node leads to the X drawn by hand, so the window still gets a close button.
    QObject* botao = nullptr;
    try {
        QObject* fabrica = GameSpace::instance(passe_->espaco(), GameName::ComponentFactory);
        botao = GameSpace::call<QObject*>(fabrica, "creatComponentByStylename", nullptr, QStringLiteral("core.closebt"));
    } catch (const std::exception& e) {
        passe_->log(QStringLiteral("passe: sem o botao core.closebt (") + QString::fromUtf8(e.what()) +
                    QStringLiteral("): X desenhado"));
        botao = nullptr;
    }
    Node* no = qobject_cast<Node*>(botao);
    const bool desenhado = !no;
    if (!no) {
        delete botao;
        auto* x = new Shape;
        x->lineStyle(2, QColor(0x5A3212));
        x->beginFill(QColor(0xF2D9A8));
        x->drawCircle(18, 18, 17);
        x->endFill();
        x->lineStyle(4, QColor(0xC0281A));
        x->moveTo(11, 11);
        x->lineTo(25, 25);
        x->moveTo(25, 11);
        x->lineTo(11, 25);
        x->setCursor(Qt::PointingHandCursor);
        no = x;
    }
    addChild(no);
    if (desenhado) {
        no->setPos(938 - 18, 75 - 18);
    } else {
        // Centres the button on (938, 75) by its visible bounds, whose left edge may differ from
        // its position. With a width of 40 and bounds starting 5 left of the origin, x is 938 - 20
        // + 5 = 923, so the bounds run from 918 to 958.
        const QRectF caixa = no->boundsInParent();
        no->setPos(938 - caixa.width() / 2 - (caixa.left() - no->x()), 75 - caixa.height() / 2 - (caixa.top() - no->y()));
    }
    no->on(PointerType::Click, [this](PointerEvent& e) {
        e.stop();
        if (encerrada_)
            return;
        passe_->som();
        fechar();
    });
    fechar_ = no;
}

void JanelaPasse::mostrarAba(int n)
{
    if (encerrada_)
        return;
    // Only entering the shop requests its data; showing it again while it is current does not.
    // abaAtual_ starts at -1, so a window opened straight on the shop also makes the request.
    if (n == LOJA && abaAtual_ != LOJA)
        passe_->pedirLoja();
    abaAtual_ = n;
    montarAbas();
    montarConteudo();
}

void JanelaPasse::montarAbas()
{
    for (const auto& b : botoesAbas_)
        if (b)
            b->dispose();
    botoesAbas_.clear();
    for (int i = 0; i < 3; ++i) {
        const bool atual = i == abaAtual_;
        // The picture depends on whether the tab is current, which is why the buttons are rebuilt
        // at each change. They sit 155 units apart, at x = 79, 234 and 389, the current one 2
        // units higher.
        auto* b = BotaoArte::daArte(*kit_, QString::fromLatin1(ARTE_ABA[i][atual ? 0 : 1]), [this, i] {
            if (i != abaAtual_)
                mostrarAba(i);
        }, 79 + 155 * i, atual ? 100 : 102);
        if (!atual)
            b->arte()->setFilters({ArtePasse::escuro(0.82)});
        faixaAbas_->addChild(b);
        botoesAbas_.append(b);
    }
}

void JanelaPasse::montarConteudo()
{
    // The old tab goes first, even when the model is not ready. conteudo_ then stays null with the
    // loading text visible, and that null tells atualizar() to try building again.
    if (conteudo_)
        descartarPasse(conteudo_);
    conteudo_ = nullptr;
    const ModeloPasse& m = modelo();
    const bool pronto = m.temEstado && m.temConfig;
    carregando_->setVisible(!pronto);
    data_->setTexto(m.textoTemporada());
    if (!pronto)
        return;
    Node* c = nullptr;
    if (abaAtual_ == MISSOES)
        c = new AbaMissoes(modelo(), *this);
    else if (abaAtual_ == LOJA)
        c = new AbaLoja(modelo(), *this);
    else
        c = new AbaNiveis(modelo(), *this);
    c->setPos(80, 164);
    suporte_->addChild(c);
    conteudo_ = c;
}

void JanelaPasse::atualizar()
{
    if (encerrada_)
        return;
    if (!conteudo_) {
        montarConteudo();
        return;
    }
    data_->setTexto(modelo().textoTemporada());
    // The tabs are different classes held as a plain Node, so their atualizar() is called by name
    // through the meta-object. It must stay invokable under that exact name in each tab.
    QMetaObject::invokeMethod(conteudo_.data(), "atualizar", Qt::DirectConnection);
}

void JanelaPasse::aoMudarModelo()
{
    if (encerrada_)
        return;
    // Errors raised while refreshing or closing are logged here and do not travel back into the
    // model's signal.
    try {
        if (modelo().estado == 0)
            fechar();
        else
            atualizar();
    } catch (const std::exception& e) {
        passe_->log(QStringLiteral("passe: erro ao atualizar a janela: ") + QString::fromUtf8(e.what()) +
                    QStringLiteral("\n(sem pilha)"));
    }
}

// The claim-only period is tested first, so no price is offered then, whatever the premium level.
// After that, level 2 has nothing left to buy and level 1 sees only the upgrade.
QString JanelaPasse::textoPreco() const
{
    const ModeloPasse& m = modelo();
    if (m.soResgate())
        return m.temPremium() ? m.nomePremium() + QStringLiteral(" ativo") : QStringLiteral("Temporada encerrada");
    if (m.premium == 2)
        return QStringLiteral("Passe Lenda ativo");
    if (m.premium == 1)
        return QStringLiteral("Lenda por +") + TextoPasse::milhar(qMax(0, m.precoLenda - m.precoHeroi)) +
               QStringLiteral(" cupons");
    return QStringLiteral("A partir de ") + TextoPasse::milhar(qMin(m.precoHeroi, m.precoLenda)) +
           QStringLiteral(" cupons");
}

void JanelaPasse::mostrarDialogo(DialogoPasse* d)
{
    if (!d)
        return;
    if (dialogo_)
        dialogo_->dispose();
    dialogo_ = d;
    // The closing dialog clears dialogo_ only if it is still the current one, so a late close from
    // a replaced dialog cannot drop its successor.
    QPointer<DialogoPasse> este(d);
    d->aoFechar = [this, este](DialogoPasse*) {
        if (dialogo_ == este)
            dialogo_ = nullptr;
    };
    addChild(d);
    // Brings keyboard focus back to the window, so that focoAqui() accepts Esc while the dialog is
    // open.
    setFocus();
}

void JanelaPasse::abrirPrevia()
{
    if (!encerrada_)
        mostrarDialogo(DialogosPasse::previa(*this));
}

void JanelaPasse::abrirEscolha()
{
    if (encerrada_)
        return;
    const ModeloPasse& m = modelo();
    if (m.premium == 2) {
        passe_->aviso(QStringLiteral("Você já tem o Passe Lenda."));
        return;
    }
    if (m.soResgate()) {
        passe_->aviso(QStringLiteral("A temporada terminou: agora só dá para pegar os prêmios."));
        return;
    }
    mostrarDialogo(DialogosPasse::escolha(*this));
}

void JanelaPasse::abrirTroca(const ItemLojaPasse& it)
{
    if (!encerrada_)
        mostrarDialogo(DialogosPasse::troca(*this, it));
}

void JanelaPasse::abrirTrocaNa(int indice)
{
    const ModeloPasse& m = modelo();
    if (indice >= 0 && indice < m.loja.size())
        abrirTroca(m.loja.at(indice));
}

bool JanelaPasse::carregada() const
{
    // Content exists only once state and configuration have arrived; the shop tab also waits for
    // its own list.
    return conteudo_ && (abaAtual_ != LOJA || modelo().temLoja);
}

void JanelaPasse::fecharDialogo()
{
    if (dialogo_)
        dialogo_->fechar();
    dialogo_ = nullptr;
}

void JanelaPasse::fechar()
{
    // Copied before dispose() destroys the window, so the callback can run without reading a
    // member afterwards.
    auto depois = aoFechar;
    dispose();
    if (depois)
        depois();
}

void JanelaPasse::dispose()
{
    if (encerrada_)
        return;
    // Set before any teardown, because disposing the dialog or telling the controller may call
    // back into this window.
    encerrada_ = true;
    disconnect(ligacao_);
    ouvirTeclas(false);
    if (dialogo_)
        dialogo_->dispose();
    dialogo_ = nullptr;
    if (conteudo_)
        descartarPasse(conteudo_);
    conteudo_ = nullptr;
    if (fechar_) {
        fechar_->clearListeners();
        descartarPasse(fechar_);
    }
    for (const auto& b : botoesAbas_)
        if (b)
            b->dispose();
    botoesAbas_.clear();
    // Taken into a local before destroy(), so the controller can be told without reading passe_
    // from a destroyed window.
    QPointer<Passe> passe = passe_;
    destroy();
    if (passe)
        passe->janelaFechou(this);
}

bool JanelaPasse::focoAqui() const
{
    // Esc counts when nothing has focus, or when the focus is on the window or something inside
    // it. An item focused elsewhere in the scene keeps the key.
    QGraphicsScene* s = scene();
    QGraphicsItem* foco = s ? s->focusItem() : nullptr;
    return !foco || foco == this || QGraphicsItem::isAncestorOf(foco);
}

bool JanelaPasse::tecla(int codigo)
{
    if (encerrada_ || codigo != TECLA_ESC || !focoAqui())
        return false;
    // Esc peels off one layer at a time: the first press closes the dialog, the next one the
    // window.
    if (dialogo_)
        fecharDialogo();
    else
        fechar();
    return true;
}

void JanelaPasse::ouvirTeclas(bool on)
{
    // The previous listener is removed first, so repeated calls never leave two registered.
    if (palco_ && ouvinteTecla_)
        palco_->removeListener(ouvinteTecla_);
    ouvinteTecla_ = 0;
    palco_ = nullptr;
    if (!on || encerrada_)
        return;
    palco_ = stage();
    if (!palco_)
        return;
    ouvinteTecla_ = palco_->onKey(PRIORIDADE_TECLA, [this](KeyEvent& e) {
        // Qt's Key_Escape is not 27, so it is translated to the code tecla() compares with.
        const int codigo = e.key == Qt::Key_Escape ? TECLA_ESC : e.key;
        if (tecla(codigo))
            e.consume();
    });
    setFocus();
}

QVariant JanelaPasse::itemChange(GraphicsItemChange change, const QVariant& value)
{
    // Ties the key listener to the scene: registered on entering one, removed when the new scene
    // is null.
    if (change == ItemSceneHasChanged)
        ouvirTeclas(value.value<QGraphicsScene*>() != nullptr);
    return Node::itemChange(change, value);
}
