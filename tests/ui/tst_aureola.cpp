// A glow breathing about its centre repaints only the bands of lines its
// ellipse crosses, each as wide as the ellipse there, and the window then
// shows what a paint of the whole scene shows.
#include "DiferencaImagem.h"
#include "Fixtures.h"
#include "Palco.h"
#include "RegioesPintadas.h"
#include "runtime/Picture.h"
#include "runtime/StageView.h"
#include "ui/Aureola.h"
#include <QBackingStore>
#include <QPainter>
#include <QRadialGradient>
#include <QtTest>

namespace {
// Gold fading over the inscribed ellipse, clear beyond it.
QImage brilho(QSize s)
{
    QImage img(s, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    QRadialGradient g(QPointF(0, 0), 1);
    g.setColorAt(0, QColor(255, 200, 80, 150));
    g.setColorAt(0.9, QColor(255, 160, 40, 60));
    g.setColorAt(1, QColor(255, 160, 40, 0));
    QBrush b(g);
    b.setTransform(QTransform::fromScale(s.width() / 2.0, s.height() / 2.0) * QTransform::fromTranslate(s.width() / 2.0, s.height() / 2.0));
    p.fillRect(img.rect(), b);
    return img;
}
}  // namespace

class TstAureola : public QObject {
    Q_OBJECT
private slots:
    void init() { p = std::make_unique<Palco>(); }
    void cleanup() { p.reset(); }

    void passoRepintaSoAsFaixasDaElipse_data()
    {
        QTest::addColumn<QPointF>("de");    // scale, opacity
        QTest::addColumn<QPointF>("para");
        QTest::addColumn<double>("escalaPai");
        QTest::newRow("breathes in") << QPointF(0.92, 0.55) << QPointF(1.04, 1) << 1.0;
        QTest::newRow("breathes out") << QPointF(1.04, 1) << QPointF(0.95, 0.7) << 1.0;
        QTest::newRow("fades only") << QPointF(1, 0.6) << QPointF(1, 0.9) << 1.0;
        QTest::newRow("under a parent scaled 1.6") << QPointF(0.92, 0.55) << QPointF(0.97, 0.75) << 1.6;
    }
    void passoRepintaSoAsFaixasDaElipse()
    {
        QFETCH(QPointF, de);
        QFETCH(QPointF, para);
        QFETCH(double, escalaPai);
        Node* raiz = p->stage->root();
        new Picture(listras(p->stage->size()), raiz);
        auto* marca = new Node(raiz);
        marca->setPos(400, 240);
        marca->setScaleXY(escalaPai, escalaPai);
        const QSizeF tamanho(640 / escalaPai, 400 / escalaPai);
        auto* a = new Aureola(brilho(QSize(666, 416)), tamanho, 1.04, marca);
        a->setBlendAdd(true);
        a->mostrar(de.x(), de.y());
        // A translucent brand over the glow.
        QImage figura(120, 80, QImage::Format_ARGB32_Premultiplied);
        figura.fill(QColor(40, 90, 160, 120));
        auto* f = new Picture(figura, marca);
        f->setPos(-60 / escalaPai, -40 / escalaPai);
        f->setScaleXY(1 / escalaPai, 1 / escalaPai);
        p->stage->show();
        QVERIFY(QTest::qWaitForWindowExposed(p->stage->view()));
        QTRY_VERIFY(p->stage->paintCount() > 0);
        QCoreApplication::processEvents();

        const QImage antes = p->stage->grab();
        RegioesPintadas regioes;
        p->stage->view()->viewport()->installEventFilter(&regioes);
        p->stage->resetPaintCount();
        a->mostrar(para.x(), para.y());
        QTRY_VERIFY(p->stage->paintCount() > 0);
        QCoreApplication::processEvents();
        p->stage->view()->viewport()->removeEventFilter(&regioes);

        // The box at the larger scale: its corners hold nothing of the ellipse and stay as they were.
        const double maior = std::max(de.x(), para.x()) / 1.04;
        const QRectF caixa = a->mapRectToScene(a->boundingRect());
        const QRectF usada(caixa.center() - QPointF(caixa.width(), caixa.height()) * maior / 2,
                           caixa.size() * maior);
        for (const QPointF& canto : {usada.topLeft(), usada.topRight(), usada.bottomLeft(), usada.bottomRight()}) {
            const QPointF dentro = canto + (usada.center() - canto) * 0.12;
            QVERIFY2(!regioes.pintada.contains(dentro.toPoint()), qPrintable(QTest::currentDataTag()));
        }
        QVERIFY(regioes.area() < 0.9 * usada.width() * usada.height());
        // Every pixel the step changes is repainted.
        const QImage depois = p->stage->grab();
        for (int y = 0; y < depois.height(); ++y)
            for (int x = 0; x < depois.width(); ++x)
                if (antes.pixel(x, y) != depois.pixel(x, y) && !regioes.pintada.contains(QPoint(x, y)))
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) changed, not repainted").arg(x).arg(y)));
        // What the window holds is the scene at its new step.
        auto* janela = dynamic_cast<QImage*>(p->stage->view()->backingStore()->paintDevice());
        QVERIFY(janela);
        QVERIFY(diferencaImagem(*janela, p->stage->grab()) <= 2);
    }

    void semMudancaNadaRepinta()
    {
        new Picture(listras(p->stage->size()), p->stage->root());
        auto* a = new Aureola(brilho(QSize(312, 208)), QSizeF(300, 200), 1.04, p->stage->root());
        a->setPos(400, 240);
        a->mostrar(0.95, 0.8);
        p->stage->show();
        QVERIFY(QTest::qWaitForWindowExposed(p->stage->view()));
        QTRY_VERIFY(p->stage->paintCount() > 0);
        QCoreApplication::processEvents();
        p->stage->resetPaintCount();
        a->mostrar(0.95, 0.8);
        // Past the largest scale it shows at its largest, which needs its box.
        a->mostrar(2, 0.8);
        QCOMPARE(a->escala(), 1.04);
        a->mostrar(1.04, 0.8);
        for (int i = 0; i < 5; ++i) {
            p->rt.clock.frames(1);
            QCoreApplication::processEvents();
        }
        QCOMPARE(p->stage->paintCount(), 1);
    }

private:
    std::unique_ptr<Palco> p;
};

QTEST_MAIN(TstAureola)
#include "tst_aureola.moc"
