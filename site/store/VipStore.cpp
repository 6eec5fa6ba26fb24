/*
 * Reads and writes each character's VIP state, the VIP chests it took and its coupon wallet, over
 * a connection handed in at construction. open() must run first, after the characters table its
 * tables refer to exists. player() and coupons() create a missing row with demo values before
 * reading it, while save() and setCoupons() only update, so the reading call or seed() has to come
 * first for a character.
 */
#include "store/VipStore.h"
#include "store/PassStore.h"
#include "store/SqlRun.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
// The (character_id, nivel) primary key is what limits a character to one chest per level;
// markChest() relies on it.
const char* const SCHEMA[] = {
    "CREATE TABLE IF NOT EXISTS vip_players (character_id INTEGER PRIMARY KEY REFERENCES characters(id),"
    " exp INTEGER NOT NULL CHECK (exp >= 0), tipo INTEGER NOT NULL, vence INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS vip_chests (character_id INTEGER NOT NULL REFERENCES characters(id),"
    " nivel INTEGER NOT NULL, aberto INTEGER NOT NULL, PRIMARY KEY (character_id, nivel))",
    "CREATE TABLE IF NOT EXISTS wallets (character_id INTEGER PRIMARY KEY REFERENCES characters(id),"
    " cupons INTEGER NOT NULL CHECK (cupons >= 0))",
};

using SqlRun::Exec;
using SqlRun::run;

constexpr qint64 DAY_MS = 24LL * 60 * 60 * 1000;
}  // namespace

const QVector<int>& VipStore::vipTable()
{
    static const QVector<int> table = {0,    100,  300,  600,   1000,  1600,  2400, 3400,
                                       4600, 6000, 8000, 10500, 13500, 17000, 21000};
    return table;
}

// Keeps the last threshold reached: 2800 passes 2400, the seventh entry, but not 3400, so the
// level is 7. Zero gives level 1, a negative value level 0.
int VipStore::vipLevel(int experience)
{
    int level = 0;
    for (int i = 0; i < vipTable().size(); ++i) {
        if (experience >= vipTable()[i])
            level = i + 1;
    }
    return level;
}

// Clamped before narrowing, because a 64-bit experience beyond INT32_MAX would not survive the
// cast to int.
int VipPlayer::level() const
{
    return VipStore::vipLevel(int(qBound<qint64>(0, exp, qint64(INT32_MAX))));
}

bool VipStore::open(QString& error)
{
    return SqlRun::schema(db_, SCHEMA, error);
}

// OR IGNORE leaves an existing row alone, so the demo experience and the 30 days (2,592,000,000 ms
// from now) are given only once.
std::optional<VipPlayer> VipStore::player(qint64 characterId, qint64 now)
{
    if (!run(db_, "INSERT OR IGNORE INTO vip_players VALUES (?, ?, 1, ?)",
             {characterId, DEMO_EXP, now + DEMO_DAYS * DAY_MS})
             .ok)
        return std::nullopt;
    Exec e = run(db_, "SELECT exp, tipo, vence FROM vip_players WHERE character_id = ?", {characterId});
    if (!e.ok || !e.q.next())
        return std::nullopt;
    return VipPlayer{e.q.value(0).toLongLong(), e.q.value(1).toInt(), e.q.value(2).toLongLong()};
}

bool VipStore::save(qint64 characterId, const VipPlayer& p)
{
    return run(db_, "UPDATE vip_players SET exp = ?, tipo = ?, vence = ? WHERE character_id = ?",
               {p.exp, p.type, p.expiresAt, characterId})
               .q.numRowsAffected()
           == 1;
}

// Replaces the whole row if there is one, unlike player().
bool VipStore::seed(qint64 characterId, const VipPlayer& p)
{
    return run(db_, "INSERT OR REPLACE INTO vip_players VALUES (?, ?, ?, ?)", {characterId, p.exp, p.type, p.expiresAt})
        .ok;
}

// An empty result means the query failed, which callers must not read as "not taken".
std::optional<bool> VipStore::chestTaken(qint64 characterId, int level)
{
    Exec e = run(db_, "SELECT 1 FROM vip_chests WHERE character_id = ? AND nivel = ?", {characterId, level});
    if (!e.ok)
        return std::nullopt;
    return e.q.next();
}

// An ignored duplicate changes 0 rows, so only the call that stores the chest gets true.
bool VipStore::markChest(qint64 characterId, int level, qint64 now)
{
    return run(db_, "INSERT OR IGNORE INTO vip_chests VALUES (?, ?, ?)", {characterId, level, now}).q.numRowsAffected()
           == 1;
}

std::optional<qint64> VipStore::coupons(qint64 characterId)
{
    if (!run(db_, "INSERT OR IGNORE INTO wallets VALUES (?, ?)", {characterId, PassStore::DEMO_COUPONS}).ok)
        return std::nullopt;
    Exec e = run(db_, "SELECT cupons FROM wallets WHERE character_id = ?", {characterId});
    if (!e.ok || !e.q.next())
        return std::nullopt;
    return e.q.value(0).toLongLong();
}

// A negative balance is refused before the database is asked.
bool VipStore::setCoupons(qint64 characterId, qint64 coupons)
{
    return coupons >= 0
           && run(db_, "UPDATE wallets SET cupons = ? WHERE character_id = ?", {coupons, characterId}).q.numRowsAffected()
                  == 1;
}
