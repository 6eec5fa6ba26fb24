/*
 * Holds one packet's bytes and passes each read to a single PacketReader that moves forward, so
 * fields must be read in the order they were written. load() has to come first, since a new object
 * reads over empty data.
 */
#pragma once
#include "protocol/PacketReader.h"
#include <QDateTime>
#include <QObject>

// "quarzel.comm.PackageIn": one received packet, header included, read
// through the shared codec from the start of its body (position 20).
class PackageIn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "quarzel.comm.PackageIn")
    Q_PROPERTY(int code READ code)
    Q_PROPERTY(int clientId READ clientId)
    Q_PROPERTY(int position READ position WRITE setPosition)
    Q_PROPERTY(int length READ length)
    Q_PROPERTY(int bytesAvailable READ bytesAvailable)
    Q_PROPERTY(bool ok READ ok)
    Q_PROPERTY(QString error READ error)
public:
    Q_INVOKABLE PackageIn() : reader_(QByteArray(), 0) {}
    // Takes a whole packet whose header was already checked.
    Q_INVOKABLE void load(const QByteArray& packet);

    int code() const { return code_; }
    int clientId() const { return clientId_; }
    int position() const { return reader_.position(); }
    // Seeking builds a new reader over the same bytes, so the old reader's state goes with it.
    // Positions count from the start of the packet: 20 is the first body byte, not 0.
    void setPosition(int p) { reader_ = PacketReader(data_, p); }
    // Counts the header too: a 6-byte body gives 26.
    int length() const { return int(data_.size()); }
    int bytesAvailable() const { return reader_.bytesAvailable(); }
    bool ok() const { return reader_.ok(); }
    QString error() const { return reader_.error(); }

    Q_INVOKABLE int readUnsignedByte() { return reader_.readUnsignedByte(); }
    Q_INVOKABLE int readInt() { return reader_.readInt(); }
    Q_INVOKABLE bool readBoolean() { return reader_.readBoolean(); }
    Q_INVOKABLE QString readUTF() { return reader_.readUTF(); }
    Q_INVOKABLE QDateTime readDate() { return reader_.readDate(); }

private:
    QByteArray data_;
    PacketReader reader_;
    int code_ = 0;
    int clientId_ = 0;
};
