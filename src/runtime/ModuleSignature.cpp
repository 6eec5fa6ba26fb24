/*
 * Makes key pairs and creates and checks detached signatures with libsodium, starting the library
 * before each operation and reporting failure through empty arrays or false.
 */
#include "runtime/ModuleSignature.h"
#include <sodium.h>

// sodium_init() returns 1 when the library is already initialised and -1 on failure, so repeated
// calls still count as ready.
bool ModuleSignature::ready() { return sodium_init() >= 0; }

ModuleSignature::KeyPair ModuleSignature::generate()
{
    KeyPair k;
    if (!ready())
        return k;
    k.publicKey.resize(PUBLIC_KEY_BYTES);
    k.secretKey.resize(SECRET_KEY_BYTES);
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(k.publicKey.data()),
                        reinterpret_cast<unsigned char*>(k.secretKey.data()));
    return k;
}

QByteArray ModuleSignature::sign(const QByteArray& message, const QByteArray& secretKey)
{
    if (!ready() || secretKey.size() != SECRET_KEY_BYTES)
        return QByteArray();
    QByteArray sig(BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(sig.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.constData()), quint64(message.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return sig;
}

bool ModuleSignature::verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey)
{
    // libsodium gets bare pointers for signature and key and reads fixed lengths from them, so the
    // sizes must be checked first. The empty array from a failed sign() ends here as false.
    if (!ready() || signature.size() != BYTES || publicKey.size() != PUBLIC_KEY_BYTES)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(message.constData()),
                                       quint64(message.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}
