// The pass's kit: labels, art, image buttons and the scroll list.
#include "JanelaFixture.h"
#include "kit/ArtePasse.h"
#include "kit/BotaoArte.h"
#include "kit/ListaRolagem.h"
#include "kit/TextoPasse.h"
#include "runtime/Picture.h"
#include <QPainter>
#include <QtTest>
#include <stdexcept>

namespace {
// Encodes the image as PNG in memory. The buffer writes straight into b, so the bytes can serve as
// the picture data that an ArtePasse source function hands back.
QByteArray png(const QImage& img)
{
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// A 40 x 40 picture (20 x 20 units) with four coloured corners of 10 x 10 and a grey middle.
QImage quatroCantos()
{
    QImage img(40, 40, QImage::Format_ARGB32);
    img.fill(Qt::gray);
    QPainter p(&img);
    p.fillRect(0, 0, 10, 10, Qt::red);
    p.fillRect(30, 0, 10, 10, Qt::green);
    p.fillRect(0, 30, 10, 10, Qt::blue);
    p.fillRect(30, 30, 10, 10, Qt::yellow);
    return img;
}

// A white block 100 units wide whose height is the only thing the list tests vary: it sets how
// much content there is to scroll. It comes back without a parent, so the caller has to add it to
// one.
Node* bloco(double altura)
{
    auto* s = new Shape;
    s->beginFill(Qt::white);
    s->drawRect(0, 0, 100, altura);
    s->endFill();
    return s;
}

// A list row that reports its own disposal, used to check how limpar() gets rid of children.
// contador must point at a counter before dispose() runs, since it is dereferenced without a
// check. With quebra set, dispose() throws before counting or destroying, so such a row never
// shows up in the total.
class Descartavel : public Node {
    Q_OBJECT
public:
    int* contador = nullptr;
    bool quebra = false;
    // Invokable, so it can be called by name through the meta-object on a plain Node pointer.
    Q_INVOKABLE void dispose()
    {
        if (quebra)
            throw std::runtime_error("quebrou");
        ++*contador;
        destroy();
    }
};
}  // namespace

// The test slots share no state, since the class has no fields. Those on text, art and filters
// call the kit directly, while those that need pointer events routed through a stage build a
// JanelaFixture and add the control to a layer of it first.
class TstJanelaPasseKit : public QObject {
    Q_OBJECT
private slots:
    // The formatting calls run here, while the table is built; textos() then runs once per row and
    // only compares the two strings.
    void textos_data()
    {
        QTest::addColumn<QString>("obtido");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("html") << TextoPasse::html(QStringLiteral("a<b>&c")) << QStringLiteral("a&lt;b&gt;&amp;c");
        QTest::newRow("semana") << TextoPasse::semana(3) << QStringLiteral("3º sem.");
        QTest::newRow("dois") << TextoPasse::dois(7) << QStringLiteral("07");
        QTest::newRow("dois 12") << TextoPasse::dois(12) << QStringLiteral("12");
        // The fraction is cut towards zero: rounding -1234.9 would give -1.235. The dot is the
        // thousands separator.
        QTest::newRow("milhar") << TextoPasse::milhar(-1234.9) << QStringLiteral("-1.234");
        QTest::newRow("data") << TextoPasse::data(QDateTime(QDate(2026, 1, 5), QTime(12, 0)))
                              << QStringLiteral("05/01/2026");
        // A null date gives a placeholder in the shape of a real date instead of an empty string.
        QTest::newRow("sem data") << TextoPasse::data(QDateTime()) << QStringLiteral("--/--/----");
    }
    void textos()
    {
        QFETCH(QString, obtido);
        QFETCH(QString, esperado);
        QCOMPARE(obtido, esperado);
    }

    void rotuloDeLarguraFixa()
    {
        std::unique_ptr<RotuloPasse> r(TextoPasse::rotulo(QStringLiteral("Olá"), 12, 0xFFFFFF, -1, 10.4, 20.5, 200,
                                                          RotuloPasse::Centro));
        // The position snaps to whole units: 10.4 goes down to 10 and 20.5 goes up to 21.
        QCOMPARE(r->pos(), QPointF(10, 21));
        QCOMPARE(r->boundingRect().width(), 200.0);
        // For size 12 this is 15 + 5 = 20.
        QCOMPARE(r->boundingRect().height(), std::ceil(12 * 1.25) + 5);
        QVERIFY(!r->interactive());
        QVERIFY(r->filters().isEmpty());
        // A colour in place of the -1 adds exactly one glow; with -1, as above, there is no filter
        // at all.
        std::unique_ptr<RotuloPasse> c(TextoPasse::rotulo(QStringLiteral("x"), 12, 0xFFFFFF, 0x102030));
        QCOMPARE(c->filters().size(), 1);
        QCOMPARE(c->filters().first().kind, Filter::Glow);
    }

    void textoSimplesNaoViraMarcacao()
    {
        // By default tags are plain characters, so text containing angle brackets is shown as
        // written. The second label asks for markup, and there the tags vanish from the visible
        // text.
        std::unique_ptr<RotuloPasse> r(TextoPasse::rotulo(QStringLiteral("<b>negrito</b>"), 12, 0xFFFFFF));
        QCOMPARE(r->textoVisivel(), QStringLiteral("<b>negrito</b>"));
        std::unique_ptr<RotuloPasse> h(TextoPasse::rotulo(QStringLiteral("<b>negrito</b>"), 12, 0xFFFFFF, -1, 0, 0, 0,
                                                          RotuloPasse::Esquerda, true, false, true));
        QCOMPARE(h->textoVisivel(), QStringLiteral("negrito"));
    }

    void linhasCortaComReticencias()
    {
        const QString longo = QStringLiteral("uma frase bem comprida que vai quebrar em muitas linhas dentro da "
                                             "largura estreita deste rótulo de teste sem parar");
        std::unique_ptr<RotuloPasse> r(TextoPasse::rotulo(longo, 12, 0, -1, 0, 0, 90, RotuloPasse::Esquerda, true, true));
        // Makes sure the text really wraps well past two lines at width 90; otherwise the cut
        // below would prove nothing.
        QVERIFY(r->linhas() >= 5);
        TextoPasse::linhas(r.get(), 2);
        QCOMPARE(r->linhas(), 2);
        QVERIFY(r->textoVisivel().endsWith(QStringLiteral("…")));
        // Without the ellipsis and any space before it, what is left must be a prefix of the
        // original, so text is dropped only from the end.
        QVERIFY(longo.startsWith(r->textoVisivel().chopped(1).trimmed()));
        // Already short enough: untouched.
        std::unique_ptr<RotuloPasse> curto(TextoPasse::rotulo(QStringLiteral("curto"), 12, 0));
        TextoPasse::linhas(curto.get(), 2);
        QCOMPARE(curto->textoVisivel(), QStringLiteral("curto"));
    }

    void arteFaltandoViraQuadradoVazioLogadoUmaVez()
    {
        QStringList log;
        // A source that returns no bytes stands for missing art.
        ArtePasse arte([](const QString&) { return QByteArray(); }, [&](const QString& l) { log.append(l); });
        const QImage a = arte.dados(QStringLiteral("bit99"));
        const QImage b = arte.dados(QStringLiteral("bit99"));
        QCOMPARE(a.size(), QSize(4, 4));
        QCOMPARE(qAlpha(a.pixel(1, 1)), 0);
        QCOMPARE(log, QStringList{QStringLiteral("passe: arte bit99 nao encontrada")});
        // Equal cache keys mean both calls returned the same image data, so the placeholder is
        // kept and not built again for each request.
        QCOMPARE(a.cacheKey(), b.cacheKey());
    }

    void arteEmbutidaTemTodosOsNomes()
    {
        QStringList log;
        ArtePasse arte(ArtePasse::embutidas(), [&](const QString& l) { log.append(l); });
        const QStringList nomes = ArtePasse::nomes();
        // The count is fixed here, so adding or removing an art name means changing this number
        // too.
        QCOMPARE(nomes.size(), 45);
        // The placeholder for missing art is 4 pixels wide, so a greater width shows that real art
        // was decoded for the name.
        for (const QString& n : nomes)
            QVERIFY2(arte.dados(n).width() > 4, qPrintable(n));
        QVERIFY(log.isEmpty());
        // Shared: two pictures of a name hold the same image data.
        std::unique_ptr<Picture> p1(arte.imagem(QStringLiteral("bit5"))), p2(arte.imagem(QStringLiteral("bit5"), 3, 4));
        QCOMPARE(p1->image().cacheKey(), p2->image().cacheKey());
        QCOMPARE(p2->pos(), QPointF(3, 4));
        QCOMPARE(p1->boundingRect().size(), QSizeF(74, 74));
    }

    void noveFatias()
    {
        const QImage fonte = quatroCantos();
        ArtePasse arte([&](const QString&) { return png(fonte); }, {});
        // Too small for its borders: raised to 21 x 21.
        std::unique_ptr<Picture> p(arte.nove(QStringLiteral("x"), 0, 0, 10, 5, 10, 10, 10, 10));
        QCOMPARE(p->boundingRect().size(), QSizeF(21, 21));
        // Corners keep their size, the middle stretches.
        const QImage img = ArtePasse::noveImagem(arte.dados(QStringLiteral("x")), 100, 60, 5, 5, 5, 5);
        // Sizes are given in units and the image holds two pixels per unit, so 100 x 60 becomes
        // 200 x 120 and a border of 5 covers 10 pixels.
        QCOMPARE(img.size(), QSize(200, 120));
        QCOMPARE(QColor(img.pixel(2, 2)), QColor(Qt::red));
        // Pixel 8 is still inside the 10-pixel corner, while pixel 12, checked last, is already in
        // the middle. Scaled corners would be red at both.
        QCOMPARE(QColor(img.pixel(8, 8)), QColor(Qt::red));
        QCOMPARE(QColor(img.pixel(197, 2)), QColor(Qt::green));
        QCOMPARE(QColor(img.pixel(2, 117)), QColor(Qt::blue));
        QCOMPARE(QColor(img.pixel(197, 117)), QColor(Qt::yellow));
        QCOMPARE(QColor(img.pixel(100, 60)), QColor(Qt::gray));
        QCOMPARE(QColor(img.pixel(12, 12)), QColor(Qt::gray));
    }

    void filtros()
    {
        const Filter c = ArtePasse::cinza(0.5);
        QCOMPARE(c.kind, Filter::ColorMatrix);
        // The matrix is stored by rows of five. All three colour rows carry the same weights, so
        // red, green and blue come out equal, which makes the result grey; the argument scales its
        // brightness. For red, 0.3086 * 0.5 = 0.1543.
        for (int row = 0; row < 3; ++row) {
            QCOMPARE(c.matrix[row * 5 + 0], float(0.3086 * 0.5));
            QCOMPARE(c.matrix[row * 5 + 1], float(0.6094 * 0.5));
            QCOMPARE(c.matrix[row * 5 + 2], float(0.082 * 0.5));
        }
        // Index 18 is row 3, column 3: alpha passes through unchanged.
        QCOMPARE(c.matrix[18], 1.0f);
        const Filter e = ArtePasse::escuro();
        // Indexes 0, 6 and 12 are the diagonal, so each channel is scaled by itself; the zero at
        // index 1 shows that green does not leak into red.
        QCOMPARE(e.matrix[0], 0.82f);
        QCOMPARE(e.matrix[6], 0.82f);
        QCOMPARE(e.matrix[12], 0.82f);
        QCOMPARE(e.matrix[1], 0.0f);
        QCOMPARE(ArtePasse::claro().matrix[0], 1.12f);
    }

    void botaoDesabilitadoIgnoraOPonteiro()
    {
        JanelaFixture f;
        ArtePasse& kit = kitDoPasse(*f.passe);
        int cliques = 0;
        auto* b = BotaoArte::daArte(kit, QStringLiteral("bit24"), [&] { ++cliques; }, 100, 100);
        f.camada(3)->addChild(b);
        f.tocar(b, QPointF(20, 10));
        QCOMPARE(cliques, 1);
        QCOMPARE(f.som->tocados, QStringList{QStringLiteral("008")});

        b->setHabilitado(false);
        QCOMPARE(b->arte()->filters().size(), 1);
        QCOMPARE(b->arte()->filters().first().matrix[0], float(0.3086 * 0.9));
        // A disabled button drops out of hit testing as well, so the pointer finds whatever lies
        // beneath it.
        QVERIFY(f.palco.nodeAt(b->toStage(QPointF(20, 10))) != b);
        f.tocar(b, QPointF(20, 10));
        QCOMPARE(cliques, 1);

        b->setHabilitado(true);
        QVERIFY(b->arte()->filters().isEmpty());
        f.tocar(b, QPointF(20, 10));
        QCOMPARE(cliques, 2);
    }

    void botaoClareiaSobOPonteiroEAfundaAoApertar()
    {
        JanelaFixture f;
        auto* b = BotaoArte::daArte(kitDoPasse(*f.passe), QStringLiteral("bit24"), [] {}, 100, 100);
        f.camada(3)->addChild(b);
        f.palco.pointer(PointerType::Move, b->toStage(QPointF(20, 10)));
        QVERIFY(b->sobre());
        QCOMPARE(b->arte()->filters().first().matrix[0], 1.12f);
        f.palco.pointer(PointerType::Down, b->toStage(QPointF(20, 10)));
        // Only the art moves down by one unit. The button itself stays put, so the press and the
        // release hit the same spot.
        QCOMPARE(b->arte()->y(), 1.0);
        f.palco.pointer(PointerType::Up, b->toStage(QPointF(20, 10)));
        QCOMPARE(b->arte()->y(), 0.0);
        f.palco.pointer(PointerType::Move, QPointF(900, 20));
        QVERIFY(!b->sobre());
        QVERIFY(b->arte()->filters().isEmpty());
    }

    void erroNaAcaoELogadoEOBotaoContinua()
    {
        JanelaFixture f;
        int vezes = 0;
        auto* b = BotaoArte::daArte(kitDoPasse(*f.passe), QStringLiteral("bit24"), [&] {
            ++vezes;
            throw std::runtime_error("quebrou");
        }, 100, 100);
        f.camada(3)->addChild(b);
        f.tocar(b, QPointF(20, 10));
        f.tocar(b, QPointF(20, 10));
        QCOMPARE(vezes, 2);
        // The exception is caught and logged on every click, unlike missing art, which is logged
        // once per name.
        QCOMPARE(f.linhas(QStringLiteral("passe: erro no clique: quebrou")).size(), 2);
    }

    void listaCurtaNaoRola()
    {
        // The kit is declared before the list that uses it, so it is destroyed after it.
        ArtePasse kit({}, {});
        ListaRolagem l(kit, 300, 182, 55);
        l.conteudo()->addChild(bloco(100));
        l.atualizar();
        QVERIFY(!l.barraVisivel());
        PointerEvent e;
        e.type = PointerType::Wheel;
        // One wheel notch would move a scrollable list by its step, 55 here. Content of 100 in a
        // view of 182 leaves nothing to scroll, so the offset stays at 0.
        e.wheelDelta = -1;
        l.dispatch(e);
        QCOMPARE(l.deslocamento(), 0.0);
        QCOMPARE(l.conteudo()->y(), 0.0);
    }

    void listaLongaRolaPelaRodaTrilhoEArrasto()
    {
        JanelaFixture f;
        auto* l = new ListaRolagem(kitDoPasse(*f.passe), 300, 100, 150);
        f.camada(3)->addChild(l);
        l->conteudo()->addChild(bloco(500));
        // Called after the content has been added, so that the bar and the scroll limits reflect
        // its height.
        l->atualizar();
        QVERIFY(l->barraVisivel());
        // In proportion the thumb would be 100 * 100 / 500 = 20, but it is held at a minimum of
        // 24. The scroll limit is 500 - 100 = 400.
        QCOMPARE(l->alturaPolegar(), 24.0);
        QCOMPARE(l->maximo(), 400.0);
        const QPointF meio = l->toStage(QPointF(100, 50));
        // Five notches of 150 would reach 750; the offset stops at 400, and the thumb at 100 - 24
        // = 76.
        for (int i = 0; i < 5; ++i)
            f.palco.pointer(PointerType::Wheel, meio, 0, false, -1);
        QCOMPARE(l->deslocamento(), 400.0);
        QCOMPARE(l->conteudo()->y(), -400.0);
        QCOMPARE(l->yPolegar(), 76.0);
        f.palco.pointer(PointerType::Wheel, meio, 0, false, 1);
        QCOMPARE(l->deslocamento(), 250.0);

        // A press on the track above the thumb pages up by the view's height.
        f.palco.pointer(PointerType::Down, l->toStage(QPointF(294, 2)));
        f.palco.pointer(PointerType::Up, l->toStage(QPointF(294, 2)));
        QCOMPARE(l->deslocamento(), 150.0);

        // Dragging the thumb to the bottom scrolls to the end.
        const double y0 = l->yPolegar() + 5;
        f.palco.pointer(PointerType::Down, l->toStage(QPointF(294, y0)));
        f.palco.pointer(PointerType::Move, l->toStage(QPointF(294, y0 + 500)));
        QCOMPARE(l->deslocamento(), 400.0);
        QCOMPARE(l->conteudo()->y(), -400.0);
        f.palco.pointer(PointerType::Up, l->toStage(QPointF(294, y0 + 500)));
        // After the release, moving the pointer must no longer drag the thumb.
        f.palco.pointer(PointerType::Move, l->toStage(QPointF(294, 0)));
        QCOMPARE(l->deslocamento(), 400.0);

        // Passing true sends the list back to the top.
        l->atualizar(true);
        QCOMPARE(l->deslocamento(), 0.0);
    }

    void limparDescartaOsFilhos()
    {
        QStringList log;
        ArtePasse kit({}, [&](const QString& l) { log << l; });
        ListaRolagem l(kit, 300, 100, 10);
        int descartados = 0;
        for (int i = 0; i < 4; ++i) {
            auto* d = new Descartavel;
            d->contador = &descartados;
            // Only the second of the four rows throws, so three are counted, including the two
            // that come after it.
            d->quebra = i == 1;
            l.conteudo()->addChild(d);
        }
        // A plain Shape without the test's dispose(): it must be removed too, and without adding a
        // log line.
        l.conteudo()->addChild(bloco(10));
        l.limpar();
        // A row whose dispose throws is logged and taken out all the same.
        QCOMPARE(descartados, 3);
        QCOMPARE(l.conteudo()->childCount(), 0);
        QCOMPARE(log, QStringList{"passe: descarte de uma linha da lista: quebrou"});
    }
};

// The moc output is included below because the Q_OBJECT classes are defined in this source file
// and not in a header.
QTEST_MAIN(TstJanelaPasseKit)
#include "tst_janela_passe_kit.moc"
