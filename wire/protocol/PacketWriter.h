#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// Builds a packet body: bytes, 32-bit big-endian ints, booleans (one byte),
// texts (u16 big-endian byte count, then UTF-8) and dates (u16 year, then
// month, day, hour, minute, second as bytes, in UTC).
class PacketWriter {
public:
    PacketWriter& writeByte(int value);
    PacketWriter& writeInt(qint32 value);
    PacketWriter& writeBoolean(bool value);
    // A text longer than 65535 UTF-8 bytes is cut at a character boundary.
    PacketWriter& writeUTF(const QString& text);
    PacketWriter& writeDate(const QDateTime& date);
    PacketWriter& writeBytes(const QByteArray& bytes);

    const QByteArray& body() const { return body_; }

private:
    QByteArray body_;
};
