#include "TestRuntime.h"
#include "data/GuardaModulos.h"
#include "runtime/ClassSpace.h"
#include "runtime/Module.h"
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <sys/resource.h>

// A signed module that really ends the process while it opens, run in a
// child process of this test: the mark is on disk before its code runs, the
// next start counts it, and the second crash of the same file keeps it out.
namespace {
const QString ARQUIVO = QStringLiteral("queda.vmod");

// The child: opens the module behind the guard, as a session does. Exit 0
// when it opened, 2 when it failed, 3 when the guard refused it.
int abrir(int argc, char** argv)
{
    const rlimit semCore{0, 0};
    setrlimit(RLIMIT_CORE, &semCore);  // the crash is the point: no core file for it
    QCoreApplication app(argc, argv);
    DesktopDevice aparelho;
    aparelho.setStorageFolder(QString::fromLocal8Bit(argv[2]));
    Runtime::setDevice(&aparelho);
    ClassSpace espaco(nullptr, QStringLiteral("sessao"));
    bool recusado = false;
    espaco.setModuleGuard([&](const ModuleCheck& m, QString* porque) {
        const QString d = GuardaModulos::digesto(m.signature);
        if (GuardaModulos::emQuarentena(m.file, d)) {
            recusado = true;
            *porque = QStringLiteral("em quarentena");
            return false;
        }
        GuardaModulos::marcar(m.file, d);
        return true;
    });
    QFile f(QStringLiteral(VORNAK_MODULE_MOD_CRASH));
    if (!f.open(QIODevice::ReadOnly))
        return 4;
    Module::Options o;
    o.name = QStringLiteral("queda");
    o.file = ARQUIVO;
    o.log = [](const QString&) {};
    Module m(&espaco, o);
    QObject::connect(&m, &Module::loaded, &app, [&] { app.exit(0); });
    QObject::connect(&m, &Module::failed, &app, [&] { app.exit(recusado ? 3 : 2); });
    m.load(f.readAll());
    const int fim = app.exec();
    Runtime::setDevice(nullptr);
    return fim;
}
}  // namespace

class TstGuardaQueda : public QObject {
    Q_OBJECT
    std::unique_ptr<TestRuntime> rt;

    // Runs the child over this test's private storage: how it ended and its code.
    std::pair<QProcess::ExitStatus, int> rodar()
    {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--abrir"), rt->dir.path()});
        if (!p.waitForFinished(60000))
            return {QProcess::CrashExit, -1};
        return {p.exitStatus(), p.exitCode()};
    }

private slots:
    void init() { rt = std::make_unique<TestRuntime>(); }
    void cleanup() { rt.reset(); }

    void realCrashIsCountedThenRefused()
    {
        for (int vez = 1; vez <= GuardaModulos::VEZES_QUARENTENA; ++vez) {
            QCOMPARE(rodar().first, QProcess::CrashExit);
            const auto q = GuardaModulos::conferirInicio();  // the next start
            QVERIFY(q);
            QCOMPARE(q->arquivo, ARQUIVO);
            QCOMPARE(q->vezes, vez);
        }
        const auto fim = rodar();
        QCOMPARE(fim.first, QProcess::NormalExit);
        QCOMPARE(fim.second, 3);  // refused before any of its code ran
        QVERIFY(!GuardaModulos::conferirInicio());
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--abrir") == 0)
        return abrir(argc, argv);
    QApplication app(argc, argv);
    TstGuardaQueda t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_guarda_queda.moc"
