#include "GameRun.h"

// The reference game from the hall to a PvE room and its start button,
// against the demo server: the state follows every screen, the treasure
// box counts the server's time down.
class TstSalaJogo : public QObject {
    Q_OBJECT
    std::unique_ptr<GameRun> g;

    QObject* salas() { return g->inst(GameName::RoomManager); }
    Node* vista() { return qobject_cast<Node*>(salas()->property("view").value<QObject*>()); }

private slots:
    void init()
    {
        g = std::make_unique<GameRun>(QStringLiteral(VORNAK_GAME_FILES));
        const auto [user, key] = g->credentials();
        g->startGame(user, key);
        QVERIFY2(g->pump([&] { return g->hallBuilt(); }), qPrintable(g->log.join('\n')));
        // The welcome notice would take the taps meant for the rooms.
        QVERIFY(g->pump([&] { return g->hall()->property("notice").value<QObject*>() != nullptr; }));
        GameSpace::invoke(g->hall()->property("notice").value<QObject*>(), "close");
    }
    void cleanup()
    {
        g->finish();
        g.reset();
    }

    void caixaDoSalaoSegueOServidor()
    {
        Node* caixa = GameRun::named(qobject_cast<Node*>(g->hall()), QStringLiteral("SmallBoxButton"));
        QVERIFY(caixa);
        QCOMPARE(caixa->property("point").toInt(), 0);
        QVERIFY2(g->pump([&] { return caixa->property("timeText").toString() == QStringLiteral("01min30s"); }),
                 qPrintable(caixa->property("timeText").toString()));
        QCOMPARE(caixa->property("currentType").toInt(), 2);
        g->f->rt.clock.advance(1000);
        QVERIFY(g->pump([&] { return caixa->property("timeText").toString() == QStringLiteral("01min29s"); }));
        // Tapping the closed box before it is due only tells the time left.
        g->tap(caixa);
        QCOMPARE(g->inst(GameName::BossBoxManager)->property("opened").toInt(), 0);
    }

    void doSalaoASalaEDeVolta()
    {
        QCOMPARE(g->state(), QStringLiteral("main"));
        QVERIFY(GameSpace::call<bool>(salas(), "enterRoomList", false));
        QCOMPARE(g->state(), QStringLiteral("roomlist"));
        QVERIFY(g->pump([&] { return vista() && vista()->property("rows").toInt() == 3; }));
        QCOMPARE(GameSpace::qualifiedName(vista()), QStringLiteral("volo.view.roomlist.DungeonRoomListView"));
        // The list's box stands at the PvE list's point.
        QCOMPARE(GameRun::named(vista(), QStringLiteral("SmallBoxButton"))->property("point").toInt(), 3);

        g->tap(GameRun::named(vista(), QStringLiteral("missao1")));
        QVERIFY(g->pump([&] { return g->state() == QLatin1String("dungeon"); }));
        QObject* sala = salas()->property("current").value<QObject*>();
        QVERIFY(sala);
        QCOMPARE(sala->property("missionId").toInt(), 1);
        QCOMPARE(sala->property("roomType").toInt(), 4);
        QVERIFY(sala->property("id").toInt() > 0);
        QCOMPARE(GameRun::named(vista(), QStringLiteral("SmallBoxButton"))->property("point").toInt(), 4);

        // "Sair" goes back to the list.
        g->tap(GameRun::named(vista(), QStringLiteral("sairSala")));
        QCOMPARE(g->state(), QStringLiteral("roomlist"));
        QVERIFY(!salas()->property("current").value<QObject*>());

        QVERIFY(g->pump([&] { return vista() && GameRun::named(vista(), QStringLiteral("missao1")); }));
        // Back in a room, the start button asks the server for the battle of the room's mission.
        g->tap(GameRun::named(vista(), QStringLiteral("missao1")));
        QVERIFY(g->pump([&] { return g->state() == QLatin1String("dungeon"); }));
        g->tap(GameRun::named(vista(), QStringLiteral("iniciar")));
        QVERIFY(g->log.join('\n').contains(QStringLiteral("sala: batalha pedida (missao 1)")));
        QVERIFY(g->pump([&] { return g->f->logLines.join('\n').contains(QStringLiteral("comecou (missao 1)")); }));
        QVERIFY(g->pump([&] { return g->state() == QLatin1String("fighting"); }));
    }

    void daListaDeVoltaAoSalao()
    {
        QVERIFY(GameSpace::call<bool>(salas(), "enterRoomList", false));
        QCOMPARE(g->state(), QStringLiteral("roomlist"));
        QVERIFY(g->pump([&] { return vista() && vista()->property("rows").toInt() == 3; }));
        g->tap(GameRun::named(vista(), QStringLiteral("voltar")));
        QCOMPARE(g->state(), QStringLiteral("main"));
    }

    void salaRecusadaAvisa()
    {
        GameSpace::invoke(salas(), "enterRoomList");
        GameSpace::invoke(salas(), "createRoom", 42);
        QVERIFY(g->pump([&] { return !salas()->property("lastMessage").toString().isEmpty(); }));
        QCOMPARE(salas()->property("lastMessage").toString(), QStringLiteral("Essa missão não existe."));
        QCOMPARE(g->state(), QStringLiteral("roomlist"));
    }
};

QTEST_MAIN(TstSalaJogo)
#include "tst_sala_jogo.moc"
