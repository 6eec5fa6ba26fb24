#pragma once
#include "protocol/PacketWriter.h"
#include <QDateTime>
#include <QObject>

// "quarzel.comm.PackageOut": a packet to send. The body is written through
// the shared codec; frame() puts the 20-byte header in front.
class PackageOut : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "quarzel.comm.PackageOut")
    Q_PROPERTY(int code READ code WRITE init)
    Q_PROPERTY(int length READ length)
public:
    Q_INVOKABLE PackageOut() = default;
    Q_INVOKABLE void init(int code) { code_ = code; }
    int code() const { return code_; }
    int length() const;

    Q_INVOKABLE void writeByte(int v) { body_.writeByte(v); }
    Q_INVOKABLE void writeInt(int v) { body_.writeInt(v); }
    Q_INVOKABLE void writeBoolean(bool v) { body_.writeBoolean(v); }
    Q_INVOKABLE void writeUTF(const QString& v) { body_.writeUTF(v); }
    Q_INVOKABLE void writeDate(const QDateTime& v) { body_.writeDate(v); }

    Q_INVOKABLE QByteArray frame(int clientId) const;

private:
    int code_ = 0;
    PacketWriter body_;
};
