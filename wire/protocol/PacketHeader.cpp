/*
 * Frames a body into a packet and decodes the header of a received one. Parsing and checksum
 * verification are separate steps: read() looks at the first 20 bytes only, so Ok says nothing
 * about the body having arrived or the checksum holding. checksumMatches() covers all the bytes it
 * is given, so it needs exactly one packet of the decoded length.
 */
#include "protocol/PacketHeader.h"
#include <QString>
#include <QtEndian>

namespace {
quint16 crcOf(const char* data, qsizetype size)
{
    return qChecksum(QByteArrayView(data, size));
}
}

QByteArray PacketHeader::frame(quint16 code, const QByteArray& body, qint32 clientId,
                               qint32 parameter, quint16 flags)
{
    QByteArray out(SIZE, '\0');
    char* p = out.data();
    qToBigEndian<quint16>(MARKER, p);
    qToBigEndian<quint32>(quint32(SIZE + body.size()), p + 4);
    qToBigEndian<quint16>(code, p + 8);
    qToBigEndian<quint16>(flags, p + 10);
    qToBigEndian<qint32>(clientId, p + 12);
    qToBigEndian<qint32>(parameter, p + 16);
    out.append(body);
    // Comes last because the sum covers the finished body; marker and checksum field stay outside
    // it. A 5-byte body gives length 25 and a sum over 21 bytes.
    qToBigEndian<quint16>(crcOf(out.constData() + 4, out.size() - 4), out.data() + 2);
    return out;
}

PacketHeader::Parse PacketHeader::read(const QByteArray& data, PacketHeader& out, QString* why)
{
    if (data.size() < SIZE)
        return Parse::Incomplete;
    const char* p = data.constData();
    if (qFromBigEndian<quint16>(p) != MARKER) {
        if (why)
            *why = QStringLiteral("marca errada");
        return Parse::Malformed;
    }
    out.checksum = qFromBigEndian<quint16>(p + 2);
    out.length = qFromBigEndian<quint32>(p + 4);
    out.code = qFromBigEndian<quint16>(p + 8);
    out.flags = qFromBigEndian<quint16>(p + 10);
    out.clientId = qFromBigEndian<qint32>(p + 12);
    out.parameter = qFromBigEndian<qint32>(p + 16);
    // Length 20 means an empty body. The fields of out are already overwritten when this check
    // fails.
    if (out.length < quint32(SIZE) || out.length > MAX_LENGTH) {
        if (why)
            *why = QStringLiteral("tamanho invalido (%1)").arg(out.length);
        return Parse::Malformed;
    }
    return Parse::Ok;
}

bool PacketHeader::checksumMatches(const QByteArray& packet)
{
    if (packet.size() < SIZE)
        return false;
    const quint16 stored = qFromBigEndian<quint16>(packet.constData() + 2);
    return stored == crcOf(packet.constData() + 4, packet.size() - 4);
}
