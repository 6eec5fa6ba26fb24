// The home screen's left column on wide screens: headline, tagline, figures.
#include "base/Medidas.h"
#include "app/Aplicativo.h"
#include "app/EstadoConta.h"
#include "app/screens/TelaInicio.h"
#include "runtime/Shape.h"
#include "ui/Animacao.h"
#include "ui/Numero.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <cmath>

namespace {
using M = Medidas;
}

// Places the items from y = 0 inside a node of their own, which is moved once the total height is
// known.
void TelaInicio::montarColuna(double x0, double y0, double largura, double altura)
{
    auto* coluna = new Node(this);
    // The headline size in dp follows the tighter of width and height, held between 22 and 34. A
    // column 208 dp wide and 520 high gives min(34, 24.2, 54.7) = 24.2; from about 293 dp of width
    // and 323 of height it stays at 34.
    const double tam = std::max(22.0, std::min({34.0, largura / M::u() / 8.6, altura / M::u() / 9.5}));
    double y = 0;
    QList<Node*> itens;
    const char* const linhas[] = {"BATALHAS", "DE TANQUE", "POR TURNOS"};
    for (int i = 0; i < 3; ++i) {
        const bool ouro = i == 2;
        Rotulo* r = Texto::criar(QString::fromLatin1(linhas[i]), tam, M::cor(ouro ? M::OURO : M::TEXTO),
                                 QString::fromLatin1(M::CINZEL_900));
        Texto::sombra(r, 2, 10, 0.5);
        auto* linha = new Node(coluna);
        linha->addChild(r);
        Texto::em(r, 0, 0);
        linha->setY(y);
        if (ouro) {
            // A lighter copy seen through a moving window: the gradient gliding across the letters.
            auto* janela = new Node(linha);
            Rotulo* claro = Texto::criar(r->text(), tam, M::cor(M::OURO_CLARO), QString::fromLatin1(M::CINZEL_900));
            janela->addChild(claro);
            Texto::em(claro, 0, 0);
            const double banda = r->textWidth() * 0.35;
            QPainterPath recorte;
            recorte.addRect(0, -p(4), banda, r->textHeight() + p(8));
            janela->setMask(recorte);
            janela->setX(-banda);
            claro->setX(claro->x() + banda);
            janela->setAlpha(0.85);
            faixa_ = janela;
            brilho_ = claro;
            banda_ = banda;
            larguraTitulo_ = r->textWidth();
        }
        itens.append(linha);
        y += r->textHeight() * 1.02;
    }
    y += p(10);
    // The wrapping width is passed in dp, hence the division; it is limited to 420 dp so that
    // lines stay readable in a broad column.
    Rotulo* frase = Texto::criar(
        QStringLiteral("Mire, calcule a força e acerte. Jogue com amigos, entre numa guilda e suba no ranking!"), 14,
        M::cor(M::TEXTO_2), QString::fromLatin1(M::INTER_500), Text::Left, std::min(largura, double(p(420))) / M::u());
    coluna->addChild(frase);
    Texto::em(frase, 0, y);
    itens.append(frase);
    y += frase->textHeight() + p(18);

    // Tries the full row, then the compact one, then scales the compact one down: at 230 wide in a
    // column of 208 the factor is about 0.9. The second call also points textoOnline_ and
    // pontoOnline_ at the new row, so it must come after the first is deleted.
    Node* numeros = linhaNumeros(false);
    if (numeros->width() > largura) {
        delete numeros;
        numeros = linhaNumeros(true);
        if (numeros->width() > largura)
            numeros->setScaleXY(largura / numeros->width(), largura / numeros->width());
    }
    coluna->addChild(numeros);
    numeros->setY(y);
    itens.append(numeros);
    y += numeros->height();

    // Centres the column in the height given, but never above y0: with 520 available and 300 used
    // it moves down 110, and with more used than available it starts at y0.
    coluna->setPos(x0, std::round(y0 + std::max(0.0, altura - y) / 2));
    // The five items rise one after another, with delays of 0.15, 0.23, 0.31, 0.39 and 0.47.
    for (int i = 0; i < itens.size(); ++i)
        subir(itens[i], 0.15 + 0.08 * i);
    deslizarTitulo(geracao_, true, 1);
}

// Returns a parentless row that the caller adds or deletes. As a side effect it sets the dot and
// label that atualizarNumeros later updates.
Node* TelaInicio::linhaNumeros(bool compacta)
{
    Aplicativo& a = *app();
    auto* n = new Node;
    // The figure counts the servers there are: "0" beside "Nenhum servidor aberto agora".
    const int servidores = int(a.conta().servidores().size());
    struct Figura {
        QString valor, rotulo;
    };
    // The online "0" is a starting text; montar replaces it with the account's figure right after
    // the column is built.
    const Figura figuras[] = {
        {QStringLiteral("5.5"), QStringLiteral("VERSÃO")},
        {QString::number(servidores), servidores == 1 ? QStringLiteral("SERVIDOR") : QStringLiteral("SERVIDORES")},
        {QStringLiteral("0"), compacta ? QStringLiteral("ONLINE") : QStringLiteral("JOGADORES ONLINE")},
    };
    const double vao = p(compacta ? 14 : 22);
    const double tamValor = compacta ? 20 : 24;
    double x = 0, alto = 0;
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            auto* fio = new Shape(n);
            fio->beginFill(M::cor(M::APAGADO), 0.25);
            fio->drawRect(0, 0, M::linha(), p(34));
            fio->endFill();
            fio->setPos(x, p(4));
            x += M::linha() + vao;
        }
        double xv = x;
        if (i == 2) {
            auto* ponto = new Shape(n);
            const double r = p(4);
            ponto->beginFill(M::cor(a.conta().servidorNoAr() ? M::OK : M::APAGADO_2));
            ponto->drawCircle(r, r, r);
            ponto->endFill();
            pontoOnline_ = ponto;
            ponto->setX(x);
            // Moves just the value past the dot; its caption stays aligned with the dot's left
            // edge.
            xv += 2 * r + p(7);
        }
        Rotulo* valor = Texto::criar(figuras[i].valor, tamValor, M::cor(M::TEXTO), QString::fromLatin1(M::INTER_700));
        Rotulo* rotulo = Texto::criar(figuras[i].rotulo, 10, M::cor(M::APAGADO), QString::fromLatin1(M::INTER_700),
                                      Text::Left, 0, 1.2);
        n->addChild(valor);
        n->addChild(rotulo);
        Texto::em(valor, xv, 0);
        Texto::em(rotulo, x, valor->textHeight() + p(2));
        if (i == 2) {
            textoOnline_ = valor;
            pontoOnline_->setY(std::round(valor->textHeight() / 2 - p(4)));
        }
        // The online figure grows as players come: leave it room for five digits.
        const double larguraValor = i == 2 ? std::max(valor->textWidth(), valor->textWidth() * 5) : valor->textWidth();
        // The wider of value and caption sets the step. At 1 px per dp, a "0" 14 wide reserves 70,
        // which with the dot's 15 makes 85; a caption of 110 is wider, so the next position would
        // be 110 plus the gap.
        x = std::max(xv + larguraValor, x + rotulo->textWidth()) + vao;
        alto = std::max(alto, valor->textHeight() + p(2) + rotulo->textHeight());
    }
    Q_UNUSED(alto);
    return n;
}

// Plays one pass of the light band and chains the next from its end callback. The chain ends when
// the screen closes, the layout changes or the band is gone.
void TelaInicio::deslizarTitulo(int geracao, bool ida, double atraso)
{
    if (fechada() || geracao != geracao_ || !faixa_ || !brilho_)
        return;
    const double banda = banda_, largura = larguraTitulo_;
    QPointer<TelaInicio> eu(this);
    QPointer<Node> faixa(faixa_), brilho(brilho_);
    OpcoesAnimacao o;
    o.atraso = atraso;
    o.enfeite = true;
    o.cada = [faixa, brilho, banda, largura, ida](double k) {
        if (!faixa || !brilho)
            return;
        // k runs from 0 to 1 in both directions, so the return pass mirrors it. With a band of 70
        // over 200, x goes from -70 to 200 and is 65 halfway; the copy gets the opposite offset,
        // less the label's margin, to stay still.
        const double t = ida ? k : 1 - k;
        const double x = -banda + t * (largura + banda);
        faixa->setX(std::round(x));
        brilho->setX(std::round(-x - Rotulo::MARGEM));
    };
    // The way back follows at once, and a delay of 1 comes before the next way out.
    o.fim = [eu, geracao, ida] {
        if (eu)
            eu->deslizarTitulo(geracao, !ida, ida ? 0 : 1);
    };
    // The previous pass left the value at 1; without this reset the next one would have no
    // distance to cover.
    deslize_->setV(0);
    Animacao::para(deslize_, 3, {{QStringLiteral("v"), 1}}, o);
}
