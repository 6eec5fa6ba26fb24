#include "app/screens/JanelaAviso.h"
#include "app/Medidas.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "runtime/Text.h"

JanelaAviso::JanelaAviso(QString titulo, QString texto, QList<EspecBotao> botoes, QString icone)
    : titulo_(std::move(titulo)), texto_(std::move(texto)), icone_(std::move(icone)), botoes_(std::move(botoes))
{
}

void JanelaAviso::tocar(int i)
{
    if (i < 0 || i >= botoes_.size() || fechando())
        return;
    auto acao = botoes_[i].acao;
    fechar();
    if (acao)
        Runtime::guard(acao);
}

void JanelaAviso::montarCartao(double largura, double altura)
{
    const double w = qMin<double>(Medidas::px(440), largura - Medidas::px(32));
    Node* c = cartao();
    auto* fundo = new Shape(c);
    auto* t = new Text(c);
    t->setFont(QString::fromLatin1(Medidas::CINZEL), Medidas::px(18));
    t->setColor(Medidas::cor(Medidas::OURO));
    t->setText(titulo_);
    t->setPos(Medidas::px(20), Medidas::px(18));
    double y = t->y() + t->textHeight() + Medidas::px(8);
    if (!texto_.isEmpty()) {
        auto* corpo = new Text(c);
        corpo->setFont(QString::fromLatin1(Medidas::INTER), Medidas::px(14));
        corpo->setColor(Medidas::cor(Medidas::TEXTO_2));
        corpo->setWrapWidth(w - Medidas::px(40));
        corpo->setText(texto_);
        corpo->setPos(Medidas::px(20), y);
        y += corpo->textHeight() + Medidas::px(14);
    }
    double x = w - Medidas::px(20);
    for (int i = int(botoes_.size()) - 1; i >= 0; --i) {
        auto* b = new Text(c);
        b->setFont(QString::fromLatin1(Medidas::INTER_600), Medidas::px(14));
        b->setColor(Medidas::cor(botoes_[i].tipo == QLatin1String("ouro") ? Medidas::OURO : Medidas::TEXTO));
        b->setText(botoes_[i].texto);
        x -= b->textWidth();
        b->setPos(x, y);
        x -= Medidas::px(18);
        b->on(PointerType::Click, [this, i](PointerEvent& e) {
            e.stop();
            tocar(i);
        });
    }
    y += Medidas::px(40);
    const double h = qMin<double>(y, altura - Medidas::px(16));
    fundo->beginFill(Medidas::cor(Medidas::CARTAO), Medidas::CARTAO_ALFA);
    fundo->lineStyle(Medidas::linha(), Medidas::cor(Medidas::CARTAO_BORDA), Medidas::CARTAO_BORDA_ALFA);
    fundo->drawRoundRect(0, 0, w, h, Medidas::px(Medidas::RAIO));
    fundo->on(PointerType::Click, [](PointerEvent& e) { e.stop(); });
    c->setPos(std::floor((largura - w) / 2), std::floor((altura - h) / 2));
}
