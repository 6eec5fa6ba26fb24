// The gateway's own WebSocket handshake and framing, against hand-made
// requests and frames, with the site's built-in game server behind it.
#include "GameClient.h"
#include "SiteFixture.h"
#include "WireClient.h"
#include "gateway/Gateway.h"
#include "game/GameServer.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"
#include <QWebSocket>

namespace {
QByteArray heartbeat(int seq)
{
    return PacketHeader::frame(PacketCode::HEARTBEAT, PacketWriter().writeInt(seq).body());
}

// The sequence number of the heartbeat answer that starts `bytes`, or -1.
int answeredSeq(const QByteArray& bytes)
{
    PacketHeader h;
    // Any parse result but Ok gives -1, as does another packet code, so a caller can poll a buffer
    // that is still empty or filling.
    if (PacketHeader::read(bytes, h) != PacketHeader::Parse::Ok || h.code != PacketCode::HEARTBEAT)
        return -1;
    return PacketReader(bytes, PacketHeader::SIZE).readInt();
}
}

class GatewayProtocolTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;

    // Links end asynchronously, so this runs the event loop for up to 10 seconds until both sides
    // are empty. Checking the gateway alone would miss a game-server connection that outlived its
    // link.
    bool nothingLeft()
    {
        return QTest::qWaitFor([this] {
            return f->site->gateway().openLinks() == 0 && f->site->gameServer().connections() == 0;
        }, 10000);
    }

private slots:
    // Runs before each data row too, so a row's counts and log lines are its own.
    void init() { f = std::make_unique<SiteFixture>(); }
    void cleanup() { f.reset(); }

    void refusedHandshakes_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("status");
        // A well-formed key: 24 base64 characters that decode to the 16 bytes a handshake needs.
        // The rows below spoil one part of an otherwise good request, so the status can be tied to
        // that part.
        const QByteArray key = "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
        const QByteArray rest = "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n";
        QTest::newRow("POST") << "POST /ws HTTP/1.1\r\nHost: x\r\n" + rest + key + "Content-Length: 0\r\n\r\n"
                              << QByteArray("400");
        QTest::newRow("HTTP/1.0") << "GET /ws HTTP/1.0\r\nHost: x\r\n" + rest + key + "\r\n" << QByteArray("400");
        QTest::newRow("no Host") << "GET /ws HTTP/1.1\r\n" + rest + key + "\r\n" << QByteArray("400");
        QTest::newRow("no key") << "GET /ws HTTP/1.1\r\nHost: x\r\n" + rest + "\r\n" << QByteArray("400");
        QTest::newRow("3-character key") << "GET /ws HTTP/1.1\r\nHost: x\r\n" + rest + "Sec-WebSocket-Key: abc\r\n\r\n"
                                         << QByteArray("400");
        // Fifteen bytes encode to 20 clean base64 characters, so only a check of the decoded
        // length can refuse this one.
        QTest::newRow("15-byte key") << "GET /ws HTTP/1.1\r\nHost: x\r\n" + rest + "Sec-WebSocket-Key: "
                                            + QByteArray(15, 'k').toBase64() + "\r\n\r\n"
                                     << QByteArray("400");
        // The padding looks right but '!' is outside the base64 alphabet. Qt's default decoding
        // skips such characters instead of failing, so this row needs a strict check.
        QTest::newRow("key not base64") << "GET /ws HTTP/1.1\r\nHost: x\r\n" + rest
                                               + "Sec-WebSocket-Key: !!!!!!!!!!!!!!!!!!!!!!==\r\n\r\n"
                                        << QByteArray("400");
        QTest::newRow("no version")
            << "GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n" + key + "\r\n"
            << QByteArray("400");
        // The request is well formed and only the version is unsupported, hence 426 rather than
        // 400.
        QTest::newRow("version 8")
            << "GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 8\r\n"
                   + key + "\r\n"
            << QByteArray("426");
        QTest::newRow("no Connection: Upgrade")
            << "GET /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n" + key + "\r\n"
            << QByteArray("400");
    }
    void refusedHandshakes()
    {
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, status);
        WireClient c;
        QVERIFY(c.connectTo(f->site->port()));
        c.socket.write(request);
        const QByteArray head = c.head();
        QVERIFY2(head.startsWith("HTTP/1.1 " + status), head.constData());
        // A 426 has to name the version the server does speak, so the client can try again with
        // it.
        if (status == "426")
            QVERIFY(head.contains("Sec-WebSocket-Version: 13"));
        QVERIFY(nothingLeft());
    }

    void badFramesCloseAndLeaveNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("loginFirst");
        // 0xC2 is a final binary frame with a reserved bit set; 0x80 says masked with length 0,
        // and four mask bytes follow. No extension was negotiated, so the bit is an error even on
        // an empty frame.
        QTest::newRow("reserved bit, in the upgrade's write") << QByteArray::fromHex("c28001020304") << 1002 << false;
        QTest::newRow("reserved bit, logged in") << QByteArray::fromHex("c28001020304") << 1002 << true;
        // A null mask leaves the frame unmasked, which the protocol forbids in the client's
        // direction.
        QTest::newRow("unmasked") << WireClient::frame(0x82, "abc", nullptr) << 1002 << false;
        QTest::newRow("unknown opcode") << WireClient::frame(0x83, "abc") << 1002 << false;
        // 0x09 is a ping without the final bit; control frames may not be fragmented.
        QTest::newRow("fragmented ping") << WireClient::frame(0x09, "p") << 1002 << false;
        // 126 is the first size that needs the extended length form, which control frames may not
        // use.
        QTest::newRow("ping over 125 B") << WireClient::frame(0x89, QByteArray(126, 'p')) << 1002 << false;
        QTest::newRow("continuation of nothing") << WireClient::frame(0x80, "abc") << 1002 << false;
        // 0x02 opens a binary message without finishing it, so only continuations or control
        // frames may follow; 0x82 starts a second message instead.
        QTest::newRow("new message inside another")
            << WireClient::frame(0x02, "ab") + WireClient::frame(0x82, "cd") << 1002 << false;
        // The length byte 0xFF is the mask bit plus 127, which announces a 64-bit length. The
        // eight zero bytes hold its place and four mask bytes follow.
        QByteArray huge = QByteArray::fromHex("82ff") + QByteArray(8, '\0') + "\x11\x22\x33\x44";
        // Offset 2 skips the two leading bytes; the length goes in as 512 << 20 = 536870912, in
        // network byte order.
        qToBigEndian<quint64>(quint64(512) << 20, huge.data() + 2);
        // Only 64 KB of the announced payload is sent, so the 1009 has to come from the declared
        // length and not from counting received bytes.
        QTest::newRow("512 MB frame") << huge + QByteArray(64 * 1024, 'x') << 1009 << true;
        QTest::newRow("text not UTF-8") << WireClient::frame(0x81, "\xff\xfe") << 1007 << false;
        // A close payload is either empty or begins with a two-byte code, so one byte cannot be
        // valid.
        QTest::newRow("close of one byte") << WireClient::frame(0x88, "\x03") << 1002 << false;
        // 0x03ED is 1005, a code reserved for reporting that no code was received; it must not
        // travel in a frame.
        QTest::newRow("close code 1005") << WireClient::frame(0x88, QByteArray::fromHex("03ed")) << 1002 << false;
    }
    void badFramesCloseAndLeaveNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, code);
        QFETCH(bool, loginFirst);
        WireClient c;
        QVERIFY(c.connectTo(f->site->port()));
        // Logged-in rows send the bad bytes over a working session. The others put them in the
        // same write as the upgrade, so they can already be buffered when the handshake ends.
        if (loginFirst) {
            const auto [uhash, key] = f->gameKey();
            c.socket.write(WireClient::upgrade()
                           + WireClient::frame(0x82, PacketHeader::frame(PacketCode::LOGIN,
                                                                         PacketWriter().writeUTF(uhash).writeUTF(key).body())));
            QVERIFY(c.head().startsWith("HTTP/1.1 101"));
            WireClient::Frame login;
            QVERIFY(c.next(login));
            QVERIFY(PacketReader(login.payload, PacketHeader::SIZE).readBoolean());
            // Shows that a game-server connection really exists, so the later wait for zero proves
            // it was torn down.
            QCOMPARE(f->site->gameServer().connections(), 1);
            c.socket.write(bytes);
        } else {
            c.socket.write(WireClient::upgrade() + bytes);
            QVERIFY(c.head().startsWith("HTTP/1.1 101"));
        }
        WireClient::Frame close;
        QVERIFY(c.next(close));
        QCOMPARE(close.opcode(), quint8(0x8));
        QVERIFY(!close.masked);
        QCOMPARE(int(close.closeCode()), code);
        QVERIFY(c.closed());
        QVERIFY(nothingLeft());
        QVERIFY(f->logLines.join('\n').contains("erro de protocolo do app"));
    }

    void fragmentsAndControlFramesInterleave()
    {
        WireClient c;
        QVERIFY(c.open(f->site->port()));
        // The cuts fall at bytes 3 and 13, neither a multiple of the 4-byte mask. Masking restarts
        // with each frame, so carrying the mask position over from the previous fragment would
        // garble the packet.
        const QByteArray p = heartbeat(41);
        // One packet in three fragments, a ping between them, masks at odd offsets.
        c.socket.write(WireClient::frame(0x02, p.left(3), "\x01\x02\x03\x04") + WireClient::frame(0x89, "eco")
                       + WireClient::frame(0x00, p.mid(3, 10), "\xa0\xb1\xc2\xd3")
                       + WireClient::frame(0x80, p.mid(13), "\x5a\x6b\x7c\x8d"));
        WireClient::Frame pong, answer;
        // The pong comes first because the ping arrives before the fragment that completes the
        // packet, and the heartbeat can only be answered once it is whole.
        QVERIFY(c.next(pong));
        QCOMPARE(pong.opcode(), quint8(0xA));
        QCOMPARE(pong.payload, QByteArray("eco"));
        QVERIFY(c.next(answer));
        QCOMPARE(answer.opcode(), quint8(0x2));
        QCOMPARE(answeredSeq(answer.payload), 41);

        // The app's close is answered with the same code, unmasked, and everything ends.
        c.socket.write(WireClient::frame(0x88, QByteArray::fromHex("03e8") + "tchau"));
        WireClient::Frame close;
        QVERIFY(c.next(close));
        QCOMPARE(close.opcode(), quint8(0x8));
        QVERIFY(!close.masked);
        // 0x03E8 is 1000, the normal closure; the reason text sent with it is not compared.
        QCOMPARE(int(close.closeCode()), 1000);
        QVERIFY(c.closed());
        QVERIFY(nothingLeft());
    }

    void sameSourcePortFromTwoAddressesStaysApart()
    {
        WireClient a, b;
        QVERIFY(a.connectTo(f->site->port(), QHostAddress("127.0.0.1")));
        // Two sockets can share a local port when their addresses differ. Links told apart by port
        // alone would be mixed up here.
        QVERIFY(b.connectTo(f->site->port(), QHostAddress("127.0.0.2"), a.socket.localPort()));
        QCOMPARE(a.socket.localPort(), b.socket.localPort());
        a.socket.write(WireClient::upgrade() + WireClient::frame(0x82, heartbeat(1)));
        b.socket.write(WireClient::upgrade() + WireClient::frame(0x82, heartbeat(2)));
        QVERIFY(a.head().startsWith("HTTP/1.1 101"));
        QVERIFY(b.head().startsWith("HTTP/1.1 101"));
        WireClient::Frame fa, fb;
        QVERIFY(a.next(fa));
        QVERIFY(b.next(fb));
        // Distinct sequence numbers make a crossed answer show up as the wrong number.
        QCOMPARE(answeredSeq(fa.payload), 1);
        QCOMPARE(answeredSeq(fb.payload), 2);
    }

    void qtClientOverTls()
    {
        // Resetting first ends the old site before the new one is built; plain assignment would
        // construct the second while the first still lived.
        f.reset();
        f = std::make_unique<SiteFixture>(SiteFixture::testConfig(), true);
        QWebSocket ws;
        ws.setSslConfiguration(f->pinned());
        QByteArray down;
        // Messages are appended, so the check does not depend on the answer arriving as a single
        // WebSocket message.
        connect(&ws, &QWebSocket::binaryMessageReceived, this, [&](const QByteArray& m) { down += m; });
        connect(&ws, &QWebSocket::connected, this, [&] { ws.sendBinaryMessage(heartbeat(9)); });
        ws.open(QUrl(f->site->context().gatewayUrl()));
        QTRY_VERIFY_WITH_TIMEOUT(answeredSeq(down) == 9, 10000);
        QSignalSpy gone(&ws, &QWebSocket::disconnected);
        ws.close();
        // The signal may already have fired inside close(); waiting without looking at the count
        // would then time out.
        QVERIFY(gone.count() > 0 || gone.wait(10000));
        QVERIFY(nothingLeft());
    }
};

QTEST_MAIN(GatewayProtocolTest)
#include "tst_gateway_protocol.moc"
