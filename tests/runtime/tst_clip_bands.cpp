/*
 * Builds a layered scene on a 360 x 260 stage, changes it in three small steps so that only
 * scattered parts are repainted, and copies the image the window holds. It then repaints the whole
 * window and compares the two images. The paint counter links these phases: it is reset before a
 * change and awaited after it, so an image is read only once a paint has happened. The scene mixes
 * opaque, translucent, additive, rotated and filtered items, which overlap so that a repainted
 * piece has to rebuild what lies under it.
 */
#include "DiferencaImagem.h"
#include "TestRuntime.h"
#include "runtime/Filters.h"
#include "runtime/Node.h"
#include "runtime/Picture.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/StageView.h"
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QBackingStore>
#include <QtTest>

// A partial repaint is painted clip piece by clip piece; what the window
// shows afterwards must be exactly what a repaint of the whole window gives.
namespace {
// Draws a test picture: a disc that fades to nothing at its edge, or a full gradient crossed by
// fine lines. The lines start every 7 pixels and slant differently, so a piece painted in the
// wrong place changes the image.
QImage degrade(QSize size, QImage::Format format, bool disco)
{
    QImage img(size, format);
    // A new QImage holds undefined pixels, and the disc leaves the corners untouched, so they must
    // be cleared first.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    if (disco) {
        QRadialGradient g(QPointF(size.width() / 2.0, size.height() / 2.0), size.width() / 2.0);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, QColor(255, 200, 80, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QRectF(QPointF(0, 0), size));
    } else {
        QLinearGradient g(0, 0, size.width(), size.height());
        g.setColorAt(0, QColor(0x10, 0x18, 0x40));
        g.setColorAt(0.5, QColor(0x50, 0x30, 0x20));
        g.setColorAt(1, QColor(0x08, 0x40, 0x30));
        p.fillRect(QRect(QPoint(0, 0), size), g);
        p.setPen(QColor(0xF5, 0xC8, 0x4C));
        for (int x = 0; x < size.width(); x += 7)
            p.drawLine(x, 0, size.width() - x, size.height());
    }
    return img;
}
}  // namespace

class TstClipBands : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        stage = std::make_unique<Stage>(QSize(360, 260));
    }
    // The sparkle pointers go first because the stage's tree owns the pictures. Deletions still
    // queued are then carried out while the runtime exists, and only after that is it released.
    void cleanup()
    {
        faiscas.clear();
        stage.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rt.reset();
    }

    // The sparkles move in each row; the other two values add one more change at every step.
    void scatteredRepaintShowsTheWholeScene_data()
    {
        QTest::addColumn<QString>("mudanca");
        QTest::newRow("sparkles drift") << "faiscas";
        QTest::newRow("sparkles drift and the glow breathes") << "brilho";
        QTest::newRow("sparkles drift and the pictures fade") << "alfa";
    }
    void scatteredRepaintShowsTheWholeScene()
    {
        QFETCH(QString, mudanca);
        Node* raiz = stage->root();
        // Opaque backdrop, then what lies on it: shapes, pictures with alpha,
        // a filtered card and additive sparkles scattered over all of them.
        new Picture(degrade(QSize(360, 260), QImage::Format_RGB32, false), raiz);
        auto* brilho = new Shape(raiz);
        // Drawn around its own origin, so the later scaling makes it grow from its centre at (120,
        // 110) without moving it.
        brilho->beginGradientFill(Gradient::radial(QRectF(-90, -70, 180, 140),
                                                   {{0, QColor(255, 200, 80, 120)}, {1, QColor(255, 160, 40, 0)}}));
        brilho->drawEllipse(-90, -70, 180, 140);
        brilho->endFill();
        brilho->setBlendAdd(true);
        brilho->setPos(120, 110);
        auto* anel = new Shape(raiz);
        anel->lineStyle(3, QColor(0xF5C84C));
        anel->drawCircle(0, 0, 40);
        anel->setPos(250, 80);
        anel->setRotation(17);
        auto* marca = new Picture(degrade(QSize(110, 120), QImage::Format_ARGB32_Premultiplied, true), raiz);
        marca->setPos(60, 40);
        auto* cartao = new Shape(raiz);
        cartao->beginFill(QColor(0x22305E), 0.95);
        cartao->drawRoundRect(0, 0, 120, 90, 14);
        cartao->endFill();
        cartao->setPos(200, 150);
        cartao->setFilters({Filter::glow(QColor(0xF5C84C), 0.45, 10, 10)});
        auto* faiscasNo = new Node(raiz);
        faiscasNo->setBlendAdd(true);
        const QImage disco = degrade(QSize(14, 14), QImage::Format_ARGB32_Premultiplied, true);
        for (int i = 0; i < 24; ++i) {
            auto* f = new Picture(disco, faiscasNo);
            f->setScaleXY(0.5 + (i % 5) * 0.15, 0.5 + (i % 5) * 0.15);
            // The products spread the sparkles without random numbers: i = 7 gives 371 % 340 + 0.3
            // = 31.3 and 259 % 240 + 0.6 = 19.6. The fractions keep them off whole pixels, where
            // rounding of the clip edges would matter.
            f->setPos((i * 53) % 340 + 0.3, (i * 37) % 240 + 0.6);
            faiscas.append(f);
        }
        stage->show();
        QVERIFY(QTest::qWaitForWindowExposed(stage->view()));
        // The first paint covers the whole window. It has to be over before the steps begin, or it
        // could be counted as the first partial one.
        QTRY_VERIFY(stage->paintCount() > 0);

        for (int passo = 1; passo <= 3; ++passo) {
            stage->resetPaintCount();
            // Sideways the sparkles move by -0.6, 0.4 or 1.4 according to i % 3, and they rise by
            // 1.7, 3.4 and 5.1 in the three steps.
            for (int i = 0; i < faiscas.size(); ++i)
                faiscas[i]->setPos(faiscas[i]->x() + (i % 3) - 1 + 0.4, faiscas[i]->y() - 1.7 * passo);
            if (mudanca == QLatin1String("brilho"))
                brilho->setScaleXY(1 + 0.04 * passo, 1 + 0.04 * passo);
            if (mudanca == QLatin1String("alfa")) {
                marca->setAlpha(1 - 0.2 * passo);
                // A different sparkle fades at each step, 1 to 3, and stays at 0.3 afterwards.
                faiscas[passo]->setAlpha(0.3);
            }
            QTRY_VERIFY(stage->paintCount() > 0);
            QCoreApplication::processEvents();
        }
        // What the window holds, in device pixels: the raster backing store's own image.
        auto* painel = dynamic_cast<QImage*>(stage->view()->backingStore()->paintDevice());
        QVERIFY(painel);
        // A deep copy, because the full repaint below draws over the same backing store.
        const QImage porPartes = painel->copy();
        // The same scene painted in one piece, as a full repaint does.
        stage->resetPaintCount();
        stage->view()->viewport()->update();
        QTRY_VERIFY(stage->paintCount() > 0);
        QCoreApplication::processEvents();
        // Fetched again, since the backing store may have replaced its image during the repaint.
        painel = dynamic_cast<QImage*>(stage->view()->backingStore()->paintDevice());
        QVERIFY(painel);
        // A difference of up to 2 is accepted, so this is not a bit-for-bit comparison.
        QVERIFY2(diferencaImagem(porPartes, *painel) <= 2, qPrintable(mudanca));
    }

private:
    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<Stage> stage;
    // Plain pointers to pictures that belong to their parent node.
    QList<Picture*> faiscas;
};

QTEST_MAIN(TstClipBands)
#include "tst_clip_bands.moc"
