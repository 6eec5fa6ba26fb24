// Drawing into an image band by band (ClipBands::bands) gives exactly the pixels of one draw.
#include "runtime/ClipBands.h"
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtTest>
#include <functional>

namespace {
// Nine overlapping ellipses run down the diagonal, from a centre at (20, 15) to one at (316, 175),
// and change shape on the way.
QImage origem()
{
    // Detail in every direction, with partial transparency, so any band seam would show.
    QImage img(331, 197, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 331, 197);
    g.setColorAt(0, QColor(245, 200, 76, 255));
    g.setColorAt(1, QColor(20, 40, 120, 120));
    p.setBrush(g);
    p.setPen(QPen(Qt::white, 1.5));
    for (int i = 0; i < 9; ++i)
        p.drawEllipse(QPointF(20 + i * 37, 15 + i * 20), 30.0 - i, 12.0 + i);
    return img;
}

using Desenho = std::function<void(QPainter&, const QImage&)>;

// Paints one drawing, whole or by bands. Source, hints and transform are the same in both cases,
// so a difference can come only from the bands. In bands the drawing may run several times on the
// same painter, so it must give the same result each time.
QImage pintar(QSize tamanho, const Desenho& desenho, bool emFaixas)
{
    const QImage fonte = origem();
    QImage out(tamanho, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The point (0, 0) lands at (3.85, -2.025). With a fractional scale and offset, the edges of
    // the bands do not line up with the rows of the source.
    p.scale(1.1, 0.9);
    p.translate(3.5, -2.25);
    if (emFaixas)
        ClipBands::bands(p, out.rect(), ClipBands::IMAGE_LINES, [&] { desenho(p, fonte); });
    else
        desenho(p, fonte);
    return out;
}
}  // namespace

// Lets the test table store a std::function, which addColumn and QFETCH need.
Q_DECLARE_METATYPE(Desenho)

class TstClipBandsImagem : public QObject {
    Q_OBJECT
private slots:
    void mesmosPixels_data()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<Desenho>("desenho");
        const Desenho reduzida = [](QPainter& p, const QImage& f) { p.drawImage(QRectF(0, 0, 190, 113), f); };
        // After the transform the right edge is at 1.1 x 505.5, about 556, and the bottom at 0.9 x
        // 302.75, about 272, both outside the 480 x 260 image.
        const Desenho ampliada = [](QPainter& p, const QImage& f) { p.drawImage(QRectF(-10, 4, 512, 301), f); };
        const Desenho degrade = [](QPainter& p, const QImage&) {
            QRadialGradient g(QPointF(150, 90), 140);
            g.setColorAt(0, QColor(245, 200, 76, 87));
            g.setColorAt(1, QColor(200, 150, 40, 0));
            p.fillRect(QRectF(10, 0, 280, 180), g);
        };
        const Desenho forma = [](QPainter& p, const QImage&) {
            p.setBrush(QColor(240, 190, 60, 200));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(5.3, 7.7, 260.1, 150.2));
        };
        QTest::newRow("picture reduced, height not a multiple of the band") << QSize(207, 101) << reduzida;
        QTest::newRow("picture enlarged past the image") << QSize(480, 260) << ampliada;
        QTest::newRow("radial gradient") << QSize(320, 170) << degrade;
        QTest::newRow("antialiased shape") << QSize(300, 24 * 7) << forma;
        // The smallest image that can be painted, so a single line has to come out right on its
        // own.
        QTest::newRow("one line") << QSize(200, 1) << reduzida;
    }
    void mesmosPixels()
    {
        QFETCH(QSize, tamanho);
        QFETCH(Desenho, desenho);
        const QImage direta = pintar(tamanho, desenho, false);
        QImage vazia(tamanho, QImage::Format_ARGB32_Premultiplied);
        vazia.fill(Qt::transparent);
        // Two blank images would be equal as well, so the direct drawing must first be shown to
        // have left something.
        QVERIFY(direta != vazia);
        // Exact equality without a tolerance: one differing pixel fails the row.
        QCOMPARE(pintar(tamanho, desenho, true), direta);
    }
};

QTEST_MAIN(TstClipBandsImagem)
#include "tst_clip_bands_imagem.moc"
