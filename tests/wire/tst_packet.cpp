/*
 * Round trips and malformed input for the packet code. Bodies built by a chain of writer calls are
 * read back in the same order, and a read that cannot succeed must leave the reader failed.
 * Headers are framed with a body, parsed again, and then damaged one field at a time to see how
 * the parser classifies them. The tables hold raw bytes, so they pin the wire layout as well as
 * the agreement between writer and reader.
 */
#include "protocol/PacketHeader.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"
#include <QTest>
#include <QtEndian>

class PacketTest : public QObject {
    Q_OBJECT
private slots:
    void bodyRoundTrip()
    {
        const QDateTime when(QDate(2026, 3, 9), QTime(21, 5, 59), Qt::UTC);
        const QByteArray body = PacketWriter()
                                    .writeByte(255)
                                    .writeInt(-2)
                                    .writeInt(0x7FFFFFFF)
                                    .writeBoolean(true)
                                    .writeUTF("Passe Herói ✓")
                                    .writeUTF("")
                                    .writeDate(when)
                                    .body();
        // Ints are big-endian: -2 is FF FF FF FE right after the first byte.
        QCOMPARE(body.mid(1, 4), QByteArray::fromHex("fffffffe"));
        // Reads must follow the order of the writes above. Ending with zero bytes available shows
        // that each read consumed what its write produced.
        PacketReader in(body);
        QCOMPARE(in.readUnsignedByte(), 255);
        QCOMPARE(in.readInt(), -2);
        QCOMPARE(in.readInt(), 0x7FFFFFFF);
        QCOMPARE(in.readBoolean(), true);
        QCOMPARE(in.readUTF(), QString("Passe Herói ✓"));
        QCOMPARE(in.readUTF(), QString());
        QCOMPARE(in.readDate(), when);
        QVERIFY(in.ok());
        QCOMPARE(in.bytesAvailable(), 0);
    }

    void shortBodyFailsAndStaysFailed_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("int cut") << QByteArray::fromHex("000000");
        // The prefix announces 5 bytes of text but only 3 follow.
        QTest::newRow("text longer than body") << QByteArray::fromHex("0005616263");
        QTest::newRow("bad date") << QByteArray::fromHex("07ea0d200000000000");
    }
    void shortBodyFailsAndStaysFailed()
    {
        QFETCH(QByteArray, body);
        PacketReader in(body);
        // The row's size picks the read: 3 bytes an int, 5 a text, otherwise a date. A new row of
        // 3 or 5 bytes would go to those reads.
        if (body.size() == 3)
            in.readInt();
        else if (body.size() == 5)
            in.readUTF();
        else
            in.readDate();
        QVERIFY(!in.ok());
        QVERIFY(!in.error().isEmpty());
        QCOMPARE(in.readUnsignedByte(), 0);  // later reads give nothing
        QCOMPARE(in.bytesAvailable(), 0);
    }

    void longTextIsCutAtACharacter()
    {
        const QString text = QString(40000, QChar(0xE9));  // 80000 UTF-8 bytes
        PacketReader in(PacketWriter().writeUTF(text).body());
        const QString back = in.readUTF();
        QVERIFY(in.ok());
        // The limit of 65535 is odd and each character takes 2 bytes, so at most 32767 characters
        // (65534 bytes) fit whole.
        QVERIFY(back.toUtf8().size() <= 0xFFFF);
        QVERIFY(text.startsWith(back));
    }

    void headerRoundTrip()
    {
        const QByteArray packet = PacketHeader::frame(765, "abc", 42, -7, 3);
        // 20 header bytes plus the 3 of "abc"; the length field counts both.
        QCOMPARE(packet.size(), 23);
        PacketHeader h;
        QCOMPARE(PacketHeader::read(packet, h), PacketHeader::Parse::Ok);
        QCOMPARE(h.length, 23u);
        QCOMPARE(h.code, quint16(765));
        QCOMPARE(h.clientId, 42);
        QCOMPARE(h.parameter, -7);
        QCOMPARE(h.flags, quint16(3));
        QVERIFY(PacketHeader::checksumMatches(packet));
        QByteArray changed = packet;
        // Byte 22 is the last of the body, so the checksum has to cover the body to its end.
        changed[22] = 'x';
        QVERIFY(!PacketHeader::checksumMatches(changed));
    }

    void malformedHeaders_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("expected");
        const QByteArray good = PacketHeader::frame(1, {});
        QTest::newRow("19 bytes") << good.left(19) << int(PacketHeader::Parse::Incomplete);
        QByteArray marker = good;
        marker[0] = 'G';
        QTest::newRow("wrong marker") << marker << int(PacketHeader::Parse::Malformed);
        QByteArray tiny = good;
        qToBigEndian<quint32>(19, tiny.data() + 4);
        QTest::newRow("length below header") << tiny << int(PacketHeader::Parse::Malformed);
        QByteArray huge = good;
        // Only 20 bytes are present, yet the answer must be Malformed, not Incomplete: the limit
        // is judged from the header alone.
        qToBigEndian<quint32>(PacketHeader::MAX_LENGTH + 1, huge.data() + 4);
        QTest::newRow("length above limit") << huge << int(PacketHeader::Parse::Malformed);
    }
    void malformedHeaders()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, expected);
        PacketHeader h;
        QString why;
        QCOMPARE(int(PacketHeader::read(bytes, h, &why)), expected);
        // A reason is given for Malformed only; Incomplete leaves it empty.
        QCOMPARE(why.isEmpty(), expected != int(PacketHeader::Parse::Malformed));
    }
};

QTEST_MAIN(PacketTest)
#include "tst_packet.moc"
