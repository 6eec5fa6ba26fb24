#include "BattleStandIns.h"
#include "GameRun.h"
#include "protocol/BattleTerrain.h"

// The game's battle against the demo server: entered from the start packet,
// played with the keys, left back to the hall.
constexpr qint64 NO_RESULTS_WAIT_MS = 2000;  // the game's wait without a results view
constexpr double HUD_TOP = 522;              // the battle's control band starts here on the stage

class GameBattleTest : public QObject {
    Q_OBJECT
    std::unique_ptr<GameRun> g;
    ViewRecorder views;
    QPointer<QObject> results;

    // The views the battle makes by name, defined before the game loads so that they win.
    void defineViews()
    {
        ViewRecorder* r = &views;
        ClassDef m;
        m.name = QStringLiteral("game.view.smallMap.SmallMapView");
        m.meta = &StandInMinimap::staticMetaObject;
        m.factory = [r] { return new StandInMinimap(r); };
        QVERIFY(g->space->define(std::move(m)));
        ClassDef b;
        b.name = QStringLiteral("volo.view.chat.chatBall.ChatBallTextAreaBoss");
        b.meta = &StandInBalloon::staticMetaObject;
        b.factory = [r] { return new StandInBalloon(r); };
        QVERIFY(g->space->define(std::move(b)));
        ClassDef e;
        e.name = QStringLiteral("game.view.experience.ExpView");
        e.meta = &StandInResults::staticMetaObject;
        e.factory = [this, r] {
            auto* v = new StandInResults(r, [this] { return current(); });
            results = v;
            return v;
        };
        QVERIFY(g->space->define(std::move(e)));
    }

    QObject* controller() { return g->inst(GameName::GameController); }
    QObject* current()
    {
        QObject* gm = g->inst(GameName::GameManager);
        return gm ? gm->property("Current").value<QObject*>() : nullptr;
    }
    QObject* view() { return controller() ? controller()->property("view").value<QObject*>() : nullptr; }
    bool serverLogged(const QString& piece) { return g->f->logLines.join('\n').contains(piece); }
    void enter()
    {
        const auto [user, key] = g->credentials();
        g->startGame(user, key);
        QVERIFY2(g->pump([&] { return g->hallBuilt(); }), qPrintable(g->log.join('\n')));
        QVERIFY(GameSpace::call<bool>(controller(), "requestBattle", false, 1));
        QVERIFY2(g->pump([&] { return current() && view() && view()->property("myTurn").toBool(); }),
                 qPrintable(g->log.join('\n')));
    }

private slots:
    void init() { g = std::make_unique<GameRun>(QStringLiteral(VORNAK_GAME_FILES)); }
    void cleanup()
    {
        g->finish();
        g.reset();
    }

    void aStartPacketEntersTheBattleAndLeavingReturnsToTheHall()
    {
        enter();
        QObject* info = current();
        QCOMPARE(info->property("gameMode").toInt(), 7);
        QCOMPARE(info->property("roomType").toInt(), 4);
        QCOMPARE(info->property("livings").toList().size(), 2);
        QObject* self = info->property("selfGamePlayer").value<QObject*>();
        QVERIFY(self);
        QCOMPARE(self->property("NickName").toString(), QStringLiteral("Demo"));
        QCOMPARE(g->state(), QStringLiteral("fighting"));
        Node* layer = qobject_cast<Node*>(GameSpace::call<QObject*>(g->inst(GameName::LayerManager), "getLayerByType", nullptr, 0));
        QVERIFY(layer && layer->childNodes().contains(qobject_cast<Node*>(view())));
        QObject* map = info->property("mapView").value<QObject*>();
        QVERIFY(map);
        QCOMPARE(map->property("mapWidth").toInt(), 2000);
        QVERIFY(!map->property("ground").value<QImage>().isNull());
        // On the player's turn the camera, moved by the game's own minimap, shows the tank above the controls.
        auto* mapNode = qobject_cast<Node*>(map);
        QVERIFY(mapNode);
        const QPointF tank = self->property("pos").toPointF() + mapNode->pos();
        QVERIFY2(tank.x() >= 0 && tank.x() <= 1000 && tank.y() >= 60 && tank.y() <= HUD_TOP,
                 qPrintable(QStringLiteral("tank at %1,%2 on the stage").arg(tank.x()).arg(tank.y())));

        // Giving up: the server ends the battle, the game waits for no results view and goes back.
        QVERIFY(GameSpace::invoke(controller(), "leave"));
        QVERIFY2(g->pump([&] { return !current(); }), qPrintable(g->log.join('\n')));
        QCOMPARE(g->state(), QStringLiteral("main"));
        QVERIFY(serverLogged(QStringLiteral("o jogador desistiu")));
        QVERIFY(!view());
        QVERIFY(!layer->childNodes().isEmpty());
        for (Node* n : layer->childNodes())
            QVERIFY(n->name() != QLatin1String("GameView"));
        QVERIFY(g->hallBuilt());
    }

    void theViewsMadeByNameAreDrivenAndTheResultsEndTheBattle()
    {
        defineViews();
        enter();
        QCOMPARE(views.mapWidth, 2000);
        QCOMPARE(views.restores, 1);
        QCOMPARE(views.hardLevel, 0);
        QCOMPARE(views.markers, 2);
        QVERIFY(views.toPlayer >= 1);
        QVERIFY(!views.texts.isEmpty());  // the boss's greeting
        g->f->rt.clock.advance(200);
        QVERIFY(views.screenMoves > 0);

        QVERIFY(view()->property("turnText").toString().startsWith(QStringLiteral("Sua vez")));
        QVERIFY(GameSpace::invoke(controller(), "leave"));
        QVERIFY2(g->pump([&] { return views.shows > 0; }), qPrintable(g->log.join('\n')));
        // The results view reads the battle as the server closed it, and the battle waits for it.
        QCOMPARE(views.gained, 20 + 14);  // a loss's 20, and 0.7 of it for the demo's VIP level 13
        QVERIFY(!views.win);
        // Behind the results the turn is over: no countdown, no aiming, no charge.
        const QString turnShown = view()->property("turnText").toString();
        QVERIFY2(!turnShown.startsWith(QStringLiteral("Sua vez")), qPrintable(turnShown));
        QVERIFY(!view()->property("myTurn").toBool());
        g->stage->key(Qt::Key_Space);
        QVERIFY(!view()->property("charging").toBool());
        g->stage->keyUp(Qt::Key_Space);
        g->f->rt.clock.advance(NO_RESULTS_WAIT_MS * 3);
        QCOMPARE(view()->property("turnText").toString(), turnShown);
        QVERIFY(current());
        QCOMPARE(g->state(), QStringLiteral("fighting"));
        QVERIFY(results);
        GameSpace::invoke(results.data(), "finish");
        QVERIFY(!current());
        QCOMPARE(g->state(), QStringLiteral("main"));
        QCOMPARE(views.disposes, 1);
        QVERIFY(views.balloonDisposes >= 1);
        delete results.data();  // a real results view disposes itself
    }

    void aimAndChargeGoByTimeAtAnyFrameRate_data()
    {
        QTest::addColumn<double>("fps");
        QTest::addColumn<bool>("touch");
        QTest::addColumn<bool>("slideOff");  // the finger leaves the button before it lifts
        QTest::newRow("keys at 60") << 60.0 << false << false;
        QTest::newRow("keys at 30") << 30.0 << false << false;
        QTest::newRow("keys lowered to 12") << 12.0 << false << false;
        QTest::newRow("buttons at 30") << 30.0 << true << false;
        QTest::newRow("buttons, lifted off them") << 60.0 << true << true;
    }
    void aimAndChargeGoByTimeAtAnyFrameRate()
    {
        QFETCH(double, fps);
        QFETCH(bool, touch);
        QFETCH(bool, slideOff);
        enter();
        // Holding a key, or pressing an on-screen button and lifting the finger.
        auto press = [&](int key, const char* button) {
            if (!touch)
                return void(g->stage->key(key));
            Node* b = GameRun::named(qobject_cast<Node*>(view()), QString::fromLatin1(button));
            QVERIFY(b);
            g->stage->pointer(PointerType::Down, b->parentNode()->toStage(b->boundsInParent().center()), 1, true);
        };
        auto lift = [&](int key, const char* button) {
            if (!touch)
                return g->stage->keyUp(key);
            Node* b = GameRun::named(qobject_cast<Node*>(view()), QString::fromLatin1(button));
            QVERIFY(b);
            g->stage->pointer(PointerType::Up, slideOff ? QPointF(500, 200) : b->parentNode()->toStage(b->boundsInParent().center()),
                              1, true);
        };
        g->f->rt.clock.setFrameRate(fps);
        QObject* v = view();
        const double frame = 1000.0 / fps;
        const double before = v->property("angle").toDouble();
        press(Qt::Key_Up, "angulo_mais");
        g->f->rt.clock.advance(500);
        lift(Qt::Key_Up, "angulo_mais");
        const double turned = v->property("angle").toDouble() - before;
        QVERIFY2(qAbs(turned - 20) <= 40 * frame / 1000 + 0.01, qPrintable(QString::number(turned)));

        press(Qt::Key_Space, "atirar");
        press(Qt::Key_Space, "atirar");  // a key's auto-repeat (a second touch) does not restart the charge
        g->f->rt.clock.advance(1000);
        const double power = v->property("power").toDouble();
        QVERIFY2(qAbs(power - 55) <= 55 * frame / 1000 + 0.01, qPrintable(QString::number(power)));
        lift(Qt::Key_Space, "atirar");
        QVERIFY(!v->property("charging").toBool());
        QVERIFY(!v->property("myTurn").toBool());

        // The server's shot flies, lands and digs the map where it landed.
        QObject* self = current()->property("selfGamePlayer").value<QObject*>();
        QVERIFY2(g->pump([&] { return !self->property("route").toList().isEmpty(); }), qPrintable(g->log.join('\n')));
        QVERIFY(serverLogged(QStringLiteral("batalha #")));
        const QPointF landed = self->property("route").toList().last().toPointF();
        QObject* map = current()->property("mapView").value<QObject*>();
        const QImage ground = map->property("ground").value<QImage>();
        if (QRectF(0, 0, ground.width(), ground.height()).contains(landed))
            QCOMPARE(qAlpha(ground.pixel(landed.toPoint())), 0);
        // Then the boss plays and the turn comes back to the player.
        QVERIFY2(g->pump([&] { return current()->property("turn").toInt() == 3 && v->property("myTurn").toBool(); }),
                 qPrintable(g->log.join('\n')));
        QVERIFY(!current()->property("livings").toList().last().value<QObject*>()->property("route").toList().isEmpty());
    }

    // A press and release quicker than a frame, as a tapped key or button gives.
    void aTapTurnsTheAimOneDegree_data()
    {
        QTest::addColumn<bool>("touch");
        QTest::addColumn<int>("dir");
        QTest::newRow("Up key") << false << 1;
        QTest::newRow("Down key") << false << -1;
        QTest::newRow("up button") << true << 1;
        QTest::newRow("down button") << true << -1;
    }
    void aTapTurnsTheAimOneDegree()
    {
        QFETCH(bool, touch);
        QFETCH(int, dir);
        enter();
        QObject* v = view();
        const double before = v->property("angle").toDouble();
        for (int i = 0; i < 2; ++i) {
            if (touch) {
                Node* b = GameRun::named(qobject_cast<Node*>(v), QString::fromLatin1(dir > 0 ? "angulo_mais" : "angulo_menos"));
                QVERIFY(b);
                const QPointF at = b->parentNode()->toStage(b->boundsInParent().center());
                g->stage->pointer(PointerType::Down, at, 1, true);
                g->stage->pointer(PointerType::Up, at, 1, true);
            } else {
                const int key = dir > 0 ? Qt::Key_Up : Qt::Key_Down;
                QVERIFY(g->stage->key(key));
                g->stage->keyUp(key);
            }
        }
        QCOMPARE(v->property("angle").toDouble(), before + 2 * dir);
        g->f->rt.clock.advance(500);  // nothing left turning
        QCOMPARE(v->property("angle").toDouble(), before + 2 * dir);
    }

    // The boss's balloon goes with the camera as its name does, never over the name, and
    // waits hidden while the boss is off the stage.
    void theBossBalloonStaysByTheBossAndOffItsName_data()
    {
        QTest::addColumn<QPointF>("onStage");  // where the camera tries to put the boss; x < 0: the map's far side
        QTest::newRow("in the middle") << QPointF(600, 400);
        QTest::newRow("near the top") << QPointF(500, 120);
        QTest::newRow("near the right edge") << QPointF(940, 200);
        QTest::newRow("off the stage") << QPointF(-1, 300);
    }
    void theBossBalloonStaysByTheBossAndOffItsName()
    {
        QFETCH(QPointF, onStage);
        defineViews();
        enter();
        auto* v = qobject_cast<Node*>(view());
        QObject* map = current()->property("mapView").value<QObject*>();
        QObject* boss = nullptr;
        for (const QVariant& l : current()->property("livings").toList())
            if (l.value<QObject*>()->property("isBoss").toBool())
                boss = l.value<QObject*>();
        QVERIFY(boss);
        const QPointF at = boss->property("pos").toPointF();
        QVERIFY(GameSpace::invoke(view(), "say", boss->property("LivingID").toInt(),
                                  QStringLiteral("Vocês não passarão pela fortaleza!")));
        const QRectF stageRect(0, 0, 1000, 600);
        auto inView = [v](Node* n, const QRectF& r) {
            return QRectF(v->fromStage(n->toStage(r.topLeft())), v->fromStage(n->toStage(r.bottomRight())));
        };
        auto look = [&](QPointF want) {
            if (want.x() < 0)
                GameSpace::invoke(map, "centerAt", 0.0, at.y());
            else
                GameSpace::invoke(map, "centerAt", at.x() - want.x() + 500, at.y() - want.y() + 300);
            g->f->rt.clock.advance(50);
        };
        auto check = [&](bool offExpected) {
            Node* bubble = GameRun::named(v, QStringLiteral("balao"));
            Node* speaker = GameRun::named(v, QStringLiteral("living_%1").arg(boss->property("LivingID").toInt()));
            QVERIFY(bubble && speaker);
            const QRectF plate = inView(speaker, speaker->property("nameplate").toRectF());
            QCOMPARE(!plate.intersects(stageRect), offExpected);
            QCOMPARE(bubble->isVisible(), !offExpected);
            if (offExpected)
                return;
            const QRectF b = inView(bubble->parentNode(), bubble->boundsInParent());
            QVERIFY2(!b.intersects(plate), qPrintable(QStringLiteral("balloon %1,%2 %3x%4, name %5,%6 %7x%8")
                                                          .arg(b.x()).arg(b.y()).arg(b.width()).arg(b.height())
                                                          .arg(plate.x()).arg(plate.y()).arg(plate.width()).arg(plate.height())));
            QVERIFY(stageRect.contains(b));
            QVERIFY(QLineF(b.center(), plate.center()).length() < 300);
        };
        look(onStage);
        check(onStage.x() < 0);
        // The camera back on the boss: the balloon is back beside it.
        look(QPointF(600, 400));
        check(false);
    }

    // The map is shown as tiles. On a stage scaled by a fraction their edges must not
    // round apart into a line of sky, and a hole dug from a tile's first column must
    // not leave that column standing in the tile before it.
    void theTiledMapShowsNoSeamsAndNoStaleColumns()
    {
        enter();
        auto* map = qobject_cast<Node*>(current()->property("mapView").value<QObject*>());
        QVERIFY(map);
        const QImage ground = map->property("ground").value<QImage>();
        const auto solid = [&](int x, int y0, int y1) {
            for (int y = y0; y <= y1; ++y)
                if (qAlpha(ground.pixel(x, y)) != 255)
                    return false;
            return true;
        };
        const auto isSky = [](QRgb c) { return qBlue(c) > qRed(c); };
        // The tile row edge (tiles are 256 px) with the most solid ground across it.
        int EDGE = 0;
        QList<int> columns;
        for (int edge = 256; edge + 12 < ground.height(); edge += 256) {
            QList<int> here;
            for (int x = 40; x < 960; x += 8)
                if (solid(x, edge - 12, edge + 12))
                    here << x;
            if (here.size() > columns.size()) {
                columns = here;
                EDGE = edge;
            }
        }
        QVERIFY2(columns.size() > 20, "the map has no solid ground across a tile edge");

        g->stage->root()->setScaleXY(1.2, 1.2);
        GameSpace::invoke(map, "centerAt", 500.0, double(EDGE));
        const QImage shown = g->stage->grab();
        for (int x : columns) {
            const QPointF at = (QPointF(x, EDGE) + map->pos()) * 1.2;
            for (int dy = -2; dy <= 2; ++dy) {
                const QPoint p(int(at.x()), int(at.y()) + dy);
                if (shown.rect().contains(p))
                    QVERIFY2(!isSky(shown.pixel(p)), qPrintable(QStringLiteral("sky at map %1,%2").arg(x).arg(EDGE + dy)));
            }
        }
        g->stage->root()->setScaleXY(1, 1);

        // A hole whose left side is exactly the second tile column's first pixel.
        const int y = EDGE;
        GameSpace::invoke(map, "dig", 256.0 + 24, double(y), 24.0);
        QCOMPARE(qAlpha(map->property("ground").value<QImage>().pixel(256, y)), 0);
        GameSpace::invoke(map, "centerAt", 256.0, double(y));
        const QImage dug = g->stage->grab();
        const QPointF at = QPointF(256, y) + map->pos();
        QVERIFY2(isSky(dug.pixel(at.toPoint())), "the tile before the hole still shows its first column");
    }

    void aBadStartPacketLeavesTheHallAsItWas()
    {
        const auto [user, key] = g->credentials();
        g->startGame(user, key);
        QVERIFY(g->pump([&] { return g->hallBuilt(); }));
        // The server refuses a mission it does not have: the player is told, nothing changes.
        QVERIFY(GameSpace::call<bool>(controller(), "requestBattle", false, 9));
        QVERIFY(g->pump([&] { return g->log.join('\n').contains(QStringLiteral("batalha recusada: Missão inválida.")); }));
        QVERIFY(!current());
        QCOMPARE(g->state(), QStringLiteral("main"));
        Node* windows = qobject_cast<Node*>(GameSpace::call<QObject*>(g->inst(GameName::LayerManager), "getLayerByType", nullptr, 1));
        QVERIFY(windows && !windows->childNodes().isEmpty());  // the alert with the server's message
    }
};

QTEST_MAIN(GameBattleTest)
#include "tst_batalha_jogo.moc"
