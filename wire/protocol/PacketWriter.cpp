/*
 * Appends values to body_ and returns the writer, so calls can be chained. No type tags are
 * written: the order of calls is the layout, and the reading side must ask for the same sequence.
 */
#include "protocol/PacketWriter.h"
#include <QtEndian>

PacketWriter& PacketWriter::writeByte(int value)
{
    // Keeps the low 8 bits only: 300 goes out as 44, -1 as 255.
    body_.append(char(quint8(value)));
    return *this;
}

PacketWriter& PacketWriter::writeInt(qint32 value)
{
    char b[4];
    qToBigEndian<qint32>(value, b);
    body_.append(b, 4);
    return *this;
}

PacketWriter& PacketWriter::writeBoolean(bool value)
{
    return writeByte(value ? 1 : 0);
}

PacketWriter& PacketWriter::writeUTF(const QString& text)
{
    QString t = text;
    QByteArray utf8 = t.toUtf8();
    while (utf8.size() > 0xFFFF) {
        // Removes both halves of a surrogate pair together, since a lone half has no valid UTF-8
        // form.
        t.chop(t.size() > 1 && t.at(t.size() - 1).isLowSurrogate() ? 2 : 1);
        utf8 = t.toUtf8();
    }
    char b[2];
    qToBigEndian<quint16>(quint16(utf8.size()), b);
    body_.append(b, 2);
    body_.append(utf8);
    return *this;
}

PacketWriter& PacketWriter::writeDate(const QDateTime& date)
{
    const QDateTime u = date.toUTC();
    char b[2];
    qToBigEndian<quint16>(quint16(u.date().year()), b);
    body_.append(b, 2);
    writeByte(u.date().month());
    writeByte(u.date().day());
    writeByte(u.time().hour());
    writeByte(u.time().minute());
    writeByte(u.time().second());
    return *this;
}

PacketWriter& PacketWriter::writeBytes(const QByteArray& bytes)
{
    body_.append(bytes);
    return *this;
}
