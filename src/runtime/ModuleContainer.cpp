/*
 * Reads and writes the module container: a kind letter, "WS", a version byte, a little-endian
 * length, then a body that may be compressed. The body is a marker, the signature and the library,
 * in that order. open() checks the header before it spends work on the body, inflates under the
 * declared length, then splits the result at fixed offsets; it does not verify the signature,
 * which is left to the caller. pack() goes the other way through body(), wrap() and compress(), so
 * both directions must agree on letters, offsets and what the length counts.
 */
#include "runtime/ModuleContainer.h"
#include <QtEndian>
#include <lzma.h>
#include <zlib.h>

namespace {
constexpr char MAGIC[4] = {'V', 'K', 'S', 'G'};
constexpr int CHUNK = 64 * 1024;

// open() maps these letters back to kinds and looksLikeContainer() lists them again: a new kind
// has to be added in all three.
char letter(ModuleContainer::Kind kind)
{
    switch (kind) {
    case ModuleContainer::Kind::Raw: return 'F';
    case ModuleContainer::Kind::Zlib: return 'C';
    case ModuleContainer::Kind::Lzma: return 'Z';
    }
    return 'F';
}

// Inflates into a buffer that grows as data comes, never past `limit` + 1
// bytes: one byte more than allowed is enough to know the body is too long.
bool inflateZlib(const char* in, qint64 size, qint64 limit, QByteArray* out, QString* error)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        *error = QStringLiteral("zlib could not start");
        return false;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in));
    z.avail_in = uInt(size);
    char buf[CHUNK];
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = CHUNK;
        rc = inflate(&z, Z_NO_FLUSH);
        // Output space is fresh each turn, so a buffer error means the input ran out.
        if (rc != Z_OK && rc != Z_STREAM_END) {
            *error = rc == Z_BUF_ERROR ? QStringLiteral("corrupt zlib data (truncated)")
                                       : QStringLiteral("corrupt zlib data (%1)").arg(QString::fromLatin1(z.msg ? z.msg : "error"));
            inflateEnd(&z);
            return false;
        }
        const qint64 got = CHUNK - z.avail_out;
        // With a limit of 100000, the first turn may give 65536 bytes and the second as many
        // again: 34465 of those are kept, making 100001. The function still returns true; open()
        // sees the extra byte and reports the overrun.
        if (out->size() + got > limit) {
            out->append(buf, int(qMin<qint64>(got, limit + 1 - out->size())));
            break;
        }
        out->append(buf, int(got));
    }
    inflateEnd(&z);
    return true;
}

bool inflateLzma(const char* in, qint64 size, qint64 limit, QByteArray* out, QString* error)
{
    lzma_stream z = LZMA_STREAM_INIT;
    // Decodes a single .xz stream, the format compress() writes. The decoder may use up to 1 GiB
    // of memory; a stream that needs more ends in an error code below.
    if (lzma_stream_decoder(&z, UINT64_C(1) << 30, 0) != LZMA_OK) {
        *error = QStringLiteral("LZMA could not start");
        return false;
    }
    z.next_in = reinterpret_cast<const uint8_t*>(in);
    z.avail_in = size_t(size);
    uint8_t buf[CHUNK];
    lzma_ret rc = LZMA_OK;
    while (rc != LZMA_STREAM_END) {
        z.next_out = buf;
        z.avail_out = CHUNK;
        // Once the input is used up, LZMA_FINISH says that no more will come, so a stream cut
        // short ends in LZMA_BUF_ERROR instead of waiting for data.
        rc = lzma_code(&z, z.avail_in ? LZMA_RUN : LZMA_FINISH);
        if (rc != LZMA_OK && rc != LZMA_STREAM_END) {
            *error = rc == LZMA_BUF_ERROR ? QStringLiteral("corrupt LZMA data (truncated)")
                                          : QStringLiteral("corrupt LZMA data (code %1)").arg(int(rc));
            lzma_end(&z);
            return false;
        }
        const qint64 got = CHUNK - qint64(z.avail_out);
        if (out->size() + got > limit) {
            out->append(reinterpret_cast<const char*>(buf), int(qMin<qint64>(got, limit + 1 - out->size())));
            break;
        }
        out->append(reinterpret_cast<const char*>(buf), int(got));
    }
    lzma_end(&z);
    return true;
}
}  // namespace

bool ModuleContainer::looksLikeContainer(const QByteArray& f)
{
    // Eight bytes cover the version at offset 3 and the length at 4 to 7, which open() reads with
    // no size check of its own. A true answer says nothing about either value.
    return f.size() >= 8 && (f[0] == 'C' || f[0] == 'F' || f[0] == 'Z') && f[1] == 'W' && f[2] == 'S';
}

ModuleContainer::Opened ModuleContainer::open(const QByteArray& file, qint64 maxBytes)
{
    Opened r;
    if (!looksLikeContainer(file)) {
        r.error = file.size() >= 3 && file[1] == 'W' && file[2] == 'S'
                      ? QStringLiteral("unknown container kind '%1'").arg(QChar::fromLatin1(file[0]))
                      : QStringLiteral("not a module container");
        return r;
    }
    r.kind = file[0] == 'F' ? Kind::Raw : file[0] == 'C' ? Kind::Zlib : Kind::Lzma;
    if (quint8(file[3]) != VERSION) {
        r.error = QStringLiteral("container version %1 not supported").arg(quint8(file[3]));
        return r;
    }
    // Counts the header plus the body as it is after decompression, not the size of the file.
    const quint32 declared = qFromLittleEndian<quint32>(file.constData() + 4);
    // From here on the body is known to have room for the marker and signature, once its real size
    // is found equal to the declared one.
    if (declared < quint32(HEADER_BYTES + BODY_PREFIX)) {
        r.error = QStringLiteral("declared length %1 is too short for a module").arg(declared);
        return r;
    }
    const qint64 bodyLength = qint64(declared) - HEADER_BYTES;
    // Refused on the header alone, before anything is inflated. The cap applies to the body,
    // without the header.
    if (bodyLength > maxBytes) {
        r.error = QStringLiteral("declared length %1 is over the %2 byte limit").arg(declared).arg(maxBytes);
        return r;
    }
    const char* in = file.constData() + HEADER_BYTES;
    const qint64 inSize = file.size() - HEADER_BYTES;
    QByteArray body;
    QString err;
    bool ok = true;
    switch (r.kind) {
    case Kind::Raw:
        // One byte past the declared length is copied if the file has it, so a raw body that is
        // too long fails the size check below just as an inflated one does.
        body = file.mid(HEADER_BYTES, int(qMin<qint64>(inSize, bodyLength + 1)));
        break;
    case Kind::Zlib: ok = inflateZlib(in, inSize, bodyLength, &body, &err); break;
    case Kind::Lzma: ok = inflateLzma(in, inSize, bodyLength, &body, &err); break;
    }
    if (!ok) {
        r.error = err;
        return r;
    }
    if (body.size() != bodyLength) {
        r.error = body.size() > bodyLength
                      ? QStringLiteral("body runs past its declared length %1").arg(declared)
                      : QStringLiteral("body ends short of its declared length %1 (%2 bytes)").arg(declared).arg(body.size() + HEADER_BYTES);
        return r;
    }
    if (!body.startsWith(QByteArray(MAGIC, 4))) {
        r.error = QStringLiteral("module carries no signature");
        return r;
    }
    r.signature = body.mid(4, SIGNATURE_BYTES);
    r.library = body.mid(BODY_PREFIX);
    r.ok = true;
    return r;
}

QByteArray ModuleContainer::body(const QByteArray& library, const QByteArray& signature)
{
    QByteArray b(MAGIC, 4);
    // The signature must be SIGNATURE_BYTES long: a longer one is cut, but a shorter one is not
    // padded, and open() would then split the library at the wrong place.
    b += signature.left(SIGNATURE_BYTES);
    b += library;
    return b;
}

// Gives an empty array when the encoder fails.
QByteArray ModuleContainer::compress(const QByteArray& data, Kind kind)
{
    if (kind == Kind::Raw)
        return data;
    if (kind == Kind::Zlib) {
        // Goes in as the room available and comes back as the bytes written, hence the resize
        // afterwards.
        uLongf size = compressBound(uLong(data.size()));
        QByteArray out(int(size), Qt::Uninitialized);
        if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                      uLong(data.size()), 9) != Z_OK)
            return QByteArray();
        out.resize(int(size));
        return out;
    }
    QByteArray out(int(lzma_stream_buffer_bound(size_t(data.size()))), Qt::Uninitialized);
    size_t pos = 0;
    if (lzma_easy_buffer_encode(6, LZMA_CHECK_CRC32, nullptr, reinterpret_cast<const uint8_t*>(data.constData()),
                                size_t(data.size()), reinterpret_cast<uint8_t*>(out.data()), &pos,
                                size_t(out.size())) != LZMA_OK)
        return QByteArray();
    out.resize(int(pos));
    return out;
}

// The length and version are written as given, without a check against the body, so a caller can
// build a header that open() refuses.
QByteArray ModuleContainer::wrap(const QByteArray& body, Kind kind, quint32 declaredLength, int version)
{
    QByteArray f;
    f += letter(kind);
    f += "WS";
    f += char(version);
    char len[4];
    qToLittleEndian<quint32>(declaredLength, len);
    f.append(len, 4);
    f += compress(body, kind);
    return f;
}

QByteArray ModuleContainer::pack(const QByteArray& library, const QByteArray& signature, Kind kind)
{
    const QByteArray b = body(library, signature);
    // The length is taken before compression: a 2000-byte body declares 2000 plus the header,
    // however small it packs.
    return wrap(b, kind, quint32(b.size() + HEADER_BYTES));
}
