#include "MapaSubstituto.h"
#include "minimapa/ReguaMinimapa.h"
#include "minimapa/SmallMapViewVk.h"
#include "sdk/minimapa/RotaMinimapa.h"
#include "sdk/minimapa/SmallMapTitleBar.h"
#include "sdk/minimapa/SmallMapView.h"
#include "runtime/ManualClock.h"
#include "runtime/ModuleServices.h"
#include "runtime/Picture.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/Text.h"
#include <QtTest>
#include <memory>

namespace {
// An animated marker: counts the frames the minimap's driver hands it.
class MarcadorAnimado : public Node {
    Q_OBJECT
public:
    // The milliseconds passed with each frame, in order; the tests use only how many there are.
    QList<int> quadros;
    Q_INVOKABLE void onFrame(int ms) { quadros.append(ms); }
};

// Every node under `n`, depth first.
QList<Node*> todos(Node* n)
{
    // A child is listed before its own descendants, and n itself is left out.
    QList<Node*> l;
    for (Node* c : n->childNodes()) {
        l << c;
        l << todos(c);
    }
    return l;
}
}  // namespace

// The minimap on a stand-in battle map: sizes, the frame and its drag, the
// app's ruler, the route line, markers and the end of it all.
class TstMinimapaVista : public QObject {
    Q_OBJECT

    std::unique_ptr<ManualClock> clock;
    // Holds the class space and the game objects that the view reads, so it has to outlive every
    // view.
    std::unique_ptr<JogoSubstituto> jogo;
    std::unique_ptr<ModuleServices> services;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<MapaSubstituto> mapa;
    QStringList log;

    // A minimap (the app's, with the ruler, unless `doJogo`) on the stage for a map of w x h.
    SmallMapView* minimapa(int w, int h, bool doJogo = false, QObject* missao = nullptr)
    {
        // The map is kept in a member because the view goes on using it after init. A second call
        // in the same test would destroy the first view's map.
        mapa = std::make_unique<MapaSubstituto>(w, h);
        SmallMapView* m = doJogo ? new SmallMapView(&jogo->space, services.get())
                                 : new SmallMapViewVk(&jogo->space, services.get());
        stage->root()->addChild(m);
        // A refused init only warns, so the caller still gets the view and can examine it.
        if (!m->init(mapa.get(), missao))
            qWarning("init falhou");
        return m;
    }
    // Turns a point in the minimap's own coordinates into the stage point that a pointer event
    // needs.
    QPointF noPalco(SmallMapView* m, QPointF local) { return m->toStage(local); }
    void pressionar(PointerType t, QPointF p) { stage->pointer(t, p); }

private slots:
    void init()
    {
        clock = std::make_unique<ManualClock>();
        // The clock is installed before the game, services and stage are built, so nothing made
        // here starts out on another one.
        Runtime::setClock(clock.get());
        jogo = std::make_unique<JogoSubstituto>();
        log.clear();
        ModuleServices::Setup s;
        s.name = QStringLiteral("minimapa");
        s.clock = clock.get();
        // Collected so that a test can look for a message, as mapaSemTamanho does.
        s.log = [this](const QString& l) { log << l; };
        services = std::make_unique<ModuleServices>(s);
        stage = std::make_unique<Stage>(QSize(1000, 600));
    }
    void cleanup()
    {
        // The stage goes first, with the views still on it, while the map, services and space they
        // were given are alive. The runtime lets go of the clock before the clock is destroyed.
        stage.reset();
        mapa.reset();
        services.reset();
        jogo.reset();
        Runtime::setClock(nullptr);
        clock.reset();
    }

    void tamanhos_data()
    {
        QTest::addColumn<int>("mapaW");
        QTest::addColumn<int>("mapaH");
        QTest::addColumn<bool>("pontilhado");
        QTest::addColumn<int>("w");
        QTest::addColumn<int>("h");
        // The view aims at 104 high and falls back to 240 wide when that would be too wide. Here
        // 104 high would need 312, so it takes 240 and 240 / 3 = 80 high.
        QTest::newRow("wide map: 240 wide") << 3000 << 1000 << false << 240 << 80;
        QTest::newRow("square map: 104 high") << 1000 << 1000 << false << 104 << 104;
        QTest::newRow("104 high fits 240") << 2000 << 1000 << false << 208 << 104;
        QTest::newRow("96 high is 240 wide exactly") << 2500 << 1000 << false << 240 << 96;
        // At 104 high this would be 277 wide, so the width is held at 240 and the height is 240 *
        // 600 / 1600 = 90.
        QTest::newRow("fractions dropped") << 1600 << 600 << false << 240 << 90;
        // 104 * 500 / 1500 is 34.67, cut to 34 and not rounded up to 35.
        QTest::newRow("tall map") << 500 << 1500 << false << 34 << 104;
        // In this mode the size is 120 x 100 and does not keep the 3:1 shape of the map, which is
        // why separate x and y ratios are checked below.
        QTest::newRow("dotted-line mode") << 3000 << 1000 << true << 120 << 100;
    }
    void tamanhos()
    {
        QFETCH(int, mapaW);
        QFETCH(int, mapaH);
        QFETCH(bool, pontilhado);
        QFETCH(int, w);
        QFETCH(int, h);
        // Has to be set before minimapa(), since the size is settled while the view is being
        // initialised.
        jogo->caminhos->pontilhado = pontilhado;
        SmallMapView* m = minimapa(mapaW, mapaH);
        QCOMPARE(m->property("viewWidth").toInt(), w);
        QCOMPARE(m->property("viewHeight").toInt(), h);
        // The frame is the stage scaled, 4 px lower without the game's alpha mode.
        const QSizeF f = m->moldura();
        const EscalaMinimapa& e = m->escala();
        // For the first row this is 1000 * 0.08 = 80 wide and 600 * 0.08 - 4 = 44 high, with both
        // ratios at 1.
        QCOMPARE(f.width(), 1000 * e.sx * e.razaoX);
        QCOMPARE(f.height(), (600 * e.sy - 4) * e.razaoY);
        if (pontilhado) {
            QVERIFY(e.razaoX >= 0.6 && e.razaoX <= 1);
            QVERIFY(e.razaoY >= 0.6 && e.razaoY <= 1);
        }
        // Placed at the stage's right edge less 1 px, below its title bar.
        QCOMPARE(m->x(), 1000.0 - w - 1);
        QCOMPARE(m->y(), double(SmallMapTitleBar::ALTURA));
    }

    void mapaSemTamanho()
    {
        // A zero width leaves no scale to divide by. The view must still exist, report a width of
        // 0, log the reason and accept the calls that follow.
        SmallMapView* m = minimapa(0, 600);
        QCOMPARE(m->property("viewWidth").toInt(), 0);
        QVERIFY(!log.filter(QStringLiteral("mapa sem tamanho")).isEmpty());
        m->setScreenPos(-100, 0);  // harmless
        m->drawRouteLine(1);
        m->dispose();
    }

    void posicaoDaMoldura_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("esperadoX");
        QTest::addColumn<double>("esperadoY");
        // Map 3000 x 1000: minimap 240 x 80, scale 0.08, frame 80 x 44.
        QTest::newRow("at the origin") << 0.0 << 0.0 << 0.0 << 0.0;
        // The map view's position is negative when scrolled, so -1000 * 0.08 becomes 80 to the
        // right and -200 * 0.08 becomes 16 down.
        QTest::newRow("scrolled right and down") << -1000.0 << -200.0 << 80.0 << 16.0;
        // 5000 * 0.08 would be 400, but the frame stops at 240 - 80 = 160 so that its right edge
        // meets the minimap's.
        QTest::newRow("beyond the right edge") << -5000.0 << 0.0 << 160.0 << 0.0;
        // 900 * 0.08 would be 72, held at 80 - 44 = 36.
        QTest::newRow("beyond the bottom") << 0.0 << -900.0 << 0.0 << 36.0;
        // The sign is dropped: 500 * 0.08 = 40 and 100 * 0.08 = 8, the same as for -500 and -100.
        QTest::newRow("a positive position counts as its size") << 500.0 << 100.0 << 40.0 << 8.0;
    }
    void posicaoDaMoldura()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(double, esperadoX);
        QFETCH(double, esperadoY);
        SmallMapView* m = minimapa(3000, 1000);
        QCOMPARE(m->moldura(), QSizeF(80, 44));
        m->setScreenPos(x, y);
        QCOMPARE(m->property("screenX").toDouble(), esperadoX);
        QCOMPARE(m->property("screenY").toDouble(), esperadoY);
        // Locked, the frame stays.
        m->setProperty("locked", true);
        // Unlocked, this call would take the frame back to 0, 0.
        m->setScreenPos(0, 0);
        QCOMPARE(m->property("screenX").toDouble(), esperadoX);
    }

    void arrastarMoldura()
    {
        SmallMapView* m = minimapa(3000, 1000);
        m->setScreenPos(-1000, 0);  // frame at 80, 0
        // The press lands 20 px right of and 20 px below the frame's corner. The drag keeps that
        // offset, so a pointer at 130, 25 puts the corner at 110, 5.
        pressionar(PointerType::Down, noPalco(m, {100, 20}));
        QVERIFY(m->property("__StartDrag").toBool());
        pressionar(PointerType::Move, noPalco(m, {130, 25}));
        QCOMPARE(m->property("screenX").toDouble(), 110.0);
        QCOMPARE(m->property("screenY").toDouble(), 5.0);
        // While dragging, the map view's scroll does not move the frame.
        m->setScreenPos(0, 0);
        QCOMPARE(m->property("screenX").toDouble(), 110.0);
        // Every frame asks the map view to centre on the frame's centre.
        clock->frames(2);
        QCOMPARE(mapa->centros.size(), 2);
        // Half the 80 x 44 frame is added to get its centre, then the scale is undone, giving
        // 1875, 337.5 on the map.
        QCOMPARE(mapa->centros.last(), QPointF((110 + 40) / 0.08, (5 + 22) / 0.08));
        // Kept inside the minimap, whatever the pointer does.
        pressionar(PointerType::Move, noPalco(m, {900, -300}));
        // The limits are the same as for scrolling: x from 0 to 160 and y from 0 to 36. Each axis
        // is held on its own.
        QCOMPARE(m->property("screenX").toDouble(), 160.0);
        QCOMPARE(m->property("screenY").toDouble(), 0.0);
        pressionar(PointerType::Move, noPalco(m, {-900, 300}));
        QCOMPARE(m->property("screenX").toDouble(), 0.0);
        QCOMPARE(m->property("screenY").toDouble(), 36.0);
        // The release comes far outside the minimap, and it must still end the drag.
        pressionar(PointerType::Up, noPalco(m, {-900, 300}));
        QVERIFY(!m->property("__StartDrag").toBool());
        const int pedidos = mapa->centros.size();
        clock->frames(3);
        QCOMPARE(mapa->centros.size(), pedidos);
        // With the drag over, the map view's scroll moves the frame again.
        m->setScreenPos(-1000, 0);
        QCOMPARE(m->property("screenX").toDouble(), 80.0);
    }

    void arrasteDesligadoNoMeio()
    {
        SmallMapView* m = minimapa(3000, 1000);
        pressionar(PointerType::Down, noPalco(m, {20, 20}));
        QVERIFY(m->property("__StartDrag").toBool());
        // Turning dragging off has to end a drag in progress at once, without waiting for the
        // release; otherwise the frame would keep following the pointer and centring the map.
        m->setProperty("allowDrag", false);
        QVERIFY(!m->property("__StartDrag").toBool());
        pressionar(PointerType::Move, noPalco(m, {60, 30}));
        QCOMPARE(m->property("screenX").toDouble(), 0.0);
        clock->frames(2);
        QVERIFY(mapa->centros.isEmpty());
        // The frame takes no press now; the ground takes none either.
        pressionar(PointerType::Up, noPalco(m, {60, 30}));
        pressionar(PointerType::Down, noPalco(m, {20, 20}));
        QVERIFY(!m->property("__StartDrag").toBool());
        // This point is outside the 80 x 44 frame at the origin, so it tests the ground and not
        // the frame.
        pressionar(PointerType::Down, noPalco(m, {200, 60}));
        QVERIFY(mapa->centros.isEmpty());
        // Allowed again, the frame drags again.
        m->setProperty("allowDrag", true);
        pressionar(PointerType::Down, noPalco(m, {20, 20}));
        QVERIFY(m->property("__StartDrag").toBool());
    }

    void toqueNoChao_data()
    {
        QTest::addColumn<bool>("travado");
        QTest::newRow("free") << false;
        QTest::newRow("locked") << true;
    }
    void toqueNoChao()
    {
        QFETCH(bool, travado);
        SmallMapView* m = minimapa(3000, 1000);
        m->setProperty("locked", travado);
        // Outside the frame, a press asks for the map point under it once and at once, with no
        // clock frame needed: 200 / 0.08 = 2500 and 60 / 0.08 = 750. It never starts a drag.
        pressionar(PointerType::Down, noPalco(m, {200, 60}));
        QVERIFY(!m->property("__StartDrag").toBool());
        if (travado) {
            QVERIFY(mapa->centros.isEmpty());
        } else {
            QCOMPARE(mapa->centros.size(), 1);
            QCOMPARE(mapa->centros.first(), QPointF(200 / 0.08, 60 / 0.08));
        }
    }

    void regua_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<bool>("ativa");
        QTest::addColumn<bool>("meias");
        QTest::newRow("240 x 80: steps of 24") << 240.0 << 80.0 << true << true;
        QTest::newRow("104 x 104") << 104.0 << 104.0 << true << true;
        // The step is a tenth of the width. Half ticks appear from a step of 10 upwards, so 80 /
        // 10 = 8 leaves them out.
        QTest::newRow("steps of 8: no half ticks") << 80.0 << 50.0 << true << false;
        QTest::newRow("steps of exactly 6") << 60.0 << 40.0 << true << false;
        QTest::newRow("steps of exactly 10") << 100.0 << 40.0 << true << true;
        // Just below each limit the ruler is off as a whole: 60 wide and 40 high still pass in the
        // rows above, 59 or 39 do not.
        QTest::newRow("narrower than 60") << 59.0 << 80.0 << false << false;
        QTest::newRow("lower than 40") << 240.0 << 39.0 << false << false;
    }
    void regua()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(bool, ativa);
        QFETCH(bool, meias);
        const ReguaMinimapa::Medidas m = ReguaMinimapa::medir(w, h);
        QCOMPARE(m.ativa, ativa);
        if (!ativa) {
            // An inactive ruler has nothing to draw, so the result is null and a caller has to
            // test for it.
            QVERIFY(!ReguaMinimapa::desenhar(w, h));
            return;
        }
        // The base line is 4 px above the bottom, rounded and moved to a pixel's centre: a height
        // of 80 gives 76.5.
        QCOMPARE(m.base, std::floor(h - 4 + 0.5) + 0.5);
        int numerados = 0, meiasContadas = 0;
        for (const auto& t : m.tracos) {
            QVERIFY2(t.x >= 1.5 && t.x <= w - 1.5, qPrintable(QString::number(t.x)));
            QCOMPARE(t.x - std::floor(t.x), 0.5);  // on a pixel's centre
            // Height tells the kinds apart: numbered ticks are 4 high, half ticks 2 high with
            // number 0. The tick for 0 is also 4 high, so the number alone would not do.
            if (t.altura == 4) {
                // With a step of 24, tick 1 is at 24.5. Tick 0 would fall at 0.5 and tick 10 at
                // 240.5, so they are pulled in to 1.5 and 238.5.
                QCOMPARE(t.x, qBound(1.5, std::floor(t.numero * m.passo + 0.5) + 0.5, w - 1.5));
                ++numerados;
            } else {
                QCOMPARE(t.altura, 2.0);
                QCOMPARE(t.numero, 0);
                ++meiasContadas;
            }
        }
        // Ticks 0 to 10 make eleven, with ten gaps between them for the half ticks.
        QCOMPARE(numerados, 11);
        QCOMPARE(meiasContadas, meias ? 10 : 0);
    }

    void numerosDaRegua_data()
    {
        QTest::addColumn<int>("mapaW");
        QTest::addColumn<int>("mapaH");
        QTest::newRow("240 x 80") << 3000 << 1000;
        QTest::newRow("104 x 104") << 1000 << 1000;
        QTest::newRow("208 x 104") << 2000 << 1000;
    }
    void numerosDaRegua()
    {
        QFETCH(int, mapaW);
        QFETCH(int, mapaH);
        SmallMapView* m = minimapa(mapaW, mapaH);
        auto* r = qobject_cast<Node*>(m->property("_vkRegua").value<QObject*>());
        QVERIFY(r);
        // Just beneath the frame, no input.
        QCOMPARE(m->childIndex(r) + 1, m->childIndex(qobject_cast<Node*>(m->property("screen").value<QObject*>())));
        QVERIFY(!r->interactive());
        QCOMPARE(r->alpha(), 0.8);
        const int w = m->property("viewWidth").toInt();
        QStringList numeros;
        for (Node* n : r->childNodes())
            if (auto* t = qobject_cast<Text*>(n)) {
                numeros << t->text();
                // The small allowance absorbs floating-point error for a number that ends right at
                // the edge.
                QVERIFY2(t->x() + t->textWidth() <= w + 1e-9, qPrintable(t->text()));
                QVERIFY(t->x() >= 0);
            }
        // The tick at 0 gets no number, so there are ten texts for eleven numbered ticks.
        QCOMPARE(numeros, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
        // The 10 sits against the right edge, clear of the frame's 3 px, not under it.
        Text* dez = nullptr;
        for (Node* n : r->childNodes())
            if (n->name() == QLatin1String("numero10"))
                dez = qobject_cast<Text*>(n);
        QVERIFY(dez);
        QCOMPARE(dez->x() + dez->textWidth(), double(w) - 3);
    }

    void jogoSemRegua()
    {
        SmallMapView* m = minimapa(3000, 1000, true);
        // property() gives an invalid variant for a name the object does not have, so this shows
        // that the ruler is missing altogether and not merely null.
        QVERIFY(!m->property("_vkRegua").isValid());
        for (Node* n : m->childNodes())
            QVERIFY(n->name() != QLatin1String("_vkRegua"));
    }

    void titulo_data()
    {
        QTest::addColumn<bool>("mostrar");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("titulo");
        // Without the game's language table, a text shows as its key.
        QTest::newRow("difficulty") << true << 4 << 2 << "tank.game.smallmap.difficulty";
        QTest::newRow("guild battle") << true << 19 << 2 << "volo.game.consortiaBattle.txt";
        QTest::newRow("ring station") << true << 24 << 0 << "volo.ringstation.titleInfo";
        QTest::newRow("room without a title") << false << 4 << 2 << "";
        // A level beyond the table leaves the title as it was, which is still empty here.
        QTest::newRow("difficulty out of the table") << true << 4 << 9 << "";
    }
    void titulo()
    {
        QFETCH(bool, mostrar);
        QFETCH(int, tipo);
        QFETCH(int, nivel);
        QFETCH(QString, titulo);
        // Stands in for the mission: the view reads these three values by property name, so a
        // plain QObject is enough. They must be set before init runs.
        QObject missao;
        missao.setProperty("canShowTitle", mostrar);
        missao.setProperty("roomType", tipo);
        missao.setProperty("hardLevel", nivel);
        SmallMapView* m = minimapa(3000, 1000, false, &missao);
        QObject* barra = m->property("titleBar").value<QObject*>();
        QCOMPARE(barra->property("title").toString(), titulo);
        // The second argument picks the table of names and the first is the index in it. The call
        // sets a title even in the row whose room shows none.
        m->setHardLevel(3, 1);
        QCOMPARE(barra->property("title").toString(), QStringLiteral("tank.game.smallmap.difficulty2"));
        // Four entries end at index 3, so level 4 is out of range and the earlier title stays.
        m->setHardLevel(4, 1);  // HARD_LEVEL1 has four
        QCOMPARE(barra->property("title").toString(), QStringLiteral("tank.game.smallmap.difficulty2"));
        // The same level is valid in table 0, so the range check has to use the table that was
        // chosen.
        m->setHardLevel(4, 0);
        QCOMPARE(barra->property("title").toString(), QStringLiteral("volo.dungeonRoom.level4"));
        m->setBarrier(3, 10);
        QCOMPARE(barra->property("barrier").toString(), QStringLiteral("3/10"));
    }

    void tracosDaRota_data()
    {
        QTest::addColumn<QVector<QPointF>>("pontos");
        QTest::addColumn<QRectF>("caixa");
        QTest::addColumn<QVector<QLineF>>("tracos");
        // Far from all the points, so that the box stops no dash in the rows that use it.
        const QRectF longe(500, 500, 10, 10);
        // Dashes are 8 long with gaps of 5, so one starts every 13: at 0, 13 and 26. The last is
        // cut at the segment's end, 30.
        QTest::newRow("one segment") << QVector<QPointF>{{0, 0}, {30, 0}} << longe
                                     << QVector<QLineF>{{0, 0, 8, 0}, {13, 0, 21, 0}, {26, 0, 30, 0}};
        // The pattern starts afresh at the corner: the first segment has no room for a dash at 13,
        // and the second begins with a full dash at 10, 0.
        QTest::newRow("two segments, each from its start")
            << QVector<QPointF>{{0, 0}, {10, 0}, {10, 10}} << longe
            << QVector<QLineF>{{0, 0, 8, 0}, {10, 0, 10, 8}};
        // The box spans x from 12 to 22. The dash ending at 21 is kept, but the one that would
        // start at 26 is not drawn.
        QTest::newRow("given up once a dash ends in the box")
            << QVector<QPointF>{{0, 0}, {40, 0}} << QRectF(12, -2, 10, 4)
            << QVector<QLineF>{{0, 0, 8, 0}, {13, 0, 21, 0}};
        QTest::newRow("a point alone draws nothing") << QVector<QPointF>{{3, 3}} << longe << QVector<QLineF>{};
    }
    void tracosDaRota()
    {
        QFETCH(QVector<QPointF>, pontos);
        QFETCH(QRectF, caixa);
        QFETCH(QVector<QLineF>, tracos);
        QCOMPARE(RotaMinimapa::tracos(pontos, caixa), tracos);
    }

    void linhaDaRota()
    {
        SmallMapView* m = minimapa(3000, 1000);
        QObject a, b;
        a.setProperty("LivingID", 7);
        a.setProperty("pos", QPointF(100, 100));
        // On the minimap the route runs from x = 8 to x = 160, which is why a drawn width above
        // 100 is expected.
        a.setProperty("route", QVariantList{QPointF(100, 100), QPointF(2000, 100)});
        b.setProperty("LivingID", 8);
        b.setProperty("pos", QPointF(900, 300));
        jogo->atual->setProperty("livings", QVariantList{QVariant::fromValue<QObject*>(&a), QVariant::fromValue<QObject*>(&b)});
        m->drawRouteLine(7);
        // The chosen id is written to every living, not just the one whose route is drawn.
        QCOMPARE(a.property("selectedRouteId").toInt(), 7);
        QCOMPARE(b.property("selectedRouteId").toInt(), 7);
        // The route's node is the last child and stays in place between calls, so the same pointer
        // serves for the cleared line below.
        Node* rota = m->childNodes().last();
        QVERIFY(rota->boundsInParent().width() > 100);
        m->drawRouteLine(8);  // no route: nothing drawn
        QVERIFY(rota->boundsInParent().isEmpty());
        // An id that matches no living is passed on to them too, which clears the earlier choice.
        m->drawRouteLine(-1);
        QCOMPARE(a.property("selectedRouteId").toInt(), -1);
    }

    void moverParaJogador()
    {
        SmallMapView* m = minimapa(3000, 1000);
        QObject eu;
        eu.setProperty("pos", QPointF(1800, 700));
        jogo->atual->setProperty("selfGamePlayer", QVariant::fromValue<QObject*>(&eu));
        m->setScreenPos(0, -200);  // frame top at 16
        m->moveToPlayer();
        QCOMPARE(mapa->centros.size(), 1);
        // Only x comes from the player. The height stays at the frame's own centre, (16 + 22) /
        // 0.08 = 475, and the player's 700 is not used.
        QCOMPARE(mapa->centros.first(), QPointF(1800, (16 + 22) / 0.08));
    }

    void marcadores()
    {
        SmallMapView* m = minimapa(3000, 1000);
        // The markers live on the test's stack, so the view may detach them but must not delete
        // them.
        MarcadorAnimado anim;
        Node parado;
        m->addObj(&anim);
        m->addObj(&parado);
        // Only a marker that has onFrame is driven and gets the running property; a plain node is
        // left without it.
        QVERIFY(anim.property("running").toBool());
        QVERIFY(!parado.property("running").isValid());
        m->updatePos(&parado, QPointF(1500, 500));
        // Map coordinates go in and minimap ones come out: 1500 * 0.08 = 120 and 500 * 0.08 = 40.
        QCOMPARE(parado.pos(), QPointF(120, 40));
        clock->frames(3);
        QCOMPARE(anim.quadros.size(), 3);
        m->removeObj(&anim);
        QVERIFY(!anim.property("running").toBool());
        QVERIFY(!anim.parentNode());
        clock->frames(2);
        QCOMPARE(anim.quadros.size(), 3);
        // Added again so that dispose meets a running marker and has to stop and detach it by
        // itself.
        m->addObj(&anim);
        m->dispose();
        QVERIFY(!anim.property("running").toBool());
        QVERIFY(!anim.parentNode() && !parado.parentNode());
    }

    void brilhoDoTutorial()
    {
        SmallMapView* m = minimapa(3000, 1000);
        m->ShineText(3);
        QCOMPARE(m->scaleX(), 3.0);
        // Three times 240 x 80 is 720 x 240, centred on the 1000 x 600 stage at 140, 180.
        QCOMPARE(m->pos(), QPointF((1000 - 720) / 2, (600 - 240) / 2));
        QCOMPARE(jogo->camada3.childCount(), 1);
        // Collects the asset names of the nodes now playing, searched afresh on each call.
        // Comparing the whole list also shows that the numbers play one at a time.
        auto tocando = [&] {
            QStringList l;
            for (Node* o : todos(m))
                if (o->property("playing").toBool())
                    l << o->property("assetName").toString();
            return l;
        };
        QCOMPARE(tocando(), QStringList{"tank.game.smallmap.ShineNumber1"});
        clock->advance(1500);
        QCOMPARE(tocando(), QStringList{"tank.game.smallmap.ShineNumber2"});
        m->restore();
        QCOMPARE(m->scaleX(), 1.0);
        QCOMPARE(m->pos(), QPointF(1000 - 240 - 1, SmallMapTitleBar::ALTURA));
        QCOMPARE(jogo->camada3.childCount(), 0);
        // restore must also stop the timing of the sequence, or the third number would start later
        // on a minimap already back in its place.
        clock->advance(3000);
        QVERIFY(!tocando().contains(QStringLiteral("tank.game.smallmap.ShineNumber3")));
    }

    void divisoes()
    {
        SmallMapView* m = minimapa(3000, 1000);
        m->showSpliter();
        Node* d = m->childNodes().last();
        const QList<Node*> nos = todos(d);
        // Only nodes with an asset name are counted, so any plain container among the descendants
        // does not upset the nine.
        QCOMPARE(std::count_if(nos.begin(), nos.end(), [](Node* n) { return !n->property("assetName").toString().isEmpty(); }),
                 9);
        // Nine lines at the tenths of the frame's 80 px, following the frame.
        QCOMPARE(d->childNodes().first()->boundsInParent().left(), 8.5);  // on the pixel centre
        m->setScreenPos(-1000, -200);
        QCOMPARE(d->pos(), QPointF(80, 16));
        m->hideSpliter();
        m->update();  // rebuilt, still hidden, still on the frame
        // update replaces the node, so it has to be looked up again and d must not be used from
        // here on.
        Node* nova = m->childNodes().last();
        QVERIFY(!nova->isVisible());
        QCOMPARE(nova->pos(), QPointF(80, 16));
        m->showSpliter();
        QVERIFY(nova->isVisible());
    }

    void fimDuranteArraste()
    {
        SmallMapView* m = minimapa(3000, 1000);
        pressionar(PointerType::Down, noPalco(m, {20, 20}));
        QVERIFY(m->property("__StartDrag").toBool());
        // dispose takes the view off the stage in the middle of a drag, so the stage will not
        // delete it and the test does so itself further down.
        m->dispose();
        QVERIFY(m->property("disposed").toBool());
        QVERIFY(!m->parentNode());
        // The stage no longer talks to it, frames ask nothing of the map.
        pressionar(PointerType::Move, QPointF(500, 300));
        pressionar(PointerType::Up, QPointF(500, 300));
        clock->frames(3);
        QVERIFY(mapa->centros.isEmpty());
        // Calls that arrive after dispose must do nothing, and a second dispose must be harmless
        // too.
        m->setScreenPos(-1000, 0);
        m->draw(true);
        m->ShineText(2);
        m->dispose();
        delete m;
        // The view is gone by now, and this press shows that the stage holds no pointer to it.
        pressionar(PointerType::Down, QPointF(900, 30));
    }

    void mapaMudou()
    {
        SmallMapView* m = minimapa(3000, 1000);
        QImage terreno(3000, 1000, QImage::Format_ARGB32_Premultiplied);
        terreno.fill(Qt::green);
        mapa->terreno = terreno;
        m->draw(false);  // nothing changed yet: still transparent
        // Looked up on each use, so the check still holds if a redraw puts a new node there. It
        // relies on the terrain being the second child of the view's first child.
        auto terrenoNo = [&] { return qobject_cast<Picture*>(m->childNodes().first()->childNodes().at(1)); };
        QVERIFY(terrenoNo()->image().isNull());
        // The signal only marks the map as changed; the next draw(false) is what copies the
        // terrain, scaled to 240 x 80.
        emit mapa->mapChanged();
        m->draw(false);
        QCOMPARE(terrenoNo()->image().size(), QSize(240, 80));
        mapa->terreno = QImage();
        // No signal was sent this time: true forces the redraw, and a null terrain image must
        // clear the old picture.
        m->draw(true);
        QVERIFY(terrenoNo()->image().isNull());
    }
};

QTEST_MAIN(TstMinimapaVista)
#include "tst_minimapa_vista.moc"
