#pragma once
#include <QRandomGenerator>
#include "WaitFor.h"
#include <QTest>
#include <QTcpSocket>
#include <QtEndian>

// A bare WebSocket client over QTcpSocket that reads only when told to,
// to play a slow phone against the gateway. Waits run the event loop,
// since the site under test lives on the same thread.
class RawWebSocket {
public:
    bool open(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!waitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }, 10000))
            return false;
        socket.write("GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        QByteArray head;
        while (!head.contains("\r\n\r\n")) {
            if (!waitFor([this] { return socket.bytesAvailable() > 0; }, 10000))
                return false;
            // Byte by byte: nothing past the handshake is taken.
            while (!head.contains("\r\n\r\n") && socket.bytesAvailable() > 0)
                head += socket.read(1);
        }
        // Stop pulling from the kernel: the gateway's data backs up behind us.
        socket.setReadBufferSize(4096);
        return head.startsWith("HTTP/1.1 101");
    }

    void sendBinary(const QByteArray& payload)
    {
        QByteArray f;
        f.append(char(0x82));
        if (payload.size() < 126) {
            f.append(char(0x80 | payload.size()));
        } else if (payload.size() < 65536) {
            f.append(char(0xFE));
            char b[2];
            qToBigEndian<quint16>(quint16(payload.size()), b);
            f.append(b, 2);
        } else {
            f.append(char(0xFF));
            char b[8];
            qToBigEndian<quint64>(quint64(payload.size()), b);
            f.append(b, 8);
        }
        const quint32 mask = QRandomGenerator::global()->generate();
        char m[4];
        qToBigEndian<quint32>(mask, m);
        f.append(m, 4);
        QByteArray body = payload;
        for (int i = 0; i < body.size(); ++i)
            body[i] = char(body[i] ^ m[i % 4]);
        socket.write(f + body);
    }

    // Reads and unframes everything that arrives until `total` payload bytes are in.
    QByteArray readPayload(qint64 total)
    {
        socket.setReadBufferSize(0);
        QByteArray out;
        while (out.size() < total) {
            if (!waitFor([this] { return socket.bytesAvailable() > 0; }, 15000))
                break;
            buffer += socket.readAll();
            while (buffer.size() >= 2) {
                qint64 len = quint8(buffer[1]) & 0x7F;
                int at = 2;
                if (len == 126) {
                    if (buffer.size() < 4)
                        break;
                    len = qFromBigEndian<quint16>(buffer.constData() + 2), at = 4;
                } else if (len == 127) {
                    if (buffer.size() < 10)
                        break;
                    len = qint64(qFromBigEndian<quint64>(buffer.constData() + 2)), at = 10;
                }
                if (buffer.size() < at + len)
                    break;
                if ((quint8(buffer[0]) & 0x0F) == 2 || (quint8(buffer[0]) & 0x0F) == 0)
                    out += buffer.mid(at, len);
                buffer.remove(0, at + len);
            }
        }
        return out;
    }

    QTcpSocket socket;
    QByteArray buffer;
};
