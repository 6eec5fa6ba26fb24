/*
 * Draws the card on one Shape and holds the content in a separate node, so a redraw leaves the
 * content's children alone. The pixel size getters stay 0 until desenhar has run.
 */
#include "ui/Painel.h"
#include "base/Medidas.h"
#include "runtime/Shape.h"
#include "ui/Animacao.h"
#include "ui/Desenho.h"
#include <cmath>

Painel::Painel(Node* parent) : Node(parent)
{
    setName(QStringLiteral("painel"));
    fundo_ = new Shape(this);
    // The card changes only when redrawn: keep it as a bitmap.
    fundo_->setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    miolo_ = new Node(this);
}

Painel::~Painel() { Animacao::parar(this); }

void Painel::desenhar(double w, double h, double padX, double padY)
{
    using M = Medidas;
    w_ = int(std::round(w));
    h_ = int(std::round(h));
    const double raio = M::px(M::RAIO);
    fundo_->clear();
    Desenho::caixa(*fundo_, 0, 0, w_, h_, raio, M::cor(M::CARTAO), M::CARTAO_ALFA);
    Desenho::borda(*fundo_, 0, 0, w_, h_, raio, M::linha(), M::cor(M::CARTAO_BORDA), M::CARTAO_BORDA_ALFA);
    // The gold line is inset equally at both ends: with raio 10 and a width of 100 it runs from 14
    // to 86.
    Desenho::fioOuro(*fundo_, std::round(1.4 * raio), 0, std::max(0.0, w_ - 2.8 * raio), 0.6);
    fundo_->setFilters({Filter::dropShadow(M::pxf(14), 90, Qt::black, 0.55, M::pxf(40), M::pxf(40))});
    miolo_->setPos(std::round(padX), std::round(padY));
}

void Painel::entrar(double atraso)
{
    // The current y is taken as the resting place, so the panel must be positioned before this
    // call.
    const double y0 = y();
    setAlpha(0);
    setY(y0 + Medidas::pxf(22));
    OpcoesAnimacao o;
    o.atraso = atraso;
    Animacao::para(this, 0.55, {{QStringLiteral("alpha"), 1}, {QStringLiteral("y"), y0}}, o);
}
