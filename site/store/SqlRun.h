#pragma once
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>

// One prepared statement run with its values; the query stays readable.
namespace SqlRun {
struct Exec {
    QSqlQuery q;
    bool ok;
};

inline Exec run(const QSqlDatabase& db, const char* sql, const QVariantList& values = {})
{
    QSqlQuery q(db);
    q.prepare(QString::fromLatin1(sql));
    for (const QVariant& v : values)
        q.addBindValue(v);
    const bool ok = q.exec();
    return {std::move(q), ok};
}
// Runs each statement of a schema; false with the database's error at the first that fails.
template<class List>
bool schema(const QSqlDatabase& db, const List& statements, QString& error)
{
    QSqlQuery q(db);
    for (const char* sql : statements) {
        if (!q.exec(QString::fromLatin1(sql))) {
            error = q.lastError().text();
            return false;
        }
    }
    return true;
}
}  // namespace SqlRun
