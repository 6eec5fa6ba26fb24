#include "app/screens/Janela.h"
#include "runtime/Runtime.h"
#include "app/screens/JanelaAviso.h"
#include "runtime/Shape.h"

namespace {
QRectF& area()
{
    static QRectF r;
    return r;
}
}  // namespace

QRectF Janela::areaTotal() { return area(); }
void Janela::setAreaTotal(const QRectF& r) { area() = r; }

Janela::Janela()
{
    escuro_ = new Shape(this);
    escuro_->setAlpha(0);
    escuro_->on(PointerType::Click, [this](PointerEvent& e) {
        e.stop();
        if (fechavel_ && !fechando_)
            fechar();
    });
}

void Janela::montar(double largura, double altura)
{
    largura_ = largura;
    altura_ = altura;
    const QRectF r = area().isEmpty() ? QRectF(0, 0, largura, altura) : area();
    escuro_->clear();
    escuro_->beginFill(Qt::black, 0.66);
    escuro_->drawRect(r.x(), r.y(), r.width(), r.height());
    escuro_->endFill();
    if (cartao_)
        cartao_->destroy();
    cartao_ = new Node(this);
    montarCartao(largura, altura);
}

void Janela::mostrar()
{
    escuro_->setAlpha(1);
}

void Janela::fechar()
{
    if (fechando_)
        return;
    fechando_ = true;
    setChildrenInteractive(false);
    auto fn = std::move(aoFechar);
    aoFechar = nullptr;
    if (fn)
        Runtime::guard(fn);
    destroy();
}

bool Janela::aberta() const { return !fechando_ && parentNode() != nullptr; }

Janela* Janela::aviso(const QString& titulo, const QString& texto, const QList<EspecBotao>& botoes,
                      const QString& icone, bool fechavel)
{
    auto* j = new JanelaAviso(titulo, texto, botoes, icone);
    j->setFechavel(fechavel);
    return j;
}
