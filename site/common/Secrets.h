#pragma once
#include <QByteArray>
#include <QString>

// Password hashes, random tokens and their digests, all through libsodium.
class Secrets {
public:
    // `cheap` picks libsodium's minimum cost (tests, benchmarks); otherwise
    // the interactive cost.
    explicit Secrets(bool cheap);

    // Salted slow hash in libsodium's self-describing text form; empty on failure.
    QString hashPassword(const QString& password) const;
    bool verifyPassword(const QString& stored, const QString& password) const;
    // Spends the same work as a real verification, for unknown users.
    void verifyDummy(const QString& password) const;

    // 256 random bits, URL-safe text.
    static QString randomToken();
    // 128 random bits, hex.
    static QString randomId();
    // What is stored for a token: its BLAKE2b digest.
    static QByteArray digest(const QString& token);
    static bool sameDigest(const QByteArray& a, const QByteArray& b);

private:
    unsigned long long ops_;
    size_t mem_;
    QString dummy_;
};
