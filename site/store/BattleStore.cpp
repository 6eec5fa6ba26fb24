/*
 * Keeps one row of experience, wins and losses per character, and creates the table on demand
 * before each read or write.
 */
#include "store/BattleStore.h"
#include <QSqlQuery>
#include <QVariant>

bool BattleStore::ensure()
{
    QSqlQuery q(db_);
    return q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS battle_exp (character_id INTEGER PRIMARY KEY,"
                                 " exp INTEGER NOT NULL, wins INTEGER NOT NULL, losses INTEGER NOT NULL)"));
}

// The upsert and the read of the new total share one transaction, so the total answered is the one
// committed.
std::optional<qint64> BattleStore::add(qint64 characterId, int gained, bool win)
{
    if (!ensure() || !db_.transaction())
        return std::nullopt;
    QSqlQuery q(db_);
    // Plain exp is the stored value and excluded.exp the one offered: 100 stored and 30 gained
    // give 130.
    q.prepare(QStringLiteral("INSERT INTO battle_exp (character_id, exp, wins, losses) VALUES (?, ?, ?, ?)"
                             " ON CONFLICT(character_id) DO UPDATE SET exp = exp + excluded.exp,"
                             " wins = wins + excluded.wins, losses = losses + excluded.losses"));
    q.addBindValue(characterId);
    // A negative gain counts as 0, so a battle cannot lower the total.
    q.addBindValue(qMax(0, gained));
    q.addBindValue(win ? 1 : 0);
    q.addBindValue(win ? 0 : 1);
    if (!q.exec()) {
        db_.rollback();
        return std::nullopt;
    }
    const std::optional<qint64> t = total(characterId);
    if (!t || !db_.commit()) {
        db_.rollback();
        return std::nullopt;
    }
    return t;
}

std::optional<qint64> BattleStore::total(qint64 characterId)
{
    if (!ensure())
        return std::nullopt;
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT exp FROM battle_exp WHERE character_id = ?"));
    q.addBindValue(characterId);
    if (!q.exec())
        return std::nullopt;
    return q.next() ? q.value(0).toLongLong() : 0;
}
