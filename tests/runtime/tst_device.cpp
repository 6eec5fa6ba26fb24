/*
 * Checks what the runtime's device object reports once a test sets its screen, density, insets,
 * memory file and storage folder. Simulated values go in through setters and come back through
 * info(), while the memory file is read asynchronously and its result arrives in a callback.
 */
#include "Permissoes.h"
#include "TestRuntime.h"
#include <QtTest>

class TstDevice : public QObject {
    Q_OBJECT
private slots:
    void init() { rt = std::make_unique<TestRuntime>(); }
    void cleanup() { rt.reset(); }

    void simulatedPhone()
    {
        rt->device.setSimulatedScreen(QSize(2340, 1080));
        rt->device.setSimulatedDpi(440);
        rt->device.setSimulatedSafeInsets(QMargins(90, 0, 0, 24));
        const DeviceInfo d = rt->device.info();
        QCOMPARE(d.screen, QSize(2340, 1080));
        QCOMPARE(d.dpi, 440.0);
        // The margins are given as left, top, right, bottom: 2340 - 90 leaves 2250 wide and 1080 -
        // 24 leaves 1056 high, starting at x 90.
        QCOMPARE(d.safeArea, QRect(90, 0, 2250, 1056));
        QVERIFY(rt->device.isDesktopTestBuild());
        QVERIFY(!rt->device.isPhone());
    }

    void noSafeAreaUnlessAsked()
    {
        QVERIFY(!rt->device.info().safeArea.isValid());
    }

    void meminfoAndProcessMemory()
    {
        QFile f(rt->path("meminfo"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("MemTotal:        8000000 kB\nMemAvailable:    1234 kB\n");
        f.close();
        rt->device.setMeminfoPath(f.fileName());
        QList<MeminfoReading> lidas;
        const auto ler = [&] {
            // Counting first lets one helper serve both the good and the missing file: the wait
            // below runs the event loop until exactly one new reading is in, for up to ten
            // seconds.
            const qsizetype antes = lidas.size();
            rt->device.readMeminfo([&](const MeminfoReading& r) { lidas.append(r); });
            QCOMPARE(lidas.size(), antes);  // never from inside the call
            QTRY_COMPARE_WITH_TIMEOUT(lidas.size(), antes + 1, 10000);
        };
        ler();
        QCOMPARE(lidas.last().failure, MeminfoReading::Failure::None);
        QVERIFY(lidas.last().text.contains("MemAvailable:    1234 kB"));
        rt->device.setMeminfoPath(rt->path("missing"));
        ler();
        QCOMPARE(lidas.last().failure, MeminfoReading::Failure::Read);
        QVERIFY(lidas.last().text.isEmpty());
        QVERIFY(!lidas.last().error.isEmpty());
        QVERIFY(rt->device.processMemory() > 0);
    }

    void storageFolderIsCreated()
    {
        rt->device.setStorageFolder(rt->path("a/b"));
        QVERIFY(QFileInfo(rt->device.storageFolder()).isDir());
        // Private storage: the app's user alone may list or enter it.
        QCOMPARE(QFileInfo(rt->path("a/b")).permissions() & Permissoes::OUTROS, QFileDevice::Permissions());
        // A folder stripped of all its permissions would pass the check above, so the app's own
        // access is checked too.
        QVERIFY(QFileInfo(rt->path("a/b")).isWritable());
    }

private:
    std::unique_ptr<TestRuntime> rt;
};

QTEST_GUILESS_MAIN(TstDevice)
#include "tst_device.moc"
