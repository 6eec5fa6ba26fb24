/*
 * Stores the whole packet and, if its header parses, starts reading right after it; otherwise the
 * code becomes 0 and reads fail.
 */
#include "sdk/PackageIn.h"
#include "protocol/PacketHeader.h"

void PackageIn::load(const QByteArray& packet)
{
    data_ = packet;
    PacketHeader h;
    if (PacketHeader::read(packet, h) == PacketHeader::Parse::Ok) {
        code_ = h.code;
        clientId_ = h.clientId;
        reader_ = PacketReader(data_, PacketHeader::SIZE);
    } else {
        code_ = 0;
        reader_ = PacketReader(data_, int(data_.size()) + 1);  // every read fails
    }
}
