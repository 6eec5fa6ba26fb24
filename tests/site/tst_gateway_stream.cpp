// The gateway's frame reading from one reused buffer per link, in front of a
// plain TCP echo: client streams cut at any byte, many frames in one read, a
// ping between fragments, frames that stream through, and the frame cap at
// its exact edge.
#include "TestRuntime.h"
#include "WireClient.h"
#include "gateway/Gateway.h"
#include <QTcpServer>
#include <QTest>
#include <memory>

namespace {
QByteArray pattern(int n, int seed)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 131 + seed * 17 + (i >> 9)) & 0xFF);
    return b;
}

// A gateway whose game server is a TCP echo, both on this thread.
struct EchoGateway {
    TestRuntime rt;
    QTcpServer echo;
    QTcpServer entry;
    std::unique_ptr<Gateway> gateway;
    QStringList log;

    explicit EchoGateway(qint64 maxFrame = GatewayLimits().maxFrame)
    {
        QObject::connect(&echo, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = echo.nextPendingConnection())
                QObject::connect(s, &QIODevice::readyRead, s, [s] { s->write(s->readAll()); });
        });
        echo.listen(QHostAddress::LocalHost, 0);
        gateway = std::make_unique<Gateway>(QStringLiteral("127.0.0.1"), echo.serverPort(), [this] { return rt.clock.now(); },
                                            [this](const QString& line) { log << line; });
        GatewayLimits l = gateway->limits();
        l.maxFrame = maxFrame;
        gateway->setLimits(l);
        QObject::connect(&entry, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = entry.nextPendingConnection())
                gateway->adopt(s);
        });
        entry.listen(QHostAddress::LocalHost, 0);
    }
};

// Reads server frames until `total` data bytes have come back; pongs are listed apart.
QByteArray echoed(WireClient& c, qint64 total, QList<QByteArray>* pongs = nullptr)
{
    QByteArray data;
    WireClient::Frame f;
    while (data.size() < total && c.next(f)) {
        if (f.opcode() == 0xA && pongs)
            *pongs << f.payload;
        else if (f.opcode() == 0x2)
            data += f.payload;
        else
            break;
    }
    return data;
}
}  // namespace

class GatewayStreamTest : public QObject {
    Q_OBJECT
private slots:
    void streamCutAnywhere_data()
    {
        QTest::addColumn<int>("piece");  // bytes per write; 0: the whole stream in one write
        QTest::newRow("one byte") << 1;
        QTest::newRow("three bytes") << 3;
        QTest::newRow("seven bytes") << 7;
        QTest::newRow("1000 bytes") << 1000;
        QTest::newRow("all at once") << 0;
    }
    void streamCutAnywhere()
    {
        QFETCH(int, piece);
        EchoGateway g;
        WireClient c;
        QVERIFY(c.open(g.entry.serverPort()));
        const QByteArray mid = pattern(200, 1), big = pattern(70000, 2), streamed = pattern(140000, 3);
        // Every length form, masks at odd offsets, a ping inside a fragmented
        // message, and a frame over the size that is forwarded as it arrives.
        const QByteArray stream = WireClient::frame(0x82, "a") + WireClient::frame(0x82, mid, "\x9d\x21\xe4\x07")
                                  + WireClient::frame(0x02, "frag-") + WireClient::frame(0x89, "eco")
                                  + WireClient::frame(0x00, "mid-", "\x01\x02\x03\x04")
                                  + WireClient::frame(0x80, "end") + WireClient::frame(0x82, big, "\xa0\xb1\xc2\xd3")
                                  + WireClient::frame(0x82, streamed, "\x5a\x6b\x7c\x8d") + WireClient::frame(0x82, "z");
        const QByteArray expected = "a" + mid + "frag-mid-end" + big + streamed + "z";
        if (piece == 0) {
            c.socket.write(stream);
        } else {
            for (qsizetype i = 0; i < stream.size(); i += piece) {
                c.socket.write(stream.mid(i, piece));
                c.socket.flush();
                QCoreApplication::processEvents();
            }
        }
        QList<QByteArray> pongs;
        const QByteArray back = echoed(c, expected.size(), &pongs);
        QCOMPARE(back.size(), expected.size());
        QVERIFY(back == expected);
        QCOMPARE(pongs, QList<QByteArray>{"eco"});
        QCOMPARE(g.gateway->openLinks(), 1);
    }

    void frameCapEdge_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("echoedBytes");  // -1: refused
        QTest::newRow("frame at the cap") << WireClient::frame(0x82, QByteArray(1000, 'a')) << 1000;
        QTest::newRow("one byte over") << WireClient::frame(0x82, QByteArray(1001, 'a')) << -1;
        QTest::newRow("at the cap, behind another frame")
            << WireClient::frame(0x82, "x") + WireClient::frame(0x82, QByteArray(1000, 'b')) << 1001;
    }
    void frameCapEdge()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, echoedBytes);
        EchoGateway g(1000);
        WireClient c;
        QVERIFY(c.open(g.entry.serverPort()));
        c.socket.write(bytes + WireClient::frame(0x82, "after"));
        if (echoedBytes >= 0) {
            WireClient::Frame f;
            QByteArray back;
            while (!back.endsWith("after") && c.next(f))
                back += f.payload;
            QVERIFY(back.endsWith("after"));
            QCOMPARE(back.size(), echoedBytes + 5);
            return;
        }
        WireClient::Frame close;
        QVERIFY(c.next(close));
        QCOMPARE(close.opcode(), quint8(0x8));
        QCOMPARE(int(close.closeCode()), 1009);
        QVERIFY(c.closed());
        QVERIFY(g.log.join('\n').contains("erro de protocolo do app"));
    }
};

QTEST_GUILESS_MAIN(GatewayStreamTest)
#include "tst_gateway_stream.moc"
