/*
 * Checks how SiteConfig is built, from its defaults and from JSON text. Valid input may name only
 * some keys, and the rest keep their default values. Refused input must return false, fill in the
 * error and leave the caller's object as it was.
 */
#include "common/SiteConfig.h"
#include <QTest>

class SiteConfigTest : public QObject {
    Q_OBJECT
private slots:
    void defaultsHaveThreeServersOneDown()
    {
        const SiteConfig c = SiteConfig::defaults();
        QCOMPARE(c.servers.size(), 3);
        QCOMPARE(std::count_if(c.servers.begin(), c.servers.end(), [](const SiteServer& s) { return !s.up; }), 1);
        QVERIFY(!c.cheapHashing);
    }

    void partialFileKeepsDefaults()
    {
        SiteConfig c;
        QString error;
        // The area id is written as a number but stored as text, so 7 becomes "7". The list in the
        // file replaces the default servers instead of adding to them, and a server that says
        // nothing about being up counts as up.
        QVERIFY(SiteConfig::fromJson(R"({"minVersion": 9, "servers": [{"areaId": 7, "serverName": "Sete"}]})", c, error));
        QCOMPARE(c.minVersion, 9);
        QCOMPARE(c.servers.size(), 1);
        QCOMPARE(c.servers.first().areaId, QString("7"));
        QVERIFY(c.servers.first().up);
        QCOMPARE(c.gameFolder, QString("jogo"));
    }

    void connectionCapsFromTheFile()
    {
        SiteConfig c;
        QString error;
        // These keys sit at the top level of the JSON yet land in the nested limits; the one not
        // mentioned must equal a fresh SiteLimits.
        QVERIFY(SiteConfig::fromJson(R"({"maxPerAddress": 500, "hashQueue": 4})", c, error));
        QCOMPARE(c.limits.maxPerAddress, 500);
        QCOMPARE(c.limits.hashQueue, 4);
        QCOMPARE(c.limits.maxConnections, SiteLimits().maxConnections);
    }

    void badFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not JSON") << QByteArray("minVersion=9");
        QTest::newRow("text for number") << QByteArray(R"({"minVersion": "9"})");
        QTest::newRow("folder climbing out") << QByteArray(R"({"gameFolder": "../etc"})");
        QTest::newRow("server without name") << QByteArray(R"({"servers": [{"areaId": 1}]})");
        // One id is a number and the other a string, but both become "1", so duplicates have to be
        // looked for after conversion.
        QTest::newRow("repeated area") << QByteArray(
            R"({"servers": [{"areaId": 1, "serverName": "A"}, {"areaId": "1", "serverName": "B"}]})");
        QTest::newRow("negative window") << QByteArray(R"({"windowSeconds": -1})");
        QTest::newRow("no connections at all") << QByteArray(R"({"maxConnections": 0})");
    }
    void badFilesAreRefused()
    {
        QFETCH(QByteArray, json);
        SiteConfig c = SiteConfig::defaults();
        // A marker value: a parser that wrote fields or reset the object before finding the error
        // would lose the 42.
        c.minVersion = 42;
        QString error;
        QVERIFY(!SiteConfig::fromJson(json, c, error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(c.minVersion, 42);  // untouched on failure
    }
};

QTEST_MAIN(SiteConfigTest)
#include "tst_site_config.moc"
