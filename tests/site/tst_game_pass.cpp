/*
 * Drives the season pass over the game protocol: a real connection logs in as the demo character,
 * sends sub-commands of packet 765 and decodes the replies. Before each test, init builds a new
 * site and connects, keeping the login announcement aside so that the stream holds just the
 * replies to come. An accepted action is answered by its updates and then a result, a refused one
 * by the result alone, and tests must read them all or the next request would see leftovers.
 * Expected numbers follow from the demo data: 1250 points, free rewards claimed up to level 8, 300
 * shop points and 5000 coupons, eight days into the season. Some tests also change or query the
 * database directly, or move the fixture's clock.
 */
#include "GameClient.h"
#include "PassWire.h"
#include "SiteFixture.h"
#include "protocol/PacketCodes.h"
#include <QSqlQuery>

namespace {
constexpr qint64 DAY = 86400000;
// The demo season started eight days before the fixture's epoch and runs 35 days.
constexpr qint64 SEASON_START = SiteFixture::EPOCH - 8 * DAY;

// Mission ids of the demo season: three daily, then three per week.
constexpr int LOGIN_MISSION = 101, PLAY_MISSION = 102, WIN_MISSION = 103;
// Three ids per week after the daily ones: week w starts at 104 + 3 * (w - 1), so week 3 starts at
// 110.
constexpr int WEEK1_FIRST = 104, WEEK2_FIRST = 107, WEEK3_FIRST = 110;
}

class GamePassTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;
    // Released before the site in cleanup(), so the connection is gone before the server it talks
    // to.
    std::unique_ptr<GameClient> c;

    // A logged-in game connection of the demo character, past its login packets.
    void connectDemo()
    {
        c = demoNoSalao(*f);
        QVERIFY(c);
        // Reading this packet here empties the stream; left in place, it would be taken for the
        // first reply to the next request.
        announced = c->next();
    }
    // Sends one request and collects `count` 765 replies.
    QList<QByteArray> ask(const QList<int>& request, int count)
    {
        // Stops early at a packet of another code or when nothing comes, so a missing reply shows
        // up as a shorter list. The packet that ended the loop is consumed and lost. Asking for
        // fewer replies than the server sends leaves the rest for the next call.
        c->send(PacketCode::PASS, PassWire::request(request));
        QList<QByteArray> out;
        for (int i = 0; i < count; ++i) {
            const QByteArray p = c->next();
            if (GameClient::code(p) != PacketCode::PASS)
                break;
            out.append(p);
        }
        return out;
    }
    // Reduces replies to their sub-command numbers, so one comparison checks how many came and in
    // which order.
    QList<int> kinds(const QList<QByteArray>& packets)
    {
        QList<int> k;
        for (const QByteArray& p : packets)
            k.append(PassWire::kind(p));
        return k;
    }
    // Holding version 1, the current one, brings two replies, state and missions. Both are read
    // although only the first is used, so the missions packet doesn't linger. value(0) yields an
    // empty packet instead of failing when no reply came.
    QVariantMap state() { return PassWire::state(ask({PassCode::ASK_STATE, 1}, 2).value(0)); }
    void sql(const QString& statement)
    {
        // Runs on the site's own connection, so the change is there for the server's next request
        // without a restart.
        QSqlQuery q(f->site->context().db.connection());
        QVERIFY2(q.exec(statement), qPrintable(statement));
    }
    qint64 number(const QString& select)
    {
        QSqlQuery q(f->site->context().db.connection());
        // A failed statement or an empty result gives -1, which none of the expected counts and
        // balances can equal. Only the first row is read, so the query has to single out one
        // value.
        return q.exec(select) && q.next() ? q.value(0).toLongLong() : -1;
    }

    QByteArray announced;

private slots:
    void init()
    {
        f = std::make_unique<SiteFixture>();
        connectDemo();
    }
    void cleanup()
    {
        c.reset();
        f.reset();
    }

    void loginAnnouncesTheOpenPass()
    {
        QCOMPARE(GameClient::code(announced), PacketCode::PASS);
        PacketReader in(announced, PacketHeader::SIZE);
        QCOMPARE(in.readUnsignedByte(), PassCode::OPEN);
        QCOMPARE(in.readInt(), PassCode::RUNNING);
        QCOMPARE(in.readInt(), 1);
        // Checks that the body ends here: an extra field would leave bytes over, a missing one
        // would make the reader fail.
        QVERIFY(in.ok() && in.bytesAvailable() == 0);
    }

    void stateSendsTheConfigurationOnlyToAnOlderOne_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("nothing held") << 0 << QList<int>{20, 2, 3};
        // Version 7 is higher than the server's 1 and still gets the configuration: what counts is
        // being different, not being older.
        QTest::newRow("another version") << 7 << QList<int>{20, 2, 3};
        QTest::newRow("current") << 1 << QList<int>{2, 3};
    }
    void stateSendsTheConfigurationOnlyToAnOlderOne()
    {
        QFETCH(int, held);
        QFETCH(QList<int>, expected);
        const QList<QByteArray> replies = ask({PassCode::ASK_STATE, held}, expected.size());
        QCOMPARE(kinds(replies), expected);
        if (held != 1) {
            const PassWire::Config cfg = PassWire::configuration(replies.first());
            QVERIFY(cfg.ok);
            QCOMPARE(cfg.versao, 1);
            QCOMPARE(cfg.levels, 30);
            QCOMPARE(cfg.boundFlags, cfg.rewards);
            QVERIFY(cfg.unbound > 0 && cfg.unbound < cfg.rewards);
            // Three daily missions plus three for each of five weeks make 18; the daily ones carry
            // week 0.
            QCOMPARE(cfg.missions.size(), 18);
            QCOMPARE(cfg.missions.first().semana, 0);
            QCOMPARE(cfg.missions.last().semana, 5);
            // The index is 104 - 101 + 1 = 4, the fifth entry: after the three daily missions and
            // the first of week 1 comes the second of week 1.
            QCOMPARE(cfg.missions.at(WEEK1_FIRST - 101 + 1).texto, QString("Cause 20.000 de dano"));
        }
        // The state is the last but one reply in both cases: index 1 of three with the
        // configuration, index 0 of two without it.
        const QVariantMap s = PassWire::state(replies.at(expected.size() - 2));
        QVERIFY(s["ok"].toBool());
        QCOMPARE(s["temporada"].toInt(), 1);
        QCOMPARE(s["estado"].toInt(), PassCode::RUNNING);
        // 1250 points at 100 per level make level 12 with 50 left over.
        QCOMPARE(s["nivel"].toInt(), 12);
        QCOMPARE(s["pontosNoNivel"].toInt(), 50);
        QCOMPARE(s["pontosPorNivel"].toInt(), 100);
        QCOMPARE(s["nivelMax"].toInt(), 30);
        QCOMPARE(s["pontosLoja"].toInt(), 300);
        QCOMPARE(s["premium"].toInt(), 0);
        QCOMPARE(s["resgatadoGratis"].toInt(), 8);
        // Eight days into the season one full week has passed, so the second is running.
        QCOMPARE(s["semanaAtual"].toInt(), 2);
        QCOMPARE(s["semanas"].toInt(), 5);
        QCOMPARE(s["inicio"].toDateTime(), QDateTime::fromMSecsSinceEpoch(SEASON_START, Qt::UTC));
        QCOMPARE(s["fim"].toDateTime(), QDateTime::fromMSecsSinceEpoch(SEASON_START + 35 * DAY, Qt::UTC));
        // Rewards can still be claimed for seven days after the season's 35 days.
        QCOMPARE(s["fimResgate"].toDateTime(), QDateTime::fromMSecsSinceEpoch(SEASON_START + 42 * DAY, Qt::UTC));
        QCOMPARE(s["precoHeroi"].toInt(), 1500);
        QCOMPARE(s["precoLenda"].toInt(), 4000);
        QCOMPARE(s["compraNivelLigada"].toBool(), true);
        QCOMPARE(PassWire::missions(replies.last()).size(), 18);
    }

    void missionProgressFollowsTheDemoAndTheLogin()
    {
        const QList<QByteArray> replies = ask({PassCode::ASK_MISSIONS}, 1);
        QCOMPARE(kinds(replies), QList<int>{PassCode::MISSIONS});
        const auto m = PassWire::missions(replies.first());
        QCOMPARE(m.size(), 18);
        // connectDemo() has logged in once, and that alone completes this mission.
        QCOMPARE(m[LOGIN_MISSION].progresso, 1);  // this login
        QVERIFY(m[LOGIN_MISSION].concluida);
        QVERIFY(m[PLAY_MISSION].concluida);
        QVERIFY(!m[WIN_MISSION].concluida);
        QVERIFY(m[WEEK1_FIRST].concluida && !m[WEEK1_FIRST].resgatada);
        QVERIFY(!m[WEEK2_FIRST].concluida && m[WEEK2_FIRST].progresso > 0);
        QVERIFY(m[WEEK3_FIRST].concluida);  // done, but its week has not opened
    }

    void shopListsEveryEntry()
    {
        const QList<QByteArray> replies = ask({PassCode::ASK_SHOP}, 1);
        QCOMPARE(kinds(replies), QList<int>{PassCode::SHOP});
        const PassWire::Shop s = PassWire::shop(replies.first());
        QCOMPARE(s.pontosLoja, 300);
        QCOMPARE(s.entries.size(), 6);
        // The second number is the item template, the third the units per purchase, the fifth the
        // price in pass points and the last the purchases made so far; the purchase test below
        // relies on these positions.
        QCOMPARE(s.entries.first(), (QList<int>{1, 11020, 10, 0, 150, 0, 0}));
    }

    void actions_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QList<int>>("request");
        QTest::addColumn<int>("code");
        QTest::addColumn<QList<int>>("updates");
        // A refused action sends no update, just its result.
        const QList<int> none;
        const QList<int> st{PassCode::STATE};
        using L = QList<int>;
        // The first number of a request is its sub-command: 4 claims level rewards, 5 claims
        // missions, 6 buys a pass, 7 buys levels, 8 buys in the shop. The result repeats it. Code
        // 0 is success and 99 a request the server does not accept as valid.
        QTest::newRow("levels, free track") << "" << L{4, 1} << 0 << st;
        QTest::newRow("levels, paid track without a pass") << "" << L{4, 2} << 3 << none;
        QTest::newRow("levels, paid track with Hero") << "hero" << L{4, 2} << 0 << st;
        QTest::newRow("levels, nothing pending") << "claimed" << L{4, 1} << 1 << none;
        QTest::newRow("levels, unknown track") << "" << L{4, 3} << 99 << none;
        QTest::newRow("levels, while only claiming") << "claiming" << L{4, 1} << 0 << st;
        QTest::newRow("missions, every ready one") << "" << L{5, 0} << 0 << L{2, 3};
        QTest::newRow("missions, one ready") << "" << L{5, 1, WEEK1_FIRST} << 0 << L{2, 3};
        QTest::newRow("missions, week not open yet") << "" << L{5, 1, WEEK3_FIRST} << 1 << none;
        QTest::newRow("missions, not done") << "" << L{5, 2, WIN_MISSION, WEEK2_FIRST} << 1 << none;
        QTest::newRow("missions, count too big") << "" << L{5, 2001} << 99 << none;
        // The count promises three ids and one follows. The whole request is refused, so the valid
        // first id is not claimed either.
        QTest::newRow("missions, ids missing") << "" << L{5, 3, WEEK1_FIRST} << 99 << none;
        QTest::newRow("Hero") << "" << L{6, 1} << 0 << st;
        QTest::newRow("Hero held already") << "hero" << L{6, 1} << 6 << none;
        QTest::newRow("Legend over Hero") << "hero" << L{6, 2} << 0 << st;
        QTest::newRow("Hero without coupons") << "poor" << L{6, 1} << 4 << none;
        QTest::newRow("Hero while only claiming") << "claiming" << L{6, 1} << 2 << none;
        QTest::newRow("unknown pass") << "" << L{6, 3} << 99 << none;
        QTest::newRow("level bought") << "" << L{7, 1} << 0 << st;
        QTest::newRow("level without coupons") << "poor" << L{7, 1} << 4 << none;
        // The "top" set-up gives 3000 points, which at 100 per level is level 30, the last one.
        QTest::newRow("level past the top") << "top" << L{7, 1} << 99 << none;
        QTest::newRow("zero levels") << "" << L{7, 0} << 99 << none;
        QTest::newRow("shop") << "" << L{8, 1, 2} << 0 << L{2, 4};
        QTest::newRow("shop over the limit") << "" << L{8, 3, 2} << 7 << none;
        QTest::newRow("shop without points") << "" << L{8, 4, 1} << 8 << none;
        // At 150 points each the price is 322122547050. Cut to 32 bits it would become -150, which
        // 300 points easily cover, so the answer must be "not enough points" and not a success.
        QTest::newRow("shop quantity that overflows 32 bits") << "" << L{8, 1, 2147483647} << 8 << none;
        QTest::newRow("shop entry unknown") << "" << L{8, 77, 1} << 99 << none;
        QTest::newRow("shop quantity zero") << "" << L{8, 1, 0} << 99 << none;
        // The quantity is missing. The result must differ from a zero quantity only in how the
        // server finds out, not in the code.
        QTest::newRow("shop body cut short") << "" << L{8, 1} << 99 << none;
    }
    void actions()
    {
        QFETCH(QString, before);
        QFETCH(QList<int>, request);
        QFETCH(int, code);
        QFETCH(QList<int>, updates);
        if (before == "hero")
            QCOMPARE(kinds(ask({6, 1}, 2)), (QList<int>{2, 21}));
        if (before == "claimed")
            QCOMPARE(kinds(ask({4, 1}, 2)), (QList<int>{2, 21}));
        if (before == "poor")
            sql("UPDATE wallets SET cupons = 10");
        if (before == "top")
            sql("UPDATE pass_players SET pontos = 3000");
        if (before == "claiming")
            f->rt.clock.advance(27 * DAY + 3600000);
        // Taken after the set-up, since buying Hero or lowering the wallet changes the balance
        // that a refusal must leave alone.
        const qint64 coupons = number("SELECT cupons FROM wallets");
        const qint64 shopPoints = number("SELECT pontos_loja FROM pass_players");

        // One more than the updates, for the result that closes the exchange.
        const QList<QByteArray> replies = ask(request, updates.size() + 1);
        QCOMPARE(kinds(replies), updates + QList<int>{PassCode::RESULT});
        const PassWire::Result r = PassWire::result(replies.last());
        QCOMPARE(r.acao, request.first());
        QCOMPARE(r.codigo, code);
        // The client shows its own text for the known refusals; the others explain themselves.
        QCOMPARE(r.mensagem.isEmpty(), code != 0 && code != 99);
        // A refusal must cost nothing, in coupons or in shop points.
        if (code != 0) {
            QCOMPARE(number("SELECT cupons FROM wallets"), coupons);
            QCOMPARE(number("SELECT pontos_loja FROM pass_players"), shopPoints);
        }
        if (!updates.isEmpty())
            QVERIFY(PassWire::state(replies.first())["ok"].toBool());
    }

    void levelRewardsReachTheBagOnce_data()
    {
        QTest::addColumn<bool>("hero");
        QTest::addColumn<int>("items");
        // The demo has claimed the free track up to level 8 and stands at level 12, which leaves
        // four levels.
        QTest::newRow("free track") << false << 4;     // levels 9 to 12
        QTest::newRow("both tracks") << true << 4 + 13;  // and the paid rewards of 1 to 12, two on level 10
    }
    void levelRewardsReachTheBagOnce()
    {
        QFETCH(bool, hero);
        QFETCH(int, items);
        if (hero)
            ask({6, 1}, 2);
        // Claiming track 2 takes the pending free rewards as well, which is why both counters
        // reach 12 with Hero.
        const QList<QByteArray> replies = ask({4, hero ? 2 : 1}, 2);
        const QVariantMap s = PassWire::state(replies.first());
        QCOMPARE(s["resgatadoGratis"].toInt(), 12);
        QCOMPARE(s["resgatadoPremium"].toInt(), hero ? 12 : 0);
        // Levels are counted, not items: with Hero the paid track starts from level 1, so 12
        // levels are paid out although 17 items arrive.
        QCOMPARE(PassWire::result(replies.last()).mensagem, QString("Você recebeu os prêmios de %1 níveis.").arg(hero ? 12 : 4));
        QCOMPARE(number("SELECT COUNT(*) FROM character_items"), items);
        // A second claim finds nothing and must leave the bag as it was.
        QCOMPARE(PassWire::result(ask({4, hero ? 2 : 1}, 1).value(0)).codigo, PassCode::NOTHING_TO_CLAIM);
        QCOMPARE(number("SELECT COUNT(*) FROM character_items"), items);
    }

    void missionPointsCarryThePassBonus_data()
    {
        QTest::addColumn<int>("pass");
        QTest::addColumn<int>("points");
        // Ready: the two daily ones (20, 30) and week 1 (70, 90, 110); week 3 waits for its week.
        QTest::newRow("free") << 0 << 320;
        // Each reward grows by a fifth, 20 to 24 and 110 to 132, for 384 instead of 320.
        QTest::newRow("Hero, 20%") << 1 << 24 + 36 + 84 + 108 + 132;
        // Half as much again on each reward: 480 in total.
        QTest::newRow("Legend, 50%") << 2 << 30 + 45 + 105 + 135 + 165;
    }
    void missionPointsCarryThePassBonus()
    {
        QFETCH(int, pass);
        QFETCH(int, points);
        if (pass > 0)
            ask({6, pass}, 2);
        // Read after the pass is bought, because Legend adds 500 shop points of its own that are
        // not mission points.
        const int shopBefore = state()["pontosLoja"].toInt();
        const QList<QByteArray> replies = ask({5, 0}, 3);
        QCOMPARE(kinds(replies), (QList<int>{2, 3, 21}));
        const QVariantMap s = PassWire::state(replies.at(0));
        // For the free pass 1250 + 320 = 1570, which is level 15. The same points go to the shop
        // balance as well.
        QCOMPARE(s["pontosTotais"].toInt(), 1250 + points);
        QCOMPARE(s["nivel"].toInt(), (1250 + points) / 100);
        QCOMPARE(s["pontosLoja"].toInt(), shopBefore + points);
        const auto m = PassWire::missions(replies.at(1));
        QVERIFY(m[WEEK1_FIRST].resgatada && m[LOGIN_MISSION].resgatada);
        QVERIFY(!m[WEEK3_FIRST].resgatada);
        QCOMPARE(PassWire::result(ask({5, 0}, 1).value(0)).codigo, PassCode::NOTHING_TO_CLAIM);
    }

    void passesAreChargedInCoupons()
    {
        QCOMPARE(state()["premium"].toInt(), 0);
        ask({6, 1}, 2);
        // Hero leaves 3500 coupons. The upgrade then takes 4000 - 1500 = 2500, leaving 1000, the
        // same as buying Legend outright.
        QCOMPARE(number("SELECT cupons FROM wallets"), 5000 - 1500);
        const QList<QByteArray> replies = ask({6, 2}, 2);
        const QVariantMap s = PassWire::state(replies.first());
        QCOMPARE(s["premium"].toInt(), 2);
        QCOMPARE(s["pontosLoja"].toInt(), 300 + 500);  // the Legend's gift
        QCOMPARE(number("SELECT cupons FROM wallets"), 5000 - 4000);  // the upgrade costs the difference
        QCOMPARE(PassWire::result(replies.last()).mensagem, QString("Passe Lenda ativado!"));
    }

    void shopPurchasesAreCountedAndPaidInPassPoints()
    {
        const QList<QByteArray> replies = ask({8, 1, 2}, 3);
        const PassWire::Shop s = PassWire::shop(replies.at(1));
        // Two purchases at 150 use up the 300 points exactly, so spending the whole balance is
        // allowed.
        QCOMPARE(s.pontosLoja, 0);
        QCOMPARE(s.entries.first().last(), 2);
        // Two purchases of ten units each.
        QCOMPARE(number("SELECT qtd FROM character_items WHERE template_id = 11020"), 20);
        QCOMPARE(PassWire::result(ask({8, 1, 1}, 1).value(0)).codigo, PassCode::NOT_ENOUGH_POINTS);
    }

    void passSurvivesAReconnect()
    {
        ask({4, 1}, 2);
        // Closes the first connection before the second login, so what the state shows afterwards
        // was kept by the server and not by this connection.
        c.reset();
        connectDemo();
        QCOMPARE(state()["resgatadoGratis"].toInt(), 12);
    }

    void seasonsFollowTheCalendar_data()
    {
        QTest::addColumn<qint64>("later");
        QTest::addColumn<int>("temporada");
        QTest::addColumn<int>("estado");
        QTest::addColumn<int>("semana");
        // Day 8 + 15 = 23: three full weeks have passed, so it is week 4.
        QTest::newRow("week 4") << 15 * DAY << 1 << 1 << 4;
        // Day 36 is past the 35 days of play but before day 42. The week stays at 5, the last one.
        QTest::newRow("claiming only") << 28 * DAY << 1 << 2 << 5;
        // Day 43 is past the claiming period of the first season, so the second one runs and is in
        // its first week.
        QTest::newRow("next season") << 35 * DAY << 2 << 1 << 1;
    }
    void seasonsFollowTheCalendar()
    {
        QFETCH(qint64, later);
        QFETCH(int, temporada);
        QFETCH(int, estado);
        QFETCH(int, semana);
        // Raises the claimed level from 8 to 12, so that carrying it over into the next season
        // would show.
        ask({4, 1}, 2);
        f->rt.clock.advance(later);
        const QVariantMap s = state();
        QCOMPARE(s["temporada"].toInt(), temporada);
        QCOMPARE(s["estado"].toInt(), estado);
        QCOMPARE(s["semanaAtual"].toInt(), semana);
        // A new season starts everyone afresh.
        QCOMPARE(s["resgatadoGratis"].toInt(), temporada == 1 ? 12 : 8);
    }

    void unknownAndEmptyRequestsAreLoggedAndIgnored_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("line");
        // 3 is a kind the server sends, the mission list, and not one it accepts as a request.
        QTest::newRow("unknown sub-command") << PassWire::request({3, 1}) << "765/3 desconhecido (ignorado)";
        QTest::newRow("empty body") << QByteArray() << "765 sem subcomando (ignorado)";
    }
    void unknownAndEmptyRequestsAreLoggedAndIgnored()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, line);
        c->send(PacketCode::PASS, body);
        // The heartbeat works as a marker: if its answer is the first packet back, the bad request
        // got no reply and did not close the connection. By then the server has also dealt with
        // that request, so its log line can be checked without waiting.
        c->send(PacketCode::HEARTBEAT, PacketWriter().writeInt(4).body());
        const QByteArray next = c->next();
        QCOMPARE(GameClient::code(next), PacketCode::HEARTBEAT);
        QVERIFY(f->logLines.join('\n').contains(line));
    }
};

QTEST_MAIN(GamePassTest)
#include "tst_game_pass.moc"
