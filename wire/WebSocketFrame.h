#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// RFC 6455 framing for both ends of a connection: reading a frame's header
// (a client's frame must be masked, a server's must not), masking payload at
// any offset, and building the frames each end sends (a client's masked with
// its key, a server's bare).
struct WebSocketFrame {
    enum Opcode : quint8 { CONTINUATION = 0x0, TEXT = 0x1, BINARY = 0x2, CLOSE = 0x8, PING = 0x9, PONG = 0xA };
    enum class Parse { Incomplete, Ok, ProtocolError, TooBig };
    enum class From { Client, Server };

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

    // Reads the header of one frame sent `from` that end, from `data` (of
    // `size` bytes). A declared payload over `maxPayload` is TooBig, whatever
    // arrived of it; `why` says what was wrong on an error. A server's frame
    // carries no key: `key` stays zero.
    Parse readHeader(const char* data, qsizetype size, qint64 maxPayload, QString& why, From from = From::Client);
    // True when `size` bytes from the frame's start hold its whole payload.
    bool whole(qsizetype size) const { return size - headerSize >= length; }

    // XORs `n` bytes with the key, the first byte being payload byte `offset`.
    static void mask(char* data, qsizetype n, const char key[4], qint64 offset = 0);
    // Copies `n` bytes from `from` to `to` masked with the key from payload byte 0.
    static void copyMasked(char* to, const char* from, qsizetype n, const char key[4]);

    // The bytes of the header with FIN set for a `length`-byte payload, with
    // the key when `masked` (at most 14).
    static int headerBytes(quint64 length, bool masked);
    // Writes that header at `to` (masked with `key` unless it is null); answers its size.
    static int writeHeader(char* to, quint8 opcode, quint64 length, const char* key);
    // The header of an unmasked server frame with FIN set.
    static QByteArray serverHeader(quint8 opcode, qint64 length);
    static QByteArray serverFrame(quint8 opcode, const QByteArray& payload);
    // A whole client frame (FIN set, masked with `key`) ready for one write.
    static QByteArray clientFrame(quint8 opcode, const QByteArray& payload, const char key[4]);
    static QByteArray closeFrame(quint16 code, const QString& reason);
    // False for close codes a peer must not send (RFC 6455 §7.4).
    static bool validCloseCode(quint16 code);
};
