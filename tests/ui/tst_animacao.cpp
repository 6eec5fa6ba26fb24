/*
 * Checks the animation engine on a hand-driven clock: easing curves, tweens on node properties,
 * rounded counters and per-frame steps. Nothing moves until a test advances the clock, so the
 * effect of a given frame can be asserted exactly. The engine's lists of tweens and steps are
 * shared by all tests, which is why each test is wrapped in a reset. The usual path is to start
 * some work, advance by frames or milliseconds, then read the node, the variables captured by the
 * callbacks and the counters ativas(), passos() and rodando().
 */
#include "TestRuntime.h"
#include "runtime/Node.h"
#include "ui/Animacao.h"
#include "ui/Numero.h"
#include <QtTest>
#include <memory>

class TstAnimacao : public QObject {
    Q_OBJECT
    std::unique_ptr<TestRuntime> rt;

private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        // Timings asserted further down rest on this rate: a 500 ms tween takes 25 frames, and an
        // interval of 50 ms can first be met on the frame at 60 ms.
        rt->clock.setFrameRate(50);  // one frame every 20 ms
        Animacao::reiniciar();
    }
    void cleanup()
    {
        // Reset before the runtime goes, while the clock the engine runs on still exists.
        Animacao::reiniciar();
        rt.reset();
    }

    void curvas_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<double>("k");
        QTest::addColumn<double>("esperado");
        QTest::addColumn<double>("tolerancia");
        // Each curve, the unknown name included, must give 0 at 0 and 1 at 1; otherwise a tween
        // would jump at its start or miss its target.
        for (const char* n : {"linear", "entra", "volta", "senoide", "suave", "desconhecida"}) {
            QTest::addRow("%s em 0", n) << QString::fromLatin1(n) << 0.0 << 0.0 << 1e-9;
            QTest::addRow("%s em 1", n) << QString::fromLatin1(n) << 1.0 << 1.0 << 1e-9;
        }
        QTest::newRow("linear meio") << "linear" << 0.5 << 0.5 << 1e-9;
        // 0.125 is 0.5 cubed; a square would give 0.25 here.
        QTest::newRow("entra meio") << "entra" << 0.5 << 0.125 << 1e-9;
        // This curve runs past its target before settling: at 0.58 of the time it stands near 1.1,
        // so a move of 100 px is then about 10 px too far.
        QTest::newRow("volta pico") << "volta" << 0.58 << 1.1 << 0.002;
        // Half a cosine wave, 0.5 - cos(pi * k) / 2: at a quarter that is 0.5 - 0.7071 / 2, about
        // 0.146.
        QTest::newRow("senoide quarto") << "senoide" << 0.25 << 0.5 - std::cos(M_PI / 4) / 2 << 1e-9;
        QTest::newRow("senoide meio") << "senoide" << 0.5 << 0.5 << 1e-9;
        QTest::newRow("suave 0.1") << "suave" << 0.1 << 0.40 << 0.01;
        QTest::newRow("suave 0.25") << "suave" << 0.25 << 0.77 << 0.01;
        QTest::newRow("suave 0.5") << "suave" << 0.5 << 0.95 << 0.01;
        QTest::newRow("suave 0.75") << "suave" << 0.75 << 0.99 << 0.01;
        // An unknown name is no error: it gives the same 0.77 at a quarter as "suave" does.
        QTest::newRow("nome estranho usa suave") << "quique" << 0.25 << 0.77 << 0.01;
    }
    void curvas()
    {
        QFETCH(QString, nome);
        QFETCH(double, k);
        QFETCH(double, esperado);
        QFETCH(double, tolerancia);
        QVERIFY2(std::fabs(Animacao::curva(nome, k) - esperado) <= tolerancia,
                 qPrintable(QString::number(Animacao::curva(nome, k), 'f', 5)));
    }

    void bezierNasPontas()
    {
        // Control points that push Newton out of range still end exactly on 0 and 1
        // and stay monotonic in between.
        const double pts[][4] = {{0.9, 0.1, 0.1, 0.9}, {0, 1, 1, 0}, {0.42, 0, 0.58, 1}, {1, 0, 0, 1}};
        for (const auto& p : pts) {
            QCOMPARE(Animacao::bezier(p[0], p[1], p[2], p[3], 0), 0.0);
            QCOMPARE(Animacao::bezier(p[0], p[1], p[2], p[3], 1), 1.0);
            double antes = 0;
            for (int i = 1; i < 100; ++i) {
                const double v = Animacao::bezier(p[0], p[1], p[2], p[3], i / 100.0);
                // Each sample is compared with the one before; the slack of 0.001 allows for the
                // approximate solution while a real dip still fails.
                QVERIFY(v >= antes - 1e-3);
                antes = v;
            }
        }
    }

    // The last step must write the target itself, not a value computed close to it, and report
    // progress 1 before the tween leaves the list. Thirty frames make 600 ms, enough for the 500
    // ms tween. At its peak x is near 10 + 100 * 1.1 = 120.
    void chegaAoFimExato()
    {
        Node n;
        n.setX(10);
        int fins = 0;
        double ultimo = -1;
        OpcoesAnimacao o;
        o.curva = "volta";
        o.fim = [&] { ++fins; };
        o.cada = [&](double e) { ultimo = e; };
        Animacao::para(&n, 0.5, {{"x", 110}, {"alpha", 0.25}}, o);
        double maior = 0;
        for (int i = 0; i < 30; ++i) {
            rt->clock.frames(1);
            maior = std::max(maior, n.x());
        }
        QVERIFY(maior > 110);  // overshoots on the way
        QCOMPARE(n.x(), 110.0);
        QCOMPARE(n.alpha(), 0.25);
        QCOMPARE(ultimo, 1.0);
        QCOMPARE(fins, 1);
        QCOMPARE(Animacao::ativas(), 0);
        QVERIFY(!Animacao::rodando());
    }

    void atrasoComecaDoValorDaquelaHora()
    {
        Node n;
        n.setY(0);
        OpcoesAnimacao o;
        o.atraso = 0.2;
        o.curva = "linear";
        Animacao::para(&n, 0.1, {{"y", 100}}, o);
        rt->clock.advance(100);
        QCOMPARE(n.y(), 0.0);  // untouched while waiting
        n.setY(50);            // moved during the delay
        rt->clock.advance(140);  // 240 ms: 40 ms into the run
        // Shows where the run started: 40% of the way from 50 to 100 is about 70, while a start
        // value of 0 taken at the call would give about 40 and fail.
        QVERIFY(n.y() > 50 && n.y() < 100);
        rt->clock.advance(100);
        QCOMPARE(n.y(), 100.0);
    }

    void atrasoInvalidoEhNenhum_data()
    {
        QTest::addColumn<double>("atraso");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negativo") << -3.0;
        QTest::newRow("nan") << std::nan("");
    }
    // Zero, negative and NaN delays all mean an immediate start, so the tween is already marked as
    // begun when para() returns.
    void atrasoInvalidoEhNenhum()
    {
        QFETCH(double, atraso);
        Node n;
        OpcoesAnimacao o;
        o.atraso = atraso;
        auto t = Animacao::para(&n, 1, {{"x", 10}}, o);
        QVERIFY(t->comecou);  // start values taken at the call
        QCOMPARE(t->inicio, double(rt->clock.now()));
    }

    void duracaoZeroAcabaNoPrimeiroPasso()
    {
        Node n;
        int fins = 0;
        OpcoesAnimacao o;
        o.fim = [&] { ++fins; };
        Animacao::para(&n, 0, {{"x", 42}}, o);
        // The call itself writes nothing, even with no duration; the value and the end callback
        // come with the next frame.
        QCOMPARE(n.x(), 0.0);
        rt->clock.frames(1);
        QCOMPARE(n.x(), 42.0);
        QCOMPARE(fins, 1);
    }

    void novoTweenParaOAntigoInteiro()
    {
        Node n;
        bool fimAntigo = false;
        OpcoesAnimacao o;
        o.curva = "linear";
        o.fim = [&] { fimAntigo = true; };
        Animacao::para(&n, 1, {{"x", 100}, {"y", 100}}, o);
        rt->clock.advance(500);
        const double yNaHora = n.y();
        QVERIFY(yNaHora > 0);
        // Names only x, yet it replaces the older tween on the same node, which also drove y. So y
        // freezes about halfway and the older end callback is not called.
        Animacao::para(&n, 0.2, {{"x", 0}});
        rt->clock.advance(1000);
        QCOMPARE(n.y(), yNaHora);  // the older tween stopped whole
        QCOMPARE(n.x(), 0.0);
        QVERIFY(!fimAntigo);
    }

    void pararSoOQueTemONome()
    {
        Node n;
        bool fimX = false, fimA = false;
        OpcoesAnimacao ox, oa;
        ox.fim = [&] { fimX = true; };
        oa.fim = [&] { fimA = true; };
        Animacao::para(&n, 0.2, {{"x", 50}}, ox);
        Animacao::para(&n, 0.2, {{"alpha", 0}}, oa);
        // Stops the tween holding this property before any frame has run, so alpha keeps its
        // initial 1 while the tween on x goes on to its end.
        Animacao::parar(&n, {"alpha"});
        rt->clock.advance(400);
        QCOMPARE(n.x(), 50.0);
        QCOMPARE(n.alpha(), 1.0);
        QVERIFY(fimX);
        QVERIFY(!fimA);
        Node outro;
        Animacao::parar(&outro);  // no tweens: nothing happens
    }

    // Both tweens last 100 ms and so finish in the same frame. The end callback of the first stops
    // the second, whose own callback must then be skipped although its time is up.
    void fimQueParaOutroPendente()
    {
        Node a, b;
        bool fimB = false;
        OpcoesAnimacao oa, ob;
        oa.fim = [&] { Animacao::parar(&b); };
        ob.fim = [&] { fimB = true; };
        Animacao::para(&a, 0.1, {{"x", 1}}, oa);
        Animacao::para(&b, 0.1, {{"x", 1}}, ob);
        rt->clock.advance(200);
        QVERIFY(!fimB);  // stopped while waiting for its own fim
    }

    void cadaQueIniciaOutroNoMesmoPasso()
    {
        Node a, b;
        TweenRef tb;
        qint64 quadroDeB = -1;
        OpcoesAnimacao ob;
        ob.cada = [&](double) {
            if (quadroDeB < 0)
                quadroDeB = rt->clock.frameCount();
        };
        OpcoesAnimacao o;
        // The guard on tb starts the second tween once, from inside the engine's walk over its
        // tweens. The walk must therefore cope with a list that grows while it runs.
        o.cada = [&](double) {
            if (!tb)
                tb = Animacao::para(&b, 0, {{"x", 7}}, ob);
        };
        Animacao::para(&a, 1, {{"x", 1}}, o);
        rt->clock.frames(1);
        QVERIFY(tb);
        QCOMPARE(quadroDeB, rt->clock.frameCount());  // stepped in the same walk
        rt->clock.frames(1);
        QCOMPARE(b.x(), 7.0);
    }

    // Decorative tweens are counted by ativas() but not by rodando(), so an endless ornament
    // doesn't make the scene look busy.
    void enfeiteNaoContaEmRodando()
    {
        Node n, m;
        OpcoesAnimacao o;
        o.enfeite = true;
        Animacao::para(&n, 5, {{"x", 1}}, o);
        QVERIFY(!Animacao::rodando());
        Animacao::para(&m, 0.1, {{"x", 1}});
        QVERIFY(Animacao::rodando());
        rt->clock.advance(200);
        QVERIFY(!Animacao::rodando());
        QCOMPARE(Animacao::ativas(), 1);
        Animacao::parar(&n);
        QCOMPARE(Animacao::ativas(), 1);  // dropped at the next step
        rt->clock.frames(1);
        QCOMPARE(Animacao::ativas(), 0);
        QCOMPARE(rt->clock.frameCount() > 0, true);
    }

    void alvoLiberadoNaoEhEscrito()
    {
        auto* n = new Node;
        bool fim = false;
        OpcoesAnimacao o;
        o.fim = [&] { fim = true; };
        Animacao::para(n, 0.2, {{"x", 5}}, o);
        // Deleted with the tween still pending: the engine must notice that the target is gone,
        // drop the tween and leave its end callback uncalled.
        delete n;
        rt->clock.advance(400);
        QVERIFY(!fim);
        QCOMPARE(Animacao::ativas(), 0);
    }

    void semAnimacaoSaltaProFim()
    {
        Runtime::setAnimationsOff(true);
        Node n;
        OpcoesAnimacao o;
        o.atraso = 3;
        Animacao::para(&n, 10, {{"x", 9}}, o);
        // One frame is enough with animations off: both the 3 s delay and the 10 s duration are
        // skipped.
        rt->clock.frames(1);
        QCOMPARE(n.x(), 9.0);
        // The switch is static rather than part of this test's objects, so it is put back.
        Runtime::setAnimationsOff(false);
    }

    void contagemArredonda_data()
    {
        QTest::addColumn<double>("de");
        QTest::addColumn<double>("ate");
        QTest::newRow("sobe") << 0.0 << 1234.0;
        QTest::newRow("desce") << 80.0 << 3.0;
        QTest::newRow("negativos") << -10.0 << 10.0;
    }
    void contagemArredonda()
    {
        QFETCH(double, de);
        QFETCH(double, ate);
        Numero numero(de);
        QList<qint64> vistos;
        QList<double> brutos;
        // Pairs each reported integer with the raw value at that moment, so the rounding can be
        // checked call by call.
        Animacao::contar(&numero, ate, 1.2, [&](qint64 v) {
            vistos << v;
            brutos << numero.v();
        });
        rt->clock.advance(1300);
        QVERIFY(vistos.size() > 10);
        QCOMPARE(vistos.last(), qint64(ate));
        for (int i = 0; i < vistos.size(); ++i)
            QCOMPARE(vistos[i], qint64(std::floor(brutos[i] + 0.5)));
        QCOMPARE(Animacao::arredondar(2.5), qint64(3));
        // Halves go up, towards positive infinity: floor(-2.5 + 0.5) = -2, where rounding away
        // from zero would give -3.
        QCOMPARE(Animacao::arredondar(-2.5), qint64(-2));
    }

    void passoContaEmRodandoSalvoEnfeite()
    {
        Node n;
        int vezes = 0;
        Passo p = Animacao::cadaQuadro(&n, [&] { ++vezes; });
        Passo e = Animacao::cadaQuadro(&n, [] {}, OpcoesPasso{true, 0});
        QVERIFY(Animacao::rodando());
        rt->clock.frames(3);
        QCOMPARE(vezes, 3);
        p.parar();
        QVERIFY(!Animacao::rodando());  // only the decorative one is left
        rt->clock.frames(1);
        QCOMPARE(vezes, 3);
        QCOMPARE(Animacao::passos(), 1);
        e.parar();
        // Stopping an already stopped step is harmless.
        e.parar();
        rt->clock.frames(1);
        QCOMPARE(Animacao::passos(), 0);
        QVERIFY(!p.ativo() && !e.ativo());
    }

    void passoNaoCorreMaisQueSeuIntervalo()
    {
        Node n;
        QList<qint64> quando;
        // The returned handle is dropped and the step still runs: its life hangs on the node, not
        // on the handle. The interval counts from the last run, so after 60 the next is due at 110
        // and falls on frame 120; a fixed grid of 50 ms would have given 100.
        Animacao::cadaQuadro(&n, [&] { quando << rt->clock.now(); }, OpcoesPasso{false, 50});
        rt->clock.advance(200);  // frames every 20 ms
        QCOMPARE(quando, (QList<qint64>{60, 120, 180}));
    }

    void passoTerminaComODono()
    {
        auto* n = new Node;
        int vezes = 0;
        Passo p = Animacao::cadaQuadro(n, [&] { ++vezes; });
        rt->clock.frames(1);
        delete n;
        // The handle reads as inactive at once, before another frame; the callback count then
        // stays at 1.
        QVERIFY(!p.ativo());
        QVERIFY(!Animacao::rodando());
        rt->clock.frames(2);
        QCOMPARE(vezes, 1);
        QCOMPARE(Animacao::passos(), 0);
    }

    void parado()
    {
        // No tween: the frame driver is detached, the clock has no frame work from us.
        Node n;
        Animacao::para(&n, 0.05, {{"x", 1}});
        rt->clock.advance(100);
        QCOMPARE(Animacao::ativas(), 0);
        QVERIFY(!Animacao::rodando());
    }
};

QTEST_MAIN(TstAnimacao)
#include "tst_animacao.moc"
