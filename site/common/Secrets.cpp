/*
 * Wraps libsodium for passwords, tokens and digests. The constructor starts the library, sets the
 * cost and only then makes the dummy hash, which needs both. Passwords get a slow salted hash,
 * tokens a fast digest.
 */
#include "common/Secrets.h"
#include <sodium.h>

Secrets::Secrets(bool cheap)
{
    // A repeated start returns 1, so only a negative result is a failure.
    if (sodium_init() < 0)
        qFatal("libsodium nao iniciou");
    ops_ = cheap ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    mem_ = cheap ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    dummy_ = hashPassword(randomToken());
}

QString Secrets::hashPassword(const QString& password) const
{
    const QByteArray p = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    // Can fail for lack of memory; the empty result is one verifyPassword refuses.
    if (crypto_pwhash_str(out, p.constData(), quint64(p.size()), ops_, mem_) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool Secrets::verifyPassword(const QString& stored, const QString& password) const
{
    const QByteArray s = stored.toLatin1();
    const QByteArray p = password.toUtf8();
    if (s.isEmpty() || s.size() >= crypto_pwhash_STRBYTES)
        return false;
    // Salt and cost are read from the stored text, so hashes made at another cost still verify.
    return crypto_pwhash_str_verify(s.constData(), p.constData(), quint64(p.size())) == 0;
}

void Secrets::verifyDummy(const QString& password) const
{
    // Spends the time of a real check and drops the answer, for when there is no stored hash.
    verifyPassword(dummy_, password);
}

QString Secrets::randomToken()
{
    QByteArray b(32, '\0');
    randombytes_buf(b.data(), size_t(b.size()));
    // 32 bytes make 43 characters without padding.
    return QString::fromLatin1(b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString Secrets::randomId()
{
    QByteArray b(16, '\0');
    randombytes_buf(b.data(), size_t(b.size()));
    return QString::fromLatin1(b.toHex());
}

QByteArray Secrets::digest(const QString& token)
{
    const QByteArray t = token.toUtf8();
    QByteArray out(crypto_generichash_BYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()),
                       reinterpret_cast<const unsigned char*>(t.constData()), quint64(t.size()), nullptr, 0);
    return out;
}

bool Secrets::sameDigest(const QByteArray& a, const QByteArray& b)
{
    // Sizes are compared first because sodium_memcmp reads the same length from both; its time
    // does not depend on where they differ.
    return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
}
