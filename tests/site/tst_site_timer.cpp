#include "SiteTimers.h"
#include "common/SiteTimer.h"
#include "runtime/ManualClock.h"
#include <QTest>
#include <memory>

// The site's timers on a given clock: they come as that clock moves, and
// only then; stopped or without their object, they do not come at all.
class SiteTimerTest : public QObject {
    Q_OBJECT
    ManualClock clock;
    ClockSiteTimers timers{clock};

private slots:
    void repeatsAtItsIntervalUntilStopped()
    {
        SiteTimer t(&timers);
        int ticks = 0;
        connect(&t, &SiteTimer::timeout, [&] { ++ticks; });
        t.start(250);
        QVERIFY(t.isActive());
        clock.advance(249);
        QCOMPARE(ticks, 0);
        clock.advance(1);
        QCOMPARE(ticks, 1);
        clock.advance(500);
        QCOMPARE(ticks, 3);
        t.stop();
        QVERIFY(!t.isActive());
        clock.advance(1000);
        QCOMPARE(ticks, 3);
    }

    void singleShotRestartsFromNow()
    {
        SiteTimer t(&timers);
        t.setSingleShot(true);
        t.setInterval(5000);
        int ticks = 0;
        connect(&t, &SiteTimer::timeout, [&] { ++ticks; });
        t.start();
        clock.advance(4000);
        t.start();  // still taking bytes: the wait starts over
        clock.advance(4000);
        QCOMPARE(ticks, 0);
        clock.advance(1000);
        QCOMPARE(ticks, 1);
        QVERIFY(!t.isActive());
        clock.advance(10000);
        QCOMPARE(ticks, 1);
    }

    void aTimerGoneBeforeItsTimeNeverComes()
    {
        int ticks = 0;
        auto t = std::make_unique<SiteTimer>(&timers);
        connect(t.get(), &SiteTimer::timeout, [&] { ++ticks; });
        t->start(100);
        t.reset();
        auto context = std::make_unique<QObject>();
        SiteTimer::singleShot(&timers, 100, context.get(), [&] { ++ticks; });
        context.reset();
        clock.advance(1000);
        QCOMPARE(ticks, 0);
    }

    void withoutASchedulerItIsRealTime()
    {
        SiteTimer t(nullptr);
        t.setSingleShot(true);
        bool came = false;
        connect(&t, &SiteTimer::timeout, [&] { came = true; });
        t.start(1);
        clock.advance(1000);  // another clock moving changes nothing
        QVERIFY(!came);
        QTRY_VERIFY_WITH_TIMEOUT(came, 5000);
    }
};

QTEST_MAIN(SiteTimerTest)
#include "tst_site_timer.moc"
