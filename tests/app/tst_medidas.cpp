/*
 * Checks the conversion from dp to pixels, the conversion of durations to frames, and the
 * registered fonts. Medidas and Tempo are used through static calls, so a measurement or a stage
 * set by one call is what the later ones work with; that is why the tests call medir(),
 * usarPalco() or registrarFontes() before they read anything that rests on it. The tables hold
 * results worked out by hand for the limits and the rounding.
 */
#include "TestRuntime.h"
#include "base/Medidas.h"
#include "runtime/Fonts.h"
#include <QFontInfo>
#include "base/Tempo.h"
#include "runtime/Stage.h"
#include <QtTest>

class TstMedidas : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
    }
    void cleanup()
    {
        rt.reset();
    }

    void medir_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("longo");
        QTest::addColumn<double>("curto");
        QTest::addColumn<double>("u");
        QTest::addColumn<double>("larguraDp");
        QTest::addColumn<double>("alturaDp");
        // u is the pixels in one dp, density / 160: 480 / 160 = 3, and the short side of 1080 / 3
        // = 360 dp lies within 330 to 480, so u stands.
        QTest::newRow("density 480") << 480.0 << 2340.0 << 1080.0 << 3.0 << 780.0 << 360.0;
        // Density gives u = 1 and a short side of 1080 dp, above 480, so u is raised to 1080 / 480
        // = 2.25.
        QTest::newRow("too many dp") << 160.0 << 2340.0 << 1080.0 << 2.25 << 1040.0 << 480.0;
        // Density gives u = 3 and a short side of 240 dp, below 330, so u drops to 720 / 330,
        // about 2.18.
        QTest::newRow("too few dp") << 480.0 << 1600.0 << 720.0 << 720.0 / 330 << 1600 / (720.0 / 330) << 330.0;
        // A density of 50 is not believed; u comes from the short side instead, taken as 360 dp:
        // 720 / 360 = 2.
        QTest::newRow("density out of range") << 50.0 << 1600.0 << 720.0 << 2.0 << 800.0 << 360.0;
        QTest::newRow("density 900 in range") << 900.0 << 4000.0 << 2000.0 << 900.0 / 160 << 4000 / 5.625 << 2000 / 5.625;
        // Bringing 200 px up to 330 dp would need u near 0.61, but u stops at 0.75, so the short
        // side ends at about 267 dp, under the usual minimum.
        QTest::newRow("floor") << 480.0 << 400.0 << 200.0 << 0.75 << 400 / 0.75 << 200 / 0.75;
    }
    void medir()
    {
        QFETCH(double, dpi);
        QFETCH(double, longo);
        QFETCH(double, curto);
        QFETCH(double, u);
        QFETCH(double, larguraDp);
        QFETCH(double, alturaDp);
        Medidas::medir(longo, curto, dpi);
        QVERIFY(qFuzzyCompare(Medidas::u(), u));
        QVERIFY(qFuzzyCompare(Medidas::larguraDp(), larguraDp));
        QVERIFY(qFuzzyCompare(Medidas::alturaDp(), alturaDp));
    }

    void arredondamento_data()
    {
        QTest::addColumn<double>("u");
        QTest::addColumn<double>("dp");
        QTest::addColumn<int>("px");
        QTest::addColumn<double>("pxf");
        QTest::addColumn<int>("linha");
        // px may round down to 0, yet linha keeps at least 1 pixel so that a thin line doesn't
        // vanish.
        QTest::newRow("tiny") << 2.0 << 0.2 << 0 << 0.4 << 1;
        QTest::newRow("half rounds up") << 2.0 << 0.25 << 1 << 0.5 << 1;
        QTest::newRow("just under half") << 2.0 << 0.24 << 0 << 0.48 << 1;
        // Together with the next row this fixes halves as rounding up: rounding to even would give
        // 2 for 2.5 and 4 for 3.5.
        QTest::newRow("2.5 up") << 1.0 << 2.5 << 3 << 2.5 << 3;
        QTest::newRow("3.5 up") << 1.0 << 3.5 << 4 << 3.5 << 4;
        QTest::newRow("u 2.75") << 2.75 << 14.0 << 39 << 38.5 << 39;
        QTest::newRow("zero") << 2.0 << 0.0 << 0 << 0.0 << 1;
    }
    void arredondamento()
    {
        QFETCH(double, u);
        QFETCH(double, dp);
        QFETCH(int, px);
        QFETCH(double, pxf);
        QFETCH(int, linha);
        // u is set through a measurement: density u*160, a short side inside 330..480 dp.
        Medidas::medir(400 * u, 400 * u, u * 160);
        QVERIFY(qFuzzyCompare(Medidas::u(), u));
        QCOMPARE(Medidas::px(dp), px);
        QVERIFY(qFuzzyCompare(1 + Medidas::pxf(dp), 1 + pxf));
        QCOMPARE(Medidas::linha(dp), linha);
    }

    void linhaDefaultIsOneDp()
    {
        // Density 480 gives u = 3 and 1200 / 3 = 400 dp is within the limits, so one dp is 3 px.
        Medidas::medir(1200, 1200, 480);
        QCOMPARE(Medidas::linha(), 3);
    }

    void quadros()
    {
        QCOMPARE(Tempo::atual(), 25.0);  // before the governor sets the stage
        // A tenth of a frame would round to 0, but a duration lasts at least one frame.
        QCOMPARE(Tempo::quadros(0.1), 1);
        Stage stage(QSize(100, 100));
        Tempo::usarPalco(&stage);
        stage.setFrameRate(60);
        // Durations are counted in frames of a 25 per second timeline and converted to the stage's
        // rate: 25 is one second, thus 60 frames, and 5 is 5 / 25 * 60 = 12.
        QCOMPARE(Tempo::quadros(25), 60);
        QCOMPARE(Tempo::quadros(5), 12);
        QCOMPARE(Tempo::segundos(1.5), 1.5);
    }

    void fontesRegistradas()
    {
        Medidas::registrarFontes();
        QVERIFY(Medidas::fontesRegistradas());
        const QFont f = Medidas::fonte(Medidas::CINZEL_900, 20);
        QCOMPARE(f.family(), QStringLiteral("Cinzel"));
        QCOMPARE(f.weight(), QFont::Black);
        QCOMPARE(Medidas::fonte(Medidas::INTER_600, 12).weight(), QFont::DemiBold);
        QCOMPARE(Medidas::fonte(QString(), 12).family(), QStringLiteral("Inter"));
    }

    // The game's texts name "Arial": it resolves to the embedded metric twin,
    // its bold face a face of its own, not the app's sans.
    void arialIsTheEmbeddedTwin_data()
    {
        QTest::addColumn<bool>("negrito");
        QTest::addColumn<QString>("estilo");
        QTest::newRow("regular") << false << "Regular";
        QTest::newRow("bold") << true << "Bold";
    }
    void arialIsTheEmbeddedTwin()
    {
        QFETCH(bool, negrito);
        QFETCH(QString, estilo);
        Medidas::registrarFontes();
        QVERIFY(Fonts::has(QString::fromLatin1(Medidas::ARIAL)));
        QCOMPARE(Fonts::resolved(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
        QFont f = Medidas::fonte(QStringLiteral("Arial"), 11);
        f.setBold(negrito);
        // QFont repeats the family that was asked for; QFontInfo tells which face was matched, so
        // only it can show that "Arial" leads to the embedded font.
        const QFontInfo info(f);
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
        // The style name shows that bold comes from a Bold face and not from a thickened Regular.
        QCOMPARE(info.styleName(), estilo);
        QCOMPARE(info.bold(), negrito);
        QVERIFY(info.family() != Medidas::fonte(Medidas::INTER_700, 11).family());
    }

private:
    std::unique_ptr<TestRuntime> rt;
};

QTEST_MAIN(TstMedidas)
#include "tst_medidas.moc"
