#include "wire/WebSocketFrame.h"
#include <QtEndian>
#include <cstring>

WebSocketFrame::Parse WebSocketFrame::readHeader(const char* data, qsizetype size, qint64 maxPayload, QString& why)
{
    if (size < 2)
        return Parse::Incomplete;
    const auto* b = reinterpret_cast<const unsigned char*>(data);
    const bool f = b[0] & 0x80;
    const quint8 op = b[0] & 0x0F;
    if (b[0] & 0x70) {
        why = QStringLiteral("bits reservados ligados");
        return Parse::ProtocolError;
    }
    if ((op > BINARY && op < CLOSE) || op > PONG) {
        why = QStringLiteral("opcode desconhecido %1").arg(op);
        return Parse::ProtocolError;
    }
    if (!(b[1] & 0x80)) {
        why = QStringLiteral("quadro do cliente sem mascara");
        return Parse::ProtocolError;
    }
    quint64 n = b[1] & 0x7F;
    if (op >= CLOSE && (!f || n > MAX_CONTROL)) {
        why = f ? QStringLiteral("quadro de controle maior que 125 B") : QStringLiteral("quadro de controle fragmentado");
        return Parse::ProtocolError;
    }
    int at = 2;
    if (n == 126) {
        if (size < 4)
            return Parse::Incomplete;
        n = qFromBigEndian<quint16>(data + 2);
        at = 4;
    } else if (n == 127) {
        if (size < 10)
            return Parse::Incomplete;
        n = qFromBigEndian<quint64>(data + 2);
        at = 10;
        if (n >> 63) {
            why = QStringLiteral("tamanho de quadro invalido");
            return Parse::ProtocolError;
        }
    }
    // Refused on the length field alone: nothing of it is held.
    if (n > quint64(maxPayload)) {
        why = QStringLiteral("quadro de %1 B passa do limite de %2 B").arg(n).arg(maxPayload);
        return Parse::TooBig;
    }
    if (size < at + 4)
        return Parse::Incomplete;
    fin = f;
    opcode = op;
    std::memcpy(key, data + at, 4);
    length = qint64(n);
    headerSize = at + 4;
    return Parse::Ok;
}

void WebSocketFrame::unmask(char* data, qsizetype n, const char key[4], qint64 offset)
{
    // The key turned to this offset, twice over: eight bytes at a time.
    unsigned char k[8];
    for (int i = 0; i < 8; ++i)
        k[i] = static_cast<unsigned char>(key[(offset + i) % 4]);
    quint64 m;
    std::memcpy(&m, k, 8);
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 v;
        std::memcpy(&v, data + i, 8);
        v ^= m;
        std::memcpy(data + i, &v, 8);
    }
    for (; i < n; ++i)
        data[i] = char(data[i] ^ k[i % 8]);
}

QByteArray WebSocketFrame::serverHeader(quint8 opcode, qint64 length)
{
    char h[10];
    int c = 0;
    h[c++] = char(0x80 | (opcode & 0x0F));
    if (length < 126) {
        h[c++] = char(length);
    } else if (length < 65536) {
        h[c++] = char(126);
        qToBigEndian<quint16>(quint16(length), h + c);
        c += 2;
    } else {
        h[c++] = char(127);
        qToBigEndian<quint64>(quint64(length), h + c);
        c += 8;
    }
    return QByteArray(h, c);
}

QByteArray WebSocketFrame::serverFrame(quint8 opcode, const QByteArray& payload)
{
    QByteArray f = serverHeader(opcode, payload.size());
    f.append(payload);
    return f;
}

QByteArray WebSocketFrame::closeFrame(quint16 code, const QString& reason)
{
    QByteArray body(2, '\0');
    qToBigEndian<quint16>(code, body.data());
    body.append(reason.toUtf8().left(MAX_CONTROL - 2));
    // A reason cut mid-character would not be valid UTF-8.
    while (!body.mid(2).isValidUtf8())
        body.chop(1);
    return serverFrame(CLOSE, body);
}

bool WebSocketFrame::validCloseCode(quint16 code)
{
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1011) || (code >= 3000 && code <= 4999);
}
