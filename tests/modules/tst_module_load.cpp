/*
 * Drives Module through whole lives, from container bytes to unloaded library, and checks what it
 * leaves in the process at each end. Every test gets a new manual clock, an app class space and a
 * session space on top of it; modules define their classes in the session. A test steers the alpha
 * module by setting properties on config before loading and reads what the module did from
 * properties on recorder. Notices arrive through the event loop, so the load() and unload()
 * helpers start the work and then spin the loop. Memory maps, an environment marker and the class
 * names are checked besides the handle's own signals.
 */
#include "HttpFixture.h"
#include "runtime/ClassSpace.h"
#include "runtime/ManualClock.h"
#include "runtime/Module.h"
#include "runtime/ModuleContainer.h"
#include "runtime/ModuleSignature.h"
#include "runtime/Node.h"
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {
// A file that cannot be opened gives an empty array, the same as an empty file, so the trouble
// surfaces only in what the caller does with the bytes.
QByteArray readFile(const char* path)
{
    QFile f(QString::fromUtf8(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Where the probe module reports; a hook sees every field it writes.
class Recorder : public QObject {
public:
    // Empty by default. The recorder outlives the test body, so a test whose hook captures its own
    // locals by reference clears it before returning.
    std::function<void(const QByteArray&)> onWrite;
    bool event(QEvent* e) override
    {
        // Setting an undeclared property stores the value and then sends this event directly, not
        // through the queue. The hook therefore runs inside the module's own call, which the tests
        // that unload from within a callback depend on.
        if (e->type() == QEvent::DynamicPropertyChange && onWrite)
            onWrite(static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName());
        return QObject::event(e);
    }
};

// Does any memory file of ours still map into the process?
bool mapped(const QString& name)
{
    // Linux lists every mapping of the process here, and a memory file shows up under its memfd
    // name for as long as any part of it is mapped. An unreadable list answers false, like no
    // mapping.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    // A plain substring search: the name given in the module's options must follow the prefix, and
    // a longer name that starts the same way would match too.
    return maps.readAll().contains(("memfd:vornak-" + name).toUtf8());
}
}  // namespace

// Makes the function type known to Qt's metatype system, which test columns and QFETCH go through,
// so a row can hold the maker of a file rather than the file.
Q_DECLARE_METATYPE(std::function<QByteArray()>)

class TstModuleLoad : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> clock;
    // Parent of session. What is defined here is visible from the session, and it has to outlive
    // it.
    std::unique_ptr<ClassSpace> app;
    std::unique_ptr<ClassSpace> session;
    // Made anew in init() and published in app as test.Recorder and test.Config, the two meeting
    // points between a test and the module it loads.
    Recorder* recorder = nullptr;
    QObject* config = nullptr;

    // The base every test starts from: time that moves only when the test moves it, and a silent
    // log. Tests add the file name, size cap, key or display parent themselves. The name also ends
    // up in the memory file's name, which mapped() looks for.
    ModuleOptions options(const QString& name)
    {
        ModuleOptions o;
        o.name = name;
        o.clock = clock.get();
        o.log = [](const QString&) {};
        return o;
    }

    // Loads and waits for the one notice; true when it was loaded().
    bool load(Module& m, const QByteArray& file, QString* reason = nullptr)
    {
        // Both spies must exist before load() is called, or a notice sent too early would go
        // unseen and the check below would prove nothing.
        QSignalSpy ok(&m, &Module::loaded);
        QSignalSpy bad(&m, &Module::failed);
        m.load(file);
        // The notice never comes from inside load().
        if (ok.count() + bad.count() != 0)
            return false;
        // Runs the event loop until either notice arrives. After ten seconds without one the
        // answer is false and the reason stays untouched, so a caller that compares the reason
        // also catches a load that hangs.
        if (!QTest::qWaitFor([&] { return ok.count() + bad.count() > 0; }, 10000))
            return false;
        if (reason && bad.count())
            *reason = bad.first().first().toString();
        return ok.count() == 1;
    }

    // True only when unloaded() arrives and carries true. The wait counts only signals that come
    // after it begins, so this also requires that unload() does not emit from inside the call.
    bool unload(Module& m)
    {
        QSignalSpy done(&m, &Module::unloaded);
        m.unload();
        return done.wait(10000) && done.first().first().toBool();
    }

private slots:
    // Runs before each test function and again before each data row, so no row sees the properties
    // or classes of another.
    void init()
    {
        // The environment belongs to the whole process; a marker left by an earlier test would
        // make a refused module look as if it had been opened.
        unsetenv("VORNAK_TEST_MARKER_OPENED");
        clock = std::make_unique<ManualClock>();
        app = std::make_unique<ClassSpace>(nullptr, QStringLiteral("app"));
        recorder = new Recorder;
        config = new QObject;
        app->defineStatic(QStringLiteral("test.Recorder"), recorder);
        app->defineStatic(QStringLiteral("test.Config"), config);
        session = std::make_unique<ClassSpace>(app.get(), QStringLiteral("session"));
    }
    void cleanup()
    {
        // The session goes before the app space it was built on, and the clock last, since modules
        // are given only a raw pointer to it.
        session.reset();
        app.reset();
        clock.reset();
    }

    void goodModuleLoadsAndUnloadsForReal()
    {
        Module m(session.get(), options(QStringLiteral("alpha")));
        QVERIFY(load(m, readFile(VORNAK_MODULE_MOD_ALPHA)));
        // The exact order matters: the signature is checked on the inflated bytes, and only then
        // is the library opened.
        QCOMPARE(m.steps(), (QStringList{"container", "inflate", "signature", "dlopen", "entry"}));
        QVERIFY(mapped(QStringLiteral("alpha")));
        // Only the session's own names are listed; test.Recorder and test.Config, defined in the
        // parent, do not appear.
        QCOMPARE(session->names(), (QStringList{"test.Probe", "test.ProbeState", "test.Shared"}));
        QCOMPARE(session->field(QStringLiteral("test.Shared"), "who").toString(), QStringLiteral("alpha"));
        QVERIFY(!app->has(QStringLiteral("test.Probe")));
        QVERIFY(unload(m));
        // The handle's word alone is not enough, so the process's memory map and the class space
        // are asked as well.
        QVERIFY(m.gone());
        QVERIFY(!mapped(QStringLiteral("alpha")));
        QVERIFY(session->names().isEmpty());
    }

    // The positive control for the refusal tests: a missing marker means "not opened" only because
    // opening this module is shown here to set it.
    void markerShowsWhenTheLibraryIsOpened()
    {
        Module m(session.get(), options(QStringLiteral("marker")));
        QVERIFY(load(m, readFile(VORNAK_MODULE_MOD_MARKER)));
        QVERIFY(std::getenv("VORNAK_TEST_MARKER_OPENED"));
    }

    void spaceGuardDecidesBeforeAnyCodeRuns_data()
    {
        QTest::addColumn<bool>("allow");
        QTest::newRow("allowed") << true;
        QTest::newRow("refused") << false;
    }
    // The guard gets the name, file and signature of the module and its answer decides the load.
    // When it refuses, its text becomes the reason given by failed().
    void spaceGuardDecidesBeforeAnyCodeRuns()
    {
        QFETCH(bool, allow);
        const QByteArray file = readFile(VORNAK_MODULE_MOD_MARKER);
        QList<ModuleCheck> seen;
        session->setModuleGuard([&](const ModuleCheck& c, QString* why) {
            seen.append(c);
            // Nothing of the library has run yet.
            if (std::getenv("VORNAK_TEST_MARKER_OPENED"))
                return false;
            // The early return above leaves the reason empty, so a guard called too late fails
            // either row: the allowed one does not load, and the refused one lacks this text.
            if (!allow)
                *why = QStringLiteral("kept out");
            return allow;
        });
        Module::Options o = options(QStringLiteral("marker"));
        o.file = QStringLiteral("marker.vmod");
        Module m(session.get(), o);
        QString reason;
        QCOMPARE(load(m, file, &reason), allow);
        // One question per load; a guard that keeps count of openings would otherwise count the
        // same one twice.
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.first().name, QStringLiteral("marker"));
        QCOMPARE(seen.first().file, QStringLiteral("marker.vmod"));
        // The guard must see the signature stored in the container itself, so that it can
        // recognise the same file again.
        QCOMPARE(seen.first().signature, ModuleContainer::open(file, Module::DEFAULT_MAX_BYTES).signature);
        QCOMPARE(seen.first().signature.size(), ModuleContainer::SIGNATURE_BYTES);
        // Checked in both directions: the marker is set when the guard allowed the module and
        // absent when it refused.
        QCOMPARE(bool(std::getenv("VORNAK_TEST_MARKER_OPENED")), allow);
        if (!allow) {
            QCOMPARE(reason, QStringLiteral("kept out"));
            QVERIFY(!mapped(QStringLiteral("marker")));
        }
    }

    // Each row holds a function that builds the bad file, the size cap, and how far the load may
    // get. The makers run inside the test, not while the table is filled, and each reopens the
    // marker module, so a row can damage its copy without touching the others.
    void badModules_data()
    {
        QTest::addColumn<std::function<QByteArray()>>("file");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<bool>("testKey");     // options carry the test's own key
        QTest::addColumn<QString>("reason");   // part of the failure text
        QTest::addColumn<bool>("opens");       // the load gets as far as dlopen

        // The marker module's library and its good signature.
        const auto parts = [] { return ModuleContainer::open(readFile(VORNAK_MODULE_MOD_MARKER), 1 << 30); };
        // The plain content of a container, library and signature together, for rows that need to
        // lie about its length or compression. Rows with a truthful length declare this size plus
        // 8.
        const auto body = [parts] {
            const auto p = parts();
            return ModuleContainer::body(p.library, p.signature);
        };
        const qint64 cap = Module::DEFAULT_MAX_BYTES;
        using F = std::function<QByteArray()>;

        QTest::newRow("not a container") << F([] { return QByteArray("this is plainly not a module file"); })
                                         << cap << false << "not a module container" << false;
        QTest::newRow("unknown letters") << F([] {
            QByteArray f = readFile(VORNAK_MODULE_MOD_MARKER);
            f[0] = 'X';
            return f;
        }) << cap << false << "unknown container kind 'X'" << false;
        QTest::newRow("wrong version") << F([] {
            QByteArray f = readFile(VORNAK_MODULE_MOD_MARKER);
            // The version sits right after the three letters, so the letters still match and the
            // refusal is about the version alone.
            f[3] = 9;
            return f;
        }) << cap << false << "version 9" << false;
        QTest::newRow("declared length short") << F([body] {
            const QByteArray b = body();
            // For a body of 10000 bytes the true length would be 10008; this declares 9908, and
            // inflating produces 100 bytes more than was promised.
            return ModuleContainer::wrap(b, ModuleContainer::Kind::Zlib, quint32(b.size() + 8 - 100));
        }) << cap << false << "runs past" << false;
        QTest::newRow("declared length too short for a module") << F([body] {
            // Of a declared 20, only 12 are left for the body once the 8 are taken off.
            return ModuleContainer::wrap(body(), ModuleContainer::Kind::Raw, 20);
        }) << cap << false << "too short" << false;
        QTest::newRow("declared length huge") << F([body] {
            // Just under 4 GiB is declared over a small real body. The refusal must come from the
            // declared number, before anything of that size is reserved or inflated.
            return ModuleContainer::wrap(body(), ModuleContainer::Kind::Zlib, 0xFFFFFFF0u);
        }) << cap << false << "over the" << false;
        QTest::newRow("declared length long") << F([body] {
            const QByteArray b = body();
            // An uncompressed body that stops 4096 bytes before its declared end.
            return ModuleContainer::wrap(b, ModuleContainer::Kind::Raw, quint32(b.size() + 8 + 4096));
        }) << cap << false << "ends short" << false;
        QTest::newRow("corrupt zlib") << F([body] {
            QByteArray f = ModuleContainer::wrap(body(), ModuleContainer::Kind::Zlib, 0);
            const QByteArray b = body();
            f = ModuleContainer::wrap(b, ModuleContainer::Kind::Zlib, quint32(b.size() + 8));
            // Sixteen bytes in the middle lie well past the header, so kind and length still read
            // correctly and the fault is met while inflating. XOR with a non-zero value changes
            // every one of them.
            for (int i = f.size() / 2; i < f.size() / 2 + 16; ++i)
                f[i] = char(f[i] ^ 0x5a);
            return f;
        }) << cap << false << "corrupt zlib" << false;
        QTest::newRow("truncated zlib") << F([body] {
            const QByteArray b = body();
            // The header keeps the full length while the last 200 bytes are cut off, so the stream
            // ends before its own end mark.
            return ModuleContainer::wrap(b, ModuleContainer::Kind::Zlib, quint32(b.size() + 8)).chopped(200);
        }) << cap << false << "corrupt zlib data (truncated)" << false;
        QTest::newRow("corrupt lzma") << F([body] {
            const QByteArray b = body();
            QByteArray f = ModuleContainer::wrap(b, ModuleContainer::Kind::Lzma, quint32(b.size() + 8));
            for (int i = f.size() / 2; i < f.size() / 2 + 16; ++i)
                f[i] = char(f[i] ^ 0x5a);
            return f;
        }) << cap << false << "corrupt LZMA" << false;
        QTest::newRow("truncated lzma") << F([body] {
            const QByteArray b = body();
            return ModuleContainer::wrap(b, ModuleContainer::Kind::Lzma, quint32(b.size() + 8)).chopped(100);
        }) << cap << false << "corrupt LZMA" << false;
        // 64 MiB of zeros in a few kilobytes, claiming to fit the 1 MiB cap.
        QTest::newRow("zlib bomb over the cap") << F([] {
            // The declared length is 1048584 against a cap of 1048576. It passes because the cap
            // is held against the length without the 8, so the inflater itself has to stop at the
            // declared size. The lzma row does the same for the other decoder.
            return ModuleContainer::wrap(QByteArray(64 << 20, '\0'), ModuleContainer::Kind::Zlib, (1u << 20) + 8);
        }) << qint64(1 << 20) << false << "runs past" << false;
        QTest::newRow("lzma bomb over the cap") << F([] {
            return ModuleContainer::wrap(QByteArray(64 << 20, '\0'), ModuleContainer::Kind::Lzma, (1u << 20) + 8);
        }) << qint64(1 << 20) << false << "runs past" << false;
        QTest::newRow("bomb that admits its size") << F([] {
            // This one declares its real 8 MiB, so the 1 MiB cap refuses it from the header alone,
            // with the other message.
            return ModuleContainer::wrap(QByteArray(8 << 20, '\0'), ModuleContainer::Kind::Zlib, (8u << 20) + 8);
        }) << qint64(1 << 20) << false << "over the" << false;
        QTest::newRow("missing signature") << F([parts] {
            const QByteArray lib = parts().library;
            return ModuleContainer::wrap(lib, ModuleContainer::Kind::Zlib, quint32(lib.size() + 8));
        }) << cap << false << "no signature" << false;
        QTest::newRow("wrong signature") << F([parts] {
            auto p = parts();
            // One flipped bit in an otherwise good signature; the library is untouched.
            p.signature[10] = char(p.signature[10] ^ 1);
            return ModuleContainer::pack(p.library, p.signature, ModuleContainer::Kind::Zlib);
        }) << cap << false << "signature does not match" << false;
        QTest::newRow("library changed after signing") << F([parts] {
            auto p = parts();
            // The reverse case: the signature is the good one and a single bit of the library
            // differs.
            p.library[p.library.size() / 2] = char(p.library[p.library.size() / 2] ^ 1);
            return ModuleContainer::pack(p.library, p.signature, ModuleContainer::Kind::Zlib);
        }) << cap << false << "signature does not match" << false;
        QTest::newRow("signed by another key") << F([parts] {
            const auto p = parts();
            // Library and signature agree with each other here, but the key pair was made on the
            // spot, so its public half is not the one the options carry.
            const auto other = ModuleSignature::generate();
            return ModuleContainer::pack(p.library, ModuleSignature::sign(p.library, other.secretKey),
                                         ModuleContainer::Kind::Zlib);
        }) << cap << false << "signature does not match" << false;
        QTest::newRow("signed bytes that are no library") << F([] {
            return QByteArray();  // made in the test with the test's key
        }) << cap << true << "does not load" << true;
        // From here on the signature is good and the library really opens; the failure comes
        // afterwards, and everything it set up has to be undone.
        QTest::newRow("library with no entry") << F([] { return readFile(VORNAK_MODULE_MOD_NOENTRY); })
                                               << cap << false << "no entry vornak_module_start" << true;
        // The exception must not leave the loader: its text is carried into the failure reason.
        QTest::newRow("entry that throws") << F([] { return readFile(VORNAK_MODULE_MOD_THROWS); })
                                           << cap << false << "the entry failed: boom" << true;
    }
    void badModules()
    {
        QFETCH(std::function<QByteArray()>, file);
        QFETCH(qint64, maxBytes);
        QFETCH(bool, testKey);
        QFETCH(QString, reason);
        QFETCH(bool, opens);
        ModuleOptions o = options(QStringLiteral("bad"));
        o.maxBytes = maxBytes;
        QByteArray bytes = file();
        if (testKey) {
            const auto keys = ModuleSignature::generate();
            // Junk signed with a fresh key, whose public half goes into the options, passes the
            // signature step. That leaves dlopen as the one to refuse it.
            const QByteArray junk(5000, 'j');
            bytes = ModuleContainer::pack(junk, ModuleSignature::sign(junk, keys.secretKey), ModuleContainer::Kind::Zlib);
            o.publicKey = keys.publicKey;
        }
        Module m(session.get(), o);
        // The spies inside load() end with that call; these two cover the module's whole life,
        // including the unload at the end.
        QSignalSpy ok(&m, &Module::loaded);
        QSignalSpy bad(&m, &Module::failed);
        QString why;
        QVERIFY(!load(m, bytes, &why));
        QVERIFY2(why.contains(reason), qPrintable(why));
        QCOMPARE(m.state(), Module::State::Failed);
        // The step is noted even when dlopen itself fails, as the signed junk shows, so its
        // absence means the library was never handed over.
        QCOMPARE(m.steps().contains(QStringLiteral("dlopen")), opens);
        if (!opens)
            QVERIFY2(!std::getenv("VORNAK_TEST_MARKER_OPENED"), "a refused module reached dlopen");
        // Nothing of it stays: no class, no mapping, no timer it started.
        QVERIFY(session->names().isEmpty());
        QVERIFY(!mapped(QStringLiteral("bad")));
        QVERIFY(!m.services());
        // Moves time on so that a timer left behind by a half-started module would fire and write
        // its property.
        clock->advance(1000);
        QVERIFY(!recorder->property("timer").isValid());
        // Unloading a failed module is a no-op that still answers, and no
        // second notice came meanwhile.
        QVERIFY(unload(m));
        QCOMPARE(ok.count(), 0);
        QCOMPARE(bad.count(), 1);
    }

    // Alpha and beta define the same class. The one loaded first is used for both the static
    // fields and new instances.
    void firstDefinitionWinsAcrossModules()
    {
        Module alpha(session.get(), options(QStringLiteral("alpha")));
        Module beta(session.get(), options(QStringLiteral("beta")));
        QVERIFY(load(alpha, readFile(VORNAK_MODULE_MOD_ALPHA)));
        QVERIFY(load(beta, readFile(VORNAK_MODULE_MOD_BETA)));
        QCOMPARE(session->field(QStringLiteral("test.Shared"), "who").toString(), QStringLiteral("alpha"));
        std::unique_ptr<QObject> probe(session->create(QStringLiteral("test.Probe")));
        QCOMPARE(probe->property("who").toString(), QStringLiteral("alpha"));
        // The instance must go before the unload: its destructor is module code, and the unload
        // deletes the module's remaining instances, so this pointer would delete it a second time.
        probe.reset();
        QCOMPARE(session->ownerOf(QStringLiteral("test.Shared")), alpha.services()->owner());
        // beta's definitions were ignored, not kept in reserve.
        QVERIFY(unload(alpha));
        QVERIFY(!session->has(QStringLiteral("test.Shared")));
        QVERIFY(unload(beta));
    }

    void hostDefinitionWinsOverTheModules()
    {
        auto* mine = new QObject;
        mine->setProperty("who", QStringLiteral("host"));
        // Defined in the parent space before the module loads; the module's class of the same name
        // must then neither replace nor hide it, and its unload must leave it in place.
        app->defineStatic(QStringLiteral("test.Shared"), mine);
        Module alpha(session.get(), options(QStringLiteral("alpha")));
        QVERIFY(load(alpha, readFile(VORNAK_MODULE_MOD_ALPHA)));
        QCOMPARE(session->field(QStringLiteral("test.Shared"), "who").toString(), QStringLiteral("host"));
        QVERIFY(unload(alpha));
        QCOMPARE(session->classObject(QStringLiteral("test.Shared")), mine);
    }

    // Each round builds its own session space, loads the same file and leaves a changed count
    // behind. The second round must read 0 and not the 41 that the first one wrote.
    void classFieldIsFreshInTheNextSession()
    {
        for (int round = 0; round < 2; ++round) {
            // Declared before the module, so on an early exit from a failed check the module is
            // destroyed while its space still exists.
            ClassSpace space(app.get(), QStringLiteral("session"));
            Module m(&space, options(QStringLiteral("alpha")));
            QVERIFY(load(m, readFile(VORNAK_MODULE_MOD_ALPHA)));
            QCOMPARE(space.field(QStringLiteral("test.ProbeState"), "count").toInt(), 0);
            QObject* instance = space.field(QStringLiteral("test.ProbeState"), "instance").value<QObject*>();
            QVERIFY(instance);
            QCOMPARE(instance->property("who").toString(), QStringLiteral("alpha"));
            // Reading it put the module's type in Qt's type table; the unload
            // must take it out, or the table points into unmapped code.
            const int typeId = QMetaType::fromName("{anonymous}::Probe*").id();
            // An unknown name gives id 0, which would make the check after the unload pass without
            // having looked at anything.
            QVERIFY(typeId > QMetaType::User);
            QVERIFY(space.setField(QStringLiteral("test.ProbeState"), "count", 41 + round));
            QVERIFY(unload(m));
            QVERIFY(!QMetaType(typeId).isValid());
        }
    }

    void strayDefinitionsGoWithTheirModule()
    {
        config->setProperty("stray", true);
        Module m(session.get(), options(QStringLiteral("alpha")));
        QVERIFY(load(m, readFile(VORNAK_MODULE_MOD_ALPHA)));
        clock->advance(10);
        QVERIFY(session->has(QStringLiteral("test.Late")));
        QVERIFY(app->has(QStringLiteral("test.Up")));
        // This class came from a later callback and has no owner on record, so removing classes by
        // owner alone would miss it. test.Up is the other stray, placed in the parent space.
        QCOMPARE(session->ownerOf(QStringLiteral("test.Late")), nullptr);
        QVERIFY(unload(m));
        QVERIFY(!session->has(QStringLiteral("test.Late")));
        QVERIFY(!app->has(QStringLiteral("test.Up")));
        // Clearing strays from the parent space must spare what the host itself defined there.
        QVERIFY(app->has(QStringLiteral("test.Recorder")));
    }

    void instancesGoWithTheirModule()
    {
        Module m(session.get(), options(QStringLiteral("alpha")));
        QVERIFY(load(m, readFile(VORNAK_MODULE_MOD_ALPHA)));
        // QPointer turns null when the object is destroyed, so it shows that the unload deleted an
        // instance the test never released.
        QPointer<QObject> probe = session->create(QStringLiteral("test.Probe"));
        QVERIFY(probe);
        QVERIFY(unload(m));
        QVERIFY(!probe);
    }

    void unloadStopsWhatTheModuleStarted_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("timer") << "timer";
        QTest::newRow("frame listener") << "frames";
        QTest::newRow("socket") << "socket";
        QTest::newRow("load") << "load";
        QTest::newRow("node") << "node";
        QTest::newRow("node outside its display") << "escape";
    }
    // Each row switches on one kind of activity, proves that it is really running, unloads, and
    // then gives it every chance to show itself again. Without the middle proof, a module that
    // started nothing would pass.
    void unloadStopsWhatTheModuleStarted()
    {
        QFETCH(QString, what);
        QTcpServer server;
        // Port 0 lets the system choose a free port. The server accepts connections but never
        // answers, so the load in the "load" row is still open when the unload comes.
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        Node parent;
        ModuleOptions o = options(QStringLiteral("alpha"));
        o.displayParent = &parent;
        if (what == QLatin1String("timer"))
            config->setProperty("timerMs", 1000);
        if (what == QLatin1String("frames"))
            config->setProperty("frames", true);
        if (what == QLatin1String("socket"))
            config->setProperty("socketPort", server.serverPort());
        if (what == QLatin1String("load"))
            config->setProperty("loadUrl", QStringLiteral("http://127.0.0.1:%1/slow").arg(server.serverPort()));
        if (what == QLatin1String("node"))
            config->setProperty("node", true);
        if (what == QLatin1String("escape"))
            config->setProperty("escape", true);

        Module m(session.get(), o);
        QVERIFY(load(m, readFile(VORNAK_MODULE_MOD_ALPHA)));
        QTcpSocket* peer = nullptr;
        if (what == QLatin1String("timer")) {
            // Half of the 1000 ms: the timer is pending and has not fired, so the later advance of
            // 5000 would set it off if it survived.
            clock->advance(500);
            QCOMPARE(clock->pendingTimers(), 1);
        } else if (what == QLatin1String("frames")) {
            clock->frames(2);
            QCOMPARE(recorder->property("frames").toInt(), 2);
        } else if (what == QLatin1String("socket") || what == QLatin1String("load")) {
            QVERIFY(server.waitForNewConnection(10000));
            // The socket belongs to the server object, so it needs no delete here.
            peer = server.nextPendingConnection();
            if (what == QLatin1String("socket"))
                QTRY_VERIFY(recorder->property("connected").toBool());
            else
                QTRY_VERIFY(peer->bytesAvailable() > 0 || peer->waitForReadyRead(100));
        } else if (what == QLatin1String("node")) {
            // The module gets one child of the display parent for itself, and its nodes hang below
            // that.
            QCOMPARE(parent.childCount(), 1);
            QCOMPARE(parent.childAt(0)->childAt(0)->name(), QStringLiteral("probe-node"));
        } else {
            // The second child was attached directly to the host's node, beside the module's own
            // display, so removing that display alone would leave it there.
            QCOMPARE(parent.childCount(), 2);
            QCOMPARE(parent.childAt(1)->name(), QStringLiteral("escaped"));
        }

        QVERIFY(unload(m));

        clock->advance(5000);
        clock->frames(5);
        QCOMPARE(clock->pendingTimers(), 0);
        QVERIFY(!recorder->property("timer").isValid());
        // Two frames before the unload and five after it: a listener still attached would bring
        // the count to 7.
        if (what == QLatin1String("frames"))
            QCOMPARE(recorder->property("frames").toInt(), 2);
        if (peer) {
            // The far end sees the connection closed, and what it sends
            // then reaches nobody.
            QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
            // A property never written is invalid. The module must not be told even of the closing
            // that its own unload causes.
            QVERIFY(!recorder->property("read").isValid());
            QVERIFY(!recorder->property("socketClosed").isValid());
            QVERIFY(!recorder->property("loadDone").isValid());
        }
        QCOMPARE(parent.childCount(), 0);
    }

    void loadsAnswerTheModuleOnce_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("found") << 200;
        QTest::newRow("missing") << 404;
    }
    // An error status is an answer like any other: loadDone carries 404 just as it carries 200,
    // and comes once.
    void loadsAnswerTheModuleOnce()
    {
        QFETCH(int, status);
        HttpFixture http;
        http.responder = [status](const HttpFixture::Pedido&) {
            HttpFixture::Resposta r;
            r.status = status;
            r.corpo = QByteArray(3000, 'a');
            return r;
        };
        config->setProperty("loadUrl", http.base() + QStringLiteral("/art.bin"));
        int answers = 0;
        // Adds 1 for each write of loadDone and 0 for other fields. Set before the load, so that
        // no early answer is missed.
        recorder->onWrite = [&](const QByteArray& field) { answers += field == "loadDone"; };
        Module m(session.get(), options(QStringLiteral("alpha")));
        QVERIFY(load(m, readFile(VORNAK_MODULE_MOD_ALPHA)));
        QTRY_COMPARE(answers, 1);
        QCOMPARE(recorder->property("loadDone").toInt(), status);
        QVERIFY(recorder->property("loadProgress").toBool());
        // The finished load has already left the module's list, so the unload finds nothing to
        // cancel and cannot answer again.
        QCOMPARE(m.services()->liveLoads(), 0);
        QVERIFY(unload(m));
        QCOMPARE(answers, 1);
        recorder->onWrite = nullptr;
    }

    // The module asks to be unloaded from inside its own callback (a game
    // leaving): its code must stay mapped until that callback has returned.
    void unloadFromInsideTheModule()
    {
        config->setProperty("frames", true);
        Module m(session.get(), options(QStringLiteral("alpha")));
        QVERIFY(load(m, readFile(VORNAK_MODULE_MOD_ALPHA)));
        // The write happens inside the module's frame callback, so unload() is called with module
        // code still on the stack.
        recorder->onWrite = [&](const QByteArray& field) {
            if (field == "frames")
                m.unload();
        };
        QSignalSpy done(&m, &Module::unloaded);
        clock->frames(3);
        // The wait sees only signals that come after clock->frames() has returned, so it fails if
        // the unload was completed inside the callback.
        QVERIFY(done.wait(10000));
        QVERIFY(done.first().first().toBool());
        // Three frames were run but one was counted: the request cuts off the listener at once,
        // though the library goes later.
        QCOMPARE(recorder->property("frames").toInt(), 1);
        recorder->onWrite = nullptr;
    }

    // A node the module left to deleteLater has module code in its
    // destructor: it must run before the library goes.
    void pendingDeletesRunBeforeTheLibraryGoes()
    {
        config->setProperty("doomed", true);
        Module m(session.get(), options(QStringLiteral("alpha")));
        QVERIFY(load(m, readFile(VORNAK_MODULE_MOD_ALPHA)));
        recorder->onWrite = [&](const QByteArray& field) {
            if (field == "doomed")
                m.unload();
        };
        QSignalSpy done(&m, &Module::unloaded);
        clock->frames(1);
        // The delete is only queued at this point; had it already run, the order checked below
        // would prove nothing.
        QVERIFY(!recorder->property("nodeDeleted").isValid());
        // Events processed at this level, not in a nested loop: Qt holds
        // the deleteLater back until this level returns, which is after the
        // unload.
        QTRY_COMPARE(done.count(), 1);
        QVERIFY(done.first().first().toBool());
        QVERIFY(recorder->property("nodeDeleted").toBool());
        recorder->onWrite = nullptr;
    }

    // A second load() while the first is under way is ignored: no second loaded(), and no failed()
    // for it either. The unload spins the event loop, which gives a stray notice time to arrive.
    void oneNoticePerLoad()
    {
        Module m(session.get(), options(QStringLiteral("alpha")));
        QSignalSpy ok(&m, &Module::loaded);
        QSignalSpy bad(&m, &Module::failed);
        const QByteArray file = readFile(VORNAK_MODULE_MOD_ALPHA);
        m.load(file);
        m.load(file);
        QTRY_COMPARE(ok.count(), 1);
        QVERIFY(unload(m));
        QCOMPARE(ok.count(), 1);
        QCOMPARE(bad.count(), 0);
    }

    void unloadWhileLoading()
    {
        Module m(session.get(), options(QStringLiteral("alpha")));
        QSignalSpy ok(&m, &Module::loaded);
        QSignalSpy bad(&m, &Module::failed);
        QSignalSpy done(&m, &Module::unloaded);
        m.load(readFile(VORNAK_MODULE_MOD_ALPHA));
        m.unload();
        // Giving up a load is also reported through the event loop, never from inside unload(). By
        // the time unloaded() has come, the one failed() must be there too.
        QCOMPARE(bad.count(), 0);
        QVERIFY(done.wait(10000));
        QCOMPARE(bad.count(), 1);
        QVERIFY(bad.first().first().toString().contains(QStringLiteral("unloaded before")));
        // The worker's late answer finds nobody waiting.
        QVERIFY(QTest::qWaitFor([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 10000));
        // An idle pool means the worker has posted its result; this delivers it, so a wrong
        // loaded() would be counted before the checks.
        QCoreApplication::processEvents();
        QCOMPARE(ok.count(), 0);
        QVERIFY(session->names().isEmpty());
        QVERIFY(!mapped(QStringLiteral("alpha")));
    }

    void deletingTheHandleUnloadsAtOnce()
    {
        auto m = std::make_unique<Module>(session.get(), options(QStringLiteral("alpha")));
        QVERIFY(load(*m, readFile(VORNAK_MODULE_MOD_ALPHA)));
        // No event loop turns between this and the checks, so the destructor has to do the whole
        // unload itself, unlike unload(), which answers later.
        m.reset();
        QVERIFY(session->names().isEmpty());
        QVERIFY(!mapped(QStringLiteral("alpha")));
    }
};

QTEST_MAIN(TstModuleLoad)
#include "tst_module_load.moc"
