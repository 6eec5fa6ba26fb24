#pragma once
#include "protocol/BattleTerrain.h"
#include <QPointF>
#include <QRectF>
#include <QVector>

// A shot's flight under gravity and wind, simulated in fixed steps against
// the terrain and the livings' bodies. Only the server's result counts; the
// client replays the points it is sent.
struct BattleBody {
    int id = 0;
    QRectF box;  // map pixels
};

struct BattleFlightResult {
    QVector<QPoint> points;  // one every STEP_MS of flight, the start first
    QPointF impact;
    int hitId = -1;          // the body struck, -1 for ground or nothing
    bool offMap = false;     // left the map: no crater
    qint64 flightMs() const { return qint64(points.size()) * 40; }
};

namespace BattleFlight {
constexpr double GRAVITY = 600;      // px/s^2, downward
constexpr double SPEED_PER_POWER = 10;  // px/s per power point
constexpr double WIND_ACCEL = 1.2;   // px/s^2 per tenth of wind
constexpr int SIM_MS = 10;
constexpr int STEP_MS = 40;
constexpr int MAX_MS = 12000;
constexpr int MARGIN = 200;          // how far past the sides a shot may fly back from

BattleFlightResult fly(const BattleTerrain& terrain, const QVector<BattleBody>& bodies, QPointF from, int angle,
                       int power, int wind, int shooterId = -1);

// An angle and power from `angles` (tried in order) whose shot strikes the
// body `targetId`; false when none does.
bool aim(const BattleTerrain& terrain, const QVector<BattleBody>& bodies, QPointF from, int targetId, int wind,
         const QVector<int>& angles, int& angle, int& power, int shooterId = -1);
}
