// An opaque picture hides the large one beneath it: the one beneath is not
// drawn, and the stage still shows exactly the cover. A large opaque picture
// scaled without smoothing is drawn from a kept copy that shows the same, and
// so is a small one scaled or between pixels, in each pose it comes back to.
// The window's fill is left out only where a cover paints.
#include "DiferencaImagem.h"
#include "TestRuntime.h"
#include "runtime/Node.h"
#include "runtime/Picture.h"
#include "runtime/Stage.h"
#include "runtime/StageView.h"
#include <QBackingStore>
#include <QPainter>
#include <QtTest>
#include <cmath>

namespace {
QImage cheia(QSize s, QColor c, QImage::Format f = QImage::Format_ARGB32_Premultiplied)
{
    QImage img(s, f);
    img.fill(c);
    return img;
}
}  // namespace

class TstCapa : public QObject {
    Q_OBJECT

private slots:
    void init() { rt = std::make_unique<TestRuntime>(); }
    void cleanup() { rt.reset(); }

    void soEscondeQuemFicaTodoSobPixelsOpacos_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("escondida");
        QTest::newRow("opaque cover on top") << "cobre" << true;
        QTest::newRow("the same, the stage scaled as the game's is") << "escala" << true;
        QTest::newRow("cover beneath") << "embaixo" << false;
        QTest::newRow("cover at half opacity") << "meia" << false;
        QTest::newRow("cover with one clear pixel") << "furo" << false;
        QTest::newRow("cover off by half a pixel") << "meio_pixel" << false;
        QTest::newRow("cover hidden") << "oculta" << false;
        QTest::newRow("cover clipped by a mask") << "mascara" << false;
    }
    void soEscondeQuemFicaTodoSobPixelsOpacos()
    {
        QFETCH(QString, caso);
        QFETCH(bool, escondida);
        Stage stage(QSize(720, 432));
        auto* jogo = new Node(stage.root());
        if (caso == "escala")
            jogo->setScaleXY(1.8, 1.8);
        const QSize palco(400, 240);
        auto* debaixo = new Picture(cheia(palco, Qt::red), jogo);
        QImage arte = cheia(palco, Qt::green);
        if (caso == "furo")
            arte.setPixelColor(10, 10, Qt::transparent);
        auto* capa = new Picture(arte);
        if (caso == "embaixo")
            jogo->addChildAt(capa, 0);
        else
            jogo->addChild(capa);
        if (caso == "meia")
            capa->setAlpha(0.5);
        if (caso == "meio_pixel")
            capa->setX(0.5);
        if (caso == "oculta")
            capa->setVisible(false);
        if (caso == "mascara") {
            QPainterPath p;
            p.addRect(0, 0, 200, 240);
            jogo->setMask(p);
        }
        QImage alvo(stage.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&alvo);
        p.setTransform(debaixo->sceneTransform());
        QCOMPARE(stage.hiddenByCover(debaixo, &p, QRectF(QPointF(), palco)), escondida);
        p.end();
        // Whatever was drawn, the stage shows the cover where it is whole.
        if (escondida)
            QCOMPARE(stage.grab().pixelColor(100, 100), QColor(Qt::green));
    }

    void copiaEscaladaMostraOMesmo_data()
    {
        QTest::addColumn<double>("escala");
        QTest::addColumn<double>("x");
        QTest::newRow("the game's stage on a phone, 1.8") << 1.8 << 0.0;
        QTest::newRow("2.34 at a fraction of a pixel") << 2.34 << 0.3;
        QTest::newRow("shrunk, 0.75") << 0.75 << 0.6;
    }
    void copiaEscaladaMostraOMesmo()
    {
        QFETCH(double, escala);
        QFETCH(double, x);
        Stage stage(QSize(1200, 800));
        auto* jogo = new Node(stage.root());
        jogo->setScaleXY(escala, escala);
        jogo->setX(x);
        // Stripes a pixel wide: any sampling off by one shows.
        QImage arte(1000, 600, QImage::Format_RGB32);
        for (int y = 0; y < arte.height(); ++y)
            for (int i = 0; i < arte.width(); ++i)
                arte.setPixel(i, y, (i + y) % 2 ? 0xFF203040 : 0xFFE0C060 + (i % 7) * 0x10);
        auto* ceu = new Picture(arte, jogo);
        ceu->setSmoothing(false);
        const QImage direto = stage.grab();   // the first paint draws it
        const QImage mantido = stage.grab();  // the second keeps a copy and draws from it
        QCOMPARE(mantido, direto);
        QCOMPARE(stage.grab(), direto);
        // Moved by whole pixels the kept copy only moves.
        jogo->setX(x + 1 / escala * std::round(escala));
        const QImage movido = stage.grab();
        stage.grab();
        QCOMPARE(stage.grab(), movido);
    }

    void fundoSoFaltaSobCapa_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("a translucent picture crosses the cover's edges") << "cruza";
        QTest::newRow("the cover hides") << "oculta";
        QTest::newRow("the cover fades to half") << "meia";
        QTest::newRow("the cover moves by fractions of a pixel") << "move";
        QTest::newRow("the cover under a scaled parent") << "escala";
        QTest::newRow("the cover turned a quarter") << "gira";
        QTest::newRow("the cover clipped by a mask") << "mascara";
    }
    void fundoSoFaltaSobCapa()
    {
        QFETCH(QString, caso);
        Stage stage(QSize(360, 240));
        stage.setBackground(QColor(0x30, 0x10, 0x50));
        auto* pai = new Node(stage.root());
        // Stripes: a stale pixel left where the fill was due shows.
        QImage arte(260, 170, QImage::Format_RGB32);
        for (int y = 0; y < arte.height(); ++y)
            for (int x = 0; x < arte.width(); ++x)
                arte.setPixel(x, y, (x / 3 + y / 5) % 2 ? 0xFFE0C060 : 0xFF204070);
        auto* capa = new Picture(arte, pai);
        capa->setPos(40.5, 20.25);
        if (caso == "escala")
            pai->setScaleXY(1.15, 1.15);
        if (caso == "gira") {
            capa->setRotation(90);
            capa->setPos(250, 10);
        }
        // A translucent square crossing the cover's edges repaints a part of it at a time.
        auto* vidro = new Picture(cheia(QSize(30, 30), QColor(60, 60, 60, 90)), stage.root());
        vidro->setPos(10, 150);
        stage.show();
        QVERIFY(QTest::qWaitForWindowExposed(stage.view()));
        QTRY_VERIFY(stage.paintCount() > 0);
        QCoreApplication::processEvents();
        for (int passo = 1; passo <= 5; ++passo) {
            stage.resetPaintCount();
            vidro->setPos(10 + 60 * passo, 150 - 25 * passo);
            if (passo == 2) {
                if (caso == "oculta")
                    capa->setVisible(false);
                if (caso == "meia")
                    capa->setAlpha(0.5);
                if (caso == "move")
                    capa->setPos(capa->x() + 13.5, capa->y() + 6.25);
                if (caso == "mascara") {
                    QPainterPath m;
                    m.addRect(0, 0, 150, 240);
                    pai->setMask(m);
                }
            }
            QTRY_VERIFY(stage.paintCount() > 0);
            QCoreApplication::processEvents();
        }
        // What the window holds, in device pixels, against the scene drawn whole into a filled image.
        auto* janela = dynamic_cast<QImage*>(stage.view()->backingStore()->paintDevice());
        QVERIFY(janela);
        QVERIFY2(diferencaImagem(*janela, stage.grab()) <= 2, qPrintable(caso));
    }

    void poseMantidaMostraOMesmo_data()
    {
        QTest::addColumn<double>("escala");
        QTest::addColumn<double>("x");
        QTest::addColumn<bool>("suave");
        QTest::addColumn<double>("alfa");
        QTest::addColumn<int>("poses");  // the subpixel offsets its six places fall on
        QTest::newRow("a sprite on the game's stage on a phone, 1.8") << 1.8 << 0.4 << true << 1.0 << 5;
        QTest::newRow("not smoothed, 2.34 at a fraction of a pixel") << 2.34 << 0.3 << false << 1.0 << 6;
        QTest::newRow("half transparent") << 1.8 << 0.0 << true << 0.5 << 5;
        QTest::newRow("shrunk, 0.75") << 0.75 << 0.6 << true << 1.0 << 4;
    }
    void poseMantidaMostraOMesmo()
    {
        QFETCH(double, escala);
        QFETCH(double, x);
        QFETCH(bool, suave);
        QFETCH(double, alfa);
        QFETCH(int, poses);
        Stage stage(QSize(720, 432));
        new Picture(cheia(stage.size(), QColor(0x30, 0x50, 0x90), QImage::Format_RGB32), stage.root());
        auto* jogo = new Node(stage.root());
        jogo->setScaleXY(escala, escala);
        jogo->setX(x);
        // A disc fading out over stripes a pixel wide: sampling or blending off by any step shows.
        QImage arte(110, 90, QImage::Format_ARGB32_Premultiplied);
        arte.fill(Qt::transparent);
        for (int y = 0; y < arte.height(); ++y)
            for (int i = 0; i < arte.width(); ++i) {
                const double d = std::hypot(i - 55, y - 45) / 45;
                if (d < 1)
                    arte.setPixelColor(i, y, QColor((i + y) % 2 ? 0xE0 : 0x40, 0x90, i * 2, int(255 * (1 - d * d))));
            }
        // As in a battle: the sprite stands on a map the camera moves by whole units.
        auto* mapa = new Node(jogo);
        mapa->setY(-360);
        auto* vivo = new Node(mapa);
        vivo->setPos(1770, 600);
        const QPointF lugar(-55, -110);
        // What a picture seen for the first time shows: drawn directly.
        auto direto = [&](const QPointF& em) {
            auto* nova = new Picture(arte, vivo);
            nova->setPos(em);
            nova->setSmoothing(suave);
            nova->setAlpha(alfa);
            const QImage img = stage.grab();
            delete nova;
            return img;
        };
        auto* sprite = new Picture(arte, vivo);
        sprite->setPos(lugar);
        sprite->setSmoothing(suave);
        sprite->setAlpha(alfa);
        // Whole-pixel steps of the stage land the sprite on a few subpixel offsets in turn.
        for (int volta = 0; volta < 2; ++volta) {
            for (int passo = 0; passo < 6; ++passo) {
                mapa->setX(-80 - passo * 187);
                stage.grab();
                const QImage mantido = stage.grab();
                sprite->setVisible(false);
                QCOMPARE(mantido, direto(lugar));
                sprite->setVisible(true);
            }
        }
        // One pose per offset, however the stage's scale rounds on the way to it.
        QCOMPARE(sprite->posesHeld(), poses);
        // A new image is never shown from the old one's pixels.
        arte.fill(Qt::transparent);
        sprite->setImage(arte);
        QCOMPARE(sprite->posesHeld(), 0);
        sprite->setVisible(false);
        const QImage vazio = stage.grab();
        sprite->setVisible(true);
        stage.grab();
        QCOMPARE(stage.grab(), vazio);
    }

private:
    std::unique_ptr<TestRuntime> rt;
};

QTEST_MAIN(TstCapa)
#include "tst_capa.moc"
