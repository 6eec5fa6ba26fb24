/*
 * Steps a shot through the map until it meets a body, solid terrain or the edge, and searches for
 * a shot that strikes a given body by running that same flight.
 */
#include "protocol/BattleFlight.h"
#include <QtMath>

BattleFlightResult BattleFlight::fly(const BattleTerrain& terrain, const QVector<BattleBody>& bodies, QPointF from,
                                     int angle, int power, int wind, int shooterId)
{
    BattleFlightResult r;
    const double rad = qDegreesToRadians(double(angle));
    const double v = power * SPEED_PER_POWER;
    // Map y grows downward, so an upward shot has a negative vy: angle 90 at power 50 starts at
    // -500 px/s and gains 6 per step.
    double vx = v * qCos(rad), vy = -v * qSin(rad);
    const double ax = wind * WIND_ACCEL, ay = GRAVITY;
    const double dt = SIM_MS / 1000.0;
    QPointF p = from;
    r.points.append(p.toPoint());
    for (int t = SIM_MS; t <= MAX_MS; t += SIM_MS) {
        vx += ax * dt;
        vy += ay * dt;
        p += QPointF(vx * dt, vy * dt);
        // There is no limit at the top, so a high shot may leave the screen and come down again.
        if (p.x() < -MARGIN || p.x() > terrain.width() + MARGIN || p.y() >= terrain.height()) {
            r.offMap = true;
            r.impact = p;
            r.points.append(p.toPoint());
            return r;
        }
        for (const BattleBody& b : bodies) {
            // The shooter's own body does not stop the shot as it leaves the barrel.
            if (b.id == shooterId && t < 300)
                continue;
            if (b.box.contains(p)) {
                r.hitId = b.id;
                r.impact = p;
                r.points.append(p.toPoint());
                return r;
            }
        }
        if (terrain.solid(p.x(), p.y())) {
            r.impact = p;
            r.points.append(p.toPoint());
            return r;
        }
        // Every fourth step is kept. The longest flight gives 301 points, start included.
        if (t % STEP_MS == 0)
            r.points.append(p.toPoint());
    }
    r.offMap = true;  // still flying after the longest flight: counts as lost
    r.impact = p;
    return r;
}

// Tries powers from 1 upward for each angle, so the first match is the weakest that works. Up to
// 100 flights run per angle, and angle and power are untouched on false.
bool BattleFlight::aim(const BattleTerrain& terrain, const QVector<BattleBody>& bodies, QPointF from, int targetId,
                       int wind, const QVector<int>& angles, int& angle, int& power, int shooterId)
{
    for (int a : angles) {
        for (int pw = 1; pw <= 100; ++pw) {
            if (fly(terrain, bodies, from, a, pw, wind, shooterId).hitId == targetId) {
                angle = a;
                power = pw;
                return true;
            }
        }
    }
    return false;
}
