#pragma once
#include <QSqlDatabase>
#include <QVector>
#include <optional>

// One character's VIP: its experience (which gives the level), its type and
// when its VIP time ends.
struct VipPlayer {
    qint64 exp = 0;
    int type = 1;
    qint64 expiresAt = 0;  // ms since the epoch; 0 when never VIP

    int level() const;
    bool isVip(qint64 now) const { return expiresAt > now; }
};

// The VIP tables in the site's SQLite file: per character its VIP and the
// VIP chests it took (one per level). Coupons are the character's wallet,
// shared with the battle pass. The caller groups an action's writes in one
// transaction.
class VipStore {
public:
    // Experience at which each VIP level begins, levels 1 to 15.
    static const QVector<int>& vipTable();
    static int vipLevel(int experience);

    static constexpr qint64 DEMO_EXP = 2800;  // a new character: level 7
    static constexpr int DEMO_DAYS = 30;      // of VIP time left
    static constexpr qint64 DEMO_TOP_EXP = 14200;  // the demo account's character: level 13

    explicit VipStore(QSqlDatabase db) : db_(std::move(db)) {}

    bool open(QString& error);
    // The character's VIP, made with the demo values the first time.
    std::optional<VipPlayer> player(qint64 characterId, qint64 now);
    bool save(qint64 characterId, const VipPlayer& p);
    // Gives a character its VIP before it ever played (the demo account's).
    bool seed(qint64 characterId, const VipPlayer& p);
    // None on a database error.
    std::optional<bool> chestTaken(qint64 characterId, int level);
    // False when that level's chest was already taken (or on an error).
    bool markChest(qint64 characterId, int level, qint64 now);
    std::optional<qint64> coupons(qint64 characterId);
    bool setCoupons(qint64 characterId, qint64 coupons);

    bool begin() { return db_.transaction(); }
    bool commit() { return db_.commit(); }
    void rollback() { db_.rollback(); }

private:
    QSqlDatabase db_;
};
