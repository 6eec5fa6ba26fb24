/*
 * Lays out an alert from top to bottom and ties each button to its action by index. montarCartao
 * measures the title, text and buttons first, then settles the card's height, and places the
 * buttons from its bottom edge up. tocar is the path of a tap: it closes the window, then runs the
 * action stored for that button.
 */
#include "app/screens/JanelaAviso.h"
#include "base/Medidas.h"
#include "runtime/Runtime.h"
#include "runtime/Shape.h"
#include "ui/Botao.h"
#include "ui/Desenho.h"
#include "ui/Painel.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <cmath>

namespace {
using M = Medidas;
constexpr double MARGEM = 22;     // dp inside the card
constexpr double ALTURA_BOTAO = 42;
constexpr double VAO_BOTOES = 10;
}  // namespace

JanelaAviso::JanelaAviso(QString titulo, QString texto, QList<ModeloBotao> botoes, QString icone)
    : titulo_(std::move(titulo)), texto_(std::move(texto)), icone_(std::move(icone)), botoes_(std::move(botoes))
{
    setName(QStringLiteral("aviso"));
}

void JanelaAviso::tocar(int i)
{
    if (i < 0 || i >= botoes_.size() || fechando())
        return;
    // A copy taken before closing, because fechar also runs aoFechar and the action should not
    // depend on the alert after that.
    auto acao = botoes_[i].acao;
    fechar();
    if (acao)
        Runtime::guard(acao);
}

QList<Botao*> JanelaAviso::botoesMontados() const
{
    QList<Botao*> out;
    // A new layout destroys the old card, so buttons that are gone read as null and are left out.
    for (const QPointer<Botao>& b : montados_) {
        if (b)
            out.append(b);
    }
    return out;
}

void JanelaAviso::montarCartao(double largura, double altura)
{
    Painel* c = cartao();
    Node* m = c->miolo();
    // 16 dp stay free at each side, within 120 to 440 dp: a window of 360 dp gives 328, one of 800
    // gives 440.
    const double w = std::round(qMax<double>(M::px(120), qMin<double>(M::px(440), largura - M::px(32))));
    const double pad = M::px(MARGEM);
    const double cw = w - 2 * pad;

    // Title row, with the icon at its left when there is one.
    double xTitulo = 0;
    const double tamIcone = M::px(22);
    Rotulo* titulo = Texto::criar(titulo_, 18, M::cor(M::TEXTO), QString::fromLatin1(M::CINZEL));
    if (!icone_.isEmpty() && Desenho::temIcone(icone_)) {
        const quint32 cor = icone_ == QLatin1String("alerta") ? M::AVISO : M::OURO;
        Shape* ic = Desenho::icone(icone_, tamIcone, M::cor(cor), 2);
        m->addChild(ic);
        xTitulo = tamIcone + M::px(10);
    }
    // The wrap width has to be set before textHeight is read, as the rows below start from that
    // height.
    titulo->setLarguraCaixa(qMax(1.0, cw - xTitulo));
    m->addChild(titulo);
    const double alturaTitulo = qMax<double>(titulo->textHeight(), tamIcone);
    Texto::em(titulo, xTitulo, qMax(0.0, (tamIcone - titulo->textHeight()) / 2));
    // The lower of icon and title is centred against the taller. Runs before the text and buttons
    // join the card, so it does not move them.
    for (Node* n : m->childNodes()) {
        if (n != titulo)
            n->setPos(0, std::round(qMax(0.0, (titulo->textHeight() - tamIcone) / 2)));
    }
    double y = alturaTitulo;

    Rotulo* corpo = nullptr;
    double yCorpo = 0;
    if (!texto_.isEmpty()) {
        y += M::px(10);
        corpo = Texto::criar(texto_, 14, M::cor(M::TEXTO_2), QString::fromLatin1(M::INTER), Text::Left, 0, 0, 3);
        corpo->setLarguraCaixa(cw);
        m->addChild(corpo);
        yCorpo = y;
        Texto::em(corpo, 0, y);
        y += corpo->textHeight();
    }

    // Buttons: one row, right-aligned, or stacked at full width.
    montados_.clear();
    QList<Botao*> bs;
    // Width of the row with its gaps: buttons of 100 and 120 dp need 100 + 10 + 120 = 230.
    double soma = 0;
    for (int i = 0; i < botoes_.size(); ++i) {
        const Botao::Tipo tipo = botoes_[i].tipo;
        auto* b = new Botao(tipo, botoes_[i].texto, 0, ALTURA_BOTAO, QString(), Botao::Lado::Direita, 14.5);
        bs.append(b);
        soma += b->larguraPx() + (i > 0 ? M::px(VAO_BOTOES) : 0);
    }
    empilhados_ = soma > cw;
    if (empilhados_) {
        for (int i = 0; i < bs.size(); ++i) {
            const Botao::Tipo tipo = bs[i]->tipo();
            // The width is given at construction, so stacking needs new buttons. The old ones have
            // not joined the card yet and can be deleted here. Botao takes dp, hence the division
            // by M::u().
            delete bs[i];
            bs[i] = new Botao(tipo, botoes_[i].texto, cw / M::u(), ALTURA_BOTAO, QString(), Botao::Lado::Direita, 14.5);
        }
    }
    double alturaBotoes = 0;
    if (!bs.isEmpty()) {
        // Three stacked buttons take 3 * 42 + 2 * 8 = 142 dp; the 20 dp added next separate them
        // from the text.
        alturaBotoes = empilhados_ ? bs.size() * M::px(ALTURA_BOTAO) + (bs.size() - 1) * M::px(8) : M::px(ALTURA_BOTAO);
        alturaBotoes += M::px(20);
    }

    // As tall as the content, at most the window's height less 16 dp.
    const double alturaMax = qMax(2 * pad, altura - M::px(16));
    const double h = std::round(qMin(y + alturaBotoes + 2 * pad, alturaMax));
    // When cut short, the buttons keep their place at the bottom and the text is clipped above them.
    const double yBotoes = h - 2 * pad - alturaBotoes + M::px(20);
    if (corpo && yCorpo + corpo->textHeight() > yBotoes - M::px(20)) {
        QPainterPath clip;
        // Leaves the text the height down to 20 dp above the buttons, and none when the buttons
        // take it all.
        clip.addRect(0, 0, cw + 2 * Rotulo::MARGEM, qMax(0.0, yBotoes - M::px(20) - yCorpo + Rotulo::MARGEM));
        corpo->setMask(clip);
    }
    double x = cw;
    // Placing from the right edge needs just a running x, which loses a button's width and then a
    // gap at each step.
    for (int i = int(bs.size()) - 1; i >= 0 && !empilhados_; --i) {
        // Right-aligned row in the given order, placed from the last one back.
        x -= bs[i]->larguraPx();
        bs[i]->setPos(std::round(x), std::round(yBotoes));
        x -= M::px(VAO_BOTOES);
    }
    for (int i = 0; i < bs.size(); ++i) {
        Botao* b = bs[i];
        m->addChild(b);
        if (empilhados_)
            b->setPos(0, std::round(yBotoes + i * (M::px(ALTURA_BOTAO) + M::px(8))));
        QPointer<JanelaAviso> eu(this);
        // `i` is the same index in bs and botoes_, so the tap finds the action of its own model.
        b->aoTocar = [eu, i] {
            if (eu)
                eu->tocar(i);
        };
        montados_.append(b);
    }
    // Drawn last, once the width and height are known.
    c->desenhar(w, h, pad, pad);
    c->setPos(std::round((largura - w) / 2), std::round((altura - h) / 2));
}
