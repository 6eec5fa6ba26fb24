// The frame codec on its own: masking at any offset, the client's masked
// frames, the reading of client frame headers and the server's bare frames.
#include "wire/WebSocketFrame.h"
#include <QTest>
#include <QtEndian>

namespace {
// Four different bytes, so a key applied out of step gives a different result.
const char KEY[4] = {char(0x37), char(0xFA), char(0x21), char(0x3D)};

// Payload bytes that repeat only after 256, because 131 is odd: 7, 138, 13 and so on. A shifted or
// swapped stretch therefore shows up in a comparison.
QByteArray pattern(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 131 + 7) & 0xFF);
    return b;
}
}  // namespace

// Expected results come from plain byte loops or literal header bytes, not from the codec itself,
// so an error shared by its writing and reading sides cannot hide.
class WebSocketFrameTest : public QObject {
    Q_OBJECT
private slots:
    void unmaskMatchesByteByByteAtEveryOffsetAndSplit()
    {
        const char key[4] = {char(0x9d), 0x21, char(0xe4), 0x07};
        QByteArray data(61, '\0');
        for (int i = 0; i < data.size(); ++i)
            data[i] = char(i * 37 + 11);
        // Both ends are included, so each piece is also tried empty. 61 is no multiple of 4 or 8,
        // which leaves odd tails.
        for (int split = 0; split <= data.size(); ++split) {
            QByteArray expected = data;
            for (int i = 0; i < expected.size(); ++i)
                expected[i] = char(expected[i] ^ key[i % 4]);
            // Two pieces, as when a frame's payload arrives in two reads.
            QByteArray got = data;
            WebSocketFrame::mask(got.data(), split, key, 0);
            // The last argument is the payload position of this piece, which keeps the key in
            // step. With split 5 the second piece starts at key[1]; passing 0 would restart at
            // key[0] and match only when the split is a multiple of 4 or a piece is empty.
            WebSocketFrame::mask(got.data() + split, got.size() - split, key, split);
            QVERIFY2(got == expected, qPrintable(QString("split at %1").arg(split)));
        }
    }

    // Sizes on both sides of each change of length form. The second byte is 0x80 (masked) plus the
    // length up to 125, plus 126 when 16 bits follow, or plus 127 when 64 bits follow: 125 gives
    // fd, 126 gives fe 007e.
    void clientFrame_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QByteArray>("head");  // before the key
        QTest::newRow("125") << 125 << QByteArray::fromHex("82fd");
        QTest::newRow("126") << 126 << QByteArray::fromHex("82fe007e");
        QTest::newRow("65535") << 65535 << QByteArray::fromHex("82feffff");
        QTest::newRow("65536") << 65536 << QByteArray::fromHex("82ff0000000000010000");
        QTest::newRow("empty") << 0 << QByteArray::fromHex("8280");
    }

    void clientFrame()
    {
        QFETCH(int, size);
        QFETCH(QByteArray, head);
        const QByteArray payload = pattern(size);
        const QByteArray frame = WebSocketFrame::clientFrame(WebSocketFrame::BINARY, payload, KEY);
        QCOMPARE(frame.left(head.size()), head);
        QCOMPARE(frame.mid(head.size(), 4), QByteArray(KEY, 4));
        QByteArray body = frame.mid(head.size() + 4);
        QCOMPARE(body.size(), size);
        // XOR with the same key undoes the mask, so the payload must come back.
        for (int i = 0; i < body.size(); ++i)
            body[i] = char(body[i] ^ KEY[i % 4]);
        QCOMPARE(body, payload);
    }

    void maskMatchesByteByByteFromAnyStart()
    {
        // Every length around the 8-byte steps, from aligned and unaligned starts.
        const QByteArray source = pattern(80);
        for (int start = 0; start < 8; ++start) {
            // The furthest byte touched is 7 + 70 = 77, inside the 80 of the source. Whole buffers
            // are compared below, so a write before the start or past the end fails too.
            for (int n = 0; n <= 70; ++n) {
                QByteArray fast = source;
                WebSocketFrame::mask(fast.data() + start, n, KEY);
                QByteArray slow = source;
                for (int i = 0; i < n; ++i)
                    slow[start + i] = char(slow[start + i] ^ KEY[i % 4]);
                QVERIFY2(fast == slow, qPrintable(QStringLiteral("start %1, n %2").arg(start).arg(n)));
            }
        }
    }

    void readHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("parse");
        QTest::addColumn<qint64>("length");
        // Rows with zero bytes pass an explicit size, since a plain literal would end at the first
        // zero. The length column is checked only for Ok rows.
        const QByteArray key = "\x01\x02\x03\x04";
        const int Ok = int(WebSocketFrame::Parse::Ok), Incomplete = int(WebSocketFrame::Parse::Incomplete),
                  Error = int(WebSocketFrame::Parse::ProtocolError), TooBig = int(WebSocketFrame::Parse::TooBig);
        QTest::newRow("short, masked") << QByteArray("\x82\x85", 2) + key << Ok << qint64(5);
        QTest::newRow("16-bit length") << QByteArray("\x82\xfe\x01\x00", 4) + key << Ok << qint64(256);
        QTest::newRow("16-bit length, key missing") << QByteArray("\x82\xfe\x01\x00", 4) << Incomplete << qint64(0);
        QTest::newRow("64-bit length cut short") << QByteArray("\x82\xff\x00\x00", 4) << Incomplete << qint64(0);
        QByteArray top("\x82\xff", 2);
        top += QByteArray(8, '\0') + key;
        // This length is also over the cap, but the top bit must be reported as a protocol error,
        // not as TooBig.
        top[2] = char(0x80);
        QTest::newRow("64-bit length with its top bit") << top << Error << qint64(0);
        QByteArray big("\x82\xff", 2);
        big += QByteArray(8, '\0');
        // One more than the 1024 that the test passes as its cap.
        qToBigEndian<quint64>(1025, big.data() + 2);
        QTest::newRow("over the cap, before its key arrives") << big << TooBig << qint64(0);
        QTest::newRow("unmasked") << QByteArray("\x82\x05", 2) << Error << qint64(0);
        QTest::newRow("reserved bits") << QByteArray("\xc2\x80", 2) + key << Error << qint64(0);
        QTest::newRow("opcode 0xB") << QByteArray("\x8b\x80", 2) + key << Error << qint64(0);
        // 126 is well under the cap; it is refused because a control frame may carry at most 125
        // bytes.
        QTest::newRow("close of 126 B") << QByteArray("\x88\xfe\x00\x7e", 4) + key << Error << qint64(0);
    }
    void readHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, parse);
        QFETCH(qint64, length);
        WebSocketFrame f;
        QString why;
        QCOMPARE(int(f.readHeader(bytes.constData(), bytes.size(), 1024, why)), parse);
        if (parse == int(WebSocketFrame::Parse::Ok)) {
            QCOMPARE(f.length, length);
            // Ok rows hold a header and key but no payload, so the header is accepted before its
            // payload arrives: 2 + 4 = 6 bytes for the short form, 4 + 4 = 8 for the 16-bit one.
            QCOMPARE(f.headerSize, bytes.size());
        } else if (parse != int(WebSocketFrame::Parse::Incomplete)) {
            QVERIFY(!why.isEmpty());
        }
    }

    void serverFramesAreUnmasked()
    {
        // The reason is 400 bytes in UTF-8, but a close payload has room for 125, two of them the
        // code. That leaves 123, an odd number, so a cut at the limit would split a two-byte
        // character.
        const QByteArray c = WebSocketFrame::closeFrame(1002, QString(200, QChar(0x00e9)));
        QCOMPARE(quint8(c[0]), quint8(0x88));
        QVERIFY(!(quint8(c[1]) & 0x80));
        QVERIFY((quint8(c[1]) & 0x7f) <= 125);
        QCOMPARE(qFromBigEndian<quint16>(c.constData() + 2), quint16(1002));
        QVERIFY(c.mid(4).isValidUtf8());  // the reason is cut on a character boundary
        // Two bytes plus a 64-bit length make 10, and two plus a 16-bit length make 4; no key is
        // counted.
        QCOMPARE(WebSocketFrame::serverHeader(0x2, 70000).size(), 10);
        QCOMPARE(WebSocketFrame::serverHeader(0x2, 65535).size(), 4);
    }
};

QTEST_GUILESS_MAIN(WebSocketFrameTest)
#include "tst_websocket_frame.moc"
