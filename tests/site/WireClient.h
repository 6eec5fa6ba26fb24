#pragma once
#include <QHostAddress>
#include <QTcpSocket>
#include <QTest>
#include <QtEndian>

// A WebSocket client written byte by byte, to send the gateway requests
// and frames no real client would, and to read exactly what it answers.
// Waits run the event loop, since the site under test lives on this thread.
class WireClient {
public:
    static QByteArray upgrade(const QByteArray& extraHead = {})
    {
        return "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
               + extraHead + "\r\n";
    }

    // A client frame: masked with `key` unless it is null.
    static QByteArray frame(quint8 first, const QByteArray& payload, const char* key = "\x11\x22\x33\x44")
    {
        QByteArray f(1, char(first));
        const quint8 maskBit = key ? 0x80 : 0;
        const qint64 n = payload.size();
        if (n < 126) {
            f.append(char(maskBit | n));
        } else if (n < 65536) {
            f.append(char(maskBit | 126));
            char b[2];
            qToBigEndian<quint16>(quint16(n), b);
            f.append(b, 2);
        } else {
            f.append(char(maskBit | 127));
            char b[8];
            qToBigEndian<quint64>(quint64(n), b);
            f.append(b, 8);
        }
        if (!key)
            return f + payload;
        f.append(key, 4);
        QByteArray body = payload;
        for (qsizetype i = 0; i < body.size(); ++i)
            body[i] = char(body[i] ^ key[i % 4]);
        return f + body;
    }

    bool connectTo(quint16 port, const QHostAddress& from = {}, quint16 fromPort = 0)
    {
        if (!from.isNull())
            socket.bind(from, fromPort);
        socket.connectToHost(QHostAddress::LocalHost, port);
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 10000);
    }

    // The response head (up to the blank line), or empty when none came.
    QByteArray head()
    {
        (void)QTest::qWaitFor([this] {
            buffer += socket.readAll();
            return buffer.contains("\r\n\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
        }, 10000);
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return {};
        const QByteArray h = buffer.left(end + 4);
        buffer.remove(0, end + 4);
        return h;
    }

    bool open(quint16 port)
    {
        if (!connectTo(port))
            return false;
        socket.write(upgrade());
        return head().startsWith("HTTP/1.1 101");
    }

    struct Frame {
        quint8 first = 0;
        bool masked = false;
        QByteArray payload;
        quint8 opcode() const { return first & 0x0F; }
        quint16 closeCode() const { return payload.size() >= 2 ? qFromBigEndian<quint16>(payload.constData()) : 0; }
    };

    // The next whole server frame from what is buffered, if there is one.
    bool take(Frame& out)
    {
        if (buffer.size() < 2)
            return false;
        qint64 n = quint8(buffer[1]) & 0x7F;
        int at = 2;
        if (n == 126) {
            if (buffer.size() < 4)
                return false;
            n = qFromBigEndian<quint16>(buffer.constData() + 2), at = 4;
        } else if (n == 127) {
            if (buffer.size() < 10)
                return false;
            n = qint64(qFromBigEndian<quint64>(buffer.constData() + 2)), at = 10;
        }
        out.masked = quint8(buffer[1]) & 0x80;
        if (out.masked)
            at += 4;
        if (buffer.size() < at + n)
            return false;
        out.first = quint8(buffer[0]);
        out.payload = buffer.mid(at, n);
        buffer.remove(0, at + n);
        return true;
    }

    // Waits for the next server frame; false when none came.
    bool next(Frame& out)
    {
        return QTest::qWaitFor([&] {
            buffer += socket.readAll();
            return take(out);
        }, 10000);
    }

    bool closed()
    {
        return QTest::qWaitFor([this] {
            buffer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        }, 10000);
    }

    QTcpSocket socket;
    QByteArray buffer;
};
