/*
 * Plays out one battle between a player and a boss on generated terrain. After construction the
 * caller alternates nextTurn() and fire(), taking the boss's angle and power from bossAim().
 * nextTurn() must come before the first fire(), since until then current_ names no living. One
 * seeded generator gives both the wind and the boss's error, so the same seed with the same calls
 * repeats the same battle.
 */
#include "game/Battle.h"
#include <QtMath>

namespace {
struct Map {
    int w, h, bossHp;
};
Map mapOf(int mission)
{
    switch (mission) {
    case 2: return {2400, 1000, 1200};
    case 3: return {1600, 900, 1400};
    default: return {2000, 1000, 1000};
    }
}
}

// The top bit of the seed is dropped so that seed_ is never negative as an int. The terrain grows
// from that value, while rng_ starts from the full one.
Battle::Battle(int id, int missionId, const QString& nickname, quint32 seed)
    : id_(id), missionId_(missionId), seed_(int(seed & 0x7FFFFFFF)), rng_(seed)
{
    const Map m = mapOf(missionId);
    terrain_ = BattleTerrain::generate(m.w, m.h, seed_);
    BattleLiving self;
    self.id = PLAYER_ID;
    self.nickname = nickname;
    self.isPlayer = true;
    self.team = 1;
    self.hp = self.maxHp = 1000;
    self.pos = QPointF(m.w * 0.15, 0);
    BattleLiving boss;
    boss.id = BOSS_ID;
    boss.nickname = QStringLiteral("Golias de Bronze");
    boss.team = 2;
    boss.hp = boss.maxHp = m.bossHp;
    boss.w = 70;
    boss.h = 90;
    boss.pos = QPointF(m.w * 0.78, 0);
    livings_ = {self, boss};
    // Both were placed at y 0, the top of the map; this drops them onto the ground.
    settle();
}

const BattleLiving* Battle::living(int id) const
{
    for (const BattleLiving& l : livings_)
        if (l.id == id)
            return &l;
    return nullptr;
}

void Battle::nextTurn()
{
    ++turn_;
    current_ = (turn_ % 2 == 1) ? PLAYER_ID : BOSS_ID;
    // The upper bound is exclusive, so the wind runs from -40 to 40.
    wind_ = rng_.bounded(-40, 41);
}

BattleShot Battle::fire(int angle, int power)
{
    BattleShot s;
    s.turn = turn_;
    s.shooterId = current_;
    s.angle = angle;
    s.power = power;
    s.wind = wind_;
    const BattleLiving* shooter = living(current_);
    QVector<BattleBody> bodies;
    for (const BattleLiving& l : livings_)
        if (l.alive())
            bodies.append({l.id, l.box()});
    s.flight = BattleFlight::fly(terrain_, bodies, shooter->barrel(), angle, power, wind_, shooter->id);
    if (s.flight.offMap)
        return s;
    s.craterRadius = CRATER;
    terrain_.dig(s.flight.impact.x(), s.flight.impact.y(), CRATER);
    const int most = shooter->isPlayer ? PLAYER_DAMAGE : BOSS_DAMAGE;
    for (BattleLiving& l : livings_) {
        if (!l.alive())
            continue;
        // Distance from the blast to the body's edge, so a direct hit on a big body counts in full.
        const QRectF b = l.box();
        // The gap is 0 while the impact lies within the body's span: for a body from 100 to 140,
        // an impact at 120 gives 0 and one at 170 gives 30.
        const double dx = qMax(0.0, qMax(b.left() - s.flight.impact.x(), s.flight.impact.x() - b.right()));
        const double dy = qMax(0.0, qMax(b.top() - s.flight.impact.y(), s.flight.impact.y() - b.bottom()));
        const double d = qSqrt(dx * dx + dy * dy);
        if (d >= BLAST)
            continue;
        // A player's blast 20 px from a body does 260 * (1 - 20 / 80) = 195. Near the rim the
        // rounding could reach 0, so anything inside the radius costs at least 1.
        const int damage = qMax(1, int(std::lround(most * (1 - d / BLAST))));
        const int taken = qMin(l.hp, damage);
        l.hp -= taken;
        if (l.team != shooter->team)
            dealt_ += taken;
        s.hits.append({l.id, damage, l.hp, l.pos});
    }
    settle();
    // The crater may have dropped the livings, so the hits get the positions they settled at.
    for (BattleHit& h : s.hits)
        if (const BattleLiving* l = living(h.livingId))
            h.pos = l->pos;
    return s;
}

void Battle::bossAim(int& angle, int& power)
{
    const BattleLiving* boss = living(BOSS_ID);
    QVector<BattleBody> bodies;
    for (const BattleLiving& l : livings_)
        if (l.alive())
            bodies.append({l.id, l.box()});
    angle = 135;
    power = 70;
    BattleFlight::aim(terrain_, bodies, boss->barrel(), PLAYER_ID, wind_, {130, 125, 135, 120, 140, 115, 145, 110},
                      angle, power, BOSS_ID);
    // A boss that never misses is no fun: a few degrees and power points off.
    angle = qBound(0, angle + rng_.bounded(-3, 4), 180);
    power = qBound(1, power + rng_.bounded(-6, 7), 100);
}

bool Battle::over() const
{
    for (const BattleLiving& l : livings_)
        if (!l.alive())
            return true;
    return false;
}

// A shot that fells both sides is not a win.
bool Battle::won() const
{
    const BattleLiving* boss = living(BOSS_ID);
    const BattleLiving* self = living(PLAYER_ID);
    return boss && self && !boss->alive() && self->alive();
}

void Battle::settle()
{
    // Livings stand on the matter under their feet; one with nothing under it falls off the map.
    for (BattleLiving& l : livings_) {
        // The search starts at the top of the body, not at the feet. A result at or past the map's
        // height means no ground is left, which kills without any hit.
        const double ground = terrain_.surfaceBelow(l.pos.x(), qMax(0.0, l.pos.y() - l.h));
        if (ground >= terrain_.height()) {
            l.pos.setY(terrain_.height());
            l.hp = 0;
        } else {
            l.pos.setY(ground);
        }
    }
}
