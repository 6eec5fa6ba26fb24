// The gateway under bulk traffic, idle clients and too many clients, with a
// plain TCP echo standing in for the game server.
#include "SiteFixture.h"
#include "WireClient.h"
#include "gateway/Gateway.h"
#include <QElapsedTimer>
#include <QTcpServer>

class GatewayLimitsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTcpServer> peer;
    std::unique_ptr<SiteFixture> f;

    Gateway& gateway() { return f->site->gateway(); }

    // Whether the client's echo came back: one frame out, the same payload in.
    static bool echoes(WireClient& c, const QByteArray& payload)
    {
        // 0x82 is a final frame with binary payload.
        c.socket.write(WireClient::frame(0x82, payload));
        QByteArray got;
        WireClient::Frame fr;
        // The echo may come back in several frames, so payloads are joined until the length is
        // reached. If no frame comes, the loop ends and the comparison fails.
        while (got.size() < payload.size() && c.next(fr))
            got += fr.payload;
        return got == payload;
    }

private slots:
    void init()
    {
        peer = std::make_unique<QTcpServer>();
        QVERIFY(peer->listen(QHostAddress::LocalHost, 0));
        connect(peer.get(), &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = peer->nextPendingConnection()) {
                s->setParent(peer.get());
                connect(s, &QTcpSocket::readyRead, s, [s] { s->write(s->readAll()); });
                // A socket goes when its client does; otherwise the peer would keep closed ones
                // until the end of the test.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        SiteConfig c = SiteFixture::testConfig();
        c.gameTarget = QString("127.0.0.1:%1").arg(peer->serverPort());
        f = std::make_unique<SiteFixture>(c);
    }
    void cleanup()
    {
        f.reset();
        peer.reset();
    }

    void twoWayBulkEchoCompletes()
    {
        constexpr qint64 TOTAL = 100 * 1024 * 1024;
        constexpr int CHUNK = 256 * 1024;
        QByteArray pattern(CHUNK, '\0');
        for (int i = 0; i < CHUNK; ++i)
            pattern[i] = char(i * 131 + (i >> 9));
        // One frame, masked once and sent again and again: bigger than what the
        // gateway forwards whole, so its payload streams at every mask offset.
        const QByteArray frame = WireClient::frame(0x82, pattern, "\x5a\xa5\x3c\xc3");
        WireClient c;
        QVERIFY(c.open(f->site->port()));
        qint64 sent = 0, echoed = 0;
        bool same = true;
        WireClient::Frame fr;
        // Turned by hand: QTest's waits sleep between turns, which would only slow this.
        QElapsedTimer limit;
        limit.start();
        const auto step = [&] {
            // Keep sending while reading: both directions are full at once.
            while (sent < TOTAL && c.socket.bytesToWrite() < 4 * CHUNK) {
                c.socket.write(frame);
                sent += CHUNK;
            }
            c.buffer += c.socket.readAll();
            while (c.take(fr)) {
                // The position within the repeating pattern. Frames come back cut differently than
                // they were sent, so one can run over the end of a chunk. With at = 200000 and
                // 100000 bytes, 62144 come from the end of the pattern and 37856 from its start.
                const qint64 at = echoed % CHUNK;
                if (fr.payload.size() > CHUNK - at
                        ? fr.payload != pattern.mid(at) + pattern.left(fr.payload.size() - (CHUNK - at))
                        : QByteArrayView(fr.payload) != QByteArrayView(pattern).sliced(at, fr.payload.size()))
                    same = false;
                echoed += fr.payload.size();
            }
            // A lost connection ends the loop as well, so the test doesn't sit out its time limit;
            // the byte count below then fails.
            return echoed >= TOTAL || c.socket.state() != QAbstractSocket::ConnectedState;
        };
        bool done = false;
        while (!(done = step()) && limit.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        QVERIFY2(done, qPrintable(QString("%1 MB sent, %2 MB echoed").arg(sent >> 20).arg(echoed >> 20)));
        // The loop accepts more than the total, so this also catches duplicated bytes.
        QCOMPARE(echoed, TOTAL);
        QVERIFY(same);
        QCOMPARE(gateway().openLinks(), 1);
        c.socket.disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(gateway().openLinks(), 0, 10000);
    }

    void silentWebSocketIsClosedAtItsDeadline_data()
    {
        QTest::addColumn<bool>("pingsJustBefore");
        QTest::newRow("never sends") << false;
        QTest::newRow("pings before the deadline") << true;
    }
    void silentWebSocketIsClosedAtItsDeadline()
    {
        QFETCH(bool, pingsJustBefore);
        const qint64 idle = gateway().limits().idleMs;
        WireClient c;
        QVERIFY(c.open(f->site->port()));
        QTRY_COMPARE_WITH_TIMEOUT(gateway().openLinks(), 1, 10000);
        // One millisecond short of the deadline, where the link must still be alive. The step
        // further down completes it exactly.
        f->rt.clock.advance(idle - 1);
        if (pingsJustBefore) {
            c.socket.write(WireClient::frame(0x89, "ainda aqui"));
            WireClient::Frame pong;
            // Waiting for the pong makes sure the gateway has handled the ping before the clock
            // moves on. For this client the silence is then 1 ms long, while the other one has
            // been silent for the full time.
            QVERIFY(c.next(pong));
            QCOMPARE(pong.opcode(), quint8(0xA));
        }
        f->rt.clock.advance(1);
        gateway().checkDeadlines();
        if (pingsJustBefore) {
            QCOMPARE(gateway().openLinks(), 1);
            QVERIFY(echoes(c, "vivo"));
            return;
        }
        WireClient::Frame close;
        QVERIFY(c.next(close));
        // 1008 is the WebSocket close code for a policy violation. The client gets a proper close
        // frame before the TCP connection ends.
        QCOMPARE(int(close.closeCode()), 1008);
        QVERIFY(c.closed());
        QTRY_COMPARE_WITH_TIMEOUT(gateway().openLinks(), 0, 10000);
        QVERIFY(f->logLines.join('\n').contains("o app ficou mudo"));
    }

    void unfinishedUpgradeIsClosedAtItsDeadline()
    {
        // A front end that reads requests itself may hand a socket over mid-request.
        QTcpServer front;
        QVERIFY(front.listen(QHostAddress::LocalHost, 0));
        WireClient c;
        QVERIFY(c.connectTo(front.serverPort()));
        QTRY_VERIFY_WITH_TIMEOUT(front.hasPendingConnections(), 10000);
        QTcpSocket* s = front.nextPendingConnection();
        // The blank line that ends an HTTP request head is missing, so the handshake can't be
        // completed.
        c.socket.write("GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\n");
        // The bytes are left unread in the socket, so the gateway takes over a connection whose
        // data arrived before it was watching.
        QTRY_VERIFY_WITH_TIMEOUT(s->bytesAvailable() > 0, 10000);
        gateway().adopt(s);
        QTRY_COMPARE_WITH_TIMEOUT(gateway().openLinks(), 1, 10000);
        // Exactly the handshake limit, which is counted apart from the idle limit of an open
        // WebSocket.
        f->rt.clock.advance(gateway().limits().handshakeMs);
        gateway().checkDeadlines();
        QVERIFY(c.closed());
        QTRY_COMPARE_WITH_TIMEOUT(gateway().openLinks(), 0, 10000);
        QVERIFY(f->logLines.join('\n').contains("pedido de WebSocket incompleto"));
    }

    void capsRefuseTheNextAndServeTheRest_data()
    {
        QTest::addColumn<int>("maxLinks");
        QTest::addColumn<int>("maxPerAddress");
        QTest::addColumn<bool>("otherAddressServed");
        // Two clients from one address fill that address's share, but eight of the ten places in
        // all are still free for another address.
        QTest::newRow("per address") << 10 << 2 << true;
        QTest::newRow("in all") << 2 << 10 << false;
    }
    void capsRefuseTheNextAndServeTheRest()
    {
        QFETCH(int, maxLinks);
        QFETCH(int, maxPerAddress);
        QFETCH(bool, otherAddressServed);
        GatewayLimits l = gateway().limits();
        l.maxLinks = maxLinks;
        l.maxPerAddress = maxPerAddress;
        gateway().setLimits(l);
        WireClient a, b, refused, other;
        QVERIFY(a.open(f->site->port()));
        QVERIFY(b.open(f->site->port()));
        QTRY_COMPARE_WITH_TIMEOUT(gateway().openLinks(), 2, 10000);
        QVERIFY(refused.connectTo(f->site->port()));
        refused.socket.write(WireClient::upgrade());
        // The refusal is a plain HTTP answer given instead of the upgrade, so the client learns of
        // it before any WebSocket exists.
        QVERIFY(refused.head().startsWith("HTTP/1.1 503"));
        QVERIFY(refused.closed());
        // Also a loopback address, but a different one, so it has its own count per address while
        // sharing the total.
        QVERIFY(other.connectTo(f->site->port(), QHostAddress("127.0.0.2")));
        other.socket.write(WireClient::upgrade());
        QCOMPARE(other.head().startsWith("HTTP/1.1 101"), otherAddressServed);
        // Those already in keep being served, and a freed place is taken again.
        QVERIFY(echoes(a, "ainda servido"));
        b.socket.disconnectFromHost();
        // After b leaves, a remains, together with the other client where that one was let in. The
        // count must have fallen before the next attempt, or the cap would still refuse it.
        QTRY_COMPARE_WITH_TIMEOUT(gateway().openLinks(), otherAddressServed ? 2 : 1, 10000);
        WireClient again;
        QVERIFY(again.open(f->site->port()));
        QVERIFY(echoes(again, "lugar livre"));
    }
};

QTEST_MAIN(GatewayLimitsTest)
#include "tst_gateway_limits.moc"
