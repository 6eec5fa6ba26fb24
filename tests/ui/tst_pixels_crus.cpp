// Raw pixel pictures: what the app shows from them is exactly the PNG they were
// made from, and a malformed file reads as no picture at all.
#include "TestRuntime.h"
#include "ui/Imagens.h"
#include "ui/PixelsCrus.h"
#include <QImageReader>
#include <QtTest>
#include <cstring>
#include <memory>

namespace {
// Builds a file in memory: a 12-byte header (mark, width, height, in the machine's byte order) and
// then bytesPixels bytes of 0x7f. The byte count is independent of w and h, so a header can
// disagree with its body. The mark must have at least 4 bytes.
QByteArray arquivo(quint32 w, quint32 h, qint64 bytesPixels, const char* marca = "VKPX")
{
    QByteArray a(marca, 4);
    a.append(reinterpret_cast<const char*>(&w), 4);
    a.append(reinterpret_cast<const char*>(&h), 4);
    a.append(QByteArray(bytesPixels, '\x7f'));
    return a;
}
}  // namespace

class TstPixelsCrus : public QObject {
    Q_OBJECT
    std::unique_ptr<TestRuntime> rt;

private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        Imagens::reiniciar();  // every test decodes from scratch
    }
    void cleanup()
    {
        rt.reset();
    }

    void mesmaImagemQueOPng_data()
    {
        QTest::addColumn<int>("indice");
        QTest::newRow("656") << 0;
        QTest::newRow("328") << 1;
        QTest::newRow("164") << 2;
    }
    void mesmaImagemQueOPng()
    {
        QFETCH(int, indice);
        const int largura = Imagens::versoes(QStringLiteral("marca")).at(indice);
        // Without this check a missing raw file would go unnoticed: the PNG would be served and
        // compared with itself.
        QVERIFY(!PixelsCrus::ler(PixelsCrus::recurso(QStringLiteral("marca"), largura)).isNull());
        QImageReader png(Imagens::recurso(QStringLiteral("marca"), indice));
        // QImage equality also depends on the format, so the PNG is brought to the one served.
        const QImage esperada = png.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QVERIFY(!esperada.isNull());
        QCOMPARE(Imagens::tamanhoVersao(QStringLiteral("marca"), indice), esperada.size());
        const QImage servida = Imagens::versao(QStringLiteral("marca"), indice);
        QCOMPARE(servida.format(), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(servida, esperada);
    }

    void semPixelsCrusUsaOPng()
    {
        // Pictures kept only as PNG are served as before.
        QVERIFY(PixelsCrus::ler(PixelsCrus::recurso(QStringLiteral("escudo"), 512)).isNull());
        QCOMPARE(Imagens::versao(QStringLiteral("escudo"), 0).size(), QSize(512, 512));
    }

    void arquivoMalformado_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("vazio") << QByteArray();
        // The length is given because the bytes include a zero; 6 of the header's 12 bytes are
        // there.
        QTest::newRow("so o cabecalho pela metade") << QByteArray("VKPX\x02\x00", 6);
        QTest::newRow("outra marca") << arquivo(2, 2, 16, "PNG\x89");
        // 2x2 pixels at 4 bytes each need exactly 16, so one byte either way is refused.
        QTest::newRow("pixels a menos") << arquivo(2, 2, 15);
        QTest::newRow("pixels a mais") << arquivo(2, 2, 17);
        QTest::newRow("largura zero") << arquivo(0, 2, 0);
        QTest::newRow("enorme") << arquivo(100000, 100000, 16);
        // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would then match the empty body.
        QTest::newRow("produto que transborda 32 bits") << arquivo(65536, 65536, 0);
    }
    void arquivoMalformado()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(PixelsCrus::copiar(bytes).isNull());
    }

    void arquivoBemFormado()
    {
        // 3 * 2 * 4 = 24 bytes, an exact fit.
        const QImage img = PixelsCrus::copiar(arquivo(3, 2, 24));
        QCOMPARE(img.size(), QSize(3, 2));
        QCOMPARE(img.format(), QImage::Format_ARGB32_Premultiplied);
        // The last pixel, so the copy reached the end of the data. For this format pixel() gives
        // the stored premultiplied value, so the bytes come back unchanged.
        QCOMPARE(img.pixel(2, 1), qRgba(0x7f, 0x7f, 0x7f, 0x7f));
    }
};

QTEST_MAIN(TstPixelsCrus)
#include "tst_pixels_crus.moc"
