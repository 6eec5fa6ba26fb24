#pragma once
#include <QSqlDatabase>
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
}  // namespace SqlRun
