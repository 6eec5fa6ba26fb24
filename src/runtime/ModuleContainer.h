#pragma once
#include <QByteArray>
#include <QString>

// The module file: a container whose first bytes pass the game-client
// cache's check, around a signed ELF shared library.
//
//   offset size
//   0      3    letters: "FWS" body stored raw, "CWS" zlib stream,
//               "ZWS" .xz stream (LZMA2)
//   3      1    version, 1
//   4      4    length, little-endian: 8 + the body's length once
//               decompressed (the whole file as if stored raw)
//   8      ...  the body, stored as the letters say
//
//   body:
//   0      4    "VKSG"
//   4      64   Ed25519 detached signature over the library bytes
//   68     ...  the ELF library
//
// The declared length is a claim, never an allocation size: output grows as
// it is inflated and stops at the declared length or the cap, whichever is
// smaller; a body that ends short of, or runs past, its declared length is
// refused.
class ModuleContainer {
public:
    enum class Kind { Raw, Zlib, Lzma };
    static constexpr int VERSION = 1;
    static constexpr int HEADER_BYTES = 8;
    static constexpr int SIGNATURE_BYTES = 64;
    static constexpr int BODY_PREFIX = 4 + SIGNATURE_BYTES;

    struct Opened {
        bool ok = false;
        QString error;        // plain text when !ok
        Kind kind = Kind::Raw;
        QByteArray signature;
        QByteArray library;
    };
    // Checks and decompresses a file; `maxBytes` caps the decompressed body.
    static Opened open(const QByteArray& file, qint64 maxBytes);
    // A whole file of `kind` around a library and its signature.
    static QByteArray pack(const QByteArray& library, const QByteArray& signature, Kind kind);
    // Lower level, for tools and tests: a body, and a file around any body
    // with any declared length.
    static QByteArray body(const QByteArray& library, const QByteArray& signature);
    static QByteArray wrap(const QByteArray& body, Kind kind, quint32 declaredLength, int version = VERSION);
    static QByteArray compress(const QByteArray& data, Kind kind);
    // The first-bytes test the cache applies.
    static bool looksLikeContainer(const QByteArray& file);
};
