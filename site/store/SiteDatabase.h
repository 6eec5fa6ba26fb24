#pragma once
#include "names/NameCheck.h"
#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

struct UserRow {
    qint64 id = 0;
    QString username;
    QString email;
    QString passHash;
    QString uhash;
};

struct CharacterRow {
    QString nickname;
    int grade = 1;
    bool boy = true;
    qint64 id = 0;  // filled when read back
};

struct KeyGrant {
    qint64 userId = 0;
    QString uhash;
    QString areaId;
};

// Accounts, tokens, session keys and characters in one SQLite file. Every
// write is one statement or one transaction, so a crash loses nothing
// already stored. Tokens and keys are kept only as digests.
class SiteDatabase {
public:
    SiteDatabase();
    ~SiteDatabase();
    SiteDatabase(const SiteDatabase&) = delete;
    SiteDatabase& operator=(const SiteDatabase&) = delete;

    // Opens (or creates) the file; refuses a file that is not a database of ours.
    bool open(const QString& path, QString& error);
    void close();

    std::optional<UserRow> userByLogin(const QString& nameOrEmail);
    std::optional<UserRow> userByHash(const QString& uhash);
    bool usernameTaken(const QString& username);
    bool emailTaken(const QString& email);
    // False on a clash with an existing name or e-mail (or a write error).
    bool addUser(const UserRow& user, qint64 now);

    void addToken(qint64 userId, const QByteArray& digest, qint64 expires, qint64 now);
    QList<QByteArray> liveTokens(qint64 userId, qint64 now);

    void addKey(qint64 userId, const QString& areaId, const QByteArray& digest, qint64 expires, qint64 now);
    // A live, unused key of that user matching `digest`: marked used and returned.
    std::optional<KeyGrant> takeKey(const QString& uhash, const QByteArray& digest, qint64 now);

    QList<CharacterRow> characters(qint64 userId, const QString& areaId);
    bool nicknameTaken(const QString& areaId, const QString& nickname);
    bool addCharacter(qint64 userId, const QString& areaId, const CharacterRow& c, qint64 now);

    // The open connection, for the stores that keep their own tables in this file.
    const QSqlDatabase& connection() const { return db_; }

private:
    bool addLookAlikeKeys(QString& error);
    std::optional<UserRow> userWhere(const QString& where, const QString& value);
    bool exists(const QString& sql, const QStringList& values);
    QString name_;
    QSqlDatabase db_;
    NameCheck names_;
};
