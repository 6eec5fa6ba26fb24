#pragma once
#include <QtGlobal>

// The VIP packets of the game's connection (codes in PacketCode):
//   VIP_INFO   client: empty. Server (also after every purchase or chest):
//              int level, bool is VIP, int VIP experience, int VIP type,
//              date expiry (UTC; the epoch when never VIP), int days of VIP
//              still needed for the next level (0 at the top),
//              bool chest of this level can be taken, int coupons
//   VIP_BUY    client: UTF nickname (the buyer's own), int days (30, 90 or
//              180), bool pay with bound coupons. Server: bool ok, UTF
//              message for the player, then VIP_INFO
//   VIP_CHEST  client: int kind (3, the VIP chest). Server: bool ok, UTF
//              message, int item template id (0 when refused), then VIP_INFO
namespace VipCode {
constexpr int EXP_PER_DAY = 10;          // VIP experience a bought day gives
constexpr int MAX_DAYS_AHEAD = 5 * 365;  // most VIP time one character may hold
constexpr int CHEST_KIND = 3;
}
