/*
 * Parses WebSocket frame headers and builds whole frames. Reading is stateful: readHeader fills
 * the object's fields, and whole() then uses them to tell whether the payload has arrived.
 * Building is static: the frame makers get their header from writeHeader, and the client side adds
 * its payload through the same XOR routine that mask uses in place.
 */
#include "wire/WebSocketFrame.h"
#include <QtEndian>
#include <cstring>

// Checks run as soon as their bytes are there, so a bad frame is refused before its header is
// complete. Incomplete means calling again from the same frame start with more bytes.
WebSocketFrame::Parse WebSocketFrame::readHeader(const char* data, qsizetype size, qint64 maxPayload, QString& why,
                                                 From from)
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
    // Refuses the gaps in the opcode table: 3 to 7 between the data and control codes, and 11 to
    // 15 above PONG.
    if ((op > BINARY && op < CLOSE) || op > PONG) {
        why = QStringLiteral("opcode desconhecido %1").arg(op);
        return Parse::ProtocolError;
    }
    const bool masked = b[1] & 0x80;
    if (from == From::Client && !masked) {
        why = QStringLiteral("quadro do cliente sem mascara");
        return Parse::ProtocolError;
    }
    if (from == From::Server && masked) {
        why = QStringLiteral("quadro do servidor mascarado");
        return Parse::ProtocolError;
    }
    quint64 n = b[1] & 0x7F;
    if (op >= CLOSE && (!f || n > MAX_CONTROL)) {
        why = f ? QStringLiteral("quadro de controle maior que 125 B") : QStringLiteral("quadro de controle fragmentado");
        return Parse::ProtocolError;
    }
    int at = 2;
    // Up to 125 the seven bits are the length itself; 126 means a 16-bit length follows, and 127 a
    // 64-bit one, both big-endian.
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
        // The top bit must be clear, which also lets the value fit the signed length field.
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
    const int keyBytes = masked ? 4 : 0;
    if (size < at + keyBytes)
        return Parse::Incomplete;
    // Fields are assigned only from here on, so any answer other than Ok leaves the previous ones
    // in place.
    fin = f;
    opcode = op;
    if (masked)
        std::memcpy(key, data + at, 4);
    length = qint64(n);
    headerSize = at + keyBytes;
    return Parse::Ok;
}

namespace {
void xorFrom(char* to, const char* from, qsizetype n, const char key[4], qint64 offset)
{
    // The key turned to this offset, twice over: eight bytes at a time.
    unsigned char k[8];
    // Payload byte p uses key[p % 4]. At offset 5 the pattern starts at key[1] and runs 1, 2, 3,
    // 0, 1, 2, 3, 0.
    for (int i = 0; i < 8; ++i)
        k[i] = static_cast<unsigned char>(key[(offset + i) % 4]);
    quint64 m;
    std::memcpy(&m, k, 8);
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        // memcpy allows unaligned buffers. Data and key are loaded in the same native order, so
        // the XOR is right on either endianness.
        quint64 v;
        std::memcpy(&v, from + i, 8);
        v ^= m;
        std::memcpy(to + i, &v, 8);
    }
    // i is a multiple of 8 here, so i % 8 carries on the pattern without a break.
    for (; i < n; ++i)
        to[i] = char(from[i] ^ k[i % 8]);
}
}  // namespace

void WebSocketFrame::mask(char* data, qsizetype n, const char key[4], qint64 offset)
{
    xorFrom(data, data, n, key, offset);
}

void WebSocketFrame::copyMasked(char* to, const char* from, qsizetype n, const char key[4])
{
    xorFrom(to, from, n, key, 0);
}

int WebSocketFrame::headerBytes(quint64 length, bool masked)
{
    return (length < 126 ? 2 : length < 65536 ? 4 : 10) + (masked ? 4 : 0);
}

// The caller provides at least headerBytes(length, key != nullptr) bytes at to. A 300-byte payload
// with a key takes 8: two fixed, two of length, four of key.
int WebSocketFrame::writeHeader(char* to, quint8 opcode, quint64 length, const char* key)
{
    const char maskBit = key ? char(0x80) : char(0);
    int c = 0;
    to[c++] = char(0x80 | (opcode & 0x0F));
    if (length < 126) {
        to[c++] = char(maskBit | char(length));
    } else if (length < 65536) {
        to[c++] = char(maskBit | 126);
        qToBigEndian<quint16>(quint16(length), to + c);
        c += 2;
    } else {
        to[c++] = char(maskBit | 127);
        qToBigEndian<quint64>(length, to + c);
        c += 8;
    }
    if (key) {
        std::memcpy(to + c, key, 4);
        c += 4;
    }
    return c;
}

QByteArray WebSocketFrame::serverHeader(quint8 opcode, qint64 length)
{
    // Ten bytes is the longest header without a key.
    char h[10];
    return QByteArray(h, writeHeader(h, opcode, quint64(length), nullptr));
}

QByteArray WebSocketFrame::clientFrame(quint8 opcode, const QByteArray& payload, const char key[4])
{
    const int c = headerBytes(quint64(payload.size()), true);
    QByteArray frame(c + payload.size(), Qt::Uninitialized);
    writeHeader(frame.data(), opcode, quint64(payload.size()), key);
    copyMasked(frame.data() + c, payload.constData(), payload.size(), key);
    return frame;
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
    // The two code bytes count towards the control limit, which leaves 123 for the reason.
    body.append(reason.toUtf8().left(MAX_CONTROL - 2));
    // A reason cut mid-character would not be valid UTF-8.
    while (!body.mid(2).isValidUtf8())
        body.chop(1);
    return serverFrame(CLOSE, body);
}

bool WebSocketFrame::validCloseCode(quint16 code)
{
    // The gap from 1004 to 1006 is left out because those codes are reserved and may not appear in
    // a close frame.
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1011) || (code >= 3000 && code <= 4999);
}
