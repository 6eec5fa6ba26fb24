/*
 * Drives ModuleServices the way a host would, against a ManualClock, so timers and frames run when
 * a test moves the clock and not with real time. setup() gives a working Setup, which a test may
 * change before it builds its own services object on the stack. The tests follow the life of such
 * an object: it makes timers, callbacks, sockets and nodes, stop() ends the activity but leaves
 * the objects alive, and free() deletes them. The clock is a member, so it outlives every services
 * object that points to it.
 */
#include "runtime/ManualClock.h"
#include "runtime/ModuleServices.h"
#include "runtime/Node.h"
#include "runtime/Runtime.h"
#include <stdexcept>
#include <QPointer>
#include <QTcpSocket>
#include <QtTest>

// The services a module gets, driven by the host directly.
class TstModuleServices : public QObject {
    Q_OBJECT
    ManualClock clock;

    ModuleServices::Setup setup(Node* parent = nullptr)
    {
        ModuleServices::Setup s;
        s.name = QStringLiteral("probe");
        s.clock = &clock;
        s.displayParent = parent;
        s.log = [](const QString&) {};
        return s;
    }

private slots:
    void timersAndFramesStopWithTheModule()
    {
        ModuleServices services(setup());
        int once = 0, repeated = 0, frames = 0;
        services.after(100, [&] { ++once; });
        services.every(50, [&] { ++repeated; });
        services.onFrame([&] { ++frames; });
        // At 120 the one-shot set for 100 is past, and the repeating timer has come due at 50 and
        // at 100, hence at least 2 runs.
        clock.advance(120);
        clock.frames(2);
        QCOMPARE(once, 1);
        QVERIFY(repeated >= 2);
        QVERIFY(frames >= 2);
        // Counts taken before stop(): if the 50 timer were still alive, the next 1000 would add
        // about 20 runs.
        const int r = repeated, f = frames;
        services.stop();
        clock.advance(1000);
        clock.frames(5);
        QCOMPARE(repeated, r);
        QCOMPARE(frames, f);
        QCOMPARE(clock.pendingTimers(), 0);
    }

    void errorsOfTheModuleGoToItsOwnHandler()
    {
        int forTheApp = 0;
        // The handler captures a local by reference, so it is taken out before the first check,
        // because a failing check returns from the test at once.
        Runtime::setErrorHandler([&](const UncaughtError&) { ++forTheApp; });
        QStringList own;
        ModuleServices::Setup s = setup();
        s.onError = [&](const UncaughtError& e) { own << e.message; };
        ModuleServices services(s);
        services.after(10, [] { throw std::runtime_error("no timer"); });
        // An int is no std::exception and carries no message, so the handler gets the fixed text
        // checked below.
        services.onFrame([] { throw 7; });
        clock.advance(20);
        clock.frames(1);
        Runtime::setErrorHandler(nullptr);
        QCOMPARE(forTheApp, 0);
        QVERIFY(own.contains(QStringLiteral("no timer")));
        QVERIFY(own.contains(QStringLiteral("erro desconhecido")));
    }

    void nothingIsMadeAfterStop()
    {
        ModuleServices services(setup());
        services.stop();
        QVERIFY(!services.after(10, [] {}).active());
        QVERIFY(!services.onFrame([] {}).active());
        QVERIFY(!services.get(QUrl(QStringLiteral("http://127.0.0.1:1/")), [](const ModuleServices::Reply&) {}).active());
        QVERIFY(!services.createSocket());
    }

    void freeDeletesWhatTheModuleMade()
    {
        Node parent;
        QPointer<QObject> owned, socket, node;
        {
            ModuleServices services(setup(&parent));
            owned = services.own(new QObject);
            socket = services.createSocket();
            node = services.display()->addChild(new Node);
            // The parent sees one child, the display node; what the module adds hangs below that
            // one.
            QCOMPARE(parent.childCount(), 1);
            services.stop();
            QVERIFY(owned && socket && node);  // stop frees nothing yet
            QVERIFY(!services.display()->isVisible());
            services.free();
            QVERIFY(!owned && !socket && !node);
            QCOMPARE(parent.childCount(), 0);
        }
    }

    // What a module owns later may lean on what it owned earlier (a loader and the
    // module it loaded, whose log goes through the loader), so it goes first.
    void freeDeletesTheLastOwnedFirst()
    {
        ModuleServices services(setup());
        QStringList order;
        auto* first = services.own(new QObject);
        first->setObjectName(QStringLiteral("first"));
        auto* second = services.own(new QObject);
        second->setObjectName(QStringLiteral("second"));
        // A QPointer turns null when its object dies, so it tells whether the first object still
        // lives while the second is going.
        QPointer<QObject> earlier(first);
        bool earlierAliveWhenSecondWent = false;
        for (QObject* o : {first, second})
            connect(o, &QObject::destroyed, this, [&order, &earlier, &earlierAliveWhenSecondWent](QObject* gone) {
                order << gone->objectName();
                if (gone->objectName() == QLatin1String("second"))
                    earlierAliveWhenSecondWent = !earlier.isNull();
            });
        services.free();
        QCOMPARE(order, QStringList({"second", "first"}));
        QVERIFY(earlierAliveWhenSecondWent);
    }

    // A one-shot that already fired lets its function go, so a module
    // that schedules forever does not pile up callbacks.
    void firedTimersAreDropped()
    {
        ModuleServices services(setup());
        auto token = std::make_shared<int>(0);
        std::weak_ptr<int> watch = token;
        services.after(1, [token] { ++*token; });
        // From here the stored function holds the last reference, so the weak pointer expires once
        // that function is destroyed.
        token.reset();
        clock.advance(5);
        for (int i = 0; i < 100; ++i)
            services.after(1000 + i, [] {});
        QVERIFY(watch.expired());
        QCOMPARE(services.liveTimers(), 100);
    }
};

QTEST_MAIN(TstModuleServices)
#include "tst_module_services.moc"
