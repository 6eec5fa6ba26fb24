/*
 * Keeps accounts, login tokens, session keys and characters in SQLite over one named Qt
 * connection. open() must succeed before any query: it creates the tables, then adds and fills the
 * look-alike key columns that the duplicate checks read and the inserts write. Data rows are read
 * and written through prepared(), which returns the executed query, so callers judge the outcome
 * by next() or by the number of rows changed. Tokens and session keys arrive here already
 * digested. Calls share the connection and therefore its transaction state.
 */
#include "store/SiteDatabase.h"
#include "common/Secrets.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
constexpr int TOKENS_KEPT = 10;  // live tokens per user; older ones are dropped

// IF NOT EXISTS leaves the tables of an existing file as they are, so a column added to this text
// would not reach older files; addLookAlikeKeys() adds its columns with ALTER TABLE for that
// reason. NOCASE makes names that differ only in ASCII case clash, and UNIQUE(user_id, area_id)
// allows one character per user and area.
const char* const SCHEMA[] = {
    "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE COLLATE NOCASE,"
    " email TEXT NOT NULL UNIQUE COLLATE NOCASE, pass_hash TEXT NOT NULL, u_hash TEXT NOT NULL UNIQUE,"
    " created INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS tokens (digest BLOB PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id),"
    " expires INTEGER NOT NULL, created INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS tokens_user ON tokens(user_id)",
    "CREATE TABLE IF NOT EXISTS session_keys (digest BLOB PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id),"
    " area_id TEXT NOT NULL, expires INTEGER NOT NULL, used INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS keys_user ON session_keys(user_id)",
    "CREATE TABLE IF NOT EXISTS characters (id INTEGER PRIMARY KEY, user_id INTEGER NOT NULL REFERENCES users(id),"
    " area_id TEXT NOT NULL, nickname TEXT NOT NULL COLLATE NOCASE, boy INTEGER NOT NULL, grade INTEGER NOT NULL,"
    " created INTEGER NOT NULL, UNIQUE(user_id, area_id), UNIQUE(area_id, nickname))",
};

// Binds the values to the ? marks in order. A failed statement is returned like any other: next()
// is then false and numRowsAffected() is -1, so callers that test for a row or for exactly 1 treat
// an error as no result.
QSqlQuery prepared(const QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant& v : values)
        q.addBindValue(v);
    q.exec();
    return q;
}
}

// Qt registers connections by name for the whole process, and adding a name twice replaces the
// first connection. A random name lets several objects be open at once.
SiteDatabase::SiteDatabase() : name_(QStringLiteral("site-") + Secrets::randomId()) {}

SiteDatabase::~SiteDatabase()
{
    close();
}

// On failure, error holds the database's message and the connection is closed and unregistered
// again, so nothing stays half open.
bool SiteDatabase::open(const QString& path, QString& error)
{
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db_.setDatabaseName(path);
    if (!db_.open()) {
        error = db_.lastError().text();
        close();
        return false;
    }
    QSqlQuery q(db_);
    // A file that is not SQLite fails here; it is left untouched.
    if (!q.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !q.exec(QStringLiteral("PRAGMA foreign_keys=ON"))) {
        error = q.lastError().text();
        close();
        return false;
    }
    for (const char* sql : SCHEMA) {
        if (!q.exec(QString::fromLatin1(sql))) {
            error = q.lastError().text();
            close();
            return false;
        }
    }
    // Runs after the schema because it alters and reads the users and characters tables.
    if (!addLookAlikeKeys(error)) {
        close();
        return false;
    }
    return true;
}

// Works in three stages: add the missing columns, compute the keys in one transaction, then build
// the indexes. With an unchanged version only rows whose key is NULL are computed; with a changed
// one, all rows are.
bool SiteDatabase::addLookAlikeKeys(QString& error)
{
    // Names are compared on their look-alike keys. Files from before get the
    // columns, and every row its keys again whenever the way keys are made has
    // changed (an older site's, another version of the confusable data); an
    // index, not a constraint, so two old accounts that look alike both keep
    // working.
    enum Kind { Folded, Cased, Email };
    struct Key {
        const char* table;
        const char* source;
        const char* key;
        Kind kind;
    };
    // Each entry names a table, the column the key is made from, the column that holds it and
    // which key to take. Folded and Cased come from the same nameKeys() call but are stored apart,
    // because a match on either one counts as a clash.
    const Key keys[] = {{"users", "username", "name_key", Folded},
                        {"users", "username", "name_key_cased", Cased},
                        {"users", "email", "email_key", Email},
                        {"characters", "nickname", "nick_key", Folded},
                        {"characters", "nickname", "nick_key_cased", Cased}};
    QSqlQuery q(db_);
    for (const Key& k : keys) {
        const QString table = QString::fromLatin1(k.table);
        const QString key = QString::fromLatin1(k.key);
        // SQLite's ADD COLUMN has no IF NOT EXISTS, so the existing columns are listed first;
        // table_info gives one row per column, with the name at index 1.
        QSqlQuery info(db_);
        bool present = false;
        info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table));
        while (info.next())
            present = present || info.value(1).toString() == key;
        if (!present && !q.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(table, key))) {
            error = q.lastError().text();
            return false;
        }
    }
    if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS look_alike_keys (version TEXT NOT NULL)"))) {
        error = q.lastError().text();
        return false;
    }
    const QString version = NameCheck::version();
    q.exec(QStringLiteral("SELECT version FROM look_alike_keys"));
    // No stored version, as in a new file or one from before this table, counts as stale, just
    // like a different version.
    const bool stale = !q.next() || q.value(0).toString() != version;
    // The new keys and the version row are committed together. If the process stops halfway, the
    // old version is still on record and the next open computes the keys again.
    db_.transaction();
    for (const Key& k : keys) {
        const QString table = QString::fromLatin1(k.table);
        const QString key = QString::fromLatin1(k.key);
        QSqlQuery rows(db_);
        rows.exec(QStringLiteral("SELECT id, %1 FROM %2%3")
                      .arg(QString::fromLatin1(k.source), table,
                           stale ? QString() : QStringLiteral(" WHERE %1 IS NULL").arg(key)));
        // The rows are collected first, so the updates do not change a table that the SELECT is
        // still walking.
        QList<QPair<qint64, QString>> found;
        while (rows.next()) {
            const QString text = rows.value(1).toString();
            const NameCheck::Keys n = names_.nameKeys(text);
            found.append({rows.value(0).toLongLong(),
                          k.kind == Folded ? n.folded : k.kind == Cased ? n.cased : names_.emailKey(text)});
        }
        for (const auto& r : found)
            prepared(db_, QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ?").arg(table, key), {r.second, r.first});
    }
    // Deleting before inserting keeps a single version row, the one the SELECT above reads at the
    // next open.
    if (stale) {
        q.exec(QStringLiteral("DELETE FROM look_alike_keys"));
        prepared(db_, QStringLiteral("INSERT INTO look_alike_keys (version) VALUES (?)"), {version});
    }
    if (!db_.commit()) {
        error = db_.lastError().text();
        db_.rollback();
        return false;
    }
    // These need the columns added above. The character indexes start with area_id because
    // nicknames are compared within one area only.
    for (const char* sql : {"CREATE INDEX IF NOT EXISTS users_name_key ON users(name_key)",
                            "CREATE INDEX IF NOT EXISTS users_name_key_cased ON users(name_key_cased)",
                            "CREATE INDEX IF NOT EXISTS users_email_key ON users(email_key)",
                            "CREATE INDEX IF NOT EXISTS characters_nick_key ON characters(area_id, nick_key)",
                            "CREATE INDEX IF NOT EXISTS characters_nick_key_cased ON characters(area_id, nick_key_cased)"}) {
        if (!q.exec(QString::fromLatin1(sql))) {
            error = q.lastError().text();
            return false;
        }
    }
    return true;
}

// The member handle is emptied before removeDatabase(), since Qt expects no copy of a connection
// to be in use when its name is removed; copies taken through connection() must be gone by then
// too. A second call does nothing, so the destructor can follow a failed open().
void SiteDatabase::close()
{
    if (db_.isValid()) {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
}

// where is pasted into the SQL, so it must be fixed text from this class with exactly one ? mark;
// outside input goes in value, which is bound. Nothing is returned both for no row and for a
// failed query.
std::optional<UserRow> SiteDatabase::userWhere(const QString& where, const QString& value)
{
    QSqlQuery q = prepared(db_, QStringLiteral("SELECT id, username, email, pass_hash, u_hash FROM users WHERE ") + where,
                           {value});
    if (!q.next())
        return std::nullopt;
    UserRow u;
    u.id = q.value(0).toLongLong();
    u.username = q.value(1).toString();
    u.email = q.value(2).toString();
    u.passHash = q.value(3).toString();
    u.uhash = q.value(4).toString();
    return u;
}

// The username is tried first, so it wins if the same text were one user's name and another's
// e-mail. Both columns are NOCASE: "ANA" finds "ana".
std::optional<UserRow> SiteDatabase::userByLogin(const QString& nameOrEmail)
{
    if (auto u = userWhere(QStringLiteral("username = ?"), nameOrEmail))
        return u;
    return userWhere(QStringLiteral("email = ?"), nameOrEmail);
}

std::optional<UserRow> SiteDatabase::userByHash(const QString& uhash)
{
    return userWhere(QStringLiteral("u_hash = ?"), uhash);
}

// A failed query reads as "not there", so a false here does not guarantee that an insert will
// succeed; the inserts report their own result.
bool SiteDatabase::exists(const QString& sql, const QStringList& values)
{
    QVariantList v;
    for (const QString& s : values)
        v.append(s);
    QSqlQuery q = prepared(db_, sql, v);
    return q.next();
}

// The name clashes if it equals a stored one, ignoring ASCII case, or if either of its keys does.
// This works only while stored keys and new keys are made the same way, which open() sees to by
// comparing versions.
bool SiteDatabase::usernameTaken(const QString& username)
{
    const NameCheck::Keys k = names_.nameKeys(username);
    return exists(QStringLiteral("SELECT 1 FROM users WHERE username = ? OR name_key = ? OR name_key_cased = ?"),
                  {username, k.folded, k.cased});
}

bool SiteDatabase::emailTaken(const QString& email)
{
    return exists(QStringLiteral("SELECT 1 FROM users WHERE email = ? OR email_key = ?"), {email, names_.emailKey(email)});
}

// The keys are written in the same INSERT as the name, so later duplicate checks find this account
// by them. A UNIQUE clash makes the statement fail, which leaves the row count at -1 and returns
// false.
bool SiteDatabase::addUser(const UserRow& u, qint64 now)
{
    const NameCheck::Keys k = names_.nameKeys(u.username);
    QSqlQuery q = prepared(db_,
                           QStringLiteral("INSERT INTO users (username, email, pass_hash, u_hash, created, name_key,"
                                          " name_key_cased, email_key) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                           {u.username, u.email, u.passHash, u.uhash, now, k.folded, k.cased, names_.emailKey(u.email)});
    return q.numRowsAffected() == 1;
}

// Drops the user's expired tokens, adds the new one, then trims to the newest TOKENS_KEPT. With
// ten live tokens the insert makes eleven and the trim removes the oldest, which signs that
// session out. rowid breaks ties between tokens created in the same millisecond.
void SiteDatabase::addToken(qint64 userId, const QByteArray& digest, qint64 expires, qint64 now)
{
    db_.transaction();
    prepared(db_, QStringLiteral("DELETE FROM tokens WHERE user_id = ? AND expires <= ?"), {userId, now});
    prepared(db_, QStringLiteral("INSERT INTO tokens (digest, user_id, expires, created) VALUES (?, ?, ?, ?)"),
             {digest, userId, expires, now});
    prepared(db_,
             QStringLiteral("DELETE FROM tokens WHERE user_id = ? AND digest NOT IN"
                            " (SELECT digest FROM tokens WHERE user_id = ? ORDER BY created DESC, rowid DESC LIMIT ?)"),
             {userId, userId, TOKENS_KEPT});
    db_.commit();
}

// A token whose expiry equals now is already dead, matching the expires <= now that addToken()
// deletes by.
QList<QByteArray> SiteDatabase::liveTokens(qint64 userId, qint64 now)
{
    QSqlQuery q = prepared(db_, QStringLiteral("SELECT digest FROM tokens WHERE user_id = ? AND expires > ?"),
                           {userId, now});
    QList<QByteArray> out;
    while (q.next())
        out.append(q.value(0).toByteArray());
    return out;
}

// Used and expired keys of this user are cleared out here, when the next one is added. Unused live
// keys have no upper number, unlike tokens.
void SiteDatabase::addKey(qint64 userId, const QString& areaId, const QByteArray& digest, qint64 expires, qint64 now)
{
    db_.transaction();
    prepared(db_, QStringLiteral("DELETE FROM session_keys WHERE user_id = ? AND (used = 1 OR expires <= ?)"),
             {userId, now});
    prepared(db_, QStringLiteral("INSERT INTO session_keys (digest, user_id, area_id, expires) VALUES (?, ?, ?, ?)"),
             {digest, userId, areaId, expires});
    db_.commit();
}

// Loads the user's live keys, compares digests in C++ with sameDigest(), then claims the match
// with an UPDATE. An unknown user, a key that does not match and one already claimed all give the
// same empty result.
std::optional<KeyGrant> SiteDatabase::takeKey(const QString& uhash, const QByteArray& digest, qint64 now)
{
    const auto user = userByHash(uhash);
    if (!user)
        return std::nullopt;
    QSqlQuery q = prepared(db_,
                           QStringLiteral("SELECT digest, area_id FROM session_keys"
                                          " WHERE user_id = ? AND used = 0 AND expires > ?"),
                           {user->id, now});
    std::optional<KeyGrant> found;
    QByteArray match;
    // The loop goes on after a match, so the number of comparisons does not depend on where the
    // matching key stands.
    while (q.next()) {
        const QByteArray d = q.value(0).toByteArray();
        if (Secrets::sameDigest(d, digest)) {
            found = KeyGrant{user->id, user->uhash, q.value(1).toString()};
            match = d;
        }
    }
    if (!found)
        return std::nullopt;
    // Only the caller that flips the flag gets the key: a key opens one game connection.
    QSqlQuery u = prepared(db_, QStringLiteral("UPDATE session_keys SET used = 1 WHERE digest = ? AND used = 0"),
                           {match});
    if (u.numRowsAffected() != 1)
        return std::nullopt;
    return found;
}

// The SELECT order must follow the field order of CharacterRow, which is filled by position.
// UNIQUE(user_id, area_id) means the list has at most one entry; a failed query gives an empty
// list.
QList<CharacterRow> SiteDatabase::characters(qint64 userId, const QString& areaId)
{
    QSqlQuery q = prepared(db_,
                           QStringLiteral("SELECT nickname, grade, boy, id FROM characters"
                                          " WHERE user_id = ? AND area_id = ? ORDER BY id"),
                           {userId, areaId});
    QList<CharacterRow> out;
    while (q.next())
        out.append({q.value(0).toString(), q.value(1).toInt(), q.value(2).toBool(), q.value(3).toLongLong()});
    return out;
}

// Nicknames are unique per area, so one used in another area does not count as taken.
bool SiteDatabase::nicknameTaken(const QString& areaId, const QString& nickname)
{
    const NameCheck::Keys k = names_.nameKeys(nickname);
    return exists(QStringLiteral("SELECT 1 FROM characters WHERE area_id = ?"
                                 " AND (nickname = ? OR nick_key = ? OR nick_key_cased = ?)"),
                  {areaId, nickname, k.folded, k.cased});
}

// False when the user already has a character in this area, when the nickname exists there, or
// when the write fails. c.id is ignored, as SQLite assigns the id.
bool SiteDatabase::addCharacter(qint64 userId, const QString& areaId, const CharacterRow& c, qint64 now)
{
    const NameCheck::Keys k = names_.nameKeys(c.nickname);
    QSqlQuery q = prepared(db_,
                           QStringLiteral("INSERT INTO characters (user_id, area_id, nickname, boy, grade, created,"
                                          " nick_key, nick_key_cased) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                           {userId, areaId, c.nickname, c.boy ? 1 : 0, c.grade, now, k.folded, k.cased});
    return q.numRowsAffected() == 1;
}
