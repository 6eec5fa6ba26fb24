/*
 * Builds a checkbox, a switch, a segmented choice and a message box out of shapes and labels, and
 * hands each one back without a parent, for the caller to attach. In the three controls a tap
 * first stores the new value in valorObj.v, then calls redesenhar, which draws what it reads
 * there, and last calls aoMudar, so the listener finds the value already changed. Code that sets a
 * value itself has to call redesenhar afterwards, and aoMudar does not run then. The message box
 * holds no state.
 */
#include "ui/Controles.h"
#include "base/Medidas.h"
#include "runtime/Shape.h"
#include "ui/Animacao.h"
#include "ui/Controle.h"
#include "ui/Desenho.h"
#include "ui/Rolagem.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <QPointer>
#include <cmath>

namespace {
using M = Medidas;
QColor cor(quint32 rgb) { return M::cor(rgb); }

// A transparent area that takes the touches of a control.
Shape* areaToque(Node* pai, double x, double y, double w, double h)
{
    auto* s = new Shape(pai);
    s->beginFill(Qt::black, 0);
    s->drawRect(x, y, w, h);
    s->endFill();
    return s;
}

// A tap that is not the end of a scroller drag.
void aoTocar(Node* n, std::function<void()> fn)
{
    n->on(PointerType::Click, [n, fn](PointerEvent&) {
        if (!Rolagem::arrastou(n))
            fn();
    });
}
}  // namespace

Controle* Controles::caixinha(const QString& texto, bool marcada, std::function<void(bool)> aoMudar)
{
    auto* c = new Controle;
    c->valorObj.v = marcada;
    const int lado = M::px(20);
    Rotulo* rotulo = Texto::criar(texto, 13.5, cor(M::TEXTO_2), QString::fromLatin1(M::INTER_500));
    // The row is at least 44 dp high though the box is 20, which leaves a finger room; a taller
    // label makes it grow. The touch area also spans the gap and the label, so a tap on the words
    // toggles too.
    const double altura = std::max<double>(M::px(44), rotulo->alturaCaixa());
    const double xTexto = lado + M::px(9);
    areaToque(c, 0, 0, xTexto + rotulo->textWidth() + M::px(4), altura);
    // The box is drawn about its centre so the pop scales in place.
    auto* caixa = new Shape(c);
    caixa->setPos(lado / 2.0, std::round(altura / 2));
    c->addChild(rotulo);
    Texto::em(rotulo, xTexto, std::round((altura - rotulo->textHeight()) / 2));
    // The closures live in the control and the shape is its child, so they hold a QPointer: it
    // turns null once the shape is destroyed, and the drawing is then skipped.
    QPointer<Shape> pc(caixa);
    c->redesenhar = [c, pc, lado] {
        if (!pc)
            return;
        pc->clear();
        // Half the side: drawing from -h to h puts the middle of the box on the shape's origin. A
        // 20-pixel box runs from -10 to 10, and the tick, inset by 3, gets a 14-pixel square
        // starting at -7.
        const double h = lado / 2.0;
        if (c->valorObj.v.toBool()) {
            Desenho::caixa(*pc, -h, -h, lado, lado, M::px(5), cor(M::OURO));
            const double dentro = M::px(3);
            Desenho::desenharIcone(*pc, QStringLiteral("check"), -h + dentro, -h + dentro, lado - 2 * dentro,
                                   cor(M::OURO_TEXTO), 3);
        } else {
            Desenho::caixa(*pc, -h, -h, lado, lado, M::px(5), cor(M::CAMPO), 0.6);
            // The outline is 1.5 dp but never thinner than one pixel, whatever the scale.
            Desenho::borda(*pc, -h, -h, lado, lado, M::px(5), std::max(1.0, M::pxf(1.5)), QColor(0x3A4677));
        }
    };
    c->redesenhar();
    // Adapts the typed callback to the QVariant one that the control stores. An empty callback is
    // caught here.
    c->aoMudar = [aoMudar](const QVariant& v) {
        if (aoMudar)
            aoMudar(v.toBool());
    };
    aoTocar(c, [c, pc] {
        c->valorObj.v = !c->valorObj.v.toBool();
        c->redesenhar();
        if (pc) {
            // The pop belongs to the tap alone: redesenhar called from elsewhere changes the look
            // without it.
            pc->setScaleXY(0.85, 0.85);
            Animacao::para(pc, 0.18, {{"scaleX", 1}, {"scaleY", 1}});
        }
        if (c->aoMudar)
            c->aoMudar(c->valorObj.v);
    });
    return c;
}

bool Controles::marcada(const Node* caixinha) { return valor(caixinha).toBool(); }

// A null node, or one that is not a Controle, gives an invalid QVariant, which marcada then reads
// as false.
QVariant Controles::valor(const Node* controle)
{
    auto* c = qobject_cast<const Controle*>(controle);
    return c ? c->valorObj.v : QVariant();
}

Controle* Controles::chave(bool ligada, std::function<void(bool)> aoMudar)
{
    auto* c = new Controle;
    c->valorObj.v = ligada;
    const int w = M::px(48), h = M::px(28), area = M::px(44);
    const double topo = std::round((area - h) / 2.0);
    areaToque(c, 0, 0, w, area);
    auto* trilho = new Shape(c);
    trilho->setPos(0, topo);
    // The knob leaves 3 dp free above and below. At one pixel per dp the track is 48 by 28, the
    // knob 22 wide, and its x goes from 3 (off) to 48 - 3 - 22 = 23 (on).
    const int diam = M::px(28) - M::px(6);
    auto* bola = new Shape(c);
    bola->setInteractive(false);
    bola->beginFill(Qt::white);
    bola->drawCircle(diam / 2.0, diam / 2.0, diam / 2.0);
    bola->endFill();
    bola->setFilters({Filter::dropShadow(M::pxf(1), 90, Qt::black, 0.3, M::pxf(3), M::pxf(3))});
    bola->setY(topo + M::px(3));
    const double xLig = w - M::px(3) - diam, xDes = M::px(3);
    QPointer<Shape> pt(trilho), pb(bola);
    auto desenharTrilho = [c, pt, w, h] {
        if (!pt)
            return;
        pt->clear();
        if (c->valorObj.v.toBool())
            Desenho::caixaDegrade(*pt, 0, 0, w, h, h / 2.0, {cor(M::OURO_TOPO), cor(M::OURO_2)}, {1, 1}, {0, 255});
        else
            Desenho::caixa(*pt, 0, 0, w, h, h / 2.0, QColor(0x2A3663));
    };
    // The first look is set directly, track and knob position both, because redesenhar would make
    // the knob slide as soon as the switch appears.
    desenharTrilho();
    bola->setX(ligada ? xLig : xDes);
    c->redesenhar = [c, pb, desenharTrilho, xLig, xDes] {
        desenharTrilho();
        if (pb)
            Animacao::para(pb, 0.2, {{"x", c->valorObj.v.toBool() ? xLig : xDes}});
    };
    c->aoMudar = [aoMudar](const QVariant& v) {
        if (aoMudar)
            aoMudar(v.toBool());
    };
    aoTocar(c, [c] {
        c->valorObj.v = !c->valorObj.v.toBool();
        c->redesenhar();
        if (c->aoMudar)
            c->aoMudar(c->valorObj.v);
    });
    return c;
}

Controle* Controles::segmentos(const QStringList& opcoes, int i, double larguraDp, std::function<void(int)> aoMudar)
{
    auto* c = new Controle;
    // With no options n is still 1, which keeps the division below and the bounds of qBound valid;
    // the bar then has a pill but no labels or touch areas. An index out of range is clamped: 5
    // among three options becomes 2.
    const int n = std::max(1, int(opcoes.size()));
    i = qBound(0, i, n - 1);
    c->valorObj.v = i;
    const int w = M::px(larguraDp), h = M::px(40), inset = M::px(3);
    auto* barra = new Shape(c);
    barra->setInteractive(false);
    Desenho::caixa(*barra, 0, 0, w, h, M::px(9), cor(M::CAMPO), 0.72);
    Desenho::borda(*barra, 0, 0, w, h, M::px(9), M::linha(), cor(M::CAMPO_BORDA));
    // The width of one segment, after the 3 dp inset at both ends. A 306-pixel bar at one pixel
    // per dp with three options gives 300 / 3 = 100, so the pill for index 2 sits at 3 + 200 =
    // 203.
    const double parte = (w - M::px(6)) / double(n);
    auto* pilula = new Shape(c);
    pilula->setInteractive(false);
    Desenho::caixaDegrade(*pilula, 0, 0, std::round(parte), h - M::px(6), M::px(7),
                          {cor(M::OURO_TOPO), cor(M::OURO), cor(M::OURO_2)}, {1, 1, 1}, {0, 115, 255});
    pilula->setPos(std::round(inset + parte * i), inset);
    QVector<QPointer<Rotulo>> textos;
    for (int k = 0; k < opcoes.size(); ++k) {
        Rotulo* r = Texto::criar(opcoes[k], 14, cor(k == i ? M::OURO_TEXTO : M::TEXTO_2), QString::fromLatin1(M::INTER_600));
        c->addChild(r);
        Texto::centrar(r, inset + parte * k, 0, parte, h);
        textos.append(r);
    }
    QPointer<Shape> pp(pilula);
    c->redesenhar = [c, pp, textos, parte, inset] {
        const int atual = c->valorObj.v.toInt();
        if (pp)
            Animacao::para(pp, 0.22, {{"x", std::round(inset + parte * atual)}});
        for (int k = 0; k < textos.size(); ++k) {
            if (textos[k])
                textos[k]->texto()->setColor(cor(k == atual ? M::OURO_TEXTO : M::TEXTO_2));
        }
    };
    c->aoMudar = [aoMudar](const QVariant& v) {
        if (aoMudar)
            aoMudar(v.toInt());
    };
    for (int k = 0; k < opcoes.size(); ++k) {
        Shape* area = areaToque(c, inset + parte * k, 0, parte, h);
        aoTocar(area, [c, k] {
            // A tap on the segment already chosen neither redraws nor calls the listener.
            if (c->valorObj.v.toInt() == k)
                return;
            c->valorObj.v = k;
            c->redesenhar();
            if (c->aoMudar)
                c->aoMudar(k);
        });
    }
    return c;
}

Node* Controles::caixaMensagem(const QString& texto, double larguraPx, Mensagem tipo, double margemDp)
{
    // The error look is the default; the branches below replace it for the other two kinds.
    quint32 destaque = M::ERRO, corTexto = M::ERRO_TEXTO;
    QString nomeIcone = QStringLiteral("alerta");
    if (tipo == Mensagem::Ok) {
        destaque = M::OK;
        corTexto = 0xC9F7DC;
        nomeIcone = QStringLiteral("check");
    } else if (tipo == Mensagem::Aviso) {
        destaque = M::AVISO;
        corTexto = 0xFFE2B0;
    }
    auto* caixa = new Node;
    caixa->setName(QStringLiteral("caixaMensagem"));
    const double margem = M::px(margemDp), icone = M::px(17), vao = M::px(9);
    // What remains for the text beside the icon: at one pixel per dp, a 300-pixel box with margin
    // 11 leaves 300 - 22 - 17 - 9 = 252. The floor of 1 covers boxes too narrow for the icon.
    const double larguraTexto = std::max(1.0, larguraPx - 2 * margem - icone - vao);
    Rotulo* r = Texto::criar(texto, 13, cor(corTexto), QString::fromLatin1(M::INTER_500));
    r->setLarguraCaixa(larguraTexto + 2 * Rotulo::MARGEM);
    // Measured after the width is set, since the wrapping decides the height, and the height of
    // the whole box follows from it.
    const double altTexto = r->textHeight();
    const double altura = std::round(std::max(altTexto, icone) + 2 * margem);
    auto* fundo = new Shape(caixa);
    Desenho::caixa(*fundo, 0, 0, larguraPx, altura, M::px(9), cor(destaque), 0.1);
    Desenho::borda(*fundo, 0, 0, larguraPx, altura, M::px(9), M::linha(), cor(destaque), 0.35);
    const double yTexto = std::round((altura - altTexto) / 2);
    // One line: centred on the text; more: on the top margin, level with the first line.
    const double yIcone = r->lineCount() <= 1 ? std::round(yTexto + (altTexto - icone) / 2) : margem;
    Shape* ic = Desenho::icone(nomeIcone, icone, cor(destaque), 2);
    ic->setPos(margem, yIcone);
    ic->setName(QStringLiteral("icone"));
    caixa->addChild(ic);
    caixa->addChild(r);
    Texto::em(r, margem + icone + vao, yTexto);
    return caixa;
}
