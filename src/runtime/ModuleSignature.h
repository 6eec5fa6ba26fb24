#pragma once
#include <QByteArray>

// Ed25519 (libsodium) over a module's library bytes.
class ModuleSignature {
public:
    static constexpr int PUBLIC_KEY_BYTES = 32;
    static constexpr int SECRET_KEY_BYTES = 64;
    static constexpr int BYTES = 64;

    // False when libsodium cannot start.
    static bool ready();
    struct KeyPair {
        QByteArray publicKey;
        QByteArray secretKey;
    };
    static KeyPair generate();
    // Empty when the key is malformed.
    static QByteArray sign(const QByteArray& message, const QByteArray& secretKey);
    static bool verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);
};
