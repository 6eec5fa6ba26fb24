/*
 * Decodes a packet body front to back with one cursor, pos_, and one lasting error_. The reads go
 * through need(), which refuses once error_ is set, so a caller can make a run of reads and test
 * ok() once at the end.
 */
#include "protocol/PacketReader.h"
#include <QtEndian>

PacketReader::PacketReader(QByteArray data, int position) : data_(std::move(data)), pos_(position)
{
    if (pos_ < 0 || pos_ > data_.size())
        error_ = QStringLiteral("posicao fora do pacote");
}

bool PacketReader::need(int n)
{
    if (!ok())
        return false;
    // Wanting 4 bytes with 1 left reports 3 missing and leaves pos_ where it was.
    if (data_.size() - pos_ < n) {
        error_ = QStringLiteral("pacote terminou antes (faltam %1 bytes)").arg(n - (data_.size() - pos_));
        return false;
    }
    return true;
}

int PacketReader::readUnsignedByte()
{
    if (!need(1))
        return 0;
    return quint8(data_.at(pos_++));
}

qint32 PacketReader::readInt()
{
    if (!need(4))
        return 0;
    const qint32 v = qFromBigEndian<qint32>(data_.constData() + pos_);
    pos_ += 4;
    return v;
}

bool PacketReader::readBoolean()
{
    return readUnsignedByte() != 0;
}

QString PacketReader::readUTF()
{
    if (!need(2))
        return {};
    const int n = qFromBigEndian<quint16>(data_.constData() + pos_);
    pos_ += 2;
    // On a short text the length prefix is already consumed, but the error set here stops later
    // reads.
    if (!need(n))
        return {};
    const QString s = QString::fromUtf8(data_.constData() + pos_, n);
    pos_ += n;
    return s;
}

QDateTime PacketReader::readDate()
{
    // Claims all seven bytes at once, so the byte reads below cannot run out midway.
    if (!need(7))
        return {};
    const int year = qFromBigEndian<quint16>(data_.constData() + pos_);
    pos_ += 2;
    const int month = readUnsignedByte(), day = readUnsignedByte();
    const int hour = readUnsignedByte(), minute = readUnsignedByte(), second = readUnsignedByte();
    const QDate d(year, month, day);
    const QTime t(hour, minute, second);
    if (!d.isValid() || !t.isValid()) {
        error_ = QStringLiteral("data invalida");
        return {};
    }
    return QDateTime(d, t, Qt::UTC);
}
