/*
 * Groundwork shared by the screens: storing the size and clearing the children on a rebuild,
 * marking the screen closed, a rise-in animation and a rights line placed clear of other nodes. A
 * rebuild has to call the base montar() before adding nodes, because it destroys the children
 * present.
 */
#include "app/screens/Tela.h"
#include "base/Medidas.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include "ui/Animacao.h"
#include <QDate>
#include <cmath>

Tela::Tela(Aplicativo* app) : app_(app) {}

void Tela::montar(int largura, int altura)
{
    larguraPx_ = largura;
    alturaPx_ = altura;
    destroyChildren();
}

void Tela::fechar()
{
    fechada_ = true;
}

int Tela::p(double dp) { return Medidas::px(dp); }

void Tela::subir(Node* item, double atraso, double distancia, double duracao)
{
    if (!item)
        return;
    // The current y is taken as the resting place, so the item must be positioned before this
    // call. An item at 100 starts at 100 plus the distance in pixels and returns to 100.
    const double y = item->y();
    item->setAlpha(0);
    item->setY(y + Medidas::px(distancia));
    OpcoesAnimacao op;
    op.atraso = atraso;
    Animacao::para(item, duracao, {{QStringLiteral("alpha"), 1}, {QStringLiteral("y"), y}}, op);
}

// Tests only the visible direct children present at the time of the call, so it belongs after the
// rest of the layout.
Rotulo* Tela::direitos(double largura, double altura)
{
    Rotulo* t = linhaDireitos();
    const double w = t->larguraCaixa(), h = t->alturaCaixa();
    const double y = altura - h - Medidas::px(6);
    const double xs[] = {double(Medidas::px(12)), (largura - w) / 2, largura - w - Medidas::px(12)};
    for (double x : xs) {
        const QRectF lugar(x, y, w, h);
        bool livre = true;
        for (Node* n : childNodes()) {
            if (n->isVisible() && n->boundsInParent().intersects(lugar)) {
                livre = false;
                break;
            }
        }
        if (livre) {
            t->setPos(std::floor(x), std::floor(y));
            addChild(t);
            return t;
        }
    }
    // The label was never added to the screen, so it has no parent to free it.
    delete t;
    return nullptr;
}

Rotulo* Tela::linhaDireitos()
{
    return Texto::criar(QStringLiteral("© %1 Vornak · todos os direitos reservados").arg(QDate::currentDate().year()),
                        10.5, Medidas::cor(Medidas::APAGADO_2), QString::fromLatin1(Medidas::INTER));
}

Node* Tela::grupo(const QList<Node*>& itens)
{
    auto* g = new Node;
    for (Node* n : itens)
        g->addChild(n);
    return g;
}
