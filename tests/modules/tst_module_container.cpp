/*
 * Checks the module file format and the signature beside it. pack() joins a library and its
 * signature, compresses them by kind and puts an eight-byte header in front; open() undoes this
 * under a size cap. The signature is then verified in a separate step against the library that
 * came out.
 */
#include "data/CacheCarregador.h"
#include "runtime/ModuleContainer.h"
#include "runtime/ModuleSignature.h"
#include <QtTest>

using Kind = ModuleContainer::Kind;
Q_DECLARE_METATYPE(ModuleContainer::Kind)

class TstModuleContainer : public QObject {
    Q_OBJECT
    QByteArray library()
    {
        // The literal is split because a hex escape takes every hex digit after it and would
        // swallow the E.
        QByteArray lib("\x7f" "ELF");
        for (int i = 0; i < 4000; ++i)
            lib += char(i * 7 % 251);
        return lib;
    }

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<char>("letter");
        QTest::newRow("raw") << Kind::Raw << 'F';
        QTest::newRow("zlib") << Kind::Zlib << 'C';
        QTest::newRow("lzma") << Kind::Lzma << 'Z';
    }
    void roundTrip()
    {
        QFETCH(Kind, kind);
        QFETCH(char, letter);
        const auto keys = ModuleSignature::generate();
        const QByteArray lib = library();
        const QByteArray sig = ModuleSignature::sign(lib, keys.secretKey);
        const QByteArray file = ModuleContainer::pack(lib, sig, kind);
        QCOMPARE(file[0], letter);
        QCOMPARE(file.mid(1, 3), QByteArray("WS\x01"));
        // The length at offset 4 is little-endian and counts the header and the body before
        // compression. The library here has 4004 bytes, so the field holds 8 + 68 + 4004 = 4080
        // for all three kinds.
        QCOMPARE(qFromLittleEndian<quint32>(file.constData() + 4), quint32(8 + 68 + lib.size()));
        // The game-client cache keeps only files that pass its own test.
        QVERIFY(CacheCarregador::assinaturaValida(file));
        const auto opened = ModuleContainer::open(file, 1 << 20);
        QVERIFY2(opened.ok, qPrintable(opened.error));
        QCOMPARE(opened.kind, kind);
        QCOMPARE(opened.library, lib);
        QVERIFY(ModuleSignature::verify(opened.library, opened.signature, keys.publicKey));
    }

    void signatureCoversEveryByte()
    {
        const auto keys = ModuleSignature::generate();
        const QByteArray lib = library();
        const QByteArray sig = ModuleSignature::sign(lib, keys.secretKey);
        // One flipped bit at the start, in the middle or at the end must each break the signature.
        for (qsizetype at : {qsizetype(0), lib.size() / 2, lib.size() - 1}) {
            QByteArray changed = lib;
            changed[at] = char(changed[at] ^ 1);
            QVERIFY(!ModuleSignature::verify(changed, sig, keys.publicKey));
        }
        QVERIFY(!ModuleSignature::verify(lib, sig, ModuleSignature::generate().publicKey));
        QVERIFY(!ModuleSignature::verify(lib, sig.left(63), keys.publicKey));
        // A secret key of the wrong size gives an empty signature.
        QVERIFY(ModuleSignature::sign(lib, QByteArray(10, 'k')).isEmpty());
    }

    // A claim of 4 GiB on a tiny file is refused from the header alone, and a
    // claim inside the cap costs only what the data really holds.
    void declaredLengthIsOnlyAClaim()
    {
        const QByteArray body = ModuleContainer::body(library(), QByteArray(64, 's'));
        auto huge = ModuleContainer::open(ModuleContainer::wrap(body, Kind::Zlib, 0xFFFFFFFFu), qint64(256) << 20);
        QVERIFY(!huge.ok);
        QVERIFY2(huge.error.contains(QStringLiteral("over")), qPrintable(huge.error));
        // 200 MiB is under the 256 MiB cap, so the data is really inflated and found to end after
        // about 4 KiB.
        auto big = ModuleContainer::open(ModuleContainer::wrap(body, Kind::Zlib, 200u << 20), qint64(256) << 20);
        QVERIFY(!big.ok);
        QVERIFY2(big.error.contains(QStringLiteral("short")), qPrintable(big.error));
    }
};

QTEST_MAIN(TstModuleContainer)
#include "tst_module_container.moc"
