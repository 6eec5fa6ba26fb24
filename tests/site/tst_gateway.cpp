/*
 * Checks the gateway that carries bytes between a WebSocket client and the game server's TCP port.
 * A plain QTcpServer plays the game server, so a test holds both ends and can compare what went in
 * with what came out, close either side, or let one side read slowly. The peer must be listening
 * before the site is built, because its port goes into the configuration. Most tests open a
 * client, fetch the matching peer connection and then wait on conditions, since both ends and the
 * gateway share one event loop.
 */
#include "RawWebSocket.h"
#include "SiteFixture.h"
#include "WaitFor.h"
#include "gateway/Gateway.h"
#include <QCryptographicHash>
#include <QTcpServer>
#include <QWebSocket>

namespace {
// The bytes depend on size and seed alone, so a test can build the expected data again instead of
// storing it. Taking the top byte of each step avoids the short cycles in the generator's low
// bits, which would let shifted data pass as equal.
QByteArray pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        b[i] = char(x >> 24);
    }
    return b;
}
}

class GatewayTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTcpServer> peer;  // stands in for the game server
    // Declared after the peer, so it is destroyed first even without cleanup(), and the gateway
    // never outlives the server it connects to.
    std::unique_ptr<SiteFixture> f;

    QTcpSocket* nextPeerConnection()
    {
        // Gives null after ten seconds without a connection, which callers check before use. The
        // socket belongs to the QTcpServer, so nobody has to delete it.
        if (!peer->hasPendingConnections() && !waitFor([this] { return peer->hasPendingConnections(); }, 10000))
            return nullptr;
        return peer->nextPendingConnection();
    }

    std::unique_ptr<QWebSocket> openClient(const QString& path = "/ws")
    {
        auto ws = std::make_unique<QWebSocket>();
        // Set up before open(), so the signal can't be missed.
        QSignalSpy opened(ws.get(), &QWebSocket::connected);
        ws->open(QUrl(f->url(path).replace("http://", "ws://")));
        // The outcome of the wait is not checked here: a caller that needs an open connection
        // looks at the state, and one test expects the connection to fail.
        opened.wait(10000);
        return ws;
    }

private slots:
    void init()
    {
        peer = std::make_unique<QTcpServer>();
        // Port 0 lets the system pick a free one, which is read back for the gateway's target
        // below.
        QVERIFY(peer->listen(QHostAddress::LocalHost, 0));
        SiteConfig c = SiteFixture::testConfig();
        c.gameTarget = QString("127.0.0.1:%1").arg(peer->serverPort());
        f = std::make_unique<SiteFixture>(c);
    }
    void cleanup()
    {
        f.reset();
        peer.reset();
    }

    void bytesGoBothWaysUnchanged()
    {
        auto ws = openClient();
        QCOMPARE(ws->state(), QAbstractSocket::ConnectedState);
        // The length is given because the first byte is zero and would otherwise end the string.
        // With the pattern this makes 70004 bytes, more than a WebSocket frame's 16-bit length
        // field can state.
        const QByteArray up = QByteArray("\x00\xff\r\n", 4) + pattern(70000, 1);
        ws->sendBinaryMessage(up);  // may arrive before the game server has accepted
        QTcpSocket* game = nextPeerConnection();
        QVERIFY(game);
        QByteArray got;
        QVERIFY(waitFor([&] { got += game->readAll(); return got.size() >= up.size(); }, 10000));
        QCOMPARE(got, up);

        QByteArray down;
        // Chunks are joined before comparing: the bytes must match, but how the gateway divides
        // them into messages is left open.
        connect(ws.get(), &QWebSocket::binaryMessageReceived, this, [&](const QByteArray& m) { down += m; });
        const QByteArray reply = pattern(300000, 2);
        game->write(reply);
        QTRY_COMPARE_WITH_TIMEOUT(down.size(), reply.size(), 10000);
        QCOMPARE(down, reply);
    }

    void textMessagesArriveAsTheirBytes()
    {
        auto ws = openClient();
        ws->sendTextMessage("olá");
        QTcpSocket* game = nextPeerConnection();
        QVERIFY(game);
        QByteArray got;
        // Three characters, four bytes: the accented one takes two in UTF-8.
        QVERIFY(waitFor([&] { got += game->readAll(); return got.size() >= 4; }, 10000));
        QCOMPARE(got, QString("olá").toUtf8());
    }

    void appClosingClosesTheGameConnection()
    {
        auto ws = openClient();
        QTcpSocket* game = nextPeerConnection();
        QVERIFY(game);
        QTRY_COMPARE_WITH_TIMEOUT(f->site->gateway().openLinks(), 1, 10000);
        QSignalSpy gone(game, &QTcpSocket::disconnected);
        ws->close();
        // The disconnect may already have been seen, and waiting for a signal that has passed
        // would run into the timeout.
        QVERIFY(gone.count() > 0 || gone.wait(10000));
        QTRY_COMPARE_WITH_TIMEOUT(f->site->gateway().openLinks(), 0, 10000);
    }

    void gameServerClosingClosesTheWebSocket()
    {
        auto ws = openClient();
        QTcpSocket* game = nextPeerConnection();
        QVERIFY(game);
        QByteArray down;
        connect(ws.get(), &QWebSocket::binaryMessageReceived, this, [&](const QByteArray& m) { down += m; });
        QSignalSpy closed(ws.get(), &QWebSocket::disconnected);
        game->write("ultimas palavras");
        // Qt sends what is still waiting to be written before it closes, so the close follows the
        // text on the wire.
        game->disconnectFromHost();
        QVERIFY(closed.wait(10000));
        QCOMPARE(down, QByteArray("ultimas palavras"));  // what came before the close is not lost
        QCOMPARE(ws->closeCode(), QWebSocketProtocol::CloseCodeNormal);
        QTRY_COMPARE_WITH_TIMEOUT(f->site->gateway().openLinks(), 0, 10000);
    }

    void gameServerDownClosesTheWebSocket()
    {
        // The gateway keeps the port it was configured with, but nothing listens there any more,
        // so its connection attempt fails.
        peer->close();
        auto ws = openClient();
        QSignalSpy closed(ws.get(), &QWebSocket::disconnected);
        // The close may come while openClient() is still waiting or only afterwards; both are
        // fine.
        QVERIFY(ws->state() == QAbstractSocket::UnconnectedState || closed.wait(10000));
        QTRY_COMPARE_WITH_TIMEOUT(f->site->gateway().openLinks(), 0, 10000);
        QVERIFY(f->logLines.join('\n').contains("servidor do jogo"));
    }

    void otherPathsAreRefused()
    {
        QWebSocket ws;
        QSignalSpy opened(&ws, &QWebSocket::connected);
        QSignalSpy closed(&ws, &QWebSocket::disconnected);
        ws.open(QUrl(f->url("/outro").replace("http://", "ws://")));
        QVERIFY(closed.wait(10000));
        // The refusal has to come during the handshake: the client must not see the connection
        // open first and close later.
        QCOMPARE(opened.count(), 0);
        QVERIFY(!peer->hasPendingConnections());
        QCOMPARE(f->site->gateway().openLinks(), 0);
    }

    void pingIsAnswered()
    {
        auto ws = openClient();
        QSignalSpy pong(ws.get(), &QWebSocket::pong);
        ws->ping("eco");
        QVERIFY(pong.wait(10000));
        // The signal's first argument is the round-trip time and the second the payload, which
        // must come back as sent.
        QCOMPARE(pong.first().at(1).toByteArray(), QByteArray("eco"));
    }

    void manyWebSocketsAtOnceStayApart()
    {
        constexpr int N = 60;
        // The game side echoes every connection back to itself.
        connect(peer.get(), &QTcpServer::newConnection, this, [this] {
            // Takes all waiting connections, since several may have queued up by the time the
            // signal is handled.
            while (QTcpSocket* s = peer->nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, s, [s] { s->write(s->readAll()); });
        });
        std::vector<std::unique_ptr<QWebSocket>> clients;
        std::vector<QByteArray> received(N);
        for (int i = 0; i < N; ++i) {
            clients.push_back(std::make_unique<QWebSocket>());
            QWebSocket* ws = clients.back().get();
            // Each client sends its own length and seed, 1000 bytes for the first and 1059 for the
            // last, so bytes that reach the wrong client change both size and content.
            connect(ws, &QWebSocket::connected, ws, [ws, i] { ws->sendBinaryMessage(pattern(1000 + i, i)); });
            connect(ws, &QWebSocket::binaryMessageReceived, ws, [&received, i](const QByteArray& m) { received[i] += m; });
            ws->open(QUrl(f->url("/ws").replace("http://", "ws://")));
        }
        QVERIFY(waitFor([&] {
            for (int i = 0; i < N; ++i) {
                if (received[i].size() < 1000 + i)
                    return false;
            }
            return true;
        }, 30000));
        for (int i = 0; i < N; ++i)
            QCOMPARE(received[i], pattern(1000 + i, i));
        for (auto& c : clients)
            c->close();
        QTRY_COMPARE_WITH_TIMEOUT(f->site->gateway().openLinks(), 0, 20000);
    }

    void slowAppHoldsBackTheGameServer()
    {
        constexpr qint64 BOUND = 256 * 1024;
        // Lowered before the client connects, so the small bound is in place when its link is
        // made.
        f->site->gateway().setBound(BOUND);
        RawWebSocket app;
        QVERIFY(app.open(f->site->port()));
        QTcpSocket* game = nextPeerConnection();
        QVERIFY(game);
        const QByteArray flood = pattern(48 * 1024 * 1024, 7);
        game->write(flood);
        // The gateway stops reading; the rest waits on the game server's side.
        QTRY_VERIFY_WITH_TIMEOUT(f->site->gateway().pausedLinks() == 1, 20000);
        // Four times the bound is 1 MiB, little beside the 48 MiB on offer: a gateway that kept
        // reading would go far past it.
        QVERIFY(f->site->gateway().bufferedBytes() <= 4 * BOUND);
        // Data still unsent at the peer shows that the hold-up reached the game server's side
        // instead of being absorbed on the way.
        QVERIFY(game->bytesToWrite() > 0);
        // The client starts reading only here. The link has to resume by itself and deliver the
        // remainder without loss.
        const QByteArray got = app.readPayload(flood.size());
        QCOMPARE(got.size(), flood.size());
        QVERIFY(got == flood);
    }

    void floodingAppIsHeldBackToo()
    {
        constexpr qint64 BOUND = 256 * 1024;
        f->site->gateway().setBound(BOUND);
        RawWebSocket app;
        QVERIFY(app.open(f->site->port()));
        QTcpSocket* game = nextPeerConnection();
        QVERIFY(game);
        game->setReadBufferSize(4096);  // a game server that does not keep up
        QByteArray sent;
        // 768 messages of 64 KiB make 48 MiB. Each has its own seed, so a lost or swapped message
        // can't go unnoticed.
        for (int i = 0; i < 48 * 16; ++i) {
            const QByteArray m = pattern(64 * 1024, 100 + i);
            app.sendBinary(m);
            sent += m;
        }
        QTRY_VERIFY_WITH_TIMEOUT(f->site->gateway().pausedLinks() == 1, 20000);
        QVERIFY(f->site->gateway().bufferedBytes() <= 4 * BOUND);
        // Zero lifts the limit, so the peer drains the socket and the gateway can go on reading
        // from the client.
        game->setReadBufferSize(0);
        QByteArray got;
        QVERIFY(waitFor([&] { got += game->readAll(); return got.size() >= sent.size(); }, 60000));
        QVERIFY(got == sent);
        // Holding a client back must not cost it the connection.
        QCOMPARE(f->site->gateway().openLinks(), 1);
    }
};

QTEST_MAIN(GatewayTest)
#include "tst_gateway.moc"
