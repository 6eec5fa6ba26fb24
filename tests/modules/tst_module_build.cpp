/*
 * Checks the two defences against module libraries that cannot be unmapped: a CMake script run on
 * the built library refuses unique symbols, and Module reports an unsuccessful unload if such a
 * library is loaded all the same.
 */
#include "runtime/ClassSpace.h"
#include "runtime/Module.h"
#include "runtime/ModuleContainer.h"
#include "runtime/ModuleSignature.h"
#include <QFile>
#include <QProcess>
#include <QtTest>

namespace {
QByteArray readFile(const char* path)
{
    QFile f(QString::fromUtf8(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the script's exit code, or -1 when it did not finish in 60 seconds or crashed. On a
// timeout the output is left untouched.
int checkSymbols(const char* library, QString* output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // CMake needs the -D definitions before -P, or the script does not see them.
    p.start(QStringLiteral(VORNAK_CMAKE),
            {QStringLiteral("-DLIBRARY=") + QString::fromUtf8(library), QStringLiteral("-DREADELF=" VORNAK_READELF),
             QStringLiteral("-P"), QStringLiteral(VORNAK_SYMBOL_CHECK)});
    if (!p.waitForFinished(60000))
        return -1;
    *output = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
}  // namespace

// Why modules are built with -fno-gnu-unique, and that the build holds it.
class TstModuleBuild : public QObject {
    Q_OBJECT
private slots:
    void symbolCheckRefusesUniqueSymbols()
    {
        QString out;
        QCOMPARE(checkSymbols(VORNAK_MODULE_MOD_ALPHA_LIBRARY, &out), 0);
        QVERIFY(checkSymbols(VORNAK_MODULE_MOD_UNIQUE_LIBRARY, &out) != 0);
        // A nonzero result could also mean that the script never ran, so the text has to show that
        // it refused for the right reason.
        QVERIFY2(out.contains(QStringLiteral("UNIQUE")), qPrintable(out));
    }

    // Loaded anyway (signed with the test's key), the ordinary build stays
    // mapped after dlclose, and the unload says so instead of claiming success.
    void uniqueSymbolsPinTheLibrary()
    {
        const auto keys = ModuleSignature::generate();
        const QByteArray lib = readFile(VORNAK_MODULE_MOD_UNIQUE_LIBRARY);
        QVERIFY(!lib.isEmpty());
        ClassSpace space;
        ModuleOptions o;
        o.name = QStringLiteral("unique");
        o.publicKey = keys.publicKey;
        o.log = [](const QString&) {};
        Module m(&space, o);
        QSignalSpy loaded(&m, &Module::loaded);
        m.load(ModuleContainer::pack(lib, ModuleSignature::sign(lib, keys.secretKey), ModuleContainer::Kind::Zlib));
        QVERIFY(loaded.wait(10000));
        QSignalSpy unloaded(&m, &Module::unloaded);
        m.unload();
        QVERIFY(unloaded.wait(10000));
        QCOMPARE(unloaded.first().first().toBool(), false);
        QVERIFY(!m.gone());
        // The classes are gone even though the code is still mapped, so nothing can be created
        // from it through the space.
        QVERIFY(space.names().isEmpty());
    }
};

QTEST_MAIN(TstModuleBuild)
#include "tst_module_build.moc"
