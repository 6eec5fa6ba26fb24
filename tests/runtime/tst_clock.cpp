#include "TestRuntime.h"
#include <QtTest>

class TstClock : public QObject {
    Q_OBJECT
private slots:
    void init() { rt = std::make_unique<TestRuntime>(); }
    void cleanup() { rt.reset(); }

    void timersFireInTimeOrder()
    {
        QStringList order;
        rt->clock.after(300, [&] { order << "c"; });
        rt->clock.after(100, [&] { order << "a"; });
        rt->clock.after(100, [&] { order << "b"; });  // same time: registration order
        rt->clock.advance(99);
        QVERIFY(order.isEmpty());
        rt->clock.advance(1);
        QCOMPARE(order, QStringList({"a", "b"}));
        rt->clock.advance(200);
        QCOMPARE(order, QStringList({"a", "b", "c"}));
        QCOMPARE(rt->clock.now(), qint64(300));
    }

    void repeatingTimerAndCancel()
    {
        int n = 0;
        Handle h = rt->clock.every(50, [&] { ++n; });
        rt->clock.advance(175);
        QCOMPARE(n, 3);
        h.cancel();
        QVERIFY(!h.active());
        rt->clock.advance(500);
        QCOMPARE(n, 3);
        h.cancel();  // twice is harmless
    }

    void cancelFromInsideAnotherCallback()
    {
        int fired = 0;
        Handle later;
        rt->clock.after(10, [&] { later.cancel(); });
        later = rt->clock.after(10, [&] { ++fired; });
        rt->clock.advance(20);
        QCOMPARE(fired, 0);
    }

    void oneShotHandleEndsInactive()
    {
        Handle h = rt->clock.after(5, [] {});
        QVERIFY(h.active());
        rt->clock.advance(5);
        QVERIFY(!h.active());
    }

    void framesFollowTheFrameRate()
    {
        int frames = 0;
        Handle f = rt->clock.onFrame([&] { ++frames; });
        rt->clock.setFrameRate(60);
        rt->clock.advance(1000);
        QCOMPARE(frames, 60);
        rt->clock.setFrameRate(30);
        rt->clock.advance(1000);
        QCOMPARE(frames, 90);
        rt->clock.frames(3);
        QCOMPARE(frames, 93);
        f.cancel();
        rt->clock.frames(3);
        QCOMPARE(frames, 93);
    }

    void listenerAddedDuringFrameStartsNextFrame()
    {
        int inner = 0;
        Handle outer, added;
        outer = rt->clock.onFrame([&] {
            if (!added.active())
                added = rt->clock.onFrame([&] { ++inner; });
        });
        rt->clock.frames(1);
        QCOMPARE(inner, 0);
        rt->clock.frames(1);
        QCOMPARE(inner, 1);
    }

    void timersBetweenFramesSeeTheirOwnTime()
    {
        rt->clock.setFrameRate(10);  // a frame every 100 ms
        qint64 seen = -1;
        rt->clock.after(250, [&] { seen = rt->clock.now(); });
        rt->clock.frames(3);
        QCOMPARE(seen, qint64(250));
        QCOMPARE(rt->clock.now(), qint64(300));
    }

    void exceptionInCallbackGoesToHandlerOnly()
    {
        QStringList errors;
        Runtime::setErrorHandler([&](const UncaughtError& e) { errors << e.message; });
        int after = 0;
        rt->clock.after(1, [] { throw std::runtime_error("falhou"); });
        rt->clock.after(2, [&] { ++after; });
        rt->clock.advance(5);
        QCOMPARE(errors, QStringList({"falhou"}));
        QCOMPARE(after, 1);
    }

private:
    std::unique_ptr<TestRuntime> rt;
};

QTEST_GUILESS_MAIN(TstClock)
#include "tst_clock.moc"
