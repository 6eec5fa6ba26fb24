#pragma once
#include <QSqlDatabase>
#include <optional>

// Battle experience kept per character in the site's SQLite file.
class BattleStore {
public:
    explicit BattleStore(QSqlDatabase db) : db_(std::move(db)) {}
    // Adds a battle's experience and result; answers the new total, none on
    // a database error (nothing changed then).
    std::optional<qint64> add(qint64 characterId, int gained, bool win);
    // The stored total, 0 for a character that never fought, none on an error.
    std::optional<qint64> total(qint64 characterId);

private:
    bool ensure();
    QSqlDatabase db_;
};
