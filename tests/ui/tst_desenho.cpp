/*
 * Checks the drawing helpers and the small controls built on them. Shapes are painted into an
 * off-screen image and judged by single pixels, labels and message boxes by their measured sizes,
 * and the interactive controls by touches sent through the stage. A stage is set up for every
 * test, also for those that never touch it, because it registers the fonts and sets the
 * environment that text and sizes are measured in.
 */
#include "Palco.h"
#include "runtime/Shape.h"
#include "ui/Controle.h"
#include "ui/Controles.h"
#include "ui/Desenho.h"
#include "ui/Rotulo.h"
#include "ui/Texto.h"
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

namespace {
// Paints one shape alone at its own origin.
QImage pintar(Shape& s, QSize tam)
{
    // Calls paint() directly, without a scene, so the shape's own position and scale play no part
    // and pixel coordinates are the shape's local ones.
    QImage img(tam, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QStyleOptionGraphicsItem o;
    s.paint(&p, &o, nullptr);
    return img;
}
// Looks at direct children only and returns the first of the wanted type, or null; an empty name
// matches any child of that type.
template <typename T>
T* filho(Node* n, const QString& nome = QString())
{
    for (Node* c : n->childNodes()) {
        if (auto* t = qobject_cast<T*>(c); t && (nome.isEmpty() || c->name() == nome))
            return t;
    }
    return nullptr;
}
}  // namespace

class TstDesenho : public QObject {
    Q_OBJECT
    std::unique_ptr<Palco> p;

private slots:
    void init() { p = std::make_unique<Palco>(); }
    void cleanup() { p.reset(); }

    void todosOsIconesDesenham()
    {
        // A fixed count, so adding or removing an icon means changing this number too.
        QCOMPARE(Desenho::icones().size(), 21);
        for (const QString& nome : Desenho::icones()) {
            std::unique_ptr<Shape> s(Desenho::icone(nome, 24, Qt::white));
            QVERIFY2(!s->empty(), qPrintable(nome));
            // Strokes stay inside the 24 px box, give or take the line.
            QVERIFY2(QRectF(-3, -3, 30, 30).contains(s->boundsInParent()), qPrintable(nome));
        }
    }

    void iconeDesconhecidoVazio()
    {
        // An unknown name still yields a shape, just an empty one, so a caller gets an object to
        // delete and not null.
        std::unique_ptr<Shape> s(Desenho::icone("foguete", 24, Qt::white));
        QVERIFY(s->empty());
        QVERIFY(s->boundsInParent().isEmpty());
    }

    void tracoNuncaMenorQueUmPixel()
    {
        // "mais" at 12 px with a hairline thickness: its vertical bar runs along x = 6.
        std::unique_ptr<Shape> s(Desenho::icone("mais", 12, Qt::white, 0.2));
        const QImage img = pintar(*s, {12, 12});
        int maisForte = 0;
        // Row 3 is scanned across its full width for the strongest pixel, so the check doesn't
        // depend on the column the bar lands in. A line covering a fifth of a pixel would reach an
        // alpha of only about 51.
        for (int x = 0; x < 12; ++x)
            maisForte = std::max(maisForte, qAlpha(img.pixel(x, 3)));
        QVERIFY2(maisForte > 200, qPrintable(QString::number(maisForte)));
    }

    void bordaComEspessuraMaiorQueORaio()
    {
        Shape s;
        // A radius of 4 less a thickness of 10 would leave an inner radius of -6, so it has to
        // stop at 0. The hole then spans 10 to 30 on both axes: (9, 10) is border and (10, 10) is
        // already clear.
        Desenho::borda(s, 0, 0, 40, 40, 4, 10, Qt::white);
        const QImage img = pintar(s, {40, 40});
        QCOMPARE(qAlpha(img.pixel(10, 10)), 0);  // square inner corner: the hole starts right there
        QCOMPARE(qAlpha(img.pixel(9, 10)), 255);
        QCOMPARE(qAlpha(img.pixel(20, 5)), 255);
        QCOMPARE(qAlpha(img.pixel(20, 20)), 0);
    }

    void rotuloDeUmaLinhaEQuebrado()
    {
        std::unique_ptr<Rotulo> linha(Texto::criar("Jogar", 15, Qt::white));
        Texto::em(linha.get(), 30, 40);
        // em() places the text, not the box: the label sits 2 px further left and up, because its
        // box has a margin around the text. The same margin on both sides explains the 4 px added
        // to the text width below.
        QCOMPARE(linha->pos(), QPointF(28, 38));
        const double antes = linha->larguraCaixa();
        Texto::mudar(linha.get(), "Jogar agora");
        QVERIFY(linha->larguraCaixa() > antes);
        QCOMPARE(linha->x(), 28.0);  // grows to the right
        QCOMPARE(linha->larguraCaixa(), linha->textWidth() + 4);

        std::unique_ptr<Rotulo> bloco(Texto::criar("Curto", 13, Qt::white, QString(), Text::Left, 120));
        const double largura = bloco->larguraCaixa();
        const double altura = bloco->alturaCaixa();
        QCOMPARE(largura, double(Medidas::px(120)));
        // With a width given, the box keeps it (120 dp, 240 px) and longer text makes it grow in
        // height instead.
        bloco->setText("Um texto bem mais comprido que precisa quebrar em várias linhas para caber na caixa.");
        QCOMPARE(bloco->larguraCaixa(), largura);
        QVERIFY(bloco->alturaCaixa() > 2 * altura);
        QVERIFY(!bloco->interactive());
    }

    void caixaMensagemPorTipo_data()
    {
        QTest::addColumn<Controles::Mensagem>("tipo");
        QTest::addColumn<QRgb>("cor");
        QTest::newRow("ok") << Controles::Mensagem::Ok << QRgb(0x3DDC84);
        QTest::newRow("aviso") << Controles::Mensagem::Aviso << QRgb(0xFFB547);
        QTest::newRow("erro") << Controles::Mensagem::Erro << QRgb(0xFF5470);
    }
    // The colour must appear in at least one fully opaque pixel. Blended edge pixels don't count,
    // and the mask removes the alpha byte that the expected values lack.
    void caixaMensagemPorTipo()
    {
        QFETCH(Controles::Mensagem, tipo);
        QFETCH(QRgb, cor);
        std::unique_ptr<Node> caixa(Controles::caixaMensagem("Tudo certo.", 300, tipo));
        Shape* icone = filho<Shape>(caixa.get(), "icone");
        QVERIFY(icone);
        const QImage img = pintar(*icone, {40, 40});
        bool achou = false;
        for (int y = 0; y < 40 && !achou; ++y)
            for (int x = 0; x < 40 && !achou; ++x)
                achou = qAlpha(img.pixel(x, y)) == 255 && (img.pixel(x, y) & 0xFFFFFF) == cor;
        QVERIFY(achou);
    }

    void iconeDaMensagemSegueAsLinhas()
    {
        std::unique_ptr<Node> uma(Controles::caixaMensagem("Uma linha.", 400));
        std::unique_ptr<Node> tres(Controles::caixaMensagem(
            "Esta mensagem tem palavras demais para uma linha só, então ela quebra e continua por mais linhas.", 300));
        auto icone = [](Node* n) { return filho<Shape>(n, "icone"); };
        auto rotulo = [](Node* n) { return filho<Rotulo>(n); };
        QVERIFY(rotulo(tres.get())->lineCount() >= 3);
        // With several lines the icon stays at the top, 11 dp or 22 px down, instead of being
        // centred on the whole block.
        QCOMPARE(icone(tres.get())->y(), double(Medidas::px(11)));  // on the top margin
        const Rotulo* r = rotulo(uma.get());
        // The label's y is that of its box, so the margin is added before taking half the text
        // height. One pixel of tolerance allows for rounding.
        const double meioTexto = r->y() + Rotulo::MARGEM + r->textHeight() / 2;
        const double meioIcone = icone(uma.get())->y() + Medidas::px(17) / 2.0;
        QVERIFY(std::fabs(meioTexto - meioIcone) <= 1);
        // The taller of text and icon decides the height, plus 11 dp above and below: with text no
        // taller than the 34 px icon that makes 34 + 44 = 78 px.
        QCOMPARE(uma->height(), std::round(std::max(r->textHeight(), double(Medidas::px(17))) + 2 * Medidas::px(11)));
    }

    void caixinhaEChave()
    {
        QVariant visto;
        Controle* c = Controles::caixinha("Lembrar", false, [&](bool v) { visto = v; });
        p->stage->root()->addChild(c);
        const QPointF meio = c->toStage({double(Medidas::px(10)), c->height() / 2});
        p->apertar(meio);
        p->soltar(meio);
        QVERIFY(Controles::marcada(c));
        QCOMPARE(visto, QVariant(true));

        Controle* k = Controles::chave(true);
        p->stage->root()->addChild(k);
        // Moved down so that it doesn't lie over the checkbox, which would compete for the same
        // touch.
        k->setPos(0, 200);
        const QPointF sobre = k->toStage({double(Medidas::px(24)), double(Medidas::px(22))});
        p->apertar(sobre);
        p->soltar(sobre);
        // Built without a callback, the switch still flips its own value.
        QCOMPARE(Controles::valor(k), QVariant(false));
    }

    void segmentos()
    {
        QList<int> vistos;
        Controle* s = Controles::segmentos({"Baixa", "Média", "Alta"}, 1, 300, [&](int i) { vistos << i; });
        p->stage->root()->addChild(s);
        // The three parts share the width left after 3 dp at each end: 600 - 12 = 588 px, 196 px
        // each. The middle of the last is then at 6 + 196 * 2.5 = 496 px.
        const double parte = (Medidas::px(300) - Medidas::px(6)) / 3.0;
        auto tocar = [&](int i) {
            const QPointF q = s->toStage({Medidas::px(3) + parte * (i + 0.5), double(Medidas::px(20))});
            p->apertar(q);
            p->soltar(q);
        };
        // Touching the chosen part reports nothing; the callback is for changes only.
        tocar(1);  // already chosen
        QVERIFY(vistos.isEmpty());
        tocar(2);
        QCOMPARE(vistos, QList<int>{2});
        QCOMPARE(Controles::valor(s).toInt(), 2);
    }

    void arrastoNaoMarca()
    {
        Controle* c = Controles::caixinha("Lembrar", false);
        p->stage->root()->addChild(c);
        // Sets the drag mark by hand and sends the click straight to the control, so the test
        // covers the control's own check and not the scroller that would normally set the mark.
        Rolagem::setArrastou(c, true);  // the touch became a scroller drag
        PointerEvent e;
        e.type = PointerType::Click;
        c->dispatch(e);
        QVERIFY(!Controles::marcada(c));
    }
};

QTEST_MAIN(TstDesenho)
#include "tst_desenho.moc"
