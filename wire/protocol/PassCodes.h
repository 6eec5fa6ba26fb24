#pragma once
#include <QtGlobal>

// Packet 765 (battle pass): the first body byte is a request's sub-command
// (client to server, followed by ints) or a reply's kind (server to client).
namespace PassCode {
// Requests.
constexpr int ASK_STATE = 1;        // int: the configuration version the client holds
constexpr int ASK_MISSIONS = 2;     // none
constexpr int CLAIM_LEVELS = 4;     // int: track, 1 free, 2 paid
constexpr int CLAIM_MISSIONS = 5;   // int n, then n mission ids; 0 claims every ready one
constexpr int ACTIVATE = 6;         // int: 1 Hero, 2 Legend
constexpr int BUY_LEVEL = 7;        // int: number of levels
constexpr int BUY_IN_SHOP = 8;      // int shop entry id, int quantity
constexpr int ASK_SHOP = 9;         // none

// Replies.
constexpr int OPEN = 1;             // state, server configuration version
constexpr int STATE = 2;            // the whole player state
constexpr int MISSIONS = 3;         // mission progress
constexpr int SHOP = 4;             // pass points and the shop
constexpr int CONFIGURATION = 20;   // levels with rewards, missions, binding flags
constexpr int RESULT = 21;          // action, code, message

// Result codes.
constexpr int DONE = 0;
constexpr int NOTHING_TO_CLAIM = 1;
constexpr int SEASON_CLOSED = 2;
constexpr int NEEDS_PAID_PASS = 3;
constexpr int NOT_ENOUGH_COUPONS = 4;
constexpr int BAG_LOCKED = 5;
constexpr int ALREADY_HELD = 6;
constexpr int SHOP_LIMIT = 7;
constexpr int NOT_ENOUGH_POINTS = 8;
constexpr int SWITCHED_OFF = 9;
constexpr int LEVEL_TOO_LOW = 10;
constexpr int REFUSED = 99;          // anything else; the message says what

constexpr int LIST_MAX = 2000;             // longest list either side accepts
constexpr qint32 BINDING_MARK = 0x56494E43;  // opens the binding flags after the missions of reply 20

// Pass states.
constexpr int CLOSED = 0;
constexpr int RUNNING = 1;
constexpr int CLAIMING_ONLY = 2;
}
