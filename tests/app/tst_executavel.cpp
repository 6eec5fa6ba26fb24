// The app's executable as a player starts it: the opening screen is painted
// from the first-frame libraries alone, and the rest of the app (the network
// among it) is loaded after that frame.
#include "base/Log.h"
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QString lerLog(const QString& pasta)
{
    QFile f(pasta + QStringLiteral("/") + QString::fromLatin1(Log::ARQUIVO));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QProcess* rodar(const QString& programa, const QStringList& argumentos)
{
    auto* p = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->start(programa, argumentos);
    return p;
}
}  // namespace

class TstExecutavel : public QObject {
    Q_OBJECT
private slots:
    // What the dynamic loader maps before main: none of the network side.
    void startsWithoutTheNetworkLibraries_data()
    {
        QTest::addColumn<QString>("biblioteca");
        QTest::newRow("Qt network") << "libQt6Network.so";
        QTest::newRow("kerberos") << "libgssapi_krb5.so";
        QTest::newRow("sodium") << "libsodium.so";
        QTest::newRow("rest of the app") << "libvornak-core.so";
        QTest::newRow("app network") << "libvornak-net.so";
        QTest::newRow("runtime network") << "libvornak-runtime-net.so";
    }
    void startsWithoutTheNetworkLibraries()
    {
        QFETCH(QString, biblioteca);
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {QString::fromLatin1(VORNAK_BIN)});
        QVERIFY(ldd.waitForFinished(30000));
        const QString saida = QString::fromLocal8Bit(ldd.readAllStandardOutput());
        QVERIFY2(saida.contains(QStringLiteral("libvornak-abertura.so")), qPrintable(saida));
        QVERIFY2(!saida.contains(biblioteca), qPrintable(saida));
    }

    // The first frame is reported, then the rest of the app loads: its banner is the log's first line,
    // the measurement made before it follows, and the app ends cleanly.
    void paintsThenLoadsTheRest()
    {
        QTemporaryDir dados;
        std::unique_ptr<QProcess> p(rodar(QString::fromLatin1(VORNAK_BIN),
                                          {QStringLiteral("--quit-after-first-frame"), QStringLiteral("dados=") + dados.path()}));
        QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitStatus(), QProcess::NormalExit);
        QCOMPARE(p->exitCode(), 0);
        QCOMPARE(QString::fromLatin1(p->readAllStandardOutput()), QStringLiteral("primeiro quadro\n"));
        const QStringList linhas = lerLog(dados.path()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(linhas.size() >= 3);
        QVERIFY2(linhas.first().contains(QStringLiteral("] Vornak (APK novo) ")), qPrintable(linhas.first()));
        QVERIFY(linhas.at(1).contains(QStringLiteral("] tela 1280x720 px")));
        QVERIFY(linhas.last().endsWith(QStringLiteral("] app: fechando")));
    }

    // Without the rest of the app beside it the executable says so and fails, instead of showing an opening
    // screen that never moves on.
    void missingRestFailsWithAMessage()
    {
        QTemporaryDir pasta, dados;
        const QString copia = pasta.filePath(QStringLiteral("vornak"));
        QVERIFY(QFile::copy(QString::fromLatin1(VORNAK_BIN), copia));
        QFile::setPermissions(copia, QFile::permissions(copia) | QFileDevice::ExeOwner);
        std::unique_ptr<QProcess> p(rodar(copia, {QStringLiteral("--quit-after-first-frame"), QStringLiteral("dados=") + dados.path()}));
        QVERIFY(p->waitForFinished(60000));
        QCOMPARE(p->exitCode(), 1);
        QVERIFY(QString::fromLocal8Bit(p->readAllStandardError()).contains(QStringLiteral("libvornak-core.so")));
    }
};

QTEST_MAIN(TstExecutavel)
#include "tst_executavel.moc"
