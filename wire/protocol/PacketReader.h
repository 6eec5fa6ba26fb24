#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>

// Reads what PacketWriter wrote. A read past the end (or a bad date) sets
// the error, answers a zero value and makes every later read fail too, so
// a short body never yields half-read garbage.
class PacketReader {
public:
    explicit PacketReader(QByteArray data, int position = 0);

    int readUnsignedByte();
    qint32 readInt();
    bool readBoolean();
    QString readUTF();
    QDateTime readDate();

    int position() const { return pos_; }
    int bytesAvailable() const { return ok() ? int(data_.size()) - pos_ : 0; }
    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }

private:
    bool need(int n);
    QByteArray data_;
    int pos_;
    QString error_;
};
