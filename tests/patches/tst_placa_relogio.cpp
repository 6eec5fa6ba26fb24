/*
 * Runs the clock plate against a manually advanced clock, so its dates, minutes and timers come
 * out exactly. The stage, class space and services are built before each row and share that clock;
 * a test then registers a synced time source or leaves it out, attaches a button, builds the plate
 * and advances time. Checks read the plate's text and label, the collected log lines and the
 * number of pending timers. The time source has to be in place before the plate is built, because
 * the first text is ready on construction.
 */
#include "BarraStandIns.h"
#include "TestRuntime.h"
#include "base/Medidas.h"
#include "barra/PlacaRelogio.h"
#include "runtime/ModuleServices.h"
#include "runtime/Stage.h"
#include "runtime/Text.h"
#include <QtTest>
#include <ctime>
#include <memory>

// The clock plate on a stand-in button: its text from the game server's
// clock (or the fixed UTC-3 fallback), its place in the plate's box and its
// timer, which runs only while the button is on the display.
class TstPlacaRelogio : public QObject {
    Q_OBJECT

    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<Stage> palco;
    std::unique_ptr<ClassSpace> espaco;
    std::unique_ptr<ModuleServices> servicos;
    // Filled through the services' log callback and emptied in init(), so a row sees just its own
    // lines.
    QStringList log;
    QByteArray tzAntes;
    // qgetenv gives an empty array both for an unset TZ and for an empty one; this flag tells
    // cleanup() which of the two to restore.
    bool tinhaTz = false;

    // Puts a time source synced to d and t where the plate looks for the game's clock. It is built
    // on rt->clock, so advancing that clock moves the server time too.
    TempoFalso* comTempo(const QDate& d, const QTime& t)
    {
        auto* tempo = new TempoFalso(rt->clock);
        tempo->sincronizar(d, t);
        definirInstancia(*espaco, GameName::TimeManager, tempo);
        return tempo;
    }
    // The button is already on the display when the caller builds a plate on it, so the plate's
    // timer runs from the start. fundo picks the kind of background, as listed in the dressing
    // test's rows.
    BotaoFalso* botaoNoPalco(int fundo = 0)
    {
        auto* b = new BotaoFalso(fundo);
        palco->root()->addChild(b);
        return b;
    }
    // Changing the variable is not enough: tzset() makes the C library read TZ again.
    static void fuso(const QByteArray& tz)
    {
        qputenv("TZ", tz);
        tzset();
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so no row inherits
    // another's clock or zone.
    void init()
    {
        tinhaTz = qEnvironmentVariableIsSet("TZ");
        tzAntes = qgetenv("TZ");
        rt = std::make_unique<TestRuntime>();
        Medidas::registrarFontes();  // as the app does before any session
        log.clear();
        palco = std::make_unique<Stage>(QSize(1000, 600));
        espaco = std::make_unique<ClassSpace>(nullptr, QStringLiteral("sessao"));
        ModuleServices::Setup s;
        s.name = QStringLiteral("injecao");
        s.space = espaco.get();
        // The services keep working on this clock, so rt has to outlive them.
        s.clock = &rt->clock;
        s.log = [this](const QString& l) { log << l; };
        servicos = std::make_unique<ModuleServices>(s);
        espaco->defineStatic(QString::fromLatin1(PlacaRelogio::NOME), new PlacaRelogioClasse(servicos.get()));
    }
    // Runs after failed rows too. The services go before the stage and class space, and the clock
    // they were given goes last.
    void cleanup()
    {
        servicos.reset();
        palco.reset();
        espaco.reset();
        // No event loop runs between rows, so deleteLater() requests are carried out here, while
        // the clock still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rt.reset();
        if (tinhaTz)
            fuso(tzAntes);
        else {
            qunsetenv("TZ");
            tzset();
        }
    }

    void textFollowsTheServerClock_data()
    {
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<QTime>("hora");
        QTest::addColumn<int>("depoisMs");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("saturday afternoon") << QDate(2025, 12, 20) << QTime(16, 35, 10) << 0 << "Sáb 20/12 • 16:35";
        // 23:59:30 plus 29 s is 23:59:59, still the old day; the next row adds one second more and
        // must change both day and minute.
        QTest::newRow("half a minute before midnight") << QDate(2025, 12, 20) << QTime(23, 59, 30) << 29000
                                                       << "Sáb 20/12 • 23:59";
        QTest::newRow("at midnight") << QDate(2025, 12, 20) << QTime(23, 59, 30) << 30000 << "Dom 21/12 • 00:00";
        // 23:59:59.500 plus 1 s is 00:00:00.500, so day, month and year roll over within a single
        // second.
        QTest::newRow("into the new year") << QDate(2025, 12, 31) << QTime(23, 59, 59, 500) << 1000
                                           << "Qui 01/01 • 00:00";
        QTest::newRow("single digits") << QDate(2026, 3, 2) << QTime(7, 5) << 0 << "Seg 02/03 • 07:05";
        QTest::newRow("an hour on") << QDate(2026, 3, 2) << QTime(7, 5) << 3600000 << "Seg 02/03 • 08:05";
    }
    void textFollowsTheServerClock()
    {
        QFETCH(QDate, dia);
        QFETCH(QTime, hora);
        QFETCH(int, depoisMs);
        QFETCH(QString, esperado);
        comTempo(dia, hora);
        BotaoFalso* b = botaoNoPalco();
        PlacaRelogio placa(espaco.get(), servicos.get(), b);
        rt->clock.advance(depoisMs);
        QCOMPARE(placa.texto(), esperado);
        QCOMPARE(qobject_cast<Text*>(placa.rotulo())->text(), esperado);
        // An empty result shows that the fallback, which logs a line naming TimeManager, was not
        // taken.
        QVERIFY(log.filter(QStringLiteral("TimeManager")).isEmpty());
    }

    void serverWallClockWhateverTheDeviceZone_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<int>("desvioH");  // the zone's offset in December
        QTest::newRow("UTC") << QByteArray("UTC0") << 0;
        // POSIX zone strings count westwards, so the sign is reversed: JST-9 is nine hours ahead
        // of UTC.
        QTest::newRow("UTC+9") << QByteArray("JST-9") << 9;
        QTest::newRow("UTC-3") << QByteArray("BRT3") << -3;
        QTest::newRow("UTC+14") << QByteArray("LINT-14") << 14;
        QTest::newRow("UTC-8") << QByteArray("PST8") << -8;
    }
    void serverWallClockWhateverTheDeviceZone()
    {
        QFETCH(QByteArray, tz);
        QFETCH(int, desvioH);
        fuso(tz);
        // The zone really is in force for Qt's local time.
        QCOMPARE(QDateTime(QDate(2025, 12, 20), QTime(12, 0), Qt::LocalTime).offsetFromUtc(), desvioH * 3600);
        comTempo(QDate(2025, 12, 20), QTime(16, 35));
        PlacaRelogio placa(espaco.get(), servicos.get(), botaoNoPalco());
        QCOMPARE(placa.texto(), QStringLiteral("Sáb 20/12 • 16:35"));
        // 25 minutes from 16:35 reaches 17:00, so the hour has to change under the foreign zone as
        // well.
        rt->clock.advance(25 * 60000);
        QCOMPARE(placa.texto(), QStringLiteral("Sáb 20/12 • 17:00"));
    }

    void withoutTheGameClockShowsFixedUtcMinusThree_data()
    {
        QTest::addColumn<int>("caso");  // 0 no class, 1 no instance, 2 not synced yet
        QTest::newRow("no time manager") << 0;
        QTest::newRow("no instance") << 1;
        QTest::newRow("not synced yet") << 2;
    }
    void withoutTheGameClockShowsFixedUtcMinusThree()
    {
        QFETCH(int, caso);
        // A plain QObject under the class name makes the class exist with no instance to offer.
        if (caso == 1)
            espaco->defineStatic(QString::fromLatin1(GameName::TimeManager), new QObject);
        // An instance is present, but sincronizar() was never called on it.
        if (caso == 2)
            definirInstancia(*espaco, GameName::TimeManager, new TempoFalso(rt->clock));
        // 02:00 UTC on a Monday.
        rt->clock.setWallStart(QDateTime(QDate(2025, 12, 22), QTime(2, 0), Qt::UTC).toMSecsSinceEpoch() - rt->clock.now());
        // The wall time is set first because the text is computed on construction. 02:00 UTC on
        // Monday the 22nd less three hours is 23:00 on Sunday the 21st, so the weekday and date
        // must shift too.
        PlacaRelogio placa(espaco.get(), servicos.get(), botaoNoPalco());
        QCOMPARE(placa.texto(), QStringLiteral("Dom 21/12 • 23:00"));
        rt->clock.advance(5 * 60000);
        QCOMPARE(placa.texto(), QStringLiteral("Dom 21/12 • 23:05"));
        // Said once for the plate, not on every refresh.
        QCOMPARE(log.filter(QStringLiteral("TimeManager")),
                 QStringList{QStringLiteral("injecao: placa do relogio: sem o TimeManager do jogo; usando o relogio do PC em UTC-3")});
    }

    void plateDressesTheButtonAndCentresTheText_data()
    {
        QTest::addColumn<int>("fundo");  // see BotaoFalso
        QTest::addColumn<QPointF>("em");
        QTest::addColumn<QString>("aviso");  // the log line, "" for none
        QTest::newRow("picture at the origin") << 0 << QPointF() << "";
        QTest::newRow("picture moved") << 0 << QPointF(6, -3) << "";
        QTest::newRow("a node that is no picture") << 1 << QPointF() << "o botao nao tem Bitmap de fundo (Node)";
        QTest::newRow("no background") << 2 << QPointF() << "o botao nao tem Bitmap de fundo (null)";
    }
    void plateDressesTheButtonAndCentresTheText()
    {
        QFETCH(int, fundo);
        QFETCH(QPointF, em);
        QFETCH(QString, aviso);
        comTempo(QDate(2025, 12, 20), QTime(16, 35));
        auto* b = new BotaoFalso(fundo, em);
        palco->root()->addChild(b);
        PlacaRelogio placa(espaco.get(), servicos.get(), b);
        // Comparing whole lists also catches a repeated warning, or one given for a proper
        // picture.
        QCOMPARE(log.filter(QStringLiteral("Bitmap")),
                 aviso.isEmpty() ? QStringList() : QStringList{QStringLiteral("injecao: placa do relogio: ") + aviso});
        // Not a button any more.
        QCOMPARE(b->buttonMode, false);
        QCOMPARE(b->useHandCursor, false);
        // Entered just for rows whose background is a picture; the other two still check the label
        // below.
        if (auto* figura = qobject_cast<Picture*>(b->backgound())) {
            // The plate's own picture, smoothed, in the box the style's picture had.
            QCOMPARE(figura->image().size(), QSize(232, 100));
            QVERIFY(figura->image().pixelColor(116, 60) != QColor(Qt::red));
            QVERIFY(figura->smoothing());
            QCOMPARE(figura->boundsInParent(), QRectF(em, QSizeF(116, 50)));
        }
        auto* t = qobject_cast<Text*>(placa.rotulo());
        QVERIFY(t);
        QCOMPARE(t->parentNode(), static_cast<Node*>(b));
        QCOMPARE(b->childNodes().last(), static_cast<Node*>(t));  // on top
        QVERIFY(!t->interactive());
        // Centred in the 108 x 28 box 4 right and 17 down from the picture's corner.
        const QPointF canto = fundo == 0 ? em : QPointF();
        // For example, with the picture at x 6 and text 80 wide: 6 + 4 + (108 - 80) / 2 = 24.
        QCOMPARE(t->x(), std::round(canto.x() + 4 + (108 - t->textWidth()) / 2));
        // The final 1 is taken off after rounding, so the text sits one unit above the true
        // centre.
        QCOMPARE(t->y(), std::round(canto.y() + 17 + (28 - t->textHeight()) / 2) - 1);
        // The lower bound rules out an empty or unmeasured text, the upper one a text wider than
        // its box.
        QVERIFY(t->textWidth() > 20 && t->textWidth() < 108);
        QCOMPARE(t->filters().size(), 2);
    }

    void timerRunsOnlyWhileTheButtonIsOnTheDisplay()
    {
        comTempo(QDate(2025, 12, 20), QTime(16, 35));
        auto* suporte = new Node;  // the toolbar, off the display at first
        auto* b = new BotaoFalso;
        suporte->addChild(b);
        auto placa = std::make_unique<PlacaRelogio>(espaco.get(), servicos.get(), b);
        QCOMPARE(placa->texto(), QStringLiteral("Sáb 20/12 • 16:35"));  // shown at once
        QVERIFY(!placa->relogioAtivo());
        rt->clock.advance(2 * 60000);
        // Two minutes passed without a refresh, so the text is deliberately stale here.
        QCOMPARE(placa->texto(), QStringLiteral("Sáb 20/12 • 16:35"));
        QCOMPARE(rt->clock.pendingTimers(), 0);

        // The toolbar joins the display: a refresh at once, then every second.
        palco->root()->addChild(suporte);
        QVERIFY(placa->relogioAtivo());
        // The time source kept running off the display: 16:35 plus the two minutes is 16:37, with
        // no further advance needed.
        QCOMPARE(placa->texto(), QStringLiteral("Sáb 20/12 • 16:37"));
        rt->clock.advance(60000);
        QCOMPARE(placa->texto(), QStringLiteral("Sáb 20/12 • 16:38"));

        // Leaving with its toolbar stops it; coming back starts one timer again.
        suporte->removeFromParent();
        QVERIFY(!placa->relogioAtivo());
        QCOMPARE(rt->clock.pendingTimers(), 0);
        palco->root()->addChild(suporte);
        palco->root()->addChild(suporte);  // moved to the top: still one timer
        QVERIFY(placa->relogioAtivo());
        QCOMPARE(rt->clock.pendingTimers(), 1);

        placa->dispose();
        QVERIFY(!placa->relogioAtivo());
        QCOMPARE(rt->clock.pendingTimers(), 0);
        // The label is deleted later rather than inside dispose(), so the request must be carried
        // out before rotulo() can read null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!placa->rotulo());
        QCOMPARE(b->childNodes().size(), 1);  // only its picture
        // Joining the display again must not revive a disposed plate.
        suporte->removeFromParent();
        palco->root()->addChild(suporte);
        QVERIFY(!placa->relogioAtivo());
        // The plate goes before the toolbar that carries its button.
        placa.reset();
        delete suporte;
    }

    // No joining event follows construction here, so the plate must notice by itself that its
    // button is already displayed.
    void alreadyOnTheDisplayStartsAtOnce()
    {
        comTempo(QDate(2025, 12, 20), QTime(16, 35));
        PlacaRelogio placa(espaco.get(), servicos.get(), botaoNoPalco());
        QVERIFY(placa.relogioAtivo());
        QCOMPARE(rt->clock.pendingTimers(), 1);
    }
};

QTEST_MAIN(TstPlacaRelogio)
#include "tst_placa_relogio.moc"
