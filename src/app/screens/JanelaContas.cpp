/*
 * Shows the accounts from Dados::contas() as a column of chips in a card centred in the window.
 * Each layout builds the title, close button and chips afresh and refills the chip list. A tap
 * travels by index to escolher(), which reads the account from its chip, closes the window and
 * then runs the callback given at construction.
 */
#include "app/screens/JanelaContas.h"
#include "base/Medidas.h"
#include "app/screens/CartaoTela.h"
#include "data/Dados.h"
#include "ui/Botao.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <cmath>

namespace {
using M = Medidas;
}

JanelaContas::JanelaContas(std::function<void(const Conta&)> escolher) : escolher_(std::move(escolher))
{
    setName(QStringLiteral("contas"));
}

void JanelaContas::montarCartao(double largura, double altura)
{
    fichas_.clear();
    const bool baixa = M::alturaDp() < 420;
    // The card takes the window's width less 32 dp, held between 220 and 380 dp. The lower bound
    // wins: a 240 dp window gets a 220 dp card, not 208.
    const double w = std::round(std::max<double>(M::px(220), std::min<double>(M::px(380), largura - M::px(32))));
    const double pad = M::px(baixa ? 14 : 20);
    const double cw = w - 2 * pad;
    auto* conteudo = new Node;

    Rotulo* titulo = Texto::criar(QStringLiteral("Contas salvas"), baixa ? 18 : 20, M::cor(M::TEXTO),
                                  QString::fromLatin1(M::CINZEL));
    conteudo->addChild(titulo);
    auto* x = new Botao(Botao::Tipo::Icone, QString(), 0, baixa ? 34 : 38, QStringLiteral("x"),
                        Botao::Lado::Direita, 15, conteudo);
    const double cabecalho = std::max<double>(x->altura(), titulo->textHeight());
    Texto::em(titulo, 0, (cabecalho - titulo->textHeight()) / 2);
    x->mover(cw - x->larguraPx() + M::px(6), std::round((cabecalho - x->altura()) / 2));
    QPointer<JanelaContas> eu(this);
    x->aoTocar = [eu] {
        if (eu)
            eu->fechar();
    };
    double y = cabecalho + M::px(8);

    const double alto = M::px(baixa ? 44 : 50), vao = M::px(baixa ? 6 : 8);
    const QList<Conta>& contas = Dados::contas();
    for (int i = 0; i < contas.size(); ++i) {
        auto* f = new FichaConta(contas[i], contas[i].lembrar, cw, alto, conteudo);
        f->setPos(0, std::round(y));
        f->aoEscolher = [eu, i] {
            if (eu)
                eu->escolher(i);
        };
        fichas_.append(f);
        y += alto + vao;
    }
    // The loop leaves a gap after the last chip, which must not count towards the card's height.
    y -= vao;

    const CartaoTela::Resultado r = CartaoTela::montarEm(cartao(), conteudo, w, y, altura - M::px(16), pad, pad);
    r.cartao->setPos(std::round((largura - w) / 2), std::round((altura - r.cartao->alturaPx()) / 2));
}

void JanelaContas::escolher(int i)
{
    if (fechando() || i < 0 || i >= fichas_.size() || !fichas_[i])
        return;
    // Account and callback are copied out before fechar(), so the call below needs neither the
    // chips nor this object once the window has closed.
    const Conta conta = fichas_[i]->conta();
    const auto escolher = escolher_;
    fechar();
    if (escolher)
        escolher(conta);
}
