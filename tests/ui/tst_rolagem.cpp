/*
 * Drives a Rolagem, a window that scrolls taller content, with presses, moves, releases and wheel
 * steps sent through the stage in `p`, and moves time on by stepping that stage's clock. Scrolling
 * shows as the content's y: 0 at the top, negative further down, and -excesso() at the bottom. A
 * press becomes a drag past a threshold, a release may leave a glide, and the glide ends within
 * the limits or between rows. The static helpers linhasDe and alturaSemCorte are checked on loose
 * nodes, without a stage.
 */
#include "Palco.h"
#include "runtime/Shape.h"
#include "ui/Botao.h"
#include <QtTest>

namespace {
// Rows of `alto` px with `vao` px between them, `n` of them, 200 px wide.
Node* linhas(int n, double alto, double vao)
{
    auto* c = new Node;
    for (int i = 0; i < n; ++i) {
        auto* s = new Shape(c);
        s->beginFill(Qt::gray);
        s->drawRect(0, 0, 200, alto);
        s->endFill();
        // Gaps lie between rows only, so n rows are n * (alto + vao) - vao tall: 5 rows of 90 with
        // gaps of 10 make 490.
        s->setY(i * (alto + vao));
    }
    return c;
}

// A column of content `altura` px tall and 200 px wide.
Node* coluna(double altura)
{
    // Returned without a parent; montar hands it to a Rolagem.
    auto* n = new Node;
    auto* s = new Shape(n);
    s->beginFill(Qt::gray);
    s->drawRect(0, 0, 200, altura);
    s->endFill();
    return n;
}
}  // namespace

class TstRolagem : public QObject {
    Q_OBJECT
    std::unique_ptr<Palco> p;
    // Set by montar or by the test itself, and still set after cleanup has dropped the stage, so a
    // test must build its own before using it.
    Rolagem* rolagem = nullptr;

    void montar(double altura)
    {
        // The window is 300 px tall, so excesso is altura - 300 (700 for 1000), or 0 when the
        // content fits. On the stage it covers x 100 to 300 and y 50 to 350, which is where the
        // tests press.
        rolagem = new Rolagem(coluna(altura), 200, 300, p->stage->root());
        rolagem->setPos(100, 50);
    }

private slots:
    void init() { p = std::make_unique<Palco>(); }
    void cleanup() { p.reset(); }

    void limiarDeArrasto_data()
    {
        QTest::addColumn<double>("dp");
        QTest::addColumn<bool>("move");
        QTest::newRow("9 dp") << 9.0 << false;
        // The threshold itself still counts as a tap; a drag needs more than 10 dp.
        QTest::newRow("10 dp") << 10.0 << false;
        QTest::newRow("11 dp") << 11.0 << true;
    }
    // A drag on one stage is not a drag on another: a tap there still counts.
    void arrastoEDoPalco()
    {
        montar(1000);
        Stage outro(QSize(400, 200));
        auto* b = new Botao(Botao::Tipo::Normal, "Jogar", 90, 60);
        outro.root()->addChild(b);
        int toques = 0;
        b->aoTocar = [&toques] { ++toques; };
        p->apertar({200, 300});
        p->mover({200, 200});
        // This stage is left in mid-drag, with no release, while the other one is tapped. A drag
        // flag shared by both would swallow that tap.
        QVERIFY(Rolagem::arrastou(rolagem));
        QVERIFY(!Rolagem::arrastou(b));
        outro.pointer(PointerType::Down, {20, 20}, 1);
        outro.pointer(PointerType::Up, {20, 20}, 1);
        QCOMPARE(toques, 1);
        QVERIFY(Rolagem::arrastou(rolagem));  // the other stage's press clears only its own
        p->soltar({200, 200});
    }

    void limiarDeArrasto()
    {
        QFETCH(double, dp);
        QFETCH(bool, move);
        montar(1000);
        const QPointF de(200, 300);
        p->apertar(de);
        p->mover(de - QPointF(0, dp * Medidas::u()));
        QCOMPARE(Rolagem::arrastou(rolagem), move);
        // Once past the threshold the content moves by the whole distance, the first 10 dp
        // included, so it stays under the finger.
        QCOMPARE(rolagem->conteudo()->y(), move ? -dp * Medidas::u() : 0.0);
        p->soltar(de - QPointF(0, dp * Medidas::u()));
    }

    void inerciaContinuaEPara()
    {
        montar(2000);
        p->arrastar({200, 300}, -150, 5);  // 30 px every 16 ms
        const double soltou = rolagem->conteudo()->y();
        QCOMPARE(soltou, -150.0);
        QVERIFY(rolagem->velocidade() < -20);
        p->rt.clock.frames(1);
        QVERIFY(rolagem->conteudo()->y() < soltou);  // glides on
        QVERIFY(Animacao::rodando());  // the frame rate stays up while it glides
        p->rt.clock.frames(600);
        QVERIFY(!rolagem->deslizando());
        QVERIFY(!Animacao::rodando());
        const double fim = rolagem->conteudo()->y();
        // The excess is 2000 - 300 = 1700 and the glide should end near -150 - 375 = -525, so
        // neither end cuts it short and the distance below measures friction alone.
        QVERIFY(fim < -300 && fim >= -rolagem->excesso());
        // Friction of 0.92 a frame: the glide covers about v / 0.08.
        QVERIFY(std::fabs((soltou - fim) - 30 / 0.08) < 20);
    }

    void pontaElasticaVolta()
    {
        montar(1000);
        const QPointF de(200, 100);
        p->apertar(de);
        for (int i = 1; i <= 10; ++i)
            p->mover(de + QPointF(0, 10.0 * i));
        QCOMPARE(rolagem->conteudo()->y(), 35.0);  // 100 px past the top shows 35
        p->rt.clock.advance(200);  // the finger rests: no speed left at release
        // A move to the same point after the pause, so the latest motion before the release is nil
        // and only the spring acts.
        p->mover(de + QPointF(0, 100));
        p->soltar(de + QPointF(0, 100));
        double antes = rolagem->conteudo()->y();
        p->rt.clock.frames(1);
        QVERIFY(rolagem->conteudo()->y() < antes);
        p->rt.clock.frames(300);
        QVERIFY(!rolagem->deslizando());
        // QCOMPARE leaves no real tolerance around 0.0, so the spring has to land on the edge, not
        // just come close.
        QCOMPARE(rolagem->conteudo()->y(), 0.0);
    }

    void pontaDeBaixoElastica()
    {
        montar(1000);  // excesso 700
        // Starts at the bottom edge without scrolling there. The finger then goes up 4 * 25 = 100
        // px, of which 35 show, as at the top.
        rolagem->conteudo()->setY(-700);
        const QPointF de(200, 300);
        p->apertar(de);
        for (int i = 1; i <= 4; ++i)
            p->mover(de - QPointF(0, 25.0 * i));
        QCOMPARE(rolagem->conteudo()->y(), -700 - 35.0);
        p->soltar(de - QPointF(0, 100));
        p->rt.clock.frames(300);
        QCOMPARE(rolagem->conteudo()->y(), -700.0);
    }

    void toqueMostraBarraQueSome()
    {
        montar(1000);
        p->apertar({200, 200});
        p->soltar({200, 200});
        p->rt.clock.frames(1);
        // A tap is enough to show the bar, though it moves nothing.
        QCOMPARE(rolagem->barra()->alpha(), 1.0);
        QCOMPARE(rolagem->conteudo()->y(), 0.0);
        p->rt.clock.advance(400);
        QCOMPARE(rolagem->barra()->alpha(), 1.0);  // waits half a second
        p->rt.clock.advance(600);
        QCOMPARE(rolagem->barra()->alpha(), 0.0);
    }

    // The wheel scrolls by steps, stops at both ends, and leaves content that fits alone.
    void rodaRolaAteAsPontas_data()
    {
        QTest::addColumn<double>("altura");
        QTest::addColumn<double>("passos");
        QTest::addColumn<double>("y");
        // QtTest calls a _data function before init() for its rows, so Medidas must give the same
        // scale here as when the row runs.
        const double passo = Medidas::pxf(Rolagem::PASSO_RODA);
        QTest::newRow("one step down") << 1000.0 << -1.0 << -passo;
        QTest::newRow("past the bottom") << 1000.0 << -100.0 << -700.0;
        QTest::newRow("up at the top") << 1000.0 << 1.0 << 0.0;
        QTest::newRow("content that fits") << 200.0 << -1.0 << 0.0;
    }
    void rodaRolaAteAsPontas()
    {
        QFETCH(double, altura);
        QFETCH(double, passos);
        QFETCH(double, y);
        montar(altura);
        p->stage->pointer(PointerType::Wheel, {200, 200}, 0, false, passos);
        QCOMPARE(rolagem->conteudo()->y(), y);
        // The bar appears only when the wheel moved something: a step against the top or over
        // content that fits leaves it hidden.
        QCOMPARE(rolagem->barra()->alpha(), y != 0 ? 1.0 : 0.0);
    }

    void conteudoQueCabeIgnoraArrasto()
    {
        montar(200);
        QCOMPARE(rolagem->excesso(), 0.0);
        p->arrastar({200, 200}, -100);
        p->rt.clock.frames(30);
        QCOMPARE(rolagem->conteudo()->y(), 0.0);
        QCOMPARE(rolagem->barra()->alpha(), 0.0);
        // With no excess, 100 px of movement is still no drag, so a button in short content keeps
        // its taps.
        QVERIFY(!Rolagem::arrastou(rolagem));
    }

    void soltarForaDoConteudo()
    {
        montar(1000);
        p->apertar({200, 300});
        p->mover({200, 200});
        // The window stops at x = 300, yet the drag it began must go on getting moves and the
        // release; otherwise arrastando would stay true.
        p->mover({700, 10});  // over no node at all
        p->soltar({700, 10});
        QVERIFY(!rolagem->arrastando());
        QVERIFY(rolagem->deslizando());
    }

    void toqueNoBotaoDentroDaRolagem_data()
    {
        QTest::addColumn<double>("dp");
        QTest::addColumn<int>("toques");
        QTest::newRow("sem mover") << 0.0 << 1;
        QTest::newRow("9 dp ainda toca") << 9.0 << 1;
        QTest::newRow("11 dp vira arrasto") << 11.0 << 0;
    }
    void toqueNoBotaoDentroDaRolagem()
    {
        QFETCH(double, dp);
        QFETCH(int, toques);
        Node* conteudo = coluna(1000);
        auto* b = new Botao(Botao::Tipo::Normal, "Jogar", 90, 60);
        conteudo->addChild(b);
        b->mover(10, 20);
        rolagem = new Rolagem(conteudo, 200, 300, p->stage->root());
        int n = 0;
        b->aoTocar = [&] { ++n; };
        // A point inside the button in its own coordinates, mapped to the stage because pointer
        // positions are given there.
        const QPointF de = b->toStage({40, 10});
        p->apertar(de);
        QVERIFY(b->apertado());
        p->mover(de + QPointF(0, dp * Medidas::u()));
        p->soltar(de + QPointF(0, dp * Medidas::u()));
        QCOMPARE(n, toques);
        // The pressed state has to end in both cases, also when the drag took the tap away.
        QVERIFY(!b->apertado());
    }

    void mostrarRolaAteOTrecho()
    {
        montar(1000);
        rolagem->mostrar(600, 650);
        p->rt.clock.advance(400);
        // The stretch's bottom, plus a margin of 8 dp, is brought to the window's bottom edge;
        // with u() at 2 that is -(350 + 16) = -366. The 400 ms let the movement finish.
        QCOMPARE(rolagem->conteudo()->y(), -(650 - 300 + 8 * Medidas::u()));
        rolagem->mostrar(10, 40);
        p->rt.clock.advance(400);
        QCOMPARE(rolagem->conteudo()->y(), 0.0);
    }

    void foraDoPalcoParaDeDeslizar()
    {
        montar(2000);
        p->arrastar({200, 300}, -150);
        QVERIFY(rolagem->deslizando());
        rolagem->removeFromParent();
        QVERIFY(!rolagem->deslizando());
        // Off the stage it has no parent to delete it, so the test does.
        delete rolagem;
    }

    void janelaSemCorte_data()
    {
        QTest::addColumn<double>("disponivel");
        QTest::addColumn<double>("janela");
        // Rows of 100 px with 20 px gaps: 0..100, 120..220, 240..340.
        QTest::newRow("in a gap") << 110.0 << 110.0;
        QTest::newRow("on a row's bottom") << 220.0 << 220.0;
        QTest::newRow("through the second row") << 180.0 << 120.0;
        QTest::newRow("through the third row") << 339.0 << 240.0;
        QTest::newRow("inside the first row") << 50.0 << 50.0;  // nothing whole fits: cut anyway
        QTest::newRow("past the end") << 500.0 << 500.0;
    }
    void janelaSemCorte()
    {
        QFETCH(double, disponivel);
        QFETCH(double, janela);
        Node* c = linhas(3, 100, 20);
        // A height that would cut a row drops to that row's top: 180 falls within 120..220 and
        // becomes 120. Within the first row that would leave 0, so the height is kept.
        QCOMPARE(Rolagem::alturaSemCorte(Rolagem::linhasDe(c), disponivel), janela);
        delete c;
    }

    void linhasQueSeTocamViramUma()
    {
        auto* c = new Node;
        for (QRectF r : {QRectF(0, 0, 50, 30), QRectF(60, 10, 50, 40), QRectF(0, 70, 50, 10)}) {
            auto* s = new Shape(c);
            s->beginFill(Qt::gray);
            s->drawRect(r.x(), r.y(), r.width(), r.height());
            s->endFill();
        }
        // Only vertical spans count: 0..30 and 10..50 overlap and become 0..50, though they sit
        // side by side, while 70..80 stays apart. The second argument shifts the results by 5.
        const Rolagem::Faixas f = Rolagem::linhasDe(c, 5);
        QCOMPARE(f.size(), 2);
        QCOMPARE(f[0], qMakePair(5.0, 55.0));
        QCOMPARE(f[1], qMakePair(75.0, 85.0));
        delete c;
    }

    void filhoEscondidoNaoAlongaALinha()
    {
        // A field with its error line hidden reaches no lower than its box.
        Node* c = linhas(2, 40, 10);
        // The rows span 0..40 and 50..90. This child reaches from 45 to 65, so when it counts it
        // stretches the first row into the second.
        auto* erro = new Shape(c->childNodes().first());
        erro->beginFill(Qt::red);
        erro->drawRect(0, 45, 200, 20);
        erro->endFill();
        erro->setVisible(false);
        QCOMPARE(Rolagem::linhasDe(c).size(), 2);
        erro->setVisible(true);
        QCOMPARE(Rolagem::linhasDe(c).size(), 1);  // shown, it joins the row below
        delete c;
    }

    void deslizeParaEntreLinhas_data()
    {
        QTest::addColumn<double>("arrasto");
        QTest::newRow("short drag") << -40.0;
        QTest::newRow("medium drag") << -130.0;
        QTest::newRow("long drag") << -260.0;
    }
    void deslizeParaEntreLinhas()
    {
        QFETCH(double, arrasto);
        Node* c = linhas(30, 90, 10);  // rows every 100 px
        rolagem = new Rolagem(c, 200, 250, p->stage->root());
        // Gives the Rolagem the row spans it needs to end a glide between rows.
        rolagem->setLinhas(Rolagem::linhasDe(c));
        rolagem->sinalizar(Qt::black);
        p->arrastar({150, 200}, arrasto, 4);
        p->rt.clock.frames(600);
        QVERIFY(!rolagem->deslizando());
        // The window's bottom edge in content coordinates. A base of 395 leaves 95, in a gap, and
        // 400 leaves 0, on the next row's top; 350 would leave 50 and fail.
        const double base = 250 - rolagem->conteudo()->y();
        // The bottom edge rests in a gap (…90..100…) or on a row's bottom, never inside a row.
        const double resto = std::fmod(base, 100);
        QVERIFY2(resto >= 90 - 0.5 || resto <= 0.5, qPrintable(QString::number(base)));
        // The content is 2990 px tall and its excess 2740, so these drags end away from both ends
        // and both fades must show.
        QVERIFY(rolagem->conteudo()->y() < 0);
        QVERIFY(rolagem->fadeTopo()->isVisible());
        QVERIFY(rolagem->fadeBase()->isVisible());
        QVERIFY(rolagem->indicadorMais()->isVisible());
        QCOMPARE(rolagem->barra()->alpha(), Rolagem::BARRA_REPOUSO);  // stays in sight at rest
    }

    void sinaisSomemNasPontas()
    {
        // 490 px of rows in a window of 250 leave an excess of 240, which the 400 px drag below
        // overshoots.
        Node* c = linhas(5, 90, 10);
        rolagem = new Rolagem(c, 200, 250, p->stage->root());
        rolagem->sinalizar(Qt::black);
        Node* mais = rolagem->indicadorMais();
        QVERIFY(!rolagem->fadeTopo()->isVisible());
        QVERIFY(rolagem->fadeBase()->isVisible());
        QVERIFY(mais->isVisible());
        // Before any touch the bar already has its resting alpha: with sinalizar on, it does not
        // fade to 0 as it does in toqueMostraBarraQueSome.
        QCOMPARE(rolagem->barra()->alpha(), Rolagem::BARRA_REPOUSO);
        p->arrastar({150, 200}, -400, 8);
        p->rt.clock.frames(600);
        QCOMPARE(rolagem->conteudo()->y(), -rolagem->excesso());
        QVERIFY(rolagem->fadeTopo()->isVisible());
        QVERIFY(!rolagem->fadeBase()->isVisible());
        QVERIFY(!mais->isVisible());
        // Deleted while the Rolagem still exists, so cleanup takes the stage down with the
        // indicator already gone.
        delete mais;
    }
};

QTEST_MAIN(TstRolagem)
#include "tst_rolagem.moc"
