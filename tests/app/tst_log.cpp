/*
 * Checks Log against both places an entry goes: the list in memory that ultimas returns and the
 * file named by caminho. Each test gets a new TestRuntime, whose directory holds that file, so
 * some tests place something there before the first entry. They cover masking, the size limit, the
 * number of entries kept, a file that cannot be opened and the file's permissions.
 */
#include "Permissoes.h"
#include "TestRuntime.h"
#include <QtTest>

class TstLog : public QObject {
    Q_OBJECT
private slots:
    void init() { rt = std::make_unique<TestRuntime>(); }
    void cleanup() { rt.reset(); }

    // The value of acesso is masked up to the next &, blank or quote, whatever the case of the
    // key, which is kept as written. An empty value gets no asterisks.
    void masksAccessValues_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("between params") << "GET /x?user=a&acesso=s3cr3t&key=1" << "GET /x?user=a&acesso=***&key=1";
        QTest::newRow("capitals kept") << "ACESSO=abc&z=1" << "ACESSO=***&z=1";
        QTest::newRow("mixed case") << "url AcEsSo=x9" << "url AcEsSo=***";
        QTest::newRow("ends at blank") << "acesso=abc def" << "acesso=*** def";
        QTest::newRow("ends at quote") << "{\"u\":\"acesso=abc\"}" << "{\"u\":\"acesso=***\"}";
        QTest::newRow("twice") << "acesso=1&acesso=2" << "acesso=***&acesso=***";
        QTest::newRow("empty value untouched") << "acesso=&b=1" << "acesso=&b=1";
        QTest::newRow("no key") << "nada aqui" << "nada aqui";
    }
    void masksAccessValues()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        // A fixed time lets the whole line be compared; single digits are padded, so 9, 5, 7 gives
        // [09:05:07].
        Log::usarRelogio([] { return QTime(9, 5, 7); });
        Log::info(in);
        QCOMPARE(Log::ultimas().last(), "[09:05:07] " + out);
        QFile f(Log::caminho());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), "[09:05:07] " + out + "\n");
        Log::usarRelogio(nullptr);
    }

    void fileLivesInPrivateStorage()
    {
        QCOMPARE(Log::caminho(), rt->path("tidewell-log.txt"));
    }

    void restartsPastHalfAMebibyte()
    {
        {
            // The inner block closes the file, so its bytes are written out before Log opens it.
            // 524289 is 512 * 1024 + 1, the smallest size past the limit.
            QFile f(rt->path("tidewell-log.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(524289, 'x'));
        }
        Log::info("nova");
        QFile f(rt->path("tidewell-log.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        QVERIFY(all.endsWith("] nova\n"));
        QCOMPARE(all.count('\n'), 1);
    }

    void exactlyHalfAMebibyteIsKept()
    {
        {
            // Exactly 512 * 1024 bytes is still within the limit, so the entry is appended and the
            // file grows.
            QFile f(rt->path("tidewell-log.txt"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(524288, 'x'));
        }
        Log::info("mais");
        QCOMPARE(QFileInfo(rt->path("tidewell-log.txt")).size() > 524288, true);
    }

    void keepsTheLastSixty()
    {
        for (int i = 1; i <= 61; ++i)
            Log::info(QString::number(i));
        const QStringList u = Log::ultimas();
        QCOMPARE(u.size(), 60);
        // The oldest of the 61 entries has gone. The bracket in the pattern ties the match to the
        // whole text, so 12 would not pass for 2.
        QVERIFY(u.first().endsWith("] 2"));
        QVERIFY(u.last().endsWith("] 61"));
    }

    void unwritableStorageKeepsEntriesInMemory()
    {
        // A folder in place of the file: every open fails, even as root.
        QVERIFY(QDir().mkpath(rt->path("tidewell-log.txt")));
        Log::info("primeira");
        Log::info("segunda");
        QCOMPARE(Log::ultimas().size(), 2);
        QVERIFY(Log::ultimas().last().endsWith("] segunda"));
    }

    // The log names accounts and servers; other users of the device must not read it.
    void fileIsOwnerOnly_data()
    {
        QTest::addColumn<QByteArray>("before");  // "" for no file
        QTest::addColumn<bool>("wide");
        QTest::newRow("new file") << QByteArray() << false;
        QTest::newRow("older file left wide") << QByteArray("[00:00:00] x\n") << true;
        QTest::newRow("wide file past the limit") << QByteArray(524289, 'x') << true;
    }
    void fileIsOwnerOnly()
    {
        QFETCH(QByteArray, before);
        QFETCH(bool, wide);
        const QString path = rt->path("tidewell-log.txt");
        // An empty before means that no file exists. Otherwise the file is made first, and the
        // single entry below has to leave it with owner-only permissions.
        if (!before.isEmpty())
            QVERIFY(Permissoes::criar(path, before, wide ? Permissoes::LARGA : QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        Log::info("linha");
        QVERIFY(Permissoes::soDono(path));
        QVERIFY(QFileInfo(path).isWritable());
    }

    void multiLineEntry()
    {
        Log::info("ERRO NAO TRATADO: x\n  at y");
        QFile f(Log::caminho());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // One break is inside the text and one ends the entry; the text is written as it stands.
        QCOMPARE(f.readAll().count('\n'), 2);
    }

private:
    std::unique_ptr<TestRuntime> rt;
};

QTEST_GUILESS_MAIN(TstLog)
#include "tst_log.moc"
