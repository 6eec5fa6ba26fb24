#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The server's side of RFC 6455 framing: reading the header of a client
// frame (which must be masked), unmasking payload in place at any offset,
// and building the unmasked frames a server sends.
struct WebSocketFrame {
    enum Opcode : quint8 { CONTINUATION = 0x0, TEXT = 0x1, BINARY = 0x2, CLOSE = 0x8, PING = 0x9, PONG = 0xA };
    enum class Parse { Incomplete, Ok, ProtocolError, TooBig };

    static constexpr quint16 CLOSE_NORMAL = 1000;
    static constexpr quint16 CLOSE_GOING_AWAY = 1001;
    static constexpr quint16 CLOSE_PROTOCOL = 1002;
    static constexpr quint16 CLOSE_BAD_DATA = 1007;
    static constexpr quint16 CLOSE_POLICY = 1008;
    static constexpr quint16 CLOSE_TOO_BIG = 1009;
    static constexpr int MAX_CONTROL = 125;

    bool fin = false;
    quint8 opcode = 0;
    char key[4] = {0, 0, 0, 0};
    qint64 length = 0;    // payload bytes
    int headerSize = 0;   // bytes before the payload

    bool control() const { return opcode >= 0x8; }

    // Reads one client frame header from `data` (of `size` bytes). A declared
    // payload over `maxPayload` is TooBig, whatever arrived of it; `why` says
    // what was wrong on an error.
    Parse readHeader(const char* data, qsizetype size, qint64 maxPayload, QString& why);

    // XORs `n` bytes with the key, the first byte being payload byte `offset`.
    static void unmask(char* data, qsizetype n, const char key[4], qint64 offset);
    // The header of an unmasked server frame with FIN set.
    static QByteArray serverHeader(quint8 opcode, qint64 length);
    static QByteArray serverFrame(quint8 opcode, const QByteArray& payload);
    static QByteArray closeFrame(quint16 code, const QString& reason);
    // False for close codes a peer must not send (RFC 6455 §7.4).
    static bool validCloseCode(quint16 code);
};
