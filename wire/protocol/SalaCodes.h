#pragma once
#include <QtGlobal>

// Bodies of the rooms' and the treasure box's packets (codes in PacketCodes.h).
//   ROOM_LIST    client: empty; server: int n, then n x (int mission id,
//                UTF name, int difficulty 0..3, int lowest grade)
//   ROOM_CREATE  client: int mission id; server: bool ok, UTF message,
//                int room id, int mission id, UTF room name
//   ROOM_LEAVE   client: empty; server: bool ok
//   BOX_STATE    client: empty; server: int boxes opened today, int boxes a
//                day, int seconds until the next is due (0 due, -1 none left)
//   BOX_OPEN     client: empty; server: bool ok, UTF message, then the same
//                three ints as BOX_STATE after the opening (or the refusal)
namespace SalaCode {
constexpr int MISSIONS = 3;        // PvE missions the demo server offers, ids 1..3
constexpr int BOXES_PER_DAY = 4;
}
