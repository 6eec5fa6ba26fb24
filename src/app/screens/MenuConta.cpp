/*
 * Builds the account menu's card and handles presses on its rows. A press goes to apertar, which
 * highlights the row and listens on the stage root, so that moving off the row or releasing
 * anywhere clears the highlight; the click goes to tocar, which closes the menu and runs the row's
 * action. Rows, items and realcada_ share one index. The root handlers capture this, so each path
 * that ends a press, a layout or the menu itself goes through pararSeguir.
 */
#include "app/screens/MenuConta.h"
#include "base/Medidas.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "ui/Desenho.h"
#include "ui/Painel.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <cmath>

namespace {
using M = Medidas;
constexpr double PAD_X = 14;
constexpr double ALTURA_LINHA = 44;
}  // namespace

MenuConta::MenuConta(QString cabecalho, QString detalhe, QList<ItemMenu> itens, double ancoraDireita, double ancoraBaixo)
    : cabecalho_(std::move(cabecalho)), detalhe_(std::move(detalhe)), itens_(std::move(itens)),
      direita_(ancoraDireita), baixo_(ancoraBaixo)
{
    setName(QStringLiteral("menuConta"));
}

// The root does not belong to the menu, so handlers left on it would call into a destroyed object.
MenuConta::~MenuConta() { pararSeguir(); }

void MenuConta::tocar(int i)
{
    if (i < 0 || i >= itens_.size() || fechando())
        return;
    // Copied before closing, so the call below does not rely on the menu's own list. The action
    // may be empty, in which case the tap just closes the menu.
    auto acao = itens_[i].acao;
    fechar();
    if (acao)
        Runtime::guard(acao);
}

// Drops the root handlers and the highlight first, so a move or release that comes during closing
// finds nothing to do.
void MenuConta::fechar()
{
    pararSeguir();
    realcar(-1);
    Janela::fechar();
}

QList<Node*> MenuConta::linhas() const
{
    QList<Node*> out;
    for (const QPointer<Shape>& l : linhas_) {
        if (l)
            out.append(l);
    }
    return out;
}

void MenuConta::montarCartao(double largura, double altura)
{
    // The old highlight index and row pointers refer to the previous layout; they are reset before
    // new rows are appended.
    pararSeguir();
    realcada_ = -1;
    linhas_.clear();
    Painel* c = cartao();
    Node* m = c->miolo();
    // Width is 270 dp where the window allows it: 360 dp gives min(270, 340) = 270, 200 dp gives
    // 180, and it does not go below 120.
    const double w = std::round(qMax<double>(M::px(120), qMin<double>(M::px(270), largura - M::px(20))));
    const double px = M::px(PAD_X);
    double y = M::px(8);

    if (!cabecalho_.isEmpty()) {
        y += M::px(6);
        Rotulo* cab = Texto::criar(cabecalho_, 15, M::cor(M::OURO), QString::fromLatin1(M::INTER_700));
        m->addChild(cab);
        Texto::em(cab, px, y);
        y += cab->textHeight();
        if (!detalhe_.isEmpty()) {
            y += M::px(3);
            Rotulo* det = Texto::criar(detalhe_, 12.5, M::cor(M::APAGADO), QString::fromLatin1(M::INTER_500));
            m->addChild(det);
            Texto::em(det, px, y);
            y += det->textHeight();
        }
        y += M::px(10);
        auto* sep = new Shape(m);
        sep->setInteractive(false);
        Desenho::caixa(*sep, px, y, w - 2 * px, M::linha(), 0, M::cor(M::MENU_BORDA));
        y += M::linha() + M::px(4);
    }

    const double alturaLinha = M::px(ALTURA_LINHA);
    const double tamIcone = M::px(18);
    for (int i = 0; i < itens_.size(); ++i) {
        const ItemMenu& it = itens_[i];
        const QColor cor = M::cor(it.perigo ? M::ERRO : M::TEXTO);
        auto* linha = new Shape(m);
        linha->setY(std::round(y));
        // An invisible fill gives the row its full size, which realcar and the move handler later
        // read back from its bounds.
        linha->beginFill(Qt::black, 0);
        linha->drawRect(0, 0, w, alturaLinha);
        linha->endFill();
        auto* conteudo = new Node(linha);
        // Icon and text take no pointer events, so the whole row answers as one target.
        conteudo->setInteractive(false);
        conteudo->setChildrenInteractive(false);
        double x = px;
        if (!it.icone.isEmpty() && Desenho::temIcone(it.icone)) {
            Shape* ic = Desenho::icone(it.icone, tamIcone, it.perigo ? cor : M::cor(M::TEXTO_2), 1.8);
            conteudo->addChild(ic);
            ic->setPos(x, std::round((alturaLinha - tamIcone) / 2));
            x += tamIcone + M::px(12);
        }
        Rotulo* r = Texto::criar(it.texto, 14.5, cor, QString::fromLatin1(M::INTER_500));
        conteudo->addChild(r);
        Texto::em(r, x, (alturaLinha - r->textHeight()) / 2);
        linha->on(PointerType::Down, [this, i](PointerEvent& e) {
            e.stop();
            apertar(i);
        });
        linha->on(PointerType::Click, [this, i](PointerEvent& e) {
            e.stop();
            tocar(i);
        });
        linhas_.append(linha);
        y += alturaLinha;
    }
    const double h = std::round(y + M::px(8));

    c->desenhar(w, h, 0, 0);
    Shape* f = c->fundo();
    // Replaces the background drawn by desenhar with the menu's own colours and corner radius.
    f->clear();
    Desenho::caixa(*f, 0, 0, w, h, M::px(M::RAIO_M), M::cor(M::MENU));
    Desenho::borda(*f, 0, 0, w, h, M::px(M::RAIO_M), M::linha(), M::cor(M::MENU_BORDA));

    // Right edge on the anchor's, 8 dp inside the window; moved up when it would run off the bottom.
    const double x = std::floor(qMax<double>(M::px(8), qMin(largura - w - M::px(8), direita_ - w)) + 0.5);
    // At one pixel per dp, a window 640 high, a menu of 200 and an anchor at 500 give min(506,
    // 432) = 432.
    const double yCartao = std::floor(qMin(baixo_ + M::px(6), altura - h - M::px(8)) + 0.5);
    c->setPos(x, yCartao);
}

// Any handlers from an earlier press are removed before new ones are added, so at most one pair is
// on the root. Without a stage the row is still highlighted, but nothing follows the pointer.
void MenuConta::apertar(int i)
{
    if (fechando())
        return;
    realcar(i);
    pararSeguir();
    Stage* s = stage();
    if (!s)
        return;
    raiz_ = s->root();
    idMover_ = raiz_->on(PointerType::Move, [this](PointerEvent& e) {
        // Leaving the pressed row drops its highlight.
        if (realcada_ < 0 || realcada_ >= linhas_.size() || !linhas_[realcada_])
            return;
        Shape* l = linhas_[realcada_];
        // The row draws from its own origin, so the test uses a box at 0, 0 and the pointer in the
        // row's coordinates.
        const QRectF caixa(QPointF(0, 0), l->boundsInParent().size());
        if (!caixa.contains(l->mapFromScene(e.stagePos)))
            realcar(-1);
    });
    idSoltar_ = raiz_->on(PointerType::Up, [this](PointerEvent&) {
        realcar(-1);
        pararSeguir();
    });
}

// Restores the old row's invisible fill, then tints the new one; -1 or a bad index just clears.
// Sizes are read before clear, because the bounds come from the drawing being erased.
void MenuConta::realcar(int i)
{
    if (realcada_ >= 0 && realcada_ < linhas_.size() && linhas_[realcada_]) {
        Shape* l = linhas_[realcada_];
        const QRectF r = l->boundsInParent();
        l->clear();
        l->beginFill(Qt::black, 0);
        l->drawRect(0, 0, r.width(), r.height());
        l->endFill();
    }
    realcada_ = -1;
    if (i < 0 || i >= linhas_.size() || !linhas_[i])
        return;
    Shape* l = linhas_[i];
    const QRectF r = l->boundsInParent();
    l->clear();
    const bool perigo = itens_[i].perigo;
    l->beginFill(perigo ? M::cor(M::ERRO) : QColor(Qt::white), perigo ? 0.12 : 0.07);
    l->drawRect(0, 0, r.width(), r.height());
    l->endFill();
    realcada_ = i;
}

// May be called repeatedly: with no root held, or one already destroyed, it just resets the ids.
void MenuConta::pararSeguir()
{
    if (raiz_) {
        raiz_->off(idMover_);
        raiz_->off(idSoltar_);
    }
    raiz_ = nullptr;
    idMover_ = idSoltar_ = 0;
}
