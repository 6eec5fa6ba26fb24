// An opaque picture hides the large one beneath it: the one beneath is not
// drawn, and the stage still shows exactly the cover.
#include "TestRuntime.h"
#include "runtime/Node.h"
#include "runtime/Picture.h"
#include "runtime/Stage.h"
#include <QPainter>
#include <QtTest>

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

private:
    std::unique_ptr<TestRuntime> rt;
};

QTEST_MAIN(TstCapa)
#include "tst_capa.moc"
