/*
 * Drives a button through a real stage with presses, moves and releases, and checks what it
 * reports and how it looks. montar() puts a fresh button on the stage and counts its taps in a
 * shared counter; meio() gives the point to touch. Press feedback, the busy wheel and the shine
 * all run on the manual clock, so a test advances time before it reads scale, rotation or
 * visibility.
 */
#include "Palco.h"
#include "runtime/Shape.h"
#include "ui/Botao.h"
#include "ui/Rotulo.h"
#include <QtTest>

class TstBotao : public QObject {
    Q_OBJECT
    std::unique_ptr<Palco> p;
    // Valid only after montar() in the same test; the pointer is not cleared between tests.
    Botao* b = nullptr;
    int toques = 0;

    // The size is in dp, so at 2 px per dp the button measures 200 by 80 px, while mover() takes
    // stage pixels.
    void montar(Botao::Tipo tipo = Botao::Tipo::Ouro)
    {
        b = new Botao(tipo, "Entrar", 100, 40);
        p->stage->root()->addChild(b);
        b->mover(50, 50);
        toques = 0;
        b->aoTocar = [this] { ++toques; };
    }
    // Mapped through the node, so the point follows the button's position and its shrinking while
    // pressed.
    QPointF meio() const { return b->toStage({double(b->larguraPx()) / 2, double(b->altura()) / 2}); }

private slots:
    void init() { p = std::make_unique<Palco>(); }
    void cleanup() { p.reset(); }

    void toqueCompleto()
    {
        montar();
        p->apertar(meio());
        QVERIFY(b->apertado());
        p->rt.clock.advance(200);
        QCOMPARE(b->scaleX(), 0.97);
        // 200 px shrunk by 3% lose 6 px, half on each side: x goes from 50 to 53.
        QCOMPARE(b->x(), 50 + 200 * 0.03 / 2);  // shrinks about its centre
        p->soltar(meio());
        QCOMPARE(toques, 1);
        p->rt.clock.advance(200);
        QCOMPARE(b->scaleX(), 1.0);
        QCOMPARE(b->pos(), QPointF(50, 50));
    }

    void estadosSemToque_data()
    {
        QTest::addColumn<bool>("ligado");
        QTest::addColumn<bool>("ocupado");
        QTest::newRow("desligado") << false << false;
        QTest::newRow("ocupado") << true << true;
    }
    void estadosSemToque()
    {
        QFETCH(bool, ligado);
        QFETCH(bool, ocupado);
        montar();
        b->setLigado(ligado);
        b->setOcupado(ocupado);
        p->apertar(meio());
        QVERIFY(!b->apertado());
        p->soltar(meio());
        QCOMPARE(toques, 0);
        // Only a switched-off button is dimmed; a busy one refuses touches at full opacity.
        QCOMPARE(b->alpha(), ligado ? 1.0 : 0.5);
    }

    void soltarForaOuSairNaoToca()
    {
        montar(Botao::Tipo::Normal);
        p->apertar(meio());
        p->soltar({700, 400});
        QCOMPARE(toques, 0);
        QVERIFY(!b->apertado());

        p->apertar(meio());
        p->mover(meio() + QPointF(300, 0));  // leaves the button
        QVERIFY(!b->apertado());
        p->mover(meio());
        p->soltar(meio());  // back over it: the press was already undone
        QCOMPARE(toques, 0);
    }

    void outroDedoNaoSolta()
    {
        montar();
        p->apertar(meio(), 1);
        // A second finger lifting outside the button must not end the press, which belongs to the
        // finger that began it.
        p->stage->pointer(PointerType::Up, {700, 400}, 2);
        QVERIFY(b->apertado());
        p->soltar(meio(), 1);
        QCOMPARE(toques, 1);
    }

    void ocupadoCriaUmGirador()
    {
        montar();
        const int largura = b->larguraPx();
        b->setOcupado(true);
        Shape* roda = b->roda();
        // Setting busy twice must keep the same wheel, not stack a second one over it.
        b->setOcupado(true);
        QCOMPARE(b->roda(), roda);
        int rodas = 0;
        for (Node* n : b->childNodes())
            rodas += n == roda ? 1 : 0;
        QCOMPARE(rodas, 1);
        QVERIFY(!b->corpo()->isVisible());
        // Brings the clock to 350 ms within the 700 ms turn, half a turn, before one more frame is
        // run.
        p->rt.clock.advance(350 - p->rt.clock.now() % 700);
        p->rt.clock.frames(1);
        // The angle comes from the clock's absolute time, not from when the wheel appeared: 350 ms
        // would be 180 degrees.
        QCOMPARE(roda->rotation(), double(p->rt.clock.now() % 700) / 700 * 360);
        b->setOcupado(false);
        QVERIFY(!b->roda());
        QVERIFY(b->corpo()->isVisible());
        QCOMPARE(b->larguraPx(), largura);
    }

    // Switched off, the button doesn't shine however long it waits; once on, the sweep starts by
    // the next frame. The loops step frame by frame with a time limit, so a sweep that never ends
    // or never returns fails a check instead of hanging.
    void brilhoEsperaLigar()
    {
        montar();
        b->setLigado(false);
        b->brilharSozinho();
        p->rt.clock.advance(3000);
        QVERIFY(!b->brilhando());
        b->setLigado(true);
        p->rt.clock.frames(1);
        QVERIFY(b->brilhando());
        QVERIFY(b->faixaBrilho()->isVisible());
        const qint64 comecou = p->rt.clock.now();
        while (b->brilhando() && p->rt.clock.now() - comecou < 1000)
            p->rt.clock.frames(1);
        QVERIFY(!b->brilhando());
        QVERIFY(p->rt.clock.now() - comecou >= 650);
        QVERIFY(!b->faixaBrilho()->isVisible());
        // The next sweep comes 4.2 to 5.8 s after this one ended.
        const qint64 acabou = p->rt.clock.now();
        while (!b->brilhando() && p->rt.clock.now() - acabou < 7000)
            p->rt.clock.frames(1);
        const qint64 espera = p->rt.clock.now() - acabou;
        // The 20 ms on either side cover one frame at 60 per second, since start and end are seen
        // only on frames.
        QVERIFY2(espera >= 4200 - 20 && espera <= 5800 + 20, qPrintable(QString::number(espera)));
    }

    void brilhoSoNoOuroESaiComOBotao()
    {
        montar(Botao::Tipo::Normal);
        b->brilharSozinho();
        QVERIFY(!b->brilhoAutomatico());
        QVERIFY(!b->faixaBrilho());
        montar(Botao::Tipo::Ouro);
        b->brilharSozinho();
        QVERIFY(b->brilhoAutomatico());
        // Leaving the stage ends the automatic shine; the button then has no parent, so the test
        // deletes it.
        b->removeFromParent();
        QVERIFY(!b->brilhoAutomatico());
        delete b;
    }

    void tamanhos_data()
    {
        QTest::addColumn<Botao::Tipo>("tipo");
        QTest::addColumn<double>("largura");
        QTest::addColumn<bool>("quadrado");
        QTest::newRow("icone e quadrado") << Botao::Tipo::Icone << 0.0 << true;
        QTest::newRow("largura fixa") << Botao::Tipo::Normal << 120.0 << false;
        QTest::newRow("perigo pela largura do texto") << Botao::Tipo::Perigo << 0.0 << false;
    }
    // An icon button is as wide as it is high, a given width is used as it is, and a width of 0 is
    // taken from the text plus padding. At 2 px per dp, 120 gives 240 px.
    void tamanhos()
    {
        QFETCH(Botao::Tipo, tipo);
        QFETCH(double, largura);
        QFETCH(bool, quadrado);
        Botao bt(tipo, tipo == Botao::Tipo::Icone ? QString() : QStringLiteral("Sair"), largura, 44, "engrenagem");
        QCOMPARE(bt.altura(), Medidas::px(44));
        if (quadrado)
            QCOMPARE(bt.larguraPx(), bt.altura());
        else if (largura > 0)
            QCOMPARE(bt.larguraPx(), Medidas::px(largura));
        else
            QVERIFY(bt.larguraPx() > bt.rotulo()->textWidth() + 17 * Medidas::u());
        // The content sits centred.
        const QRectF c = bt.corpo()->boundsInParent();
        QVERIFY(std::fabs(c.center().x() - bt.larguraPx() / 2.0) <= 3);
    }

    void moverParaAPressao()
    {
        montar();
        p->apertar(meio());
        p->rt.clock.advance(50);
        // Moving in the middle of the press animation must cancel it, or its later frames would
        // pull the button back. The position is rounded to whole pixels: 10.4 becomes 10 and 20.6
        // becomes 21.
        b->mover(10.4, 20.6);
        p->rt.clock.advance(200);
        QCOMPARE(b->pos(), QPointF(10, 21));
        QCOMPARE(b->scaleX(), 1.0);
    }
};

QTEST_MAIN(TstBotao)
#include "tst_botao.moc"
