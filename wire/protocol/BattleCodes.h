#pragma once
// This folder is the game's packet protocol (vornak-protocol): the 20-byte
// header, the readers and writers of bodies and each area's codes, spoken by
// the site's game server and the reference game client alike.

#include <QtGlobal>

// Battle packets (codes in PacketCode, 40-59). Bodies:
// client -> server
//   BATTLE_START  int missionId
//   BATTLE_FIRE   int turn, int angle (degrees 0..180, 0 right, 90 up), int power (1..100)
//   BATTLE_LEAVE  empty: gives up
// server -> client
//   BATTLE_START  bool ok; false: UTF message. ok: int battleId, int missionId,
//                 int gameMode, int roomType, int hardLevel, int mapWidth,
//                 int mapHeight, int terrainSeed, int n, n x (int id, UTF nickname,
//                 bool isPlayer, bool isSelf, int team, int x, int y, int hp, int maxHp)
//   BATTLE_TURN   int turn, int livingId, int wind (tenths), int turnMs
//   BATTLE_SHOT   int turn, int shooterId, int angle, int power, int wind, int stepMs,
//                 int n, n x (int x, int y), int impactX, int impactY, int craterRadius,
//                 int n, n x (int livingId, int damage, int hpAfter, int x, int y)
//   BATTLE_SAY    int livingId, UTF text
//   BATTLE_END    bool win, UTF reason, int gameOverType, int gainedExp, int totalExp,
//                 int fightExp, int hurtExp, int killExp, int vipExp (part of gainedExp)
namespace BattleCode {
constexpr int MISSION_MIN = 1;
constexpr int MISSION_MAX = 3;
constexpr int ANGLE_MIN = 0;
constexpr int ANGLE_MAX = 180;
constexpr int POWER_MIN = 1;
constexpr int POWER_MAX = 100;
constexpr int GAME_MODE = 7;    // the boss battle
constexpr int ROOM_TYPE = 4;    // PvE dungeon
constexpr int GAME_OVER_TYPE = 1;
constexpr int POINTS_MAX = 1000;  // most trajectory points a shot carries
constexpr int LIVINGS_MAX = 32;
}
