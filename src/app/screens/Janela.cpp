/*
 * Runs the life of a modal window: layout, fade in, closing fade and removal. montar must come
 * before mostrar, since it builds the card that mostrar animates; it may run again at a new size,
 * which replaces the card. The flags mostrada_ and fechando_ go from false to true once, and they
 * decide whether input, layout and closing still act.
 */
#include "app/screens/Janela.h"
#include "base/Medidas.h"
#include "app/screens/JanelaAviso.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "ui/Animacao.h"
#include "ui/Painel.h"

Janela::Janela()
{
    setName(QStringLiteral("janela"));
    escuro_ = new Shape(this);
    // The node's alpha goes from 0 to 1 over a fill that already has the backdrop opacity, so the
    // fully shown dimming is opacidadeEscuro().
    escuro_->setAlpha(0);
    // Being hit first, the backdrop keeps touches from the screen below; they
    // still bubble to the stage, where pressed buttons follow their finger.
    escuro_->on(PointerType::Click, [this](PointerEvent& e) {
        e.stop();
        if (mostrada_ && !fechando_)
            aoTocarFundo();
    });
    // Input starts with mostrar.
    setChildrenInteractive(false);
}

Janela::~Janela()
{
    // The fades work on these nodes, so they end before the window does.
    Animacao::parar(escuro_);
    if (cartao_)
        Animacao::parar(cartao_);
}

void Janela::montar(double largura, double altura)
{
    // A closing window keeps its nodes: the closing fade runs on them.
    if (fechando_)
        return;
    largura_ = largura;
    altura_ = altura;
    const QRectF r = areaTotal_.isEmpty() ? QRectF(0, 0, largura, altura) : areaTotal_;
    escuro_->clear();
    escuro_->beginFill(Qt::black, opacidadeEscuro());
    escuro_->drawRect(r.x(), r.y(), r.width(), r.height());
    escuro_->endFill();
    if (cartao_) {
        Animacao::parar(cartao_);
        cartao_->destroy();
    }
    cartao_ = new Painel;
    // Taps on the card stay on the card.
    cartao_->fundo()->on(PointerType::Click, [](PointerEvent& e) { e.stop(); });
    // cartao_ is set by now, so an override can fill it through cartao() before it joins the
    // window.
    montarCartao(largura, altura);
    addChild(cartao_);
}

void Janela::mostrar()
{
    if (fechando_ || mostrada_)
        return;
    mostrada_ = true;
    setChildrenInteractive(true);
    Animacao::para(escuro_, 0.2, {{QStringLiteral("alpha"), 1}});
    if (cartao_) {
        // The laid-out position is where the entrance ends; the card starts 16 dp below it.
        const double y = cartao_->y();
        cartao_->setAlpha(0);
        cartao_->setY(y + Medidas::px(16));
        Animacao::para(cartao_, 0.32, {{QStringLiteral("alpha"), 1}, {QStringLiteral("y"), y}});
    }
}

void Janela::aoTocarFundo()
{
    if (fechavel_)
        fechar();
}

void Janela::fechar()
{
    if (fechando_)
        return;
    fechando_ = true;
    setChildrenInteractive(false);
    Animacao::para(escuro_, 0.18, {{QStringLiteral("alpha"), 0}});
    OpcoesAnimacao fim;
    // The window can be destroyed before the fade ends; the callback then finds null.
    QPointer<Janela> eu(this);
    fim.fim = [eu] {
        if (eu)
            eu->tirar();
    };
    if (cartao_) {
        Animacao::para(cartao_, 0.18, {{QStringLiteral("alpha"), 0}, {QStringLiteral("y"), cartao_->y() + Medidas::px(10)}},
                       fim);
    } else {
        Animacao::para(escuro_, 0.18, {{QStringLiteral("alpha"), 0}}, fim);
    }
    // Moved out before the call, so it runs at most once. It runs as the closing starts, not after
    // the fade.
    auto fn = std::move(aoFechar);
    aoFechar = nullptr;
    if (fn)
        Runtime::guard(fn);
}

void Janela::tirar()
{
    if (parentNode())
        destroy();
}

bool Janela::aberta() const { return !fechando_ && parentNode() != nullptr; }

Janela* Janela::aviso(const QString& titulo, const QString& texto, const QList<ModeloBotao>& botoes,
                      const QString& icone, bool fechavel)
{
    auto* j = new JanelaAviso(titulo, texto, botoes, icone);
    j->setFechavel(fechavel);
    return j;
}
