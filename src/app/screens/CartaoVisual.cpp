/*
 * Builds a tappable card once in the constructor and leaves its changing look to pintar. The
 * constructor gives the picture the height left above the name and keeps its resting place in
 * yFigura_. pintar sets background, colours, alpha and position anew from its arguments, so it can
 * follow any earlier state; before its first call the background is empty. The press dimming acts
 * on the card's own alpha and pintar on the picture's, so neither undoes the other.
 */
#include "app/screens/CartaoVisual.h"
#include "base/Medidas.h"
#include "app/screens/AlvoToque.h"
#include "runtime/Picture.h"
#include "runtime/Shape.h"
#include "ui/Animacao.h"
#include "ui/Desenho.h"
#include "ui/Imagens.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <cmath>

namespace {
using M = Medidas;
constexpr quint32 AZUL = 0x5FB3FF;
constexpr quint32 ROSA = 0xFF7EB6;
}  // namespace

CartaoVisual::CartaoVisual(bool menino, double w, double h, Node* parent)
    : Node(parent), menino_(menino), w_(w), h_(h)
{
    setName(menino ? QStringLiteral("cartaoMenino") : QStringLiteral("cartaoMenina"));
    fundo_ = new Shape(this);
    auto* brilho = new Shape(this);
    brilho->setInteractive(false);
    const double r = std::min(w, h) * 0.42;
    QColor c = M::cor(menino ? AZUL : ROSA, 0.38), t = c;
    // The outer stop is the same colour at alpha 0, so the glow fades out without shifting in hue.
    t.setAlphaF(0);
    brilho->beginGradientFill(Gradient::radial(QRectF(-r, -r, 2 * r, 2 * r), {{0, c}, {1, t}}));
    brilho->drawCircle(0, 0, r);
    brilho->endFill();
    brilho->setBlendAdd(true);

    nome_ = Texto::criar(menino ? QStringLiteral("Menino") : QStringLiteral("Menina"), 14, M::cor(M::APAGADO),
                         QString::fromLatin1(M::INTER_700));
    addChild(nome_);
    const double rodape = nome_->textHeight() + M::px(14);
    // At least 1, so that a card lower than its name row still asks for a picture of positive
    // height.
    const double alturaFigura = std::max(1.0, h - rodape - M::px(14));
    figura_ = Imagens::altura(menino ? QStringLiteral("menino") : QStringLiteral("menina"), alturaFigura);
    addChild(figura_);
    // The picture is sized by height first. One that comes out too wide is replaced by one sized
    // by width, and the centring below then uses its actual height within the same slot.
    if (figura_->width() > w - M::px(16)) {
        figura_->destroy();
        figura_ = Imagens::largura(menino ? QStringLiteral("menino") : QStringLiteral("menina"), w - M::px(16));
        addChild(figura_);
    }
    yFigura_ = std::round(M::px(12) + (alturaFigura - figura_->height()) / 2);
    figura_->setPos(std::round((w - figura_->width()) / 2), yFigura_);
    brilho->setPos(w / 2, yFigura_ + figura_->height() / 2);
    Texto::centrar(nome_, 0, h - rodape, w, rodape - M::px(4));
    AlvoToque::ligar(this, [this] {
        if (aoTocar)
            aoTocar();
    });
}

void CartaoVisual::pintar(bool escolhido, bool pular)
{
    escolhido_ = escolhido;
    const double raio = M::px(M::RAIO);
    fundo_->clear();
    if (escolhido) {
        Desenho::caixa(*fundo_, 0, 0, w_, h_, raio, M::cor(0x22305E), 0.95);
        Desenho::borda(*fundo_, 0, 0, w_, h_, raio, std::max(1.0, M::pxf(1.5)), M::cor(M::OURO), 0.9);
        fundo_->setFilters({Filter::glow(M::cor(M::OURO), 0.45, M::pxf(14), M::pxf(14), 1)});
    } else {
        Desenho::caixa(*fundo_, 0, 0, w_, h_, raio, M::cor(M::LINHA), M::LINHA_ALFA);
        Desenho::borda(*fundo_, 0, 0, w_, h_, raio, M::linha(), M::cor(M::LINHA_BORDA), M::LINHA_BORDA_ALFA);
        fundo_->setFilters({});
    }
    figura_->setAlpha(escolhido ? 1 : 0.5);
    nome_->texto()->setColor(M::cor(escolhido ? M::OURO : M::APAGADO));
    // A bounce still running would keep writing y over the reset on the next line, so it is
    // stopped first.
    Animacao::parar(figura_, {QStringLiteral("y")});
    figura_->setY(yFigura_);
    if (escolhido && pular) {
        figura_->setY(yFigura_ + M::px(8));
        OpcoesAnimacao o;
        o.curva = QStringLiteral("volta");
        Animacao::para(figura_, 0.35, {{QStringLiteral("y"), yFigura_}}, o);
    }
}
