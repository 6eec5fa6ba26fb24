/*
 * Checks how the app fits its own screen and the 1000x600 game onto stages of many shapes. One
 * table feeds AreaSegura directly with stage, screen and insets; the other tests build a Stage and
 * a VornakCelular on it, switch modoJogo on and read scale, margins, the frame layer and the log
 * back. The expected numbers are worked out by hand in the tables, so a change to a cap or a
 * threshold has to be carried into them. Every test runs inside a TestRuntime made by init() and
 * dropped by cleanup().
 */
#include "TestRuntime.h"
#include "app/AreaSegura.h"
#include "app/VornakCelular.h"
#include "data/Dados.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include <QtTest>

class TstGeometria : public QObject {
    Q_OBJECT
private slots:
    void init() { rt = std::make_unique<TestRuntime>(); }
    void cleanup()
    {
        // Objects handed to deleteLater() are destroyed here, while the runtime still exists;
        // after rt.reset() their destructors would run without it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rt.reset();
    }

    void areaSegura_data()
    {
        QTest::addColumn<QSize>("palco");
        QTest::addColumn<QRect>("tela");
        QTest::addColumn<QMargins>("insets");
        QTest::addColumn<QString>("recorte");
        QTest::addColumn<QRect>("esperado");
        const QMargins nada;
        QTest::newRow("no system area") << QSize(1280, 720) << QRect() << nada << "" << QRect(0, 0, 1280, 720);
        QTest::newRow("left notch landscape") << QSize(2340, 1080) << QRect(0, 0, 2340, 1080) << QMargins(90, 0, 0, 0) << ""
                                              << QRect(90, 0, 2250, 1080);
        // The left inset may take at most 12% of the stage width: 0.12 * 2000 = 240, so 240 of the
        // 300 px are kept and 1760 remain.
        QTest::newRow("left inset capped at 12%") << QSize(2000, 1000) << QRect(0, 0, 2000, 1000) << QMargins(300, 0, 0, 0)
                                                  << "" << QRect(240, 0, 1760, 1000);
        // The stage lacks 100 of the screen's 2000 px, and those already cover part of the insets.
        // The expected numbers take them from the left first (80 becomes 0) and the other 20 from
        // the right (50 becomes 30), leaving 1900 - 30 = 1870.
        QTest::newRow("stage narrower than screen") << QSize(1900, 1000) << QRect(0, 0, 2000, 1000)
                                                    << QMargins(80, 0, 50, 0) << "" << QRect(0, 0, 1870, 1000);
        // The same reckoning on the vertical axis: the stage is 60 px short, so the top inset of
        // 90 shrinks to 30 and 940 - 30 = 910 remain.
        QTest::newRow("stage lower than screen") << QSize(2000, 940) << QRect(0, 0, 2000, 1000) << QMargins(0, 90, 0, 0)
                                                 << "" << QRect(0, 30, 2000, 910);
        // Top and bottom have different caps: 150 px above and 120 below, which leaves 1000 - 270
        // = 730.
        QTest::newRow("caps top 15% bottom 12%") << QSize(1000, 1000) << QRect(0, 0, 1000, 1000)
                                                 << QMargins(0, 400, 0, 400) << "" << QRect(0, 150, 1000, 730);
        // A simulated cut-out is capped at 15% of the width, not at the 12% of a side inset: 0.15
        // * 1280 = 192, and 1280 - 192 = 1088.
        QTest::newRow("cut-out right capped") << QSize(1280, 720) << QRect() << nada << "direita:400" << QRect(0, 0, 1088, 720);
        QTest::newRow("cut-out left") << QSize(2340, 1080) << QRect() << nada << "esquerda:90" << QRect(90, 0, 2250, 1080);
    }
    void areaSegura()
    {
        QFETCH(QSize, palco);
        QFETCH(QRect, tela);
        QFETCH(QMargins, insets);
        QFETCH(QString, recorte);
        QFETCH(QRect, esperado);
        AreaSegura a;
        // The cut-out is written as side:pixels, so "direita:400" gives recorteLado "direita" and
        // recortePx 400.
        if (!recorte.isEmpty()) {
            a.recorteLado = recorte.section(':', 0, 0);
            a.recortePx = recorte.section(':', 1).toInt();
        }
        // An empty QRect is not valid, so the rows with QRect() run as a device that reports no
        // system area.
        a.sistema = tela.isValid();
        a.tela = tela;
        a.segura = tela.marginsRemoved(insets);
        QCOMPARE(a.calcular(palco.width(), palco.height()), esperado);
    }

    void modoJogo_data()
    {
        QTest::addColumn<QSize>("palco");
        QTest::addColumn<QString>("telaJogo");
        QTest::addColumn<double>("ex");
        QTest::addColumn<double>("ey");
        QTest::addColumn<double>("mx");
        QTest::addColumn<double>("my");
        QTest::addColumn<bool>("moldura");
        QTest::addColumn<QString>("log");
        // Filling stretches each axis on its own: 2400 / 1000 = 2.4 across and 1080 / 600 = 1.8
        // down, with no margins and so nothing to draw in the frame layer.
        QTest::newRow("wide phone fills") << QSize(2400, 1080) << "preencher" << 2.4 << 1.8 << 0.0 << 0.0 << false
                                          << "tela do jogo: preencher a tela";
        // Filling would need 1.28 across against 1.333 down, a ratio of 0.96, which is too narrow.
        // Both axes then take 1.28, the game is 768 px high and (800 - 768) / 2 = 16 px are left
        // above and below.
        QTest::newRow("16:10 too narrow") << QSize(1280, 800) << "preencher" << 1.28 << 1.28 << 0.0 << 16.0 << true
                                          << "tela do jogo: preencher pedido, mas a tela e mais estreita que o jogo: proporcao original";
        // Here the ratio is 0.995 / 1.0 and filling is still accepted, with the slight squeeze
        // that brings.
        QTest::newRow("threshold inclusive") << QSize(995, 600) << "preencher" << 0.995 << 1.0 << 0.0 << 0.0 << false
                                             << "tela do jogo: preencher a tela";
        QTest::newRow("tablet 4:3") << QSize(2048, 1536) << "preencher" << 2.048 << 2.048 << 0.0 << 153.6 << true
                                    << "tela do jogo: preencher pedido, mas a tela e mais estreita que o jogo: proporcao original";
        // The original proportion uses the smaller scale on both axes: 1.8 makes the game 1800 px
        // wide, and (2520 - 1800) / 2 = 360 px stay free on each side.
        QTest::newRow("21:9 original") << QSize(2520, 1080) << "original" << 1.8 << 1.8 << 360.0 << 0.0 << true
                                       << "tela do jogo: proporcao original";
        const QString cheia = "tela do jogo: preencher a tela";
        const QString original = "tela do jogo: proporcao original";
        const QString estreita = "tela do jogo: preencher pedido, mas a tela e mais estreita que o jogo: proporcao original";
        QTest::newRow("phone fills") << QSize(2340, 1080) << "preencher" << 2.34 << 1.8 << 0.0 << 0.0 << false << cheia;
        QTest::newRow("phone original") << QSize(2340, 1080) << "original" << 1.8 << 1.8 << 270.0 << 0.0 << true << original;
        QTest::newRow("desktop 720p fills") << QSize(1280, 720) << "preencher" << 1.28 << 1.2 << 0.0 << 0.0 << false << cheia;
        QTest::newRow("desktop 720p original") << QSize(1280, 720) << "original" << 1.2 << 1.2 << 40.0 << 0.0 << true << original;
        QTest::newRow("1600x720 fills") << QSize(1600, 720) << "preencher" << 1.6 << 1.2 << 0.0 << 0.0 << false << cheia;
        QTest::newRow("1600x720 original") << QSize(1600, 720) << "original" << 1.2 << 1.2 << 200.0 << 0.0 << true << original;
        QTest::newRow("21:9 fills") << QSize(2520, 1080) << "preencher" << 2.52 << 1.8 << 0.0 << 0.0 << false << cheia;
        // The request to fill is refused, so the numbers equal those of the "original" row below;
        // only the log line tells the two cases apart.
        QTest::newRow("folded too narrow") << QSize(1200, 1080) << "preencher" << 1.2 << 1.2 << 0.0 << 180.0 << true << estreita;
        QTest::newRow("folded original") << QSize(1200, 1080) << "original" << 1.2 << 1.2 << 0.0 << 180.0 << true << original;
        QTest::newRow("tablet original") << QSize(2048, 1536) << "original" << 2.048 << 2.048 << 0.0 << 153.6 << true << original;
    }
    void modoJogo()
    {
        QFETCH(QSize, palco);
        QFETCH(QString, telaJogo);
        QFETCH(double, ex);
        QFETCH(double, ey);
        QFETCH(double, mx);
        QFETCH(double, my);
        QFETCH(bool, moldura);
        QFETCH(QString, log);
        Stage stage(palco);
        // The choice has to be stored before modoJogo(true), which works out the scale from it.
        QVERIFY(Dados::mudarTelaJogo(telaJogo));
        VornakCelular app(stage, Ligacoes{});
        app.modoJogo(true);
        QVERIFY(qFuzzyCompare(app.geometria().escalaJogoX(), ex));
        QVERIFY(qFuzzyCompare(app.geometria().escalaJogoY(), ey));
        // qFuzzyCompare is of no use when one value is zero, and many margins are, so both sides
        // are shifted by 1.
        QVERIFY(qFuzzyCompare(1 + app.geometria().margemJogoX(), 1 + mx));
        QVERIFY(qFuzzyCompare(1 + app.geometria().margemJogoY(), 1 + my));
        QCOMPARE(!app.camadas().moldura()->empty(), moldura);
        // The layer is shown in game mode even when it holds no drawing, so visibility and content
        // are checked apart.
        QVERIFY(app.camadas().moldura()->isVisible());
        QVERIFY(Log::ultimas().join('\n').contains("] " + log));
        // The app's root draws in device pixels above the scaled game.
        const QPointF canto = app.raiz()->mapToScene(QPointF(0, 0));
        // Applies the game's scale and margins to the root's corner; it must land on pixel (0, 0),
        // which holds only if the root undoes that transform.
        const QPointF naTela = QTransform(ex, 0, 0, ey, mx, my).map(canto);
        QVERIFY(qAbs(naTela.x()) < 1e-6 && qAbs(naTela.y()) < 1e-6);
        // The game's whole 1000x600 is on the screen, touching two opposite edges.
        const QRectF jogo = QTransform(app.geometria().escalaJogoX(), 0, 0, app.geometria().escalaJogoY(), app.geometria().margemJogoX(), app.geometria().margemJogoY())
                                .mapRect(QRectF(0, 0, 1000, 600));
        // The 1e-6 slack on each side absorbs rounding, as scales such as 2.048 are not exact in
        // binary.
        QVERIFY(QRectF(-1e-6, -1e-6, palco.width() + 2e-6, palco.height() + 2e-6).contains(jogo));
        QVERIFY(qAbs(jogo.width() - palco.width()) < 1e-6 || qAbs(jogo.height() - palco.height()) < 1e-6);
        if (!moldura)
            QCOMPARE(jogo.size(), QSizeF(palco));
        // Leaving game mode must put the scale back to 1, hide the frame layer and bring the stage
        // to 60 frames per second.
        app.modoJogo(false);
        QCOMPARE(app.geometria().escalaJogoX(), 1.0);
        QVERIFY(!app.camadas().moldura()->isVisible());
        QCOMPARE(stage.frameRate(), 60.0);
    }

    void letterboxBarsHugTheGame()
    {
        // No telaJogo is set here because the result doesn't depend on it: this stage is too
        // narrow to fill, so either choice gives 16 px bars.
        Stage stage(QSize(1280, 800));
        VornakCelular app(stage, Ligacoes{});
        app.modoJogo(true);
        // Bars above and below; the gold frame and shadow hug the 1280x768 game area.
        const QRectF b = app.camadas().moldura()->boundingRect();
        QVERIFY(b.top() <= 0 && b.bottom() >= 800);
        const QImage img = stage.grab();
        // Row 4 lies inside the 16 px top bar, while (640, 400) below is the centre of the game
        // area.
        const QColor barra(img.pixel(640, 4));
        QVERIFY(barra.blue() > barra.red());       // the navy gradient
        QCOMPARE(QColor(img.pixel(640, 400)), QColor(0x0A0F1F));  // game area untouched
    }

    void resizeInGameModeIsTakenByTheSignature()
    {
        Stage stage(QSize(2400, 1080));
        VornakCelular app(stage, Ligacoes{});
        app.modoJogo(true);
        stage.resize(QSize(1280, 800));
        // The resize alone is not enough for the check: one frame of the test clock has to pass
        // before the geometry is read.
        rt->clock.frames(1);
        QCOMPARE(app.geometria().larguraTela(), 1280);
        QVERIFY(qFuzzyCompare(app.geometria().escalaJogoX(), 1.28));
        QVERIFY(!app.camadas().moldura()->empty());
    }

    void cutOutOverlayAndSafeArea()
    {
        Stage stage(QSize(1280, 720));
        ArgumentosPc args = ArgumentosPc::ler({"recorte=direita:400"});
        VornakCelular app(stage, Ligacoes{}, args);
        // The safe area gives up only the capped 192 px, though the argument asks for 400.
        QCOMPARE(app.seguro(), QRect(0, 0, 1088, 720));
        QVERIFY(Log::ultimas().join('\n').contains("teste no PC: recorte de camera simulado direita 400 px"));
        // The strip drawn is the full 400 px.
        QVERIFY(qAbs(app.camadas().recorte()->boundingRect().left() - 880) < 2);
    }

private:
    std::unique_ptr<TestRuntime> rt;
};

QTEST_MAIN(TstGeometria)
#include "tst_geometria.moc"
