/*
 * Checks the game server's packet protocol over real sockets: logging in, being refused,
 * heartbeats, and packets that are unknown or damaged. A login runs through two services: the site
 * gives a token and a user hash, the token is exchanged over HTTP for a session key, and hash and
 * key then go to the game port in the LOGIN packet. The last test sends the same packet through
 * the WebSocket gateway instead. Each test has its own fixture, so keys, accounts and clock
 * changes do not carry over.
 */
#include "GameClient.h"
#include "SiteFixture.h"
#include "WaitFor.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketHeader.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"
#include <QTcpSocket>
#include <QWebSocket>
#include <QtEndian>

class GameServerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;

    // Exchanges the site's token for a game key. A refused request gives an empty string, which
    // then shows as a failed login in the calling test.
    QString sessionKey(const QString& token, const QString& uhash)
    {
        return f->post("createKey", QJsonObject{{"username", uhash}, {"areaId", 1}, {"token", token}})
            .json.value("key")
            .toString();
    }
    static QByteArray loginBody(const QString& uhash, const QString& key)
    {
        return PacketWriter().writeUTF(uhash).writeUTF(key).body();
    }

private slots:
    void init() { f = std::make_unique<SiteFixture>(); }
    void cleanup() { f.reset(); }

    void loginWithSessionKeyReachesTheHall()
    {
        const auto [token, uhash] = f->login();
        GameClient c;
        QVERIFY(c.connectTo(f->site->gamePort()));
        c.send(PacketCode::LOGIN, loginBody(uhash, sessionKey(token, uhash)));
        const QByteArray reply = c.next();
        QCOMPARE(GameClient::code(reply), PacketCode::LOGIN);
        PacketReader in(reply, PacketHeader::SIZE);
        QCOMPARE(in.readBoolean(), true);
        QCOMPARE(in.readUTF(), QString());
        const int clientId = in.readInt();
        QVERIFY(clientId > 0);
        QCOMPARE(in.readUTF(), QString("Demo"));
        QCOMPARE(in.readInt(), 12);
        QCOMPARE(in.readBoolean(), true);
        QCOMPARE(in.readUTF(), QString("1"));
        QVERIFY(in.ok());
        // The client id is also in the packet's header, big-endian at byte 12, and must agree with
        // the one in the body.
        QCOMPARE(qFromBigEndian<qint32>(reply.constData() + 12), clientId);

        const QByteArray hall = c.next();
        QCOMPARE(GameClient::code(hall), PacketCode::HALL);
        PacketReader h(hall, PacketHeader::SIZE);
        QCOMPARE(h.readUTF(), QString("Bem-vindo ao salão, Demo!"));
        QVERIFY(h.readInt() > 0);
        // The date comes from the fixture's clock, which stands still until a test advances it, so
        // an exact comparison works.
        QCOMPARE(h.readDate(), QDateTime::fromMSecsSinceEpoch(SiteFixture::EPOCH, Qt::UTC));
        // The token must not be written to the log.
        QVERIFY(!f->logLines.join('\n').contains(token));
    }

    void refusedLogins_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("key used twice") << "reused";
        QTest::newRow("key expired") << "expired";
        QTest::newRow("made-up key") << "wrong";
        QTest::newRow("another user's hash") << "other user";
        QTest::newRow("unreadable body") << "short";
    }
    void refusedLogins()
    {
        QFETCH(QString, kind);
        const auto [token, uhash] = f->login();
        // All kinds start from a valid key, and each then spoils one thing, so the refusal has a
        // single cause.
        QString key = sessionKey(token, uhash);
        QString who = uhash;
        if (kind == "reused") {
            // This client ends with the block, so the second login meets a spent key and not
            // merely a user who is still connected.
            GameClient first;
            QVERIFY(first.connectTo(f->site->gamePort()));
            first.send(PacketCode::LOGIN, loginBody(uhash, key));
            QVERIFY(PacketReader(first.next(), PacketHeader::SIZE).readBoolean());
        } else if (kind == "expired") {
            // Advances by exactly the key's lifetime in milliseconds, so a key is already dead
            // when its last second is up. The cast comes first so that the product is worked out
            // in 64 bits.
            f->rt.clock.advance(qint64(SiteConfig::defaults().keySeconds) * 1000);
        } else if (kind == "wrong") {
            // Change the first character, whatever it was.
            key = QString(key.at(0) == QLatin1Char('x') ? QLatin1Char('y') : QLatin1Char('x')) + key.mid(1);
        } else if (kind == "other user") {
            f->post("registerMB", QJsonObject{{"username", "outro"}, {"email", "o@exemplo.com"}, {"password", "segredo123"}});
            // Pairs the second user's hash with the first user's key: both exist, but they do not
            // belong together.
            who = f->login("outro", "segredo123").second;
        }
        GameClient c;
        QVERIFY(c.connectTo(f->site->gamePort()));
        // The size 2 is needed because the literal starts with a zero byte, where a plain C string
        // would end. As a big-endian length the two bytes say 64, with nothing behind them.
        c.send(PacketCode::LOGIN, kind == "short" ? QByteArray("\x00\x40", 2) : loginBody(who, key));
        PacketReader in(c.next(), PacketHeader::SIZE);
        // A refusal is answered before the connection closes, so the client has a text to show.
        QCOMPARE(in.readBoolean(), false);
        QVERIFY(!in.readUTF().isEmpty());
        QVERIFY(in.ok());
        QVERIFY(c.closed());
    }

    void heartbeatAnswersEvenAcrossSplitWrites()
    {
        GameClient c;
        QVERIFY(c.connectTo(f->site->gamePort()));
        const QByteArray packet = PacketHeader::frame(PacketCode::HEARTBEAT, PacketWriter().writeInt(77).body());
        // Nine bytes end inside the header, so the server must keep a part too short even to tell
        // the packet's length.
        c.socket.write(packet.left(9));
        // Waits until the first part has left Qt's buffer. Otherwise both writes could go out as
        // one and nothing would be split.
        QVERIFY(waitFor([&] { return c.socket.bytesToWrite() == 0; }, 10000));
        c.socket.write(packet.mid(9));
        const QByteArray reply = c.next();
        QCOMPARE(GameClient::code(reply), PacketCode::HEARTBEAT);
        PacketReader in(reply, PacketHeader::SIZE);
        QCOMPARE(in.readInt(), 77);
        QVERIFY(in.readDate().isValid());
    }

    void unknownPacketsAreLoggedAndSkipped()
    {
        GameClient c;
        QVERIFY(c.connectTo(f->site->gamePort()));
        c.send(999, "qualquer coisa");
        c.send(PacketCode::HEARTBEAT, PacketWriter().writeInt(5).body());
        // The first reply belongs to the heartbeat, so packet 999 got none and did not close the
        // connection.
        QCOMPARE(PacketReader(c.next(), PacketHeader::SIZE).readInt(), 5);
        QVERIFY(f->logLines.join('\n').contains("pacote 999 antes do login (ignorado)"));
    }

    void malformedHeaderClosesThatConnectionAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a packet") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray checksum = PacketHeader::frame(PacketCode::HEARTBEAT, PacketWriter().writeInt(1).body());
        // Byte 23 is the last of the body and holds the 1. Flipping its lowest bit makes it 0,
        // while the checksum in the header still fits the old body.
        checksum[23] = char(checksum[23] ^ 1);
        QTest::newRow("checksum") << checksum;
        QByteArray huge = PacketHeader::frame(PacketCode::HEARTBEAT, {});
        // One more than the protocol allows, written over the length at byte 4 of the header.
        qToBigEndian<quint32>(PacketHeader::MAX_LENGTH + 1, huge.data() + 4);
        QTest::newRow("length too big") << huge;
    }
    void malformedHeaderClosesThatConnectionAlone()
    {
        QFETCH(QByteArray, bytes);
        GameClient good, bad;
        QVERIFY(good.connectTo(f->site->gamePort()));
        QVERIFY(bad.connectTo(f->site->gamePort()));
        bad.socket.write(bytes);
        QVERIFY(bad.closed());
        QVERIFY(f->logLines.join('\n').contains("cabecalho invalido"));
        good.send(PacketCode::HEARTBEAT, PacketWriter().writeInt(9).body());
        QCOMPARE(PacketReader(good.next(), PacketHeader::SIZE).readInt(), 9);
    }

    void loginThroughTheGateway()
    {
        const auto [token, uhash] = f->login();
        const QString key = sessionKey(token, uhash);
        QWebSocket ws;
        QByteArray down;
        // Bytes are joined because one WebSocket message need not hold exactly one packet.
        connect(&ws, &QWebSocket::binaryMessageReceived, this, [&](const QByteArray& m) { down += m; });
        connect(&ws, &QWebSocket::connected, this, [&] {
            ws.sendBinaryMessage(PacketHeader::frame(PacketCode::LOGIN, loginBody(uhash, key)));
        });
        ws.open(QUrl(f->url("/ws").replace("http://", "ws://")));
        // The size is checked against the header first, since the length at byte 4 cannot be read
        // before it has arrived.
        QTRY_VERIFY_WITH_TIMEOUT(down.size() >= PacketHeader::SIZE
                                     && down.size() >= qFromBigEndian<quint32>(down.constData() + 4),
                                 10000);
        QCOMPARE(GameClient::code(down), PacketCode::LOGIN);
        QVERIFY(PacketReader(down, PacketHeader::SIZE).readBoolean());
    }
};

QTEST_MAIN(GameServerTest)
#include "tst_game_server.moc"
