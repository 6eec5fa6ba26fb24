/*
 * Measures and frames the body written so far.
 */
#include "sdk/PackageOut.h"
#include "protocol/PacketHeader.h"

int PackageOut::length() const
{
    return PacketHeader::SIZE + int(body_.body().size());
}

QByteArray PackageOut::frame(int clientId) const
{
    // The cast keeps 16 bits: 65537 goes out as 1.
    return PacketHeader::frame(quint16(code_), body_.body(), clientId);
}
