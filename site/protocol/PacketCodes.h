#pragma once
#include <QtGlobal>

// Packet codes the demo game server and the reference client agree on.
namespace PacketCode {
constexpr quint16 LOGIN = 1;      // client: user hash, session key; server: result
constexpr quint16 HEARTBEAT = 2;  // client: sequence; server: same sequence, server time
constexpr quint16 HALL = 3;       // server: hall greeting after login
constexpr quint16 VIP_INFO = 20;   // VIP state of the player (protocol/VipCodes.h)
constexpr quint16 VIP_BUY = 21;    // buy VIP time for oneself with coupons
constexpr quint16 VIP_CHEST = 22;  // take the VIP chest of the current level
constexpr quint16 PASS = 765;     // battle pass, both ways
// Rooms and the treasure box (bodies in SalaCodes.h).
constexpr quint16 ROOM_LIST = 30;
constexpr quint16 ROOM_CREATE = 31;
constexpr quint16 ROOM_LEAVE = 32;
constexpr quint16 BOX_STATE = 34;
constexpr quint16 BOX_OPEN = 35;
}
