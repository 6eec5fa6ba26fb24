/*
 * Checks how Imagens picks a prepared version of a named picture, shrinks it to the size asked for
 * and caches the result. A request goes through alvo, which holds it to what the art can give,
 * then escolherVersao and a chain of halvings, and comes out as a QImage or as a Picture sharing
 * its pixels. Imagens is used through static calls and keeps its caches between them, so init
 * installs the fixture loader before each test. Where it matters whether pixels are shared or made
 * anew, the tests compare cacheKey values, not contents.
 */
#include "Fixtures.h"
#include "TestRuntime.h"
#include "runtime/Picture.h"
#include "ui/Imagens.h"
#include <QtTest>
#include <memory>

class TstImagens : public QObject {
    Q_OBJECT
    std::unique_ptr<TestRuntime> rt;

private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        // cacheEChaves compares the whole list of reduced keys, so it relies on this call leaving
        // nothing behind from the test before.
        Imagens::usarCarregador(carregarFixture);
    }
    void cleanup()
    {
        rt.reset();
    }

    void escolheVersaoETamanho_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QSize>("pedido");
        QTest::addColumn<int>("versao");
        QTest::addColumn<QSize>("servido");
        QTest::newRow("igual a maior") << "avatar" << QSize(40, 40) << 0 << QSize(40, 40);
        QTest::newRow("igual a do meio") << "avatar" << QSize(20, 20) << 1 << QSize(20, 20);
        QTest::newRow("entre versoes usa a maior seguinte") << "avatar" << QSize(15, 15) << 1 << QSize(15, 15);
        QTest::newRow("menor que todas") << "avatar" << QSize(5, 5) << 2 << QSize(5, 5);
        // Requests are never enlarged: 100x100 comes down to the biggest version, 40x40.
        QTest::newRow("maior que a maior") << "avatar" << QSize(100, 100) << 0 << QSize(40, 40);
        QTest::newRow("grande em 2:1") << "logo" << QSize(2000, 1000) << 0 << QSize(64, 32);
        // The version must cover both sides. 32x16 is wide enough for 30 but only 16 tall, so the
        // 64x32 one is taken and squeezed to 30x30; 20x8 fits within 32x16, so version 1 is enough
        // there.
        QTest::newRow("proporcao pedida, nao a da arte") << "logo" << QSize(30, 30) << 0 << QSize(30, 30);
        QTest::newRow("largo e baixo") << "logo" << QSize(20, 8) << 1 << QSize(20, 8);
        QTest::newRow("um pixel") << "avatar" << QSize(1, 1) << 2 << QSize(1, 1);
    }
    void escolheVersaoETamanho()
    {
        QFETCH(QString, nome);
        QFETCH(QSize, pedido);
        QFETCH(int, versao);
        QFETCH(QSize, servido);
        const QSize alvo = Imagens::alvo(nome, pedido.width(), pedido.height());
        QCOMPARE(alvo, servido);
        // The version is chosen from the limited target, not from the raw request.
        QCOMPARE(Imagens::escolherVersao(nome, alvo), versao);
        QCOMPARE(Imagens::imagem(nome, pedido.width(), pedido.height()).size(), servido);
        // The caller owns the Picture that tamanho returns.
        std::unique_ptr<Picture> p(Imagens::tamanho(nome, pedido.width(), pedido.height()));
        QCOMPARE(p->width(), double(servido.width()));
        QVERIFY(p->smoothing());
    }

    // A side is halved, rounding up, while it is more than twice its target, then goes straight to
    // the target: 10, 5, 3, 2, 1. A side already at its target stays put, like the height of 10
    // beside a shrinking width, and exactly 2x takes a single step.
    void passosDeMetade_data()
    {
        QTest::addColumn<QSize>("de");
        QTest::addColumn<QSize>("alvo");
        QTest::addColumn<QList<QSize>>("passos");
        QTest::newRow("um passo direto") << QSize(40, 40) << QSize(25, 25) << QList<QSize>{{25, 25}};
        QTest::newRow("metade e ajuste") << QSize(40, 40) << QSize(15, 15) << QList<QSize>{{20, 20}, {15, 15}};
        QTest::newRow("ate um pixel") << QSize(10, 10) << QSize(1, 1)
                                      << QList<QSize>{{5, 5}, {3, 3}, {2, 2}, {1, 1}};
        QTest::newRow("so a largura encolhe muito")
            << QSize(1000, 10) << QSize(100, 10) << QList<QSize>{{500, 10}, {250, 10}, {125, 10}, {100, 10}};
        QTest::newRow("exatamente 2x") << QSize(200, 100) << QSize(100, 50) << QList<QSize>{{100, 50}};
    }
    void passosDeMetade()
    {
        QFETCH(QSize, de);
        QFETCH(QSize, alvo);
        QFETCH(QList<QSize>, passos);
        // Rebuilt as a QVector so that both sides of QCOMPARE have the same type.
        QCOMPARE(Imagens::passos(de, alvo), QVector<QSize>(passos.begin(), passos.end()));
    }

    void versaoExataNaoERedimensionada()
    {
        // QImage copies that share pixels have the same cacheKey; a resize or a deep copy would
        // give a new one.
        const QImage v = Imagens::versao("avatar", 1);
        QCOMPARE(Imagens::imagem("avatar", 20, 20).cacheKey(), v.cacheKey());
    }

    void cacheEChaves()
    {
        const qint64 a = Imagens::imagem("avatar", 30, 30).cacheKey();
        std::unique_ptr<Picture> p1(Imagens::tamanho("avatar", 30, 30));
        std::unique_ptr<Picture> p2(Imagens::tamanho("avatar", 30, 30));
        // Separate nodes, so each can be placed and deleted on its own.
        QVERIFY(p1.get() != p2.get());
        QCOMPARE(p1->image().cacheKey(), a);  // two views of one cached picture
        QCOMPARE(p2->image().cacheKey(), a);
        std::unique_ptr<Picture> p3(Imagens::largura("logo", 32));  // the 32x16 version itself
        // Three requests for avatar at 30x30 leave one key, and a size served straight from a
        // version is listed too.
        QCOMPARE(Imagens::chavesReduzidas(), (QStringList{"avatar@30x30", "logo@32x16"}));
        const qint64 versao = Imagens::versao("avatar", 0).cacheKey();
        Imagens::limpar();
        QVERIFY(Imagens::chavesReduzidas().isEmpty());
        QVERIFY(Imagens::imagem("avatar", 30, 30).cacheKey() != a);  // made anew
        QCOMPARE(Imagens::versao("avatar", 0).cacheKey(), versao);   // versions stay
        QCOMPARE(p1->image().size(), QSize(30, 30));                 // views keep their pixels
    }

    // A new loader, or none (as each test's end sets), drops what the old one decoded.
    void outroCarregadorEsqueceOAnterior()
    {
        // Decodes the fixture's art first, so that there is something for the new loader to
        // displace.
        QCOMPARE(Imagens::versao("logo", 0).width(), 64);  // the fixture's
        Imagens::usarCarregador([](const QString&) {
            QImage i(8, 4, QImage::Format_ARGB32_Premultiplied);
            i.fill(Qt::red);
            return i;
        });
        QCOMPARE(Imagens::versao("logo", 0).width(), 8);
        Imagens::usarCarregador(nullptr);
        QVERIFY(Imagens::versao("logo", 0).width() > 64);  // the app's own art
    }

    void reducaoSuaviza()
    {
        // A one-pixel checkerboard reduced 4x must come out grey, not black or white.
        const QImage xadrez(QStringLiteral(VORNAK_TEST_FIXTURES "/ui/xadrez-40.png"));
        // Each output pixel stands for 4x4 source pixels, 8 black and 8 white, so an average lands
        // near 128. Picking single pixels would give 0 or 255, far outside the tolerance of 40.
        const QImage r = Imagens::reduzirBitmap(xadrez, 10, 10);
        QCOMPARE(r.size(), QSize(10, 10));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                QVERIFY2(qAbs(qGray(r.pixel(x, y)) - 128) < 40, qPrintable(QString::number(qGray(r.pixel(x, y)))));
        QCOMPARE(xadrez.size(), QSize(40, 40));  // the source is left alone
    }

    void transparenciaMantida()
    {
        const QImage r = Imagens::imagem("avatar", 7, 7);
        QVERIFY(r.hasAlphaChannel());
        // Both ends of the alpha range are checked: the corner must stay nearly clear and the
        // centre nearly solid after the reductions.
        QVERIFY(qAlpha(r.pixel(0, 0)) < 20);  // outside the ring
        QVERIFY(qAlpha(r.pixel(3, 3)) > 200);
    }

    void artaAusente()
    {
        std::unique_ptr<Picture> p(Imagens::tamanho("escudo", 64, 64));
        // Missing art still yields a Picture, only with a null image, so callers get a node either
        // way.
        QVERIFY(p->image().isNull());
        std::unique_ptr<Picture> q(Imagens::original("escudo"));
        const QStringList linhas = Log::ultimas();
        // Two requests were made by now, yet the missing file is logged once.
        QCOMPARE(linhas.filter("imagens: falta :/pictures/escudo-512.png").size(), 1);
        QVERIFY(Imagens::chavesReduzidas().isEmpty());
    }
};

QTEST_MAIN(TstImagens)
#include "tst_imagens.moc"
