#include "GameRun.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Bad game files on the site: each ends in one clear outcome, never a
// half-loaded game. The recording stand-ins see the departures.
class GameFilesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<GameRun> g;
    std::unique_ptr<QTemporaryDir> dir;  // fresh for every test

    // An empty array means the file could not be opened; for cliente.vmod the size check in the
    // test turns that into a failure before the damage is applied.
    static QByteArray built(const QString& name)
    {
        QFile in(QStringLiteral(VORNAK_GAME_FILES "/") + name);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    void put(const QString& name, const QByteArray& bytes)
    {
        QFile out(dir->filePath(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

private slots:
    void init() { dir = std::make_unique<QTemporaryDir>(); }
    void cleanup()
    {
        // QtTest runs cleanup() after a failed test too, and g is still null if the failure came
        // before the run was made.
        if (g)
            g->finish();
        g.reset();
        dir.reset();
    }

    // The "queda:" prefix is what RecordingLeave puts before a forcedToLoginPath() message. Absent
    // game files share the download text; a main module that arrives damaged gives the other.
    void badFileEndsInOneDeparture_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("departure");
        const QString download = QStringLiteral("queda:Não foi possível baixar o jogo. Verifique a conexão e tente de novo.");
        const QString broken = QStringLiteral("queda:O arquivo do jogo veio com erro. Tente de novo.");
        QTest::newRow("main module missing") << "no-main" << download;
        QTest::newRow("art missing") << "no-art" << download;
        QTest::newRow("main module not a container") << "main-garbage" << broken;
        QTest::newRow("main module cut short") << "main-short" << broken;
        QTest::newRow("main module with a flipped byte") << "main-flipped" << broken;
        QTest::newRow("configuration missing") << "no-config" << QStringLiteral("queda:Não foi possível ler a configuração do jogo.");
    }
    void badFileEndsInOneDeparture()
    {
        QFETCH(QString, change);
        QFETCH(QString, departure);
        QVERIFY(dir->isValid());
        put(QStringLiteral("carregador.vmod"), built(QStringLiteral("carregador.vmod")));
        QByteArray main = built(QStringLiteral("cliente.vmod"));
        QVERIFY(main.size() > 1000);
        // For a 5000-byte module, main-short keeps 2500 bytes, while main-flipped changes a single
        // bit of byte 2500 and leaves the length as it was.
        if (change == QLatin1String("main-garbage"))
            main = QByteArray(4096, 'x');
        else if (change == QLatin1String("main-short"))
            main.truncate(main.size() / 2);
        else if (change == QLatin1String("main-flipped"))
            main[main.size() / 2] = char(main[main.size() / 2] ^ 0x40);
        if (change != QLatin1String("no-main"))
            put(QStringLiteral("cliente.vmod"), main);
        if (change != QLatin1String("no-art"))
            put(QStringLiteral("cliente-arte.cbor"), built(QStringLiteral("cliente-arte.cbor")));

        g = std::make_unique<GameRun>(dir->path());
        // startGame() copies configUrl into the loader's root, so it has to be set before that
        // call.
        if (change == QLatin1String("no-config"))
            g->configUrl = g->f->url(QStringLiteral("/jogo/nada.xml"));
        g->defineStandIns();
        const auto [user, key] = g->credentials();
        g->startGame(user, key);
        QVERIFY2(g->pump([&] { return !g->rec.departures.isEmpty(); }), qPrintable(g->log.join('\n')));
        QCOMPARE(g->rec.departures, QStringList{departure});
        QCOMPARE(g->rec.hides, 0);
        QVERIFY(g->rec.connects.isEmpty());  // nothing reached the game server
    }

    void unreadableArtStillBuildsTheHall()
    {
        QVERIFY(dir->isValid());
        put(QStringLiteral("carregador.vmod"), built(QStringLiteral("carregador.vmod")));
        put(QStringLiteral("cliente.vmod"), built(QStringLiteral("cliente.vmod")));
        put(QStringLiteral("cliente-arte.cbor"), QByteArray("\\xa1not cbor at all", 18));
        g = std::make_unique<GameRun>(dir->path());
        g->defineStandIns();
        const auto [user, key] = g->credentials();
        g->startGame(user, key);
        QVERIFY2(g->pump([&] { return g->rec.hides > 0; }), qPrintable(g->log.join('\n')));
        QVERIFY(g->hallBuilt());
        QVERIFY(g->rec.departures.isEmpty());
        QVERIFY(g->log.join('\n').contains(QStringLiteral("arte ilegivel")));
    }
};

QTEST_MAIN(GameFilesTest)
#include "tst_game_files.moc"
