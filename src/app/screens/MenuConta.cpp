#include "app/screens/MenuConta.h"
#include "app/Medidas.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Text.h"
#include <cmath>

MenuConta::MenuConta(QString cabecalho, QString detalhe, QList<ItemMenu> itens, double ancoraDireita, double ancoraBaixo)
    : cabecalho_(std::move(cabecalho)), detalhe_(std::move(detalhe)), itens_(std::move(itens)),
      direita_(ancoraDireita), baixo_(ancoraBaixo)
{
}

void MenuConta::tocar(int i)
{
    if (i < 0 || i >= itens_.size() || fechando())
        return;
    auto acao = itens_[i].acao;
    fechar();
    if (acao)
        Runtime::guard(acao);
}

void MenuConta::montarCartao(double largura, double altura)
{
    const double w = qMin<double>(Medidas::px(270), largura - Medidas::px(20));
    Node* c = cartao();
    auto* fundo = new Shape(c);
    double y = Medidas::px(12);
    for (const QString& linha : {cabecalho_, detalhe_}) {
        if (linha.isEmpty())
            continue;
        auto* t = new Text(c);
        t->setFont(QString::fromLatin1(Medidas::INTER_600), Medidas::px(14));
        t->setColor(Medidas::cor(linha == cabecalho_ ? Medidas::OURO : Medidas::APAGADO));
        t->setText(linha);
        t->setPos(Medidas::px(14), y);
        y += t->textHeight() + Medidas::px(4);
    }
    for (int i = 0; i < itens_.size(); ++i) {
        auto* t = new Text(c);
        t->setFont(QString::fromLatin1(Medidas::INTER_500), Medidas::px(14));
        t->setColor(Medidas::cor(itens_[i].perigo ? Medidas::ERRO : Medidas::TEXTO));
        t->setText(itens_[i].texto);
        t->setPos(Medidas::px(14), y + Medidas::px(10));
        t->on(PointerType::Click, [this, i](PointerEvent& e) {
            e.stop();
            tocar(i);
        });
        y += Medidas::px(40);
    }
    const double h = y + Medidas::px(8);
    fundo->beginFill(Medidas::cor(Medidas::MENU));
    fundo->lineStyle(Medidas::linha(), Medidas::cor(Medidas::MENU_BORDA));
    fundo->drawRoundRect(0, 0, w, h, Medidas::px(Medidas::RAIO_M));
    fundo->on(PointerType::Click, [](PointerEvent& e) { e.stop(); });
    const double x = std::floor(qMax<double>(Medidas::px(8), qMin(largura - w - Medidas::px(8), direita_ - w)) + 0.5);
    c->setPos(x, std::floor(qMin(baixo_ + Medidas::px(6), altura - h - Medidas::px(8)) + 0.5));
}
