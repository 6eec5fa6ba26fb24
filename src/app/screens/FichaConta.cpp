/*
 * Builds the two kinds of account chip out of shapes, labels and an icon. Both constructors do the
 * whole layout once, from a width and height in pixels, while the constants in the code are dp
 * turned into pixels by M::px. The account chip first places its square and arrow, then gives the
 * room left between them to the texts, shortening these until they fit. Taps go through AlvoToque
 * to a public callback, which the owner may set after construction because it is read at tap time.
 */
#include "app/screens/FichaConta.h"
#include "base/Medidas.h"
#include "app/screens/AlvoToque.h"
#include "runtime/Shape.h"
#include "ui/Desenho.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <cmath>

namespace {
using M = Medidas;

// Cuts the text with an ellipsis until the label fits the width.
void cortar(Rotulo* r, double largura)
{
    // `t` keeps the text without the ellipsis, so each pass drops a character of the name and not
    // the "…" added before.
    QString t = r->text();
    if (r->textWidth() <= largura)
        return;
    // Stops at an empty `t` even when the width is still too small; the label then shows "…"
    // alone.
    while (!t.isEmpty() && r->textWidth() > largura) {
        t.chop(1);
        r->setText(t.trimmed() + QStringLiteral("…"));
    }
}
}  // namespace

QString FichaConta::iniciais(const QString& nome)
{
    // Takes the first two usable characters of the whole name, not one per word: "Ana Maria" gives
    // "AN" and "_joão" gives "JO". Characters outside ASCII letters, digits and U+00C0 to U+00FF
    // are skipped.
    QString letras;
    for (const QChar c : nome) {
        const ushort u = c.unicode();
        const bool ascii = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
        if (ascii || (u >= 0xC0 && u <= 0xFF))
            letras += c;
        if (letras.size() == 2)
            break;
    }
    return letras.isEmpty() ? QStringLiteral("?") : letras.toUpper();
}

QString FichaConta::detalhe(const Conta& conta, bool temSenha)
{
    // A character name wins over the password state: level 12 and "Ana" give "Nv. 12 · Ana", and
    // level 0 leaves just "Ana".
    if (conta.apelido && !conta.apelido->isEmpty())
        return (conta.nivel != 0 ? QStringLiteral("Nv. %1 · ").arg(conta.nivel) : QString()) + *conta.apelido;
    return temSenha ? QStringLiteral("Toque para entrar") : QStringLiteral("Digite a senha para entrar");
}

FichaConta::FichaConta(const Conta& conta, bool temSenha, double w, double h, Node* parent)
    : Node(parent), conta_(conta)
{
    setName(QStringLiteral("fichaConta"));
    auto* fundo = new Shape(this);
    Desenho::caixa(*fundo, 0, 0, w, h, M::px(M::RAIO_M), M::cor(M::LINHA), M::LINHA_ALFA);
    Desenho::borda(*fundo, 0, 0, w, h, M::px(M::RAIO_M), M::linha(), M::cor(M::LINHA_BORDA), M::LINHA_BORDA_ALFA);

    const bool estreita = w < M::px(ESTREITA);
    const double pad = M::px(estreita ? 8 : 10);
    // The square keeps 6 dp free above and below: a wide chip 40 dp high gets min(34, 40 - 12) =
    // 28 dp.
    const double lado = std::min<double>(M::px(estreita ? 28 : 34), h - 2 * M::px(6));
    auto* quadrado = new Shape(this);
    Desenho::caixaDegrade(*quadrado, 0, 0, lado, lado, M::px(8), {M::cor(M::OURO_TOPO), M::cor(M::OURO_2)}, {1, 1},
                          {0, 255});
    quadrado->setPos(pad, std::round((h - lado) / 2));
    // An account without a name goes by its user name, for the initials as well.
    const QString nome = conta.nome.isEmpty() ? conta.usuario : conta.nome;
    iniciais_ = Texto::criar(iniciais(nome), estreita ? 12 : 13, M::cor(M::OURO_TEXTO), QString::fromLatin1(M::INTER_700));
    addChild(iniciais_);
    Texto::centrar(iniciais_, quadrado->x(), quadrado->y(), lado, lado);

    // A narrow chip gives the arrow's room to the name.
    const double seta = M::px(16);
    // Right end of the text. In a chip 200 dp wide the arrow starts at 200 - 10 - 16 = 174, so the
    // text ends at 166; with a 34 dp square it starts at 54 and has 112 dp.
    double fimTexto = w - pad;
    if (!estreita) {
        auto* icone = Desenho::icone(QStringLiteral("seta"), seta, M::cor(M::APAGADO));
        addChild(icone);
        icone->setPos(w - pad - seta, std::round((h - seta) / 2));
        fimTexto = icone->x() - M::px(8);
    }

    const double x = pad + lado + M::px(estreita ? 8 : 10);
    const double room = std::max(0.0, fimTexto - x);
    nome_ = Texto::criar(nome, estreita ? 13.5 : 14, M::cor(M::TEXTO), QString::fromLatin1(M::INTER_600));
    detalhe_ = Texto::criar(detalhe(conta, temSenha), 11.5, M::cor(M::APAGADO), QString::fromLatin1(M::INTER_500));
    addChild(nome_);
    addChild(detalhe_);
    // "Comandante" tells the account better than "Coman…".
    const QString primeiro = nome.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    // A one-word name equals its first word and goes straight to the cut below.
    if (nome_->textWidth() > room && !primeiro.isEmpty() && primeiro != nome)
        nome_->setText(primeiro);
    cortar(nome_, room);
    cortar(detalhe_, room);
    // Measured after the cuts, so the two lines are centred as one block by their final heights.
    const double bloco = nome_->textHeight() + M::px(2) + detalhe_->textHeight();
    const double y0 = (h - bloco) / 2;
    Texto::em(nome_, x, y0);
    Texto::em(detalhe_, x, y0 + nome_->textHeight() + M::px(2));

    AlvoToque::ligar(this, [this] {
        if (aoEscolher)
            aoEscolher();
    });
}

QString FichaConta::textoIniciais() const { return iniciais_->text(); }
// The text as shown, which may be the first name or a cut one; conta() has the full data.
QString FichaConta::textoNome() const { return nome_->text(); }
QString FichaConta::textoDetalhe() const { return detalhe_->text(); }

FichaMaisContas::FichaMaisContas(int quantas, bool emLinha, double w, double h, Node* parent) : Node(parent)
{
    setName(QStringLiteral("maisContas"));
    auto* fundo = new Shape(this);
    Desenho::caixa(*fundo, 0, 0, w, h, M::px(M::RAIO_M), M::cor(M::LINHA), M::LINHA_ALFA * 0.6);
    Desenho::borda(*fundo, 0, 0, w, h, M::px(M::RAIO_M), M::linha(), M::cor(M::OURO), 0.35);
    if (emLinha) {
        Rotulo* t = Texto::criar(quantas == 1 ? QStringLiteral("Mais 1 conta salva")
                                              : QStringLiteral("Mais %1 contas salvas").arg(quantas),
                                 13, M::cor(M::OURO), QString::fromLatin1(M::INTER_600));
        addChild(t);
        const double pad = M::px(12), seta = M::px(16);
        Texto::em(t, pad, (h - t->textHeight()) / 2);
        auto* icone = Desenho::icone(QStringLiteral("seta"), seta, M::cor(M::OURO));
        addChild(icone);
        icone->setPos(w - pad - seta, std::round((h - seta) / 2));
        // Kept in reading order, since texto() joins the labels in this order.
        rotulos_ = {t};
    } else {
        Rotulo* n = Texto::criar(QStringLiteral("+%1").arg(quantas), 15, M::cor(M::OURO), QString::fromLatin1(M::INTER_700));
        Rotulo* t = Texto::criar(quantas == 1 ? QStringLiteral("conta") : QStringLiteral("contas"), 10.5, M::cor(M::APAGADO),
                                 QString::fromLatin1(M::INTER_600));
        addChild(n);
        addChild(t);
        // The number and the word are stacked without a gap and centred together.
        const double bloco = n->textHeight() + t->textHeight();
        Texto::centrar(n, 0, (h - bloco) / 2, w, n->textHeight());
        Texto::centrar(t, 0, (h - bloco) / 2 + n->textHeight(), w, t->textHeight());
        rotulos_ = {n, t};
    }
    AlvoToque::ligar(this, [this] {
        if (aoTocar)
            aoTocar();
    });
}

QString FichaMaisContas::texto() const
{
    // The two-label form reads as "+3 contas", the row form as its single label.
    QStringList partes;
    for (Rotulo* r : rotulos_)
        partes << r->text();
    return partes.join(QLatin1Char(' '));
}
