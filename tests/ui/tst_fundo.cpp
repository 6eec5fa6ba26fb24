#include "DiferencaImagem.h"
#include "Fixtures.h"
#include "Palco.h"
#include "RegioesPintadas.h"
#include "runtime/Picture.h"
#include "runtime/StageView.h"
#include "ui/Botao.h"
#include "ui/Brilhos.h"
#include "ui/Fundo.h"
#include "ui/Imagens.h"
#include "ui/Painel.h"
#include <QBackingStore>
#include <QtTest>

namespace {
// Compares red with green rather than with a fixed value, so shaded art still counts while the
// dark plain colour does not.
bool vermelho(QRgb c) { return qRed(c) > qGreen(c) + 40; }
}  // namespace

class TstFundo : public QObject {
    Q_OBJECT
    std::unique_ptr<Palco> p;

private slots:
    void init()
    {
        p = std::make_unique<Palco>();
        Imagens::usarCarregador(carregarFixture);  // a 40x20 red scene
    }
    void cleanup()
    {
        p.reset();
    }

    void arteCobreATela()
    {
        // 60x30 is 1.5x the art both ways: it covers every column.
        const QImage img = Fundo::compor(60, 30, Fundo::Estilo::Login);
        QCOMPARE(img.size(), QSize(60, 30));
        QVERIFY(!img.hasAlphaChannel());
        for (int x = 0; x < 60; x += 5)
            QVERIFY2(vermelho(img.pixel(x, 12)), qPrintable(QString::number(x)));
    }

    void ampliacaoParaEmDois()
    {
        // 400x100 would need 10x; the art stops at 80x40 and melts into the plain colour.
        const QImage img = Fundo::compor(400, 100, Fundo::Estilo::Login);
        const int x = int(std::floor((400 - 80) * 0.62 + 0.5));  // 198
        QVERIFY(vermelho(img.pixel(x + 40, 30)));
        QVERIFY(!vermelho(img.pixel(x - 20, 30)));
        QVERIFY(!vermelho(img.pixel(x + 100, 30)));
        // The fade: weaker red at the art's edge than in its middle.
        QVERIFY(qRed(img.pixel(x + 1, 30)) < qRed(img.pixel(x + 40, 30)));
    }

    void estilosSombreiamLadosDiferentes()
    {
        const QImage inicio = Fundo::compor(60, 30, Fundo::Estilo::Inicio);
        const QImage login = Fundo::compor(60, 30, Fundo::Estilo::Login);
        // "inicio" darkens the left far more than the right; "login" darkens the middle most.
        QVERIFY(qRed(inicio.pixel(1, 12)) < qRed(inicio.pixel(58, 12)));
        QVERIFY(qRed(login.pixel(30, 12)) < qRed(login.pixel(1, 12)));
    }

    void semArteSoOFundo()
    {
        Imagens::usarCarregador([](const QString&) { return QImage(); });
        const QImage img = Fundo::compor(50, 40, Fundo::Estilo::Abertura);
        QCOMPARE(img.size(), QSize(50, 40));
        QVERIFY(qRed(img.pixel(25, 20)) < 30);
    }

    void quantidadeDeBrilhos_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("curto");
        QTest::addColumn<double>("u");
        QTest::addColumn<int>("n");
        QTest::newRow("2 px por dp: 25,6 vira 26") << 320.0 << 720.0 << 2.0 << 26;
        QTest::newRow("1 px por dp: teto de 34") << 160.0 << 480.0 << 1.0 << 34;
        QTest::newRow("3 px por dp: piso de 16") << 480.0 << 1080.0 << 3.0 << 16;
    }
    void quantidadeDeBrilhos()
    {
        QFETCH(double, dpi);
        QFETCH(double, curto);
        QFETCH(double, u);
        QFETCH(int, n);
        Medidas::medir(1280, curto, dpi);
        QCOMPARE(Medidas::u(), u);
        Brilhos b;
        b.montar(1280, 720);  // the sparkles' area, whatever the safe area
        QCOMPARE(b.pontos().size(), n);
        b.montar(1280, 720, 5);
        QCOMPARE(b.pontos().size(), 5);
        QCOMPARE(b.childCount(), 0);  // drawn by the node itself: nothing of the old ones is left
    }

    void brilhoQueSaiVoltaPorBaixo()
    {
        Brilhos b;
        // A fixed draw, set before montar so that the sparkle's start and speed are the same on
        // each run.
        b.sorteio = [] { return 0.5; };
        b.montar(200, 100, 1);
        QCOMPARE(b.pontos().size(), 1);
        b.ligar();
        const double vy = b.pontos()[0].vy;
        QVERIFY(vy < 0);
        int voltas = 0;
        double ultimoY = b.pontos()[0].y;
        // Speed is upwards, so y falls from frame to frame and a rise can only be the return from
        // below. The limit of 2000 frames keeps a sparkle that does not return from hanging the
        // test.
        for (int i = 0; i < 2000 && voltas == 0; ++i) {
            p->rt.clock.frames(1);
            if (b.pontos()[0].y > ultimoY)
                ++voltas;
            ultimoY = b.pontos()[0].y;
        }
        QCOMPARE(voltas, 1);
        // It comes back 10 units under the bottom edge, out of sight, rather than popping up on
        // the edge itself.
        QCOMPARE(b.pontos()[0].y, 100 + 10 * Medidas::u());
        b.desligar();
        const double y = b.pontos()[0].y;
        p->rt.clock.frames(10);
        QCOMPARE(b.pontos()[0].y, y);
    }

    void brilhosAndamPeloTempoEmPassosEspacados_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<int>("passosMax");  // steps in one second
        // 20 steps in 60 frames is one in three, and 15 in 30 is one in two.
        QTest::newRow("touched, 60 fps") << 60.0 << 20;
        QTest::newRow("at rest, 30 fps") << 30.0 << 15;
    }
    void brilhosAndamPeloTempoEmPassosEspacados()
    {
        QFETCH(double, fps);
        QFETCH(int, passosMax);
        Brilhos b;
        b.sorteio = [] { return 0.5; };
        b.montar(200, 1000, 1);
        p->rt.clock.setFrameRate(fps);
        b.ligar();
        const double y0 = b.pontos()[0].y;
        int passos = 0;
        double ultimoY = y0;
        for (int i = 0; i < int(fps); ++i) {
            p->rt.clock.frames(1);
            if (b.pontos()[0].y != ultimoY)
                ++passos;
            ultimoY = b.pontos()[0].y;
        }
        // One step fewer is accepted, as the last one may not have come due when the second ends.
        QVERIFY2(passos <= passosMax && passos >= passosMax - 1, qPrintable(QString::number(passos)));
        // Fewer steps, the same drift: each step covers the time since the last one.
        const double andado = (b.pontos()[0].y - y0) / b.pontos()[0].vy;
        QVERIFY2(andado > 0.9 && andado <= 1.0 + 1e-9, qPrintable(QString::number(andado)));
    }

    void pausaLongaMoveNoMaximoUmDecimo()
    {
        Brilhos b;
        b.sorteio = [] { return 0.5; };
        b.montar(200, 1000, 1);
        b.ligar();
        const double y0 = b.pontos()[0].y;
        // The step covers a tenth of a second at most, so after a stall the sparkles move on
        // gently instead of jumping.
        p->rt.clock.setFrameRate(1);  // one frame after a whole second
        p->rt.clock.frames(1);
        QCOMPARE(b.pontos()[0].y, y0 + b.pontos()[0].vy * 0.1);
    }

    void passoRepintaOndeOsBrilhosEstaoEEstavam()
    {
        new Picture(listras(QSize(800, 480)), p->stage->root());
        auto* b = new Brilhos(p->stage->root());
        // A fixed sequence; the first sparkle starts at the top, so it leaves and comes back at the bottom.
        // Inset in the window, as beside a safe area: where it leaves is still on screen.
        int i = 0;
        b->sorteio = [&i] { return i++ == 3 ? 0.0 : std::fmod(0.37 + i * 0.618, 1.0); };
        b->setPos(40, 40);
        b->montar(720, 400, 12);
        b->ligar();
        // A frame every 100 ms: the faster sparkles move past the few pixels the view adds around a repaint.
        p->rt.clock.setFrameRate(10);
        p->stage->show();
        QVERIFY(QTest::qWaitForWindowExposed(p->stage->view()));
        QTRY_VERIFY(p->stage->paintCount() > 0);
        QCoreApplication::processEvents();
        bool voltou = false;
        for (int passo = 0; passo < 30; ++passo) {
            const QImage antes = p->stage->grab();
            const double y = b->pontos()[0].y;
            RegioesPintadas regioes;
            p->stage->view()->viewport()->installEventFilter(&regioes);
            p->stage->resetPaintCount();
            p->rt.clock.frames(1);
            QTRY_VERIFY(p->stage->paintCount() > 0);
            QCoreApplication::processEvents();
            p->stage->view()->viewport()->removeEventFilter(&regioes);
            voltou = voltou || b->pontos()[0].y > y;
            // Every pixel a step changes is repainted, and little else.
            const QImage depois = p->stage->grab();
            for (int l = 0; l < depois.height(); ++l)
                for (int c = 0; c < depois.width(); ++c)
                    if (antes.pixel(c, l) != depois.pixel(c, l) && !regioes.pintada.contains(QPoint(c, l)))
                        QFAIL(qPrintable(QStringLiteral("(%1, %2) changed, not repainted").arg(c).arg(l)));
            QVERIFY(regioes.area() > 0 && regioes.area() < 800 * 480 / 10);
        }
        QVERIFY(voltou);
        auto* janela = dynamic_cast<QImage*>(p->stage->view()->backingStore()->paintDevice());
        QVERIFY(janela);
        QVERIFY(diferencaImagem(*janela, p->stage->grab()) <= 2);
    }

    void telaParadaNaoRepinta()
    {
        p->stage->show();
        auto* fundo = new Fundo(p->stage->root());
        fundo->montar(800, 480, Fundo::Estilo::Inicio);
        auto* painel = new Painel(p->stage->root());
        painel->desenhar(300, 200, 20, 20);
        painel->entrar();
        auto* b = new Botao(Botao::Tipo::Ouro, "Jogar", 0, 46);
        painel->miolo()->addChild(b);
        p->rt.clock.advance(1000);
        QVERIFY(!Animacao::rodando());
        QTRY_VERIFY_WITH_TIMEOUT(p->stage->paintCount() > 0, 5000);
        QCoreApplication::processEvents();
        p->stage->resetPaintCount();
        for (int i = 0; i < 30; ++i) {
            p->rt.clock.frames(1);
            QCoreApplication::processEvents();
        }
        QCOMPARE(p->stage->paintCount(), 0);
        // With the sparkles on, frames do repaint.
        fundo->ligar();
        for (int i = 0; i < 5; ++i) {
            p->rt.clock.frames(1);
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY_WITH_TIMEOUT(p->stage->paintCount() > 0, 5000);
    }
};

QTEST_MAIN(TstFundo)
#include "tst_fundo.moc"
