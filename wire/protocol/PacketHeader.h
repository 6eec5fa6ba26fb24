#pragma once
#include <QByteArray>
#include <QtGlobal>

// The 20-byte header in front of every game packet, all fields big-endian:
//   0  u16 marker (0x71AB)      2  u16 checksum (CRC-16 of bytes 4..end)
//   4  u32 length (header+body)  8  u16 code
//  10  u16 flags                12  i32 client id
//  16  i32 parameter (free for the packet's own use)
struct PacketHeader {
    static constexpr int SIZE = 20;
    static constexpr quint16 MARKER = 0x71AB;
    static constexpr quint32 MAX_LENGTH = 1u << 20;  // a packet above 1 MiB is malformed

    quint16 checksum = 0;
    quint32 length = SIZE;
    quint16 code = 0;
    quint16 flags = 0;
    qint32 clientId = 0;
    qint32 parameter = 0;

    // Header and body as sent, checksum filled in.
    static QByteArray frame(quint16 code, const QByteArray& body, qint32 clientId = 0,
                            qint32 parameter = 0, quint16 flags = 0);

    enum class Parse { Incomplete, Ok, Malformed };
    // Reads one header from the start of `data` (which holds at least SIZE
    // bytes for anything but Incomplete); `why` says what was wrong.
    static Parse read(const QByteArray& data, PacketHeader& out, QString* why = nullptr);
    // True when the whole packet at the start of `data` matches its checksum.
    static bool checksumMatches(const QByteArray& packet);
};
