#pragma once
#include <QtGlobal>

// Packets of the game's hall, beside login. Each is a request from the client
// with an empty body, answered by the server with the same code:
//   PLAYER         UTF nickname, int grade, bool boy, int VIP level, bool is VIP,
//                  int VIP experience, int VIP type, int money, int coupons,
//                  bool bag locked, int n, then n x (int template id, int count)
//   SERVER_CONFIG  int n, then n x (UTF name, UTF value); the VIP table is
//                  "VIPExpNeededForEachLv", one experience per level joined by ","
//   SERVER_TIME    date (UTC, whole seconds), int milliseconds within that second
//   NOTICE         UTF title, UTF text
// and one the server sends unasked:
//   MONEY          int money, int coupons: the wallet after an answer changed it
namespace HallCode {
constexpr quint16 PLAYER = 10;
constexpr quint16 SERVER_CONFIG = 11;
constexpr quint16 SERVER_TIME = 12;
constexpr quint16 NOTICE = 13;
constexpr quint16 MONEY = 14;

constexpr int BAG_MAX = 200;  // most bag entries a player reply carries
}
