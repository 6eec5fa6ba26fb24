#include "DiferencaImagem.h"
#include "TestRuntime.h"
#include "runtime/Node.h"
#include "runtime/Picture.h"
#include "runtime/RasterCache.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/StageView.h"
#include <QBackingStore>
#include <QLinearGradient>
#include <QPainter>
#include <QtTest>
#include <cmath>

// A shape repainted in the window in the same pose comes from kept pixels:
// what it shows must be what drawing it anew shows, and a change to the
// drawing or to its pose must never show the old pixels.
namespace {
QImage listras(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor(0x0A, 0x12, 0x30));
    g.setColorAt(1, QColor(0x40, 0x28, 0x18));
    p.fillRect(img.rect(), g);
    p.setPen(QColor(0x70, 0x90, 0xC0));
    for (int x = 0; x < size.width(); x += 9)
        p.drawLine(x, 0, x + 40, size.height());
    return img;
}

// A card: a filled round rect with a border that overlaps its edge.
void cartao(Shape& s, QColor cor)
{
    s.clear();
    s.beginGradientFill(Gradient::linear({0, 0}, {0, 60}, {{0, cor}, {1, cor.darker(180)}}));
    s.lineStyle(3, QColor(0xF5C84C), 0.8);
    s.drawRoundRect(0, 0, 90, 60, 12);
    s.endFill();
    s.noLine();
}

// Shows the window with its backdrop alone, painted once.
bool mostrar(Stage& stage)
{
    new Picture(listras(stage.size()), stage.root());
    stage.show();
    return QTest::qWaitForWindowExposed(stage.view()) && QTest::qWaitFor([&] { return stage.paintCount() > 0; }, 5000);
}

// Repaints the whole window and answers what it holds: the raster backing store's own image.
QImage pintar(Stage& stage)
{
    QCoreApplication::processEvents();
    stage.resetPaintCount();
    stage.view()->viewport()->update();
    if (!QTest::qWaitFor([&] { return stage.paintCount() > 0; }, 5000))
        return QImage();
    QCoreApplication::processEvents();
    auto* painel = dynamic_cast<QImage*>(stage.view()->backingStore()->paintDevice());
    return painel ? painel->copy() : QImage();
}
}  // namespace

class TstRasterCache : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        stage = std::make_unique<Stage>(QSize(240, 160));
        QVERIFY(mostrar(*stage));
    }
    void cleanup()
    {
        stage.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rt.reset();
    }

    void keptPoseShowsWhatDrawingAnewShows_data()
    {
        QTest::addColumn<double>("alfa");
        QTest::addColumn<double>("giro");
        QTest::addColumn<double>("escala");
        QTest::addColumn<bool>("aditivo");
        QTest::addColumn<int>("poses");
        QTest::newRow("opaque, on whole pixels") << 1.0 << 0.0 << 1.0 << false << 1;
        QTest::newRow("half transparent: the border over the fill") << 0.5 << 0.0 << 1.0 << false << 1;
        QTest::newRow("turned, scaled, between pixels") << 0.8 << 23.0 << 1.37 << false << 1;
        // Additive blending at part opacity saturates differently drawn in one piece: drawn anew.
        QTest::newRow("additive") << 0.7 << 10.0 << 0.9 << true << 0;
    }
    void keptPoseShowsWhatDrawingAnewShows()
    {
        QFETCH(double, alfa);
        QFETCH(double, giro);
        QFETCH(double, escala);
        QFETCH(bool, aditivo);
        QFETCH(int, poses);
        auto* pai = new Node(stage->root());
        pai->setPos(70.35, 40.6);
        pai->setScaleXY(escala, escala);
        auto* s = new Shape(pai);
        cartao(*s, QColor(0x22305E));
        s->setRotation(giro);
        s->setAlpha(alfa);
        s->setBlendAdd(aditivo);
        pintar(*stage);
        const QImage janela = pintar(*stage);
        QCOMPARE(s->posesHeld(), poses);  // the last repaint drew the kept pose
        // Rendering the scene to an image draws every shape anew.
        const QImage novo = stage->grab();
        QVERIFY(diferencaImagem(novo, listras(stage->size())) > 20);  // the card is there
        QVERIFY(diferencaImagem(janela, novo) <= 2);
    }

    void changedDrawingOrPoseNeverShowsOldPixels_data()
    {
        QTest::addColumn<QString>("mudanca");
        QTest::newRow("new drawing") << "desenho";
        QTest::newRow("moved between pixels") << "posicao";
        QTest::newRow("faded") << "alfa";
        QTest::newRow("turned") << "giro";
    }
    void changedDrawingOrPoseNeverShowsOldPixels()
    {
        QFETCH(QString, mudanca);
        auto* s = new Shape(stage->root());
        cartao(*s, QColor(0x22305E));
        s->setPos(40.5, 30.25);
        pintar(*stage);
        const QImage antes = pintar(*stage);
        QCOMPARE(s->posesHeld(), 1);
        if (mudanca == QLatin1String("desenho"))
            cartao(*s, QColor(0xB03030));
        else if (mudanca == QLatin1String("posicao"))
            s->setPos(41.75, 30.25);
        else if (mudanca == QLatin1String("alfa"))
            s->setAlpha(0.4);
        else
            s->setRotation(15);
        const QImage depois = pintar(*stage);
        QVERIFY(diferencaImagem(antes, depois) > 20);
        QVERIFY(diferencaImagem(depois, stage->grab()) <= 2);
        QVERIFY(diferencaImagem(pintar(*stage), stage->grab()) <= 2);  // from the new pose's pixels
        QVERIFY(s->posesHeld() >= 1);
    }

    void poseMemoryIsBounded_data()
    {
        QTest::addColumn<double>("lado");
        QTest::addColumn<int>("poses");
        QTest::newRow("small: one kept per angle") << 20.0 << 12;
        QTest::newRow("large: only the newest kept") << 300.0 << 1;
        QTest::newRow("too large: always drawn anew") << std::sqrt(double(RasterCache::MAX_PIXELS)) << 0;
    }
    void poseMemoryIsBounded()
    {
        QFETCH(double, lado);
        QFETCH(int, poses);
        auto* s = new Shape(stage->root());
        s->beginFill(QColor(0xF5C84C));
        s->drawRect(-lado / 2, -lado / 2, lado, lado);
        s->endFill();
        s->setPos(120, 80);
        // Twelve angles, twice round: from the second round on each is drawn from pixels.
        for (int volta = 0; volta < 2; ++volta) {
            for (int i = 0; i < 12; ++i) {
                s->setRotation(i * 30);
                pintar(*stage);
            }
        }
        QCOMPARE(s->posesHeld(), poses);
        // Ever new angles: the oldest poses give way.
        for (int i = 0; i < 150; ++i) {
            s->setRotation(1 + i * 0.7);
            pintar(*stage);
            pintar(*stage);
        }
        if (poses == 0)
            QCOMPARE(s->posesHeld(), 0);
        else
            QVERIFY(s->posesHeld() == 1 || s->pixelsHeld() <= RasterCache::POSE_PIXELS);
    }

private:
    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<Stage> stage;
};

QTEST_MAIN(TstRasterCache)
#include "tst_raster_cache.moc"
