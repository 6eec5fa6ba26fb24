/*
 * Drives a clock by hand and checks when its timers and frame listeners run. Callbacks write to
 * local counters or lists, the test moves time with advance, stall or frames, and the results are
 * compared with exact counts and millisecond times. Most tests use the clock inside the fixture's
 * runtime; the comparison of jumped against stepped frames builds its own clocks so that two can
 * play the same schedule.
 */
#include "TestRuntime.h"
#include <QtTest>

class TstClock : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before each test function and again for each data row, so time starts
    // from zero; checks on absolute times such as 300 or 1060 depend on it.
    void init() { rt = std::make_unique<TestRuntime>(); }
    void cleanup() { rt.reset(); }

    void timersFireInTimeOrder()
    {
        QStringList order;
        // The returned handle is dropped here and the timer still fires; a handle is needed for
        // cancelling or for asking whether the timer is active.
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
        // Ticks fall at 50, 100 and 150, so 175 gives three. The next would be due at 200, well
        // inside the 500 advanced after the cancel, so the unchanged count proves the cancel
        // worked.
        rt->clock.advance(175);
        QCOMPARE(n, 3);
        h.cancel();
        QVERIFY(!h.active());
        rt->clock.advance(500);
        QCOMPARE(n, 3);
        h.cancel();  // twice is harmless
    }

    void stallDropsRepeatingTicksOnly()
    {
        int ticks = 0, shots = 0, frames = 0;
        Handle every = rt->clock.every(30, [&] { ++ticks; });
        Handle once = rt->clock.after(500, [&] { ++shots; });
        Handle frame = rt->clock.onFrame([&] { ++frames; });
        rt->clock.advance(60);
        QCOMPARE(ticks, 2);
        const int framesBefore = frames;
        // The jump from 60 to 1060 passes 33 due ticks (90 to 1050), none of which run, while the
        // one-shot due at 500 does.
        rt->clock.stall(1000);
        QCOMPARE(ticks, 2);  // missed, not made up later
        QCOMPARE(shots, 1);
        QVERIFY(frames > framesBefore);
        QCOMPARE(rt->clock.now(), qint64(1060));
        rt->clock.advance(30);  // the next tick keeps the timer's own rhythm
        QCOMPARE(ticks, 3);
        every.cancel();
        frame.cancel();
    }

    void cancelFromInsideAnotherCallback()
    {
        int fired = 0;
        // Declared ahead of both timers because the first callback captures it by reference before
        // it is assigned. Both are due at 10 and run in registration order, so the second is
        // already due when it is cancelled.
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

    void frameEndListenersRunAfterEveryOther()
    {
        QStringList order;
        // Registered first yet expected last: the order comes from the kind of listener, not from
        // registration. Two frames give six entries, and one more frame without this listener
        // makes 8.
        Handle end = rt->clock.onFrameEnd([&] { order << "end"; });
        Handle a = rt->clock.onFrame([&] { order << "a"; });
        Handle b = rt->clock.onFrame([&] { order << "b"; });
        rt->clock.frames(2);
        QCOMPARE(order, QStringList({"a", "b", "end", "a", "b", "end"}));
        end.cancel();
        rt->clock.frames(1);
        QCOMPARE(order.size(), 8);
    }

    void timersBetweenFramesSeeTheirOwnTime()
    {
        rt->clock.setFrameRate(10);  // a frame every 100 ms
        qint64 seen = -1;
        // 250 falls between the frames at 200 and 300, so the callback must read 250 and not the
        // time of the frame being stepped to.
        rt->clock.after(250, [&] { seen = rt->clock.now(); });
        rt->clock.frames(3);
        QCOMPARE(seen, qint64(250));
        QCOMPARE(rt->clock.now(), qint64(300));
    }

    // With nothing listening to frames the clock jumps from timer to timer; it
    // must end exactly where stepping every frame would have: same timer times,
    // same frame count, and a listener added by a timer sees the same frames.
    void idleFramesAreJumped_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<QList<qint64>>("timers");  // one-shot delays
        QTest::addColumn<qint64>("every");          // a repeating timer, 0 for none
        QTest::addColumn<qint64>("listenAt");       // a timer adds a frame listener then, -1 for never
        QTest::addColumn<qint64>("slowAt");         // a timer drops to 30 fps then, -1 for never
        QTest::addColumn<qint64>("total");
        QTest::newRow("timer on a frame's time") << 60.0 << QList<qint64>{50, 100, 101} << qint64(0) << qint64(-1) << qint64(-1) << qint64(1000);
        QTest::newRow("repeating at 30 fps") << 30.0 << QList<qint64>{} << qint64(70) << qint64(-1) << qint64(-1) << qint64(1000);
        QTest::newRow("listener added on a frame's time") << 60.0 << QList<qint64>{} << qint64(0) << qint64(500) << qint64(-1) << qint64(1000);
        QTest::newRow("listener added between frames") << 60.0 << QList<qint64>{7} << qint64(0) << qint64(251) << qint64(-1) << qint64(600);
        // At 30 fps a frame falls at 433.3 ms, so the listener arrives within the same millisecond
        // as a frame of the new rate.
        QTest::newRow("rate change, then a listener") << 60.0 << QList<qint64>{} << qint64(0) << qint64(433) << qint64(300) << qint64(1000);
        QTest::newRow("no timers at all") << 60.0 << QList<qint64>{} << qint64(0) << qint64(-1) << qint64(-1) << qint64(10000);
        QTest::newRow("an idle hour") << 60.0 << QList<qint64>{} << qint64(60000) << qint64(3599000) << qint64(-1) << qint64(3600000);
    }
    void idleFramesAreJumped()
    {
        QFETCH(double, fps);
        QFETCH(QList<qint64>, timers);
        QFETCH(qint64, every);
        QFETCH(qint64, listenAt);
        QFETCH(qint64, slowAt);
        QFETCH(qint64, total);
        struct Seen {
            QList<qint64> timers, frames;
            qint64 count = 0, now = 0;
        };
        // Plays one schedule on a fresh clock and returns what was seen. The extra listener is the
        // sole difference between the two runs, so a mismatch points to the jumping.
        auto run = [&](bool stepped) {
            ManualClock clock;
            clock.setFrameRate(fps);
            Seen seen;
            std::vector<Handle> handles;
            if (stepped)
                handles.push_back(clock.onFrame([] {}));  // forces a walk through every frame
            for (qint64 d : timers)
                handles.push_back(clock.after(d, [&] { seen.timers << clock.now(); }));
            if (every > 0)
                handles.push_back(clock.every(every, [&] { seen.timers << clock.now(); }));
            if (slowAt >= 0)
                handles.push_back(clock.after(slowAt, [&] { clock.setFrameRate(30); }));
            if (listenAt >= 0) {
                handles.push_back(clock.after(listenAt, [&] {
                    handles.push_back(clock.onFrame([&] { seen.frames << clock.now(); }));
                }));
            }
            // A total of 1000 is advanced as 333, then 667. The second call has to resume the
            // frame grid where the first stopped, and subtracting keeps the sum exact despite the
            // integer division.
            clock.advance(total / 3);
            clock.advance(total - total / 3);
            seen.count = clock.frameCount();
            seen.now = clock.now();
            return seen;
        };
        const Seen jumped = run(false), stepped = run(true);
        QCOMPARE(jumped.timers, stepped.timers);
        QCOMPARE(jumped.frames, stepped.frames);
        QCOMPARE(jumped.count, stepped.count);
        QCOMPARE(jumped.now, stepped.now);
        // Two empty lists would also compare equal, so this confirms that rows with a listener did
        // record frames and the others did not.
        QCOMPARE(jumped.frames.isEmpty(), listenAt < 0);
    }

    // Weeks ahead in one call, as the pass tests do: every daily timer at its
    // own time, and frames resume on the grid once someone listens.
    void weeksAheadWithoutListeners()
    {
        constexpr qint64 DAY = 86400000;
        QList<qint64> days;
        Handle daily = rt->clock.every(DAY, [&] { days << rt->clock.now(); });
        QList<qint64> frames;
        Handle listener;
        // Joining 95 ms before day 35 lands between the frames 100 ms and 83.3 ms before it, so
        // the latter is the first one heard. Its time reads as 84 ms before, since times are whole
        // milliseconds rounded down.
        Handle late = rt->clock.after(35 * DAY - 95, [&] {
            listener = rt->clock.onFrame([&] { frames << rt->clock.now(); });
        });
        rt->clock.advance(35 * DAY + 5);
        QCOMPARE(days.size(), 35);
        QCOMPARE(days.last(), 35 * DAY);
        // The 60 fps grid from time 0: frames at 35 days less 83.3, 66.7, ... 0 ms.
        QCOMPARE(frames.size(), 6);
        QCOMPARE(frames.first(), 35 * DAY - 84);
        QCOMPARE(frames.last(), 35 * DAY);
        // 35 days at 60 fps make 181440000 frames; the margin of 2 leaves room for rounding at the
        // end.
        QVERIFY(rt->clock.frameCount() > 35LL * 86400 * 60 - 2);
    }

    void exceptionInCallbackGoesToHandlerOnly()
    {
        QStringList errors;
        Runtime::setErrorHandler([&](const UncaughtError& e) { errors << e.message; });
        int after = 0;
        // The throw must not leave advance: the handler gets the exception's text, and the timer
        // due one millisecond later still runs in the same call.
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
