/*
 * Fetches the site's pages and game files over HTTP and checks status, headers and content. Each
 * test row has a fresh site; the file tests first put files with chosen bytes and times into its
 * jogo folder, then compare what comes back. The XML lists are reduced to the attributes of their
 * Item elements before they are checked. One test starts a second Site with its own options, to
 * see which game folder it picks.
 */
#include "RawHttp.h"
#include "SiteFixture.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

namespace {
// The attributes of every Item element, in document order.
QList<QXmlStreamAttributes> items(const QByteArray& xml)
{
    QList<QXmlStreamAttributes> out;
    QXmlStreamReader r(xml);
    // atEnd() also turns true after a parse error, so broken XML ends the loop too.
    while (!r.atEnd()) {
        // An Item without content still yields a start and an end token; counting only the start
        // gives one entry for each element.
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("Item"))
            out.append(r.attributes());
    }
    // Broken XML loses the entries read before the error as well, so a list that was cut off can't
    // pass for a shorter one.
    return r.hasError() ? QList<QXmlStreamAttributes>{} : out;
}
}

class SitePagesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;

    QString gameFile(const QString& name) const { return f->rt.path("site/jogo/" + name); }
    // A QVERIFY that fails in here marks the test as failed but returns only from this helper; the
    // calling test goes on.
    void writeFile(const QString& name, const QByteArray& bytes, const QDateTime& when)
    {
        QFile file(gameFile(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // The bytes must reach the file before its time is set. If they were still buffered,
        // closing the file would write them and move the modification time to now.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

private slots:
    void init() { f = std::make_unique<SiteFixture>(); }
    void cleanup() { f.reset(); }

    void serverStatus_data()
    {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("state");
        QTest::newRow("open server") << "1" << "2";
        QTest::newRow("closed server") << "3" << "0";
    }
    void serverStatus()
    {
        QFETCH(QString, area);
        QFETCH(QString, state);
        const HttpResult r = f->get("/servidores/" + area + "/ServerList.ashx?rnd=123456");
        QCOMPARE(r.status, 200);
        const auto list = items(r.body);
        // The size is checked first because first() must not be called on an empty list.
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().value("State").toString(), state);
        const int online = list.first().value("Online").toInt();
        // The conditional binds more loosely than &&, so both bounds belong to the open server.
        // Ten percent around 148 is about 133 to 163, well inside the limits; a closed server must
        // show exactly 0.
        QVERIFY(state == "0" ? online == 0 : online > 100 && online < 170);  // 148 ± 10 %
        QCOMPARE(list.first().value("Port").toInt(), int(f->site->gamePort()));
    }

    void onlineCountMovesOverTime()
    {
        QSet<QString> seen;
        for (int i = 0; i < 20; ++i) {
            seen.insert(items(f->get("/servidores/1/ServerList.ashx").body).first().value("Online").toString());
            // The fixture's clock is moved by hand, so the count can change without real waiting.
            f->rt.clock.advance(30000);
        }
        // Two different values are enough, since separate readings may well agree by chance.
        QVERIFY(seen.size() > 1);
    }

    void characterList()
    {
        const auto [token, uhash] = f->login();
        auto list = items(f->get("/servidores/1/LoginSelectList.ashx?username=" + uhash).body);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().value("NickName").toString(), QString("Demo"));
        QCOMPARE(list.first().value("Grade").toInt(), 12);
        QCOMPARE(list.first().value("Sex").toString(), QString("true"));
        // Characters are per server, and an unknown user has none.
        QVERIFY(items(f->get("/servidores/2/LoginSelectList.ashx?username=" + uhash).body).isEmpty());
        // An unknown user is no error: the answer is 200 with a Result element and no Item.
        // Leaving the parameter out altogether gives 400, as the error table below shows.
        const HttpResult unknown = f->get("/servidores/1/LoginSelectList.ashx?username=ffff");
        QCOMPARE(unknown.status, 200);
        QVERIFY(items(unknown.body).isEmpty());
        QVERIFY(unknown.body.contains("<Result"));
    }

    void pageErrors_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::newRow("unknown server") << "/servidores/9/ServerList.ashx" << 404;
        QTest::newRow("unknown page") << "/servidores/1/Outra.ashx" << 404;
        QTest::newRow("character list without user") << "/servidores/1/LoginSelectList.ashx" << 400;
        QTest::newRow("unknown path") << "/nada" << 404;
        // A plain GET lacks the upgrade headers of a WebSocket handshake, so the path exists but
        // the request is a bad one.
        QTest::newRow("gateway without upgrade") << "/ws" << 400;
    }
    void pageErrors()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QCOMPARE(f->get(path).status, status);
    }

    void clientConfigurationRevalidates()
    {
        const HttpResult first = f->get("/config-navegador.xml");
        QCOMPARE(first.status, 200);
        // The gateway and game addresses carry the host and port of this running site, the
        // gateway's with the ws scheme.
        QVERIFY(first.body.contains("url=\"" + f->url("/ws").replace("http://", "ws://").toUtf8() + "\""));
        QVERIFY(first.body.contains("url=\"" + f->url("/jogo/").toUtf8() + "\""));
        const QByteArray date = first.header("Last-Modified");
        QVERIFY(date.endsWith(" GMT"));
        // The date goes back exactly as it was received, which is how a browser asks whether its
        // copy is still good.
        const HttpResult again = f->get("/config-navegador.xml", {{"If-Modified-Since", date}});
        QCOMPARE(again.status, 304);
        QVERIFY(again.body.isEmpty());
    }

    void gameFileRevalidation()
    {
        // Whole seconds, because HTTP dates have no fractions.
        const QDateTime t0 = QDateTime(QDate(2026, 1, 5), QTime(10, 0, 0), Qt::UTC);
        const QByteArray v1 = "FWS\x0a" + QByteArray(3000, 'a');
        writeFile("carregador.vkm", v1, t0);
        const HttpResult first = f->get("/jogo/carregador.vkm?user=u&key=k&config=c");
        QCOMPARE(first.status, 200);
        QCOMPARE(first.body, v1);
        QCOMPARE(first.header("Last-Modified"), QByteArray("Mon, 05 Jan 2026 10:00:00 GMT"));

        const HttpResult same = f->get("/jogo/carregador.vkm", {{"If-Modified-Since", first.header("Last-Modified")}});
        QCOMPARE(same.status, 304);
        QVERIFY(same.body.isEmpty());

        // A new copy, even one dated earlier (a rollback), is sent whole.
        for (const QDateTime& when : {t0.addSecs(60), t0.addDays(-3)}) {
            // The fill byte is the day of the month, 5 in the first round and 2 in the second, so
            // the two new copies differ from each other and from v1.
            const QByteArray v2 = "CWS\x0b" + QByteArray(2000, char(when.date().day()));
            writeFile("carregador.vkm", v2, when);
            // Both rounds send the date of the first copy. In the second the file is three days
            // older than that date, so a server that only asks whether the file is newer would
            // wrongly answer 304.
            const HttpResult changed =
                f->get("/jogo/carregador.vkm", {{"If-Modified-Since", first.header("Last-Modified")}});
            QCOMPARE(changed.status, 200);
            QCOMPARE(changed.body, v2);
        }
    }

    void largeFileArrivesWhole()
    {
        QByteArray big(24 * 1024 * 1024, '\0');
        // Each 4096-byte block starts with its number modulo 256, so a block that is lost,
        // repeated or out of place changes the hash. The pattern repeats after 1 MiB.
        for (int i = 0; i < big.size(); i += 4096)
            big[i] = char(i / 4096);
        writeFile("grande.bin", big, QDateTime::currentDateTimeUtc());
        const HttpResult r = f->get("/jogo/grande.bin");
        QCOMPARE(r.status, 200);
        QCOMPARE(r.header("Content-Length"), QByteArray::number(big.size()));
        QCOMPARE(QCryptographicHash::hash(r.body, QCryptographicHash::Sha256),
                 QCryptographicHash::hash(big, QCryptographicHash::Sha256));
    }

    // Streamed answers back to back on one connection, each whole, the connection kept.
    void gameFilesOnOneKeptAliveConnection()
    {
        const QDateTime when = QDateTime::currentDateTimeUtc();
        // Three times 64 KiB plus 5 is 196613 bytes, so a sender working in 64 KiB pieces ends on
        // a short one.
        QByteArray big(3 * 64 * 1024 + 5, '\0');
        // 251 is prime, so the pattern never lines up with blocks whose size is a power of two,
        // and swapped blocks show.
        for (int i = 0; i < big.size(); ++i)
            big[i] = char(i % 251);
        writeFile("cliente.vkm", big, when);
        writeFile("carregador.vkm", "FWS\x0a" + QByteArray(47950, 'c'), when);
        const QList<QByteArray> order = {"cliente.vkm", "carregador.vkm", "cliente.vkm", "carregador.vkm"};
        RawHttp c(f->site->port());
        QVERIFY(c.connected);
        QByteArray requests;
        for (const QByteArray& name : order)
            requests += "GET /jogo/" + name + " HTTP/1.1\r\nHost: x\r\n\r\n";
        // All four requests leave in one write, before an answer has been read. The site has to
        // keep the later ones waiting and answer in order, without mixing one file into the next.
        c.send(requests);
        QList<QByteArray> bodies;
        // The wait keeps the event loop running so that data can arrive. Each try splits
        // everything received so far from the start again.
        QVERIFY(QTest::qWaitFor(
            [&] {
                bodies = RawHttp::bodies(c.received);
                return bodies.size() == order.size();
            },
            15000));
        for (int i = 0; i < order.size(); ++i) {
            QFile file(gameFile(QString::fromLatin1(order[i])));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(bodies[i], file.readAll());
        }
        // Four complete bodies are not enough: the connection must also still be open after the
        // last.
        QCOMPARE(c.socket->state(), QAbstractSocket::ConnectedState);
    }

    // A site started without a game folder serves the build's when its data folder has no game files.
    void gameFolderDefault_data()
    {
        // The served column does double duty: it names the folder expected to be used and is also
        // the text written into that folder's file.
        QTest::addColumn<bool>("dataHasFiles");
        QTest::addColumn<bool>("explicitFolder");
        QTest::addColumn<QString>("served");  // which folder's copy comes back
        QTest::newRow("data folder with files") << true << false << "dados";
        QTest::newRow("empty data folder") << false << false << "build";
        QTest::newRow("folder given") << true << true << "dado";
        // A folder that was asked for is kept even when it is empty. The request then gets 404
        // instead of the build's copy.
        QTest::newRow("empty folder given") << false << true << "dado";
    }
    void gameFolderDefault()
    {
        QFETCH(bool, dataHasFiles);
        QFETCH(bool, explicitFolder);
        QFETCH(QString, served);
        const QString data = f->rt.path("outro"), built = f->rt.path("build-jogo"), given = f->rt.path("dado");
        QVERIFY(QDir().mkpath(data + "/jogo") && QDir().mkpath(built) && QDir().mkpath(given));
        const auto put = [](const QString& folder, const QByteArray& bytes) {
            QFile out(folder + "/carregador.vkm");
            return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
        };
        QVERIFY(put(built, "build"));
        if (dataHasFiles)
            QVERIFY(put(data + "/jogo", "dados"));
        // The given folder is filled only in the row where the data folder is too, which leaves it
        // empty for the last row.
        if (explicitFolder && dataHasFiles)
            QVERIFY(put(given, "dado"));
        SiteOptions o;
        // Port 0 lets the system pick a free one, so this site can run beside the fixture's;
        // baseUrl() is asked for the address later.
        o.port = 0;
        o.dataDir = data;
        o.config = SiteFixture::testConfig();
        o.gameFiles = explicitFolder ? given : QString();
        o.builtGameFiles = built;
        QStringList log;
        // The lambda holds a reference to the local list. Since log is declared before site, it is
        // destroyed after it and can still take lines while the site shuts down.
        o.log = [&log](const QString& line) { log.append(line); };
        Site site;
        QString error;
        QVERIFY2(site.start(o, error), qPrintable(error));
        const QString folder = served == "build" ? built : served == "dados" ? data + "/jogo" : given;
        QCOMPARE(site.gameFilesFolder(), folder);
        QVERIFY(log.filter("site: ouvindo ").join('\n').endsWith(", arquivos do jogo em " + folder + ")"));
        const HttpResult r = f->wait(f->nam.get(QNetworkRequest(QUrl(site.baseUrl() + "/jogo/carregador.vkm"))));
        QCOMPARE(r.status, explicitFolder && !dataHasFiles ? 404 : 200);
        if (r.status == 200)
            QCOMPARE(r.body, served.toUtf8());
    }

    void filesOutsideTheFolderAreNotServed_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("parent") << "/jogo/../site.sqlite";
        // %2e%2e is an encoded "..", so a check made on the path before decoding would miss it.
        QTest::newRow("encoded parent") << "/jogo/%2e%2e/site.sqlite";
        QTest::newRow("hidden file") << "/jogo/.segredo";
        QTest::newRow("folder itself") << "/jogo/";
        QTest::newRow("missing") << "/jogo/nada.vkm";
        QTest::newRow("link out") << "/jogo/atalho";
    }
    void filesOutsideTheFolderAreNotServed()
    {
        QFETCH(QString, path);
        // The hidden file really exists, so its 404 comes from the rule about names and not from a
        // missing file.
        writeFile(".segredo", "x", QDateTime::currentDateTimeUtc());
        // The link lies inside the game folder but points to the database outside it. Comparing
        // path text alone would accept it; the target has to be resolved first.
        QFile::link(f->rt.path("site/site.sqlite"), gameFile("atalho"));
        QCOMPARE(f->get(path).status, 404);
    }
};

QTEST_MAIN(SitePagesTest)
#include "tst_site_pages.moc"
