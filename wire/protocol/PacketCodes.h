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
constexpr quint16 BATTLE_START = 40;  // client: mission; server: the battle (see BattleCodes.h)
constexpr quint16 BATTLE_TURN = 41;   // server: whose turn, wind
constexpr quint16 BATTLE_FIRE = 42;   // client: turn, angle, power
constexpr quint16 BATTLE_SHOT = 43;   // server: trajectory, crater, damage
constexpr quint16 BATTLE_SAY = 45;    // server: a living speaks
constexpr quint16 BATTLE_END = 46;    // server: result and experience
constexpr quint16 BATTLE_LEAVE = 47;  // client: gives up
constexpr quint16 PASS = 765;     // battle pass, both ways
// Rooms and the treasure box (bodies in SalaCodes.h).
constexpr quint16 ROOM_LIST = 30;
constexpr quint16 ROOM_CREATE = 31;
constexpr quint16 ROOM_LEAVE = 32;
constexpr quint16 BOX_STATE = 34;
constexpr quint16 BOX_OPEN = 35;
}
