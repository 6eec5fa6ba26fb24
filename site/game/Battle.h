#pragma once
#include "protocol/BattleFlight.h"
#include "protocol/BattleTerrain.h"
#include <QRandomGenerator>
#include <QString>
#include <QVector>

// One boss battle's state and rules on the server: the map, the livings,
// whose turn it is, the wind, and each shot's outcome. No packets here.
struct BattleLiving {
    int id = 0;
    QString nickname;
    bool isPlayer = false;
    int team = 1;
    QPointF pos;  // the feet, map pixels
    int hp = 0, maxHp = 0;
    double w = 40, h = 50;
    bool alive() const { return hp > 0; }
    QRectF box() const { return {pos.x() - w / 2, pos.y() - h, w, h}; }
    QPointF barrel() const { return pos - QPointF(0, h * 0.6); }
};

struct BattleHit {
    int livingId = 0;
    int damage = 0;
    int hpAfter = 0;
    QPointF pos;
};

struct BattleShot {
    int turn = 0;
    int shooterId = 0;
    int angle = 0, power = 0, wind = 0;
    BattleFlightResult flight;
    int craterRadius = 0;
    QVector<BattleHit> hits;
};

class Battle {
public:
    static constexpr int PLAYER_ID = 1;
    static constexpr int BOSS_ID = 2;
    static constexpr int CRATER = 40;
    static constexpr double BLAST = 80;  // damage falls to 0 at this distance from the body's centre
    static constexpr int PLAYER_DAMAGE = 260;
    static constexpr int BOSS_DAMAGE = 160;

    Battle(int id, int missionId, const QString& nickname, quint32 seed);

    int id() const { return id_; }
    int missionId() const { return missionId_; }
    int seed() const { return seed_; }
    int hardLevel() const { return missionId_ - 1; }
    const BattleTerrain& terrain() const { return terrain_; }
    const QVector<BattleLiving>& livings() const { return livings_; }
    const BattleLiving* living(int id) const;

    int turn() const { return turn_; }
    int current() const { return current_; }
    int wind() const { return wind_; }
    // Starts the next turn: the other side's living, a new wind.
    void nextTurn();

    BattleShot fire(int angle, int power);
    // The boss's aim at the player, with its error.
    void bossAim(int& angle, int& power);

    bool over() const;
    bool won() const;
    int damageDealt() const { return dealt_; }

private:
    void settle();
    int id_, missionId_, seed_;
    BattleTerrain terrain_;
    QVector<BattleLiving> livings_;
    int turn_ = 0;
    int current_ = 0;
    int wind_ = 0;
    int dealt_ = 0;
    QRandomGenerator rng_;
};
