#include "BattleWire.h"
#include "WaitFor.h"
#include "game/BattleService.h"
#include "store/BattleStore.h"
#include "game/GameServer.h"
#include "game/HallService.h"
#include "store/SiteContext.h"
#include "store/VipStore.h"
#include <QSqlQuery>

class BattleServerTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;
    // Built on the fixture and declared after it, so it is also destroyed before it.
    std::unique_ptr<BattleWire> w;

    GameServer& game() { return f->site->gameServer(); }
    int logged(const QString& piece) const
    {
        return int(std::count_if(f->logLines.begin(), f->logLines.end(), [&](const QString& l) { return l.contains(piece); }));
    }
    // Runs the event loop until the server wrote a log line with `piece`.
    bool waitLog(const QString& piece) { return waitFor([&] { return logged(piece) > 0; }, 10000); }
    qint64 storedExp()
    {
        return BattleStore(f->site->context().db.connection()).total(1).value_or(-1);
    }
    // Lets the player's turn time out and the boss play its turn after it.
    // Moves the clock, a second at a time (the game server checks its
    // deadlines as often), until `lost` is logged, or by three turns at most.
    void letTurnPass(const QString& lost = QString())
    {
        for (qint64 t = 0; t < BattleService::TURN_MS * 3; t += 1000) {
            if (!lost.isEmpty() && logged(lost) > 0)
                return;
            f->rt.clock.advance(1000);
        }
    }

private slots:
    void init()
    {
        f = std::make_unique<SiteFixture>();
        w = std::make_unique<BattleWire>(*f);
        QVERIFY(w->login());
    }
    void cleanup()
    {
        w.reset();
        f.reset();
    }

    void startChecksTheMission_data()
    {
        QTest::addColumn<int>("mission");
        QTest::addColumn<bool>("ok");
        QTest::newRow("first") << 1 << true;
        QTest::newRow("last") << 3 << true;
        QTest::newRow("zero") << 0 << false;
        QTest::newRow("past the last") << 4 << false;
        QTest::newRow("negative") << -7 << false;
    }
    void startChecksTheMission()
    {
        QFETCH(int, mission);
        QFETCH(bool, ok);
        QCOMPARE(w->start(mission), ok);
        QCOMPARE(game().battles(), ok ? 1 : 0);
        if (ok) {
            QCOMPARE(GameClient::code(w->next()), PacketCode::BATTLE_SAY);
            const QByteArray turn = w->next();
            QCOMPARE(GameClient::code(turn), PacketCode::BATTLE_TURN);
            QVERIFY(w->read(turn));
            QCOMPARE(w->turn, 1);
            QCOMPARE(w->current, 1);  // the player opens
            QVERIFY(qAbs(w->wind) <= 40);
            // A second start while it runs is refused and changes nothing.
            QVERIFY(!w->start(mission));
            QCOMPARE(game().battles(), 1);
        } else {
            QVERIFY(waitLog(QStringLiteral("fora da faixa")));
        }
    }

    void refusedShotsChangeNothing_data()
    {
        QTest::addColumn<quint16>("code");
        QTest::addColumn<int>("turn");
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("power");
        QTest::addColumn<QString>("logged");
        const quint16 F = PacketCode::BATTLE_FIRE;
        QTest::newRow("a later turn") << F << 2 << 50 << 60 << "tiro fora da vez (turno 2";
        QTest::newRow("an old turn") << F << 0 << 50 << 60 << "tiro fora da vez (turno 0";
        QTest::newRow("angle below") << F << 1 << -1 << 60 << "angulo -1 fora da faixa";
        QTest::newRow("angle above") << F << 1 << 181 << 60 << "angulo 181 fora da faixa";
        QTest::newRow("no power") << F << 1 << 50 << 0 << "forca 0 fora da faixa";
        QTest::newRow("too much power") << F << 1 << 50 << 101 << "forca 101 fora da faixa";
        QTest::newRow("a forged shot result") << PacketCode::BATTLE_SHOT << 1 << 50 << 60 << "pacote 43 so sai do servidor";
        QTest::newRow("a forged end") << PacketCode::BATTLE_END << 1 << 1 << 1 << "pacote 46 so sai do servidor";
        QTest::newRow("a forged turn") << PacketCode::BATTLE_TURN << 1 << 1 << 1 << "pacote 41 so sai do servidor";
    }
    void refusedShotsChangeNothing()
    {
        QFETCH(quint16, code);
        QFETCH(int, turn);
        QFETCH(int, angle);
        QFETCH(int, power);
        QFETCH(QString, logged);
        QVERIFY(w->start());
        // The first turn is read before the bad packet goes out, so the next packet in line can
        // only come from what follows.
        QVERIFY(w->read(w->expect(PacketCode::BATTLE_TURN)));
        w->c.send(code, PacketWriter().writeInt(turn).writeInt(angle).writeInt(power).body());
        QVERIFY2(waitLog(logged), qPrintable(f->logLines.join('\n')));
        // The turn is still the player's first: a good shot now is the first one played.
        f->rt.clock.advance(2000);
        w->fire(1, 50, 60);
        // next() and not expect(): had the refused packet drawn an answer or used up the turn,
        // another packet would arrive here in place of the shot.
        const QByteArray shot = w->next();
        QCOMPARE(GameClient::code(shot), PacketCode::BATTLE_SHOT);
        PacketReader in = BattleWire::body(shot);
        QCOMPARE(in.readInt(), 1);
        QCOMPARE(in.readInt(), 1);  // the player's shot
        QCOMPARE(in.readInt(), 50);
        QCOMPARE(in.readInt(), 60);
    }

    void shotOutOfTurnIsRefusedDuringTheBossTurn()
    {
        QVERIFY(w->start());
        QVERIFY(w->read(w->expect(PacketCode::BATTLE_TURN)));
        w->fire(1, 50, 60);
        // The boss's turn comes next; the player's next is turn 3.
        QVERIFY(w->read(w->expect(PacketCode::BATTLE_TURN)));
        QCOMPARE(w->current, 2);
        QVERIFY(w->read(w->expect(PacketCode::BATTLE_TURN)));
        QCOMPARE(w->current, 1);
        QCOMPARE(w->turn, 3);
        f->rt.clock.advance(2000);
        // It is the player's turn again, so the refusal rests on the number alone: 2 is not the
        // current 3.
        w->fire(2, 50, 60);  // the boss's turn, already played
        QVERIFY(waitLog(QStringLiteral("tiro fora da vez (turno 2, a vez e do turno 3)")));
    }

    void aClientThatNeverFiresLosesAfterItsMissedTurns()
    {
        QVERIFY(w->start());
        QVERIFY(w->read(w->expect(PacketCode::BATTLE_TURN)));
        const qint64 before = storedExp();
        for (int missed = 1; missed <= BattleService::MISSED_MAX; ++missed) {
            // Not a moment before its time.
            f->rt.clock.advance(BattleService::TURN_MS / 2);
            game().checkDeadlines();
            QCOMPARE(logged(QStringLiteral("perdido por tempo (%1/").arg(missed)), 0);
            const QString lost = QStringLiteral("perdido por tempo (%1/%2)").arg(missed).arg(BattleService::MISSED_MAX);
            letTurnPass(lost);
            QVERIFY(waitLog(lost));
            if (missed < BattleService::MISSED_MAX) {
                QVERIFY(w->read(w->expect(PacketCode::BATTLE_TURN)));  // the boss
                QVERIFY(w->read(w->expect(PacketCode::BATTLE_TURN)));  // the player again
                QCOMPARE(w->current, 1);
            }
        }
        QVERIFY(w->read(w->expect(PacketCode::BATTLE_END)));
        QVERIFY(!w->won);
        QVERIFY(w->reason.contains(QStringLiteral("tempo esgotado")));
        QCOMPARE(game().battles(), 0);
        QCOMPARE(storedExp(), qMax<qint64>(0, before) + w->gained);
        // Nothing more happens to a battle that ended.
        letTurnPass();
        QCOMPARE(game().battles(), 0);
    }

    void aFloodOfShotsIsRefusedByRate()
    {
        QVERIFY(w->start());
        QVERIFY(w->read(w->expect(PacketCode::BATTLE_TURN)));
        for (int i = 0; i < 60; ++i)
            w->fire(9, 50, 60);  // wrong turn, so none of them plays
        QVERIFY(waitLog(QStringLiteral("tiros demais")));
        QVERIFY(waitFor([&] { return logged(QStringLiteral("recusas demais")) == 1; }, 10000));
        // The log stays bounded however long the flood.
        QCOMPARE(logged(QStringLiteral("batalha: recusado")), BattleService::LOGGED_REFUSALS);
        QCOMPARE(game().connections(), 1);
        // Once the rate allows it again, a good shot plays.
        f->rt.clock.advance(BattleService::SHOT_REFILL_MS * 2);
        w->fire(1, 50, 60);
        QCOMPARE(GameClient::code(w->next()), PacketCode::BATTLE_SHOT);
    }

    void aDroppedClientsBattleEndsAndIsFreed()
    {
        QVERIFY(w->start());
        QCOMPARE(game().battles(), 1);
        const qint64 before = storedExp();
        // abort() closes the socket at once and no leave packet is sent, so the server has to
        // notice the loss by itself.
        w->c.socket.abort();
        QTRY_COMPARE_WITH_TIMEOUT(game().connections(), 0, 10000);
        QCOMPARE(game().battles(), 0);
        QVERIFY(waitLog(QStringLiteral("encerrada sem resultado (o cliente saiu)")));
        QCOMPARE(storedExp(), before);  // no result for a battle nobody finished
    }

    void aWholeBattleIsWonAndItsExperienceStored()
    {
        QVERIFY(w->start());
        int turns = 0;
        while (!w->ended && turns < 40) {
            const QByteArray p = w->next();
            QVERIFY2(!p.isEmpty(), qPrintable(f->logLines.join('\n')));
            QVERIFY(w->read(p));
            if (GameClient::code(p) == PacketCode::BATTLE_TURN && w->current == 1) {
                int angle = 0, power = 0;
                QVERIFY2(w->aimAtBoss(angle, power), qPrintable(QStringLiteral("no aim in wind %1").arg(w->wind)));
                f->rt.clock.advance(3000);
                w->fire(w->turn, angle, power);
                ++turns;
            }
        }
        QVERIFY(w->ended);
        QVERIFY2(w->won, qPrintable(w->reason));
        QCOMPARE(w->living(2).hp, 0);
        QVERIFY(w->living(1).hp > 0);
        // Every shot of the player struck: 4 shots of 260 for the boss's 1000.
        QCOMPARE(turns, 4);
        // The demo character is a VIP of level 13: 1.7 times the experience.
        QCOMPARE(w->vipExp, 175);
        QCOMPARE(w->gained, 100 + 50 + 1000 / 10 + 175);
        QCOMPARE(w->total, w->gained);
        QCOMPARE(storedExp(), qint64(w->gained));
        QCOMPARE(game().battles(), 0);
        // A second battle adds to what is stored.
        QVERIFY(w->start());
        w->c.send(PacketCode::BATTLE_LEAVE, {});
        QVERIFY(w->read(w->expect(PacketCode::BATTLE_END)));
        QVERIFY(!w->won);
        QCOMPARE(w->total, 425 + 20 + 14);
        QCOMPARE(storedExp(), 459);
    }

    void vipExperienceFollowsThePublishedRate_data()
    {
        QTest::addColumn<qint64>("vipExp");     // the character's VIP experience
        QTest::addColumn<qint64>("leftDays");   // negative: expired
        QTest::addColumn<int>("bonus");         // on the 20 of a lost battle
        QTest::newRow("level 13, rate 1.7") << qint64(VipStore::DEMO_TOP_EXP) << 10LL << 14;
        QTest::newRow("level 15, rate 2") << qint64(VipStore::vipTable().last()) << 10LL << 20;
        QTest::newRow("expired VIP") << qint64(VipStore::DEMO_TOP_EXP) << -1LL << 0;
    }
    void vipExperienceFollowsThePublishedRate()
    {
        QFETCH(qint64, vipExp);
        QFETCH(qint64, leftDays);
        QFETCH(int, bonus);
        SiteContext& ctx = f->site->context();
        QVERIFY(ctx.vip->seed(1, VipPlayer{vipExp, 1, ctx.now() + leftDays * 24LL * 3600 * 1000}));
        QVERIFY(w->start());
        w->c.send(PacketCode::BATTLE_LEAVE, {});
        QVERIFY(w->read(w->expect(PacketCode::BATTLE_END)));
        QCOMPARE(w->vipExp, bonus);
        QCOMPARE(w->gained, 20 + bonus);
    }
};

QTEST_GUILESS_MAIN(BattleServerTest)
#include "tst_batalha_servidor.moc"
