#include "GameClient.h"
#include "SiteFixture.h"
#include "store/VipStore.h"
#include "protocol/HallCodes.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"
#include <QSqlQuery>

// The demo game server's hall packets, read field by field as the game reads them.
class GameHallTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;
    std::unique_ptr<GameClient> c;

    void connectDemo()
    {
        c = demoNoSalao(*f);
        QVERIFY(c);
        QCOMPARE(GameClient::code(c->next()), PacketCode::PASS);
    }
    // Asks for one hall packet and answers the reply's body, past the header.
    PacketReader ask(quint16 code)
    {
        c->send(code, {});
        const QByteArray p = c->next();
        if (GameClient::code(p) != code)
            return PacketReader({}, 1);  // a reader already failed
        return PacketReader(p, PacketHeader::SIZE);
    }
    QString nickname()
    {
        QSqlQuery q(f->site->context().db.connection());
        return q.exec("SELECT nickname FROM characters ORDER BY id LIMIT 1") && q.next() ? q.value(0).toString() : QString();
    }
    qint64 characterId()
    {
        QSqlQuery q(f->site->context().db.connection());
        return q.exec("SELECT id FROM characters ORDER BY id LIMIT 1") && q.next() ? q.value(0).toLongLong() : -1;
    }

private slots:
    void init()
    {
        f = std::make_unique<SiteFixture>();
        connectDemo();
    }
    void cleanup()
    {
        c.reset();
        f.reset();
    }

    void playerCarriesTheCharacterWalletAndBag()
    {
        const qint64 id = characterId();
        QVERIFY(f->site->context().pass->grantItem(id, 112206, 2, 0, true, "teste", 0));
        QVERIFY(f->site->context().pass->grantItem(id, 112206, 3, 0, true, "teste", 0));
        QVERIFY(f->site->context().pass->grantItem(id, 7001, 1, 7, false, "teste", 0));
        PacketReader in = ask(HallCode::PLAYER);
        QCOMPARE(in.readUTF(), nickname());
        QVERIFY(in.readInt() >= 1);  // grade
        in.readBoolean();            // boy
        const int level = in.readInt();
        QCOMPARE(in.readBoolean(), true);
        const int exp = in.readInt();
        QCOMPARE(exp, VipStore::DEMO_TOP_EXP);  // the demo account's character
        QCOMPARE(level, VipStore::vipLevel(exp));
        QCOMPARE(level, 13);
        QCOMPARE(in.readInt(), 1);  // VIP type
        QCOMPARE(in.readInt(), PassStore::DEMO_COUPONS);  // money: the coupons
        QCOMPARE(in.readInt(), PassStore::DEMO_COUPONS);
        QCOMPARE(in.readBoolean(), false);  // bag not locked
        QCOMPARE(in.readInt(), 2);
        QCOMPARE(in.readInt(), 7001);
        QCOMPARE(in.readInt(), 1);
        QCOMPARE(in.readInt(), 112206);
        QCOMPARE(in.readInt(), 5);
        QVERIFY2(in.ok(), qPrintable(in.error()));
        QCOMPARE(in.bytesAvailable(), 0);
    }

    void configHoldsAVipTableOfFifteenLevels()
    {
        PacketReader in = ask(HallCode::SERVER_CONFIG);
        const int n = in.readInt();
        // Bounding the count first keeps a misread number from driving the loop.
        QVERIFY(n > 0 && n < 100);
        QMap<QString, QString> entries;
        for (int i = 0; i < n; ++i) {
            // The name is read in its own statement because C++ does not fix the order in which
            // arguments are evaluated; two reads inside insert() could swap name and value.
            const QString name = in.readUTF();
            entries.insert(name, in.readUTF());
        }
        QVERIFY2(in.ok(), qPrintable(in.error()));
        QCOMPARE(in.bytesAvailable(), 0);
        const QStringList table = entries.value("VIPExpNeededForEachLv").split(',');
        QCOMPARE(table.size(), 15);
        // Starts below zero so that the first entry, 0, passes the strictly rising check.
        int previous = -1;
        for (const QString& e : table) {
            bool ok = false;
            const int v = e.toInt(&ok);
            QVERIFY2(ok && v > previous, qPrintable(e));  // rising, level 1 first
            previous = v;
        }
        QCOMPARE(table.first(), QStringLiteral("0"));
        QCOMPARE(entries.value("getVIPopenPrice").split('|').size(), 3);
        QCOMPARE(entries.value("feedbackEnable"), QStringLiteral("true"));
    }

    void timeIsTheServerClockToTheMillisecond()
    {
        // Of these 12345 ms, the 12 whole seconds travel in the date and the remaining 345 in the
        // integer after it. A date that kept its milliseconds would count them twice in the sum
        // below.
        f->rt.clock.advance(12345);
        PacketReader in = ask(HallCode::SERVER_TIME);
        const QDateTime date = in.readDate();
        const int ms = in.readInt();
        QVERIFY2(in.ok(), qPrintable(in.error()));
        QCOMPARE(in.bytesAvailable(), 0);
        QCOMPARE(date.timeSpec(), Qt::UTC);
        QCOMPARE(date.toMSecsSinceEpoch() + ms, SiteFixture::EPOCH + f->rt.clock.now());
        QCOMPARE(ms, 345);
    }

    void noticeNamesTheServerAndThePlayer()
    {
        PacketReader in = ask(HallCode::NOTICE);
        const QString title = in.readUTF();
        const QString text = in.readUTF();
        QVERIFY2(in.ok(), qPrintable(in.error()));
        QCOMPARE(in.bytesAvailable(), 0);
        QVERIFY(!title.isEmpty());
        QVERIFY(text.contains(f->site->context().config.servers.first().serverName));
        QVERIFY(text.contains(nickname()));
    }

    void hallPacketsBeforeLoginAreIgnored()
    {
        // A second connection that never logs in; the one from init() already has.
        GameClient early;
        QVERIFY(early.connectTo(f->site->gamePort()));
        early.send(HallCode::PLAYER, {});
        early.send(PacketCode::HEARTBEAT, PacketWriter().writeInt(7).body());
        // The heartbeat's answer comes first: the hall request got nothing.
        QCOMPARE(GameClient::code(early.next()), PacketCode::HEARTBEAT);
    }

    void vipLevelOfExperience_data()
    {
        QTest::addColumn<int>("exp");
        QTest::addColumn<int>("level");
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("just below 2") << 99 << 1;
        QTest::newRow("exactly 2") << 100 << 2;
        QTest::newRow("top") << 21000 << 15;
        QTest::newRow("past top") << 999999 << 15;
        QTest::newRow("negative") << -5 << 0;
    }
    void vipLevelOfExperience()
    {
        QFETCH(int, exp);
        QFETCH(int, level);
        QCOMPARE(VipStore::vipLevel(exp), level);
    }
};

QTEST_GUILESS_MAIN(GameHallTest)
#include "tst_game_hall.moc"
