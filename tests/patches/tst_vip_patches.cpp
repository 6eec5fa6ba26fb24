/*
 * Tests the VIP badge, window header, privilege table, chest lists and purchase view by driving a
 * whole game run through its stage, its class space and a server session. Where a test loads the
 * injection module, it does so before the game starts, and any substitute configuration goes in
 * earlier still. Then the hall is entered, views are created by class name, and results are read
 * back through Qt properties. The run and the module live in members that are rebuilt for each
 * test row and torn down in a fixed order afterwards. Some tests also run without the module, to
 * pin down what the game shows by itself.
 */
#include "GameRun.h"
#include "sdk/ITipedDisplay.h"
#include "runtime/Picture.h"
#include <QDateTime>

namespace {

// The server configuration a test chooses: the VIP table, the prices and
// the privileges, in place of the game's own manager.
class ConfigDeTeste : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList VIPExpNeededForEachLv READ tabela)
    Q_PROPERTY(QString getVIPopenPrice READ precos)
    Q_PROPERTY(bool ready READ pronto)
public:
    // Total points by level, with level n at index n - 1. An empty list stands for a server that
    // sends no table.
    QVariantList tabela_;
    QVariantList tabela() const { return tabela_; }
    QString precos() const { return QStringLiteral("300|810|1530"); }
    bool pronto() const { return true; }
    Q_INVOKABLE QStringList analyzeData(const QString&) const { return {}; }
    // 99 lies above each level used in this file, so with this configuration no privilege counts
    // as reached.
    Q_INVOKABLE int getPrivilegeMinLevel(int) const { return 99; }
};

// Points needed to hold levels 1 to 15: level 13 needs 13500 (index 12), level 15 needs 21000
// (index 14). Taking the first n entries gives a server whose top level is n.
const QVariantList TABELA15 = {0, 100, 300, 600, 1000, 1600, 2400, 3400, 4600, 6000, 8000, 10500, 13500, 17000, 21000};

}  // namespace

// The app's VIP classes against the reference game: with the injection
// module loaded first (a session) they take the game's place; without it
// the game shows its own.
class TstVipPatches : public QObject {
    Q_OBJECT
    std::unique_ptr<GameRun> g;
    // Keeps a raw pointer to the run's space and logs through g, so it has to go before g does.
    // Declaring it after g gives that order on destruction too, since members are destroyed in
    // reverse.
    std::unique_ptr<Module> injecao;

    // Loads the injection module into the run's space and waits for the outcome. Tests call it
    // before salao(), because the module's classes take the game's place when they are there
    // first.
    void injetar()
    {
        QFile f(QStringLiteral(VORNAK_INJECAO_VMOD));
        QVERIFY(f.open(QIODevice::ReadOnly));
        Module::Options o;
        o.name = QStringLiteral("injecao");
        o.log = [this](const QString& l) { g->log << l; };
        injecao = std::make_unique<Module>(g->space.get(), o);
        // Both spies exist before load() so that a signal emitted during the call itself is still
        // counted.
        QSignalSpy ok(injecao.get(), &Module::loaded);
        QSignalSpy falhou(injecao.get(), &Module::failed);
        injecao->load(f.readAll());
        // Waiting for either signal lets a failed load end the wait at once instead of running
        // into the timeout; the comparison below then tells the two outcomes apart.
        QVERIFY(g->pump([&] { return ok.count() + falhou.count() > 0; }));
        QCOMPARE(ok.count(), 1);
    }
    // Puts a configuration with the given table under the manager's class name. It has to run
    // before injetar() and salao(), so that whatever looks the manager up from then on finds this
    // one.
    void config(const QVariantList& tabela)
    {
        auto* c = new ConfigDeTeste;
        c->tabela_ = tabela;
        auto* cls = new QObject;
        // The class object owns the instance, so deleting cls deletes both.
        c->setParent(cls);
        // QObject declares no such property, so this creates a dynamic one, which imitates a
        // singleton's static Instance. The pointer is stored as a plain QObject*.
        cls->setProperty("Instance", QVariant::fromValue<QObject*>(c));
        QVERIFY(g->space->defineStatic(QString::fromLatin1(GameName::ServerConfigManager), cls));
    }
    // The game in its hall, with the player's VIP state from the server.
    void salao()
    {
        // Logs in and waits twice, because a built hall does not yet mean that the player's VIP
        // data has come. An invalid expiry date marks the data as still missing; tests that read
        // the money or the date, or overwrite the level through vip(), rely on this second wait.
        const auto [user, key] = g->credentials();
        g->startGame(user, key);
        QVERIFY2(g->pump([&] { return g->hallBuilt(); }), qPrintable(g->log.join('\n')));
        QVERIFY(g->pump([&] { return eu()->property("VipExpireDay").toDateTime().isValid(); }));
    }
    // Looks the player object up afresh at each call, so no pointer is kept across runs. The tests
    // use it once the hall has been built.
    QObject* eu() { return g->inst(GameName::PlayerManager)->property("Self").value<QObject*>(); }
    // Creates an object by class name, so the same call yields the app's class or the game's,
    // depending on whether injetar() ran first. Nodes also go on the stage, which the pointer
    // tests need for scene positions and hit testing. The callers end their views with "dispose".
    QObject* criar(const char* nome)
    {
        QObject* o = g->space->create(QString::fromLatin1(nome));
        // The cast gives null both for a null object and for one that is not a node; either is
        // returned without touching the stage.
        if (Node* n = qobject_cast<Node*>(o))
            g->stage->root()->addChild(n);
        return o;
    }
    // Overwrites the player's VIP state. Level and points are set independently, so a caller whose
    // expected text depends on the missing points must choose a pair that fits the table.
    void vip(int nivel, bool ativo, int exp)
    {
        GameSpace::invoke(eu(), "update", QVariantMap{{"VIPLevel", nivel}, {"IsVIP", ativo}, {"VIPExp", exp}});
    }

private slots:
    // Qt Test calls this before each data row as well as each plain test, so money, level and
    // loaded modules never carry over from one row to the next.
    void init() { g = std::make_unique<GameRun>(QStringLiteral(VORNAK_GAME_FILES)); }
    // Tears down from the dependants to the base: the game's module, then the injection module,
    // then the run that owns the space both were using. Each unload is asynchronous, so the module
    // is destroyed after its unloaded signal has arrived, with the spy set up before the call.
    void cleanup()
    {
        if (g->loader) {
            QSignalSpy foi(g->loader.get(), &Module::unloaded);
            g->loader->unload();
            QVERIFY(g->pump([&] { return foi.count() > 0; }));
            g->loader.reset();
        }
        // Null in the rows that run the game alone.
        if (injecao) {
            QSignalSpy foi(injecao.get(), &Module::unloaded);
            injecao->unload();
            QVERIFY(g->pump([&] { return foi.count() > 0; }));
            QVERIFY2(injecao->gone(), "the injection module stayed mapped");
            injecao.reset();
        }
        g->finish();
        g.reset();
    }

    void topLevelAndTooltipFollowTheServerTable_data()
    {
        // When true, config() is not called and the table column stays empty and unused.
        QTest::addColumn<bool>("doServidor");  // the site's own configuration
        QTest::addColumn<QVariantList>("tabela");
        QTest::addColumn<int>("topo");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<int>("exp");
        QTest::addColumn<QString>("dica");
        QTest::addColumn<QString>("proximo");
        // Level 15 needs 21000 points, and 21000 - 18000 leaves the 3000 in the tip.
        QTest::newRow("site table, level 14") << true << QVariantList() << 15 << 14 << 18000 << "Faltam 3000 pontos de VIP para o nível 15."
                                               << "Nv 15";
        QTest::newRow("site table, level 15") << true << QVariantList() << 15 << 15 << 22000 << "Você está no nível VIP mais alto."
                                               << "";
        // With an empty table the top falls back to 12, so a level 12 player is already at the end
        // and has no next label.
        QTest::newRow("no table, level 12") << false << QVariantList() << 12 << 12 << 11000
                                            << "Você está no nível VIP mais alto." << "";
        // The first 13 entries end in 13500, so the top is 13 and 13500 - 11000 = 2500 points are
        // missing.
        QTest::newRow("13-level table, level 12") << false << TABELA15.mid(0, 13) << 13 << 12 << 11000
                                                  << "Faltam 2500 pontos de VIP para o nível 13." << "Nv 13";
    }
    // Checks that the top level comes from the configuration and that the badge and the header
    // draw the same conclusion from it.
    void topLevelAndTooltipFollowTheServerTable()
    {
        QFETCH(bool, doServidor);
        QFETCH(QVariantList, tabela);
        QFETCH(int, topo);
        QFETCH(int, nivel);
        QFETCH(int, exp);
        QFETCH(QString, dica);
        QFETCH(QString, proximo);
        if (!doServidor)
            config(tabela);
        injetar();
        salao();
        // The badge and header classes are asked separately, as each answers for itself. No row
        // expects -1, so falling back to it fails the comparison.
        QCOMPARE(GameSpace::call<int>(g->cls(GameName::VipLevelIcon), "vkVipMax", -1), topo);
        QCOMPARE(GameSpace::call<int>(g->cls(GameName::VipFrameHead), "vkVipMax", -1), topo);
        vip(nivel, true, exp);
        QObject* badge = criar(GameName::VipLevelIcon);
        QVERIFY(GameSpace::invoke(badge, "setInfo", eu(), true, false));
        QCOMPARE(badge->property("tipData").toString(), dica);
        QObject* head = criar(GameName::VipFrameHead);
        QCOMPARE(head->property("levelText").toString(), QStringLiteral("Nv %1").arg(nivel));
        QCOMPARE(head->property("nextLevelText").toString(), proximo);
        // An empty next label marks the rows at the top level. The text has the form "a/b", and
        // the size check must come first because both halves are indexed.
        if (proximo.isEmpty()) {
            // At the top the bar is full.
            const QStringList p = head->property("progressText").toString().split('/');
            QCOMPARE(p.size(), 2);
            QCOMPARE(p[0], p[1]);
        }
        GameSpace::invoke(head, "dispose");
        GameSpace::invoke(badge, "dispose");
    }

    void badgePicturesAboveTwelveAreTheApps_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("ativo");
        QTest::addColumn<int>("exp");
        QTest::addColumn<int>("tamanho");  // 0 big, 1 small
        QTest::addColumn<QString>("figura");
        // Compared in the rows without a picture; where a picture is expected the frame must be 0.
        // The small frames here run at level + 14: level 1 gives 15, level 12 gives 26, level 16
        // gives 30.
        QTest::addColumn<int>("quadro");
        QTest::newRow("13 small") << 13 << true << 14000 << 1 << "asset.seniorVipIcon.small_13" << 0;
        // An inactive player with points keeps the level's picture, while the "never VIP" row,
        // inactive with 0 points, gets frame 14, one below level 1.
        QTest::newRow("13 former VIP") << 13 << false << 14000 << 1 << "asset.seniorVipIcon.small_13" << 0;
        QTest::newRow("14 big") << 14 << true << 18000 << 0 << "asset.seniorVipIcon.big_14" << 0;
        QTest::newRow("15 small") << 15 << true << 22000 << 1 << "asset.seniorVipIcon.small_15" << 0;
        QTest::newRow("12 small") << 12 << true << 11000 << 1 << "" << 26;
        QTest::newRow("12 big") << 12 << true << 11000 << 0 << "" << 13;
        QTest::newRow("1 small") << 1 << true << 0 << 1 << "" << 15;
        QTest::newRow("never VIP") << 3 << false << 0 << 1 << "" << 14;
        QTest::newRow("16 has no picture") << 16 << true << 30000 << 1 << "" << 30;
    }
    void badgePicturesAboveTwelveAreTheApps()
    {
        QFETCH(int, nivel);
        QFETCH(bool, ativo);
        QFETCH(int, exp);
        QFETCH(int, tamanho);
        QFETCH(QString, figura);
        QFETCH(int, quadro);
        injetar();
        salao();
        // Lives on the stack, so the badge showing it must be disposed before the function ends,
        // as it is below.
        QObject outro;  // another player's record: the level is shown as given
        outro.setProperty("ID", -7);
        outro.setProperty("VIPLevel", nivel);
        outro.setProperty("IsVIP", ativo);
        outro.setProperty("VIPExp", exp);
        QObject* badge = criar(GameName::VipLevelIcon);
        // The size is set before the record, so that setInfo already picks the picture or frame
        // for the right size.
        GameSpace::invoke(badge, "setSize", tamanho);
        GameSpace::invoke(badge, "setInfo", static_cast<QObject*>(&outro), true, true);
        QCOMPARE(badge->property("picture").toString(), figura);
        if (!figura.isEmpty()) {
            QCOMPARE(badge->property("frame").toInt(), 0);
            // The app's picture is expected as the badge's last child. Checking its image as well
            // proves that the asset was really found, which the name alone would not.
            auto* pic = qobject_cast<Picture*>(qobject_cast<Node*>(badge)->childNodes().last());
            QVERIFY(pic);
            QVERIFY(!pic->image().isNull());
        } else {
            QCOMPARE(badge->property("frame").toInt(), quadro);
        }
        // Another player's badge names just the level; the missing points appear in the tip of the
        // player's own badge.
        QCOMPARE(badge->property("tipData").toString(), QStringLiteral("VIP nível %1").arg(nivel));
        QObject* dicas = g->inst(GameName::ShowTipManager);
        // The tip must be registered while the badge lives and gone after dispose, or the manager
        // would go on holding a badge that has ended.
        QVERIFY(GameSpace::call<bool>(dicas, "hasTip", false, badge));
        GameSpace::invoke(badge, "dispose");
        QVERIFY(!GameSpace::call<bool>(dicas, "hasTip", true, badge));
    }

    void privilegeTable_data()
    {
        QTest::addColumn<bool>("comApp");
        // Serves both as the expected column count and as the player's level, which puts the
        // marker under the last column.
        QTest::addColumn<int>("colunas");
        QTest::newRow("session") << true << 15;
        QTest::newRow("game alone") << false << 12;
    }
    void privilegeTable()
    {
        QFETCH(bool, comApp);
        QFETCH(int, colunas);
        if (comApp)
            injetar();
        salao();
        vip(colunas, true, 30000);
        QObject* view = criar(GameName::LevelPrivilegeView);
        QCOMPARE(view->property("columns").toInt(), colunas);
        // The marker stands under the player's column, (level - 1) x 45 px right of column 1.
        QObject* marker = view->property("marker").value<QObject*>();
        QVERIFY(marker && qobject_cast<Node*>(marker)->isVisible());
        // For 15 columns this is 158 + 14 x 45 = 788, for 12 columns 158 + 11 x 45 = 653.
        QCOMPARE(qobject_cast<Node*>(marker)->x(), 158.0 + (colunas - 1) * 45);
        if (comApp) {
            const QList<QObject*> rows = view->property("rows").value<QList<QObject*>>();
            QStringList nomes;
            for (QObject* r : rows)
                nomes << r->objectName();
            // The order matters beyond this comparison: the checks below pick rows by index, such
            // as 6 for VIPTakeCardDisCount and 15 for VIPBenediction.
            QCOMPARE(nomes, (QStringList{"VIPRwardInfo", "VIPRateForGP", "VIPStrengthenEx", "VIPQuestStar", "VIPBruiedStar",
                                          "VIPExtraBindMoneyUpper", "VIPTakeCardDisCount", "VIPLotteryNoTime", "VIPBossBattle",
                                          "CanBuyFert", "FarmAssistant", "PetFifthSkill", "LoginSysNotice", "VIPMetalRelieve",
                                          "VIPWeekly", "VIPBenediction", "VIPRingStation"}));
            for (QObject* r : rows)
                QVERIFY2(r->property("cells").toInt() == 15, qPrintable(r->objectName()));
            QStringList premios = rows[0]->property("cellTexts").toStringList();
            // Index 11 is level 12, so this covers levels 12 to 15, which share one chest.
            QCOMPARE(premios.mid(11), (QStringList{"item:112206", "item:112206", "item:112206", "item:112206"}));
            QCOMPARE(premios.first(), QStringLiteral("item:112112"));
            // Each reward is the game's item cell holding its chest, with the item's tooltip.
            QObject* dicas = g->inst(GameName::ShowTipManager);
            QStringList itens;
            // Children that show no tip, such as captions, fail the interface cast and are
            // skipped, so the count of 15 below covers the item cells.
            for (Node* n : qobject_cast<Node*>(rows[0])->childNodes())
                if (auto* t = qobject_cast<ITipedDisplay*>(n)) {
                    QVERIFY(GameSpace::call<bool>(dicas, "hasTip", false, static_cast<QObject*>(n)));
                    QCOMPARE(t->tipStyle(), QStringLiteral("core.GoodsTip"));
                    QObject* item = t->tipData().value<QObject*>();
                    QVERIFY(item);
                    itens << item->property("TemplateID").toString() + ":" + item->property("Name").toString();
                }
            QCOMPARE(itens.size(), 15);
            QCOMPARE(itens.first(), QStringLiteral("112112:Baú VIP 1"));
            // Column 15 reuses the level 12 chest, and the item keeps its own name here.
            QCOMPARE(itens.last(), QStringLiteral("112206:Baú VIP 12"));
            // One decimal for the experience bonus; 100 on the cards is a cross, others a tenth.
            QCOMPARE(rows[1]->property("cellTexts").toStringList().mid(0, 2), (QStringList{"1.1", "1.1"}));
            QCOMPARE(rows[1]->property("cellTexts").toStringList().last(), QStringLiteral("2.0"));
            // The first two levels have the raw value 100 and show a cross; "5%" at level 3 stands
            // for a raw 50.
            QCOMPARE(rows[6]->property("cellTexts").toStringList().mid(0, 3), (QStringList{"cross", "cross", "5%"}));
            // The lottery without waiting (privilege 13) starts at level 3 on the demo server.
            QCOMPARE(rows[7]->property("cellTexts").toStringList().mid(1, 2), (QStringList{"cross", "tick"}));
            // Blessings: 1..7 at their levels, then "All" from the level after the seventh.
            const QStringList bencao = rows[15]->property("cellTexts").toStringList();
            QCOMPARE(bencao.first(), QStringLiteral("cross"));
            QCOMPARE(bencao[1], QStringLiteral("Bênção 1"));
            // Index 11 is level 12, where the seventh blessing comes; levels 13 to 15 then show
            // "All".
            QCOMPARE(bencao[11], QStringLiteral("Bênção 7"));
            QCOMPARE(bencao.mid(12), (QStringList{"Bênção All", "Bênção All", "Bênção All"}));
        }
        GameSpace::invoke(view, "dispose");
    }

    // The header's one-line tip over the progress bar shows while the
    // pointer is over its area and hides when the pointer goes.
    void headerTipShowsOnlyWhileThePointerIsOver_data()
    {
        QTest::addColumn<QString>("saida");
        QTest::newRow("mouse moves off") << "move";
        QTest::newRow("mouse leaves the window") << "window";
        QTest::newRow("finger lifts") << "finger";
    }
    // Enters the tip area by mouse or finger, then leaves it in one of three ways. Each way sends
    // a different event, so each needs its own path to hiding the tip.
    void headerTipShowsOnlyWhileThePointerIsOver()
    {
        QFETCH(QString, saida);
        injetar();
        salao();
        vip(13, true, 14000);
        QObject* head = criar(GameName::VipFrameHead);
        Node* area = qobject_cast<Node*>(head->property("tipArea").value<QObject*>());
        QVERIFY(area);
        const QRectF r = area->sceneBoundingRect();
        const QPointF dentro = r.center();
        // The area must be the topmost node at its own centre, otherwise the pointer events below
        // would go to something else.
        QCOMPARE(g->stage->nodeAt(dentro), area);
        QVERIFY(!head->property("tipShown").toBool());
        // The text is ready while the tip is still hidden: 17000 points for level 14 less the
        // 14000 held.
        QCOMPARE(head->property("tipText").toString(), QStringLiteral("Faltam 3000 pontos de VIP para o nível 14."));
        if (saida == QLatin1String("finger")) {
            g->stage->pointer(PointerType::Down, dentro, 1, true);
            QVERIFY(head->property("tipShown").toBool());
            // The finger lifts at the same point, still inside the area, so the lift itself has to
            // hide the tip.
            g->stage->pointer(PointerType::Up, dentro, 1, true);
        } else {
            g->stage->pointer(PointerType::Move, dentro);
            QVERIFY(head->property("tipShown").toBool());
            // A move within the area must leave the tip showing.
            g->stage->pointer(PointerType::Move, dentro + QPointF(4, 0));
            QVERIFY(head->property("tipShown").toBool());
            // The first way moves to a point 40 px below the area. The second gives no position at
            // all, so the tip has to react to the pointer's leaving the window.
            if (saida == QLatin1String("move"))
                g->stage->pointer(PointerType::Move, QPointF(r.center().x(), r.bottom() + 40));
            else
                g->stage->pointerLeft();
        }
        QVERIFY(!head->property("tipShown").toBool());
        GameSpace::invoke(head, "dispose");
    }

    // The own badge with its tip shows a hand; a badge without a tip takes
    // no touches at all.
    void badgeHandAndTouches_data()
    {
        QTest::addColumn<bool>("dica");
        QTest::addColumn<bool>("semToque");
        QTest::addColumn<bool>("toca");
        QTest::addColumn<bool>("mao");
        QTest::newRow("tip and tap") << true << false << true << true;
        // Still interactive, because the tip needs the pointer events, but with the arrow cursor
        // since a tap does nothing.
        QTest::newRow("tip, no tap") << true << true << true << false;
        QTest::newRow("no tip") << false << false << false << false;
    }
    void badgeHandAndTouches()
    {
        QFETCH(bool, dica);
        QFETCH(bool, semToque);
        QFETCH(bool, toca);
        QFETCH(bool, mao);
        injetar();
        salao();
        auto* badge = qobject_cast<Node*>(criar(GameName::VipLevelIcon));
        QVERIFY(GameSpace::invoke(badge, "setInfo", eu(), dica, semToque));
        QCOMPARE(badge->interactive(), toca);
        // The cursor is worked out from the node under the pointer, so the pointer must be moved
        // onto the badge before the cursor is read.
        const QPointF em = badge->sceneBoundingRect().center();
        g->stage->pointer(PointerType::Move, em);
        QCOMPARE(g->stage->cursor(), mao ? Qt::PointingHandCursor : Qt::ArrowCursor);
        GameSpace::invoke(badge, "dispose");
    }

    // The chest lists are kept in several places: a field of the game's window class, and a method
    // and properties of the purchase view's class. Each must reach level 15 by repeating the level
    // 12 chest.
    void chestListsReachLevel15()
    {
        injetar();
        salao();
        QObject* badge = criar(GameName::VipLevelIcon);
        QVERIFY(badge);
        const QStringList doJogo = g->space->field(QString::fromLatin1(GameName::VipViewFrame), "_vipChestsArr").toStringList();
        // This list has 16 entries, one more than there are levels; indices 11 to 15 all hold the
        // same chest.
        QCOMPARE(doJogo.size(), 16);
        QCOMPARE(doJogo.mid(11), QStringList(5, QStringLiteral("112206")));
        QObject* compra = g->cls(GameName::GiveYourselfOpenView);
        const QVariantList modelos = GameSpace::call<QVariantList>(compra, "getVipinfo", QVariantList());
        QCOMPARE(modelos.size(), 15);
        // Indices 12 to 14 are levels 13 to 15.
        for (int i = 12; i < 15; ++i)
            QCOMPARE(modelos[i].value<QObject*>()->property("TemplateID").toInt(), 112206);
        QCOMPARE(compra->property("VIP_LEVEL13").toString(), QStringLiteral("112206"));
        QCOMPARE(compra->property("vip_reward_arr").toList().size(), 15);
        GameSpace::invoke(badge, "dispose");
    }

    void threeMonthsConfirmedBuys90DaysAtTheSecondPrice()
    {
        injetar();
        salao();
        // Taken before the purchase, so that the checks below compare differences and do not
        // depend on the demo character's actual balance or expiry date.
        const int antes = eu()->property("Money").toInt();
        const QDateTime vence = eu()->property("VipExpireDay").toDateTime();
        QObject* view = criar(GameName::GiveYourselfOpenView);
        // The player already has VIP, so the view offers renewal in place of opening.
        QVERIFY(view->property("renewShown").toBool());
        QVERIFY(!view->property("openShown").toBool());
        // Options count from 0, so 1 is the second one: three months for 810.
        QVERIFY(GameSpace::invoke(view, "choose", 1));
        QCOMPARE(view->property("price").toInt(), 810);
        QCOMPARE(view->property("durationText").toString(), QStringLiteral("3 meses"));
        QVERIFY(GameSpace::invoke(view, "openOrRenew"));
        QObject* confirma = view->property("confirmation").value<QObject*>();
        QVERIFY(confirma);
        // Answer 2 confirms. The money drops after the server's reply, hence the pump before the
        // remaining checks.
        QVERIFY(GameSpace::invoke(confirma, "answer", 2));
        QVERIFY(g->pump([&] { return eu()->property("Money").toInt() == antes - 810; }));
        // The 90 days are added to the old expiry date, not to today, so a renewal loses no
        // remaining time.
        QCOMPARE(eu()->property("VipExpireDay").toDateTime(), vence.addDays(90));
        QVERIFY(!view->property("confirmation").value<QObject*>());
        QCOMPARE(view->property("moneyText").toString(), QStringLiteral("%1 cupons").arg(antes - 810));
        GameSpace::invoke(view, "dispose");
    }

    void shortOfCouponsKeepsTheConfirmationOpen()
    {
        injetar();
        salao();
        // Both balances are lowered, so that neither can pay for the option chosen by default.
        GameSpace::invoke(eu(), "update", QVariantMap{{"Money", 100}, {"Gift", 100}});
        QObject* view = criar(GameName::GiveYourselfOpenView);
        QVERIFY(GameSpace::invoke(view, "openOrRenew"));
        QObject* confirma = view->property("confirmation").value<QObject*>();
        QVERIFY(GameSpace::invoke(confirma, "answer", 2));
        // The very same object must remain: neither closed nor replaced by a second confirmation.
        QCOMPARE(view->property("confirmation").value<QObject*>(), confirma);
        QVERIFY(g->log.filter("vip: compra").isEmpty());
        GameSpace::invoke(view, "dispose");
    }

    // Follows the chest through its two boxes: "reward" opens the information box, its answer 2
    // opens the award box, and that box's answer 2 takes the chest.
    void takingTheChestHidesTheRewardButton()
    {
        injetar();
        salao();
        QVERIFY(eu()->property("canTakeVipReward").toBool());
        QObject* view = criar(GameName::GiveYourselfOpenView);
        QVERIFY(view->property("rewardShown").toBool());
        QVERIFY(view->property("blinking").toBool());
        QVERIFY(GameSpace::invoke(view, "reward"));
        QObject* info = view->property("infoBox").value<QObject*>();
        QVERIFY(info);
        // Levels 13 and 14, both with the level-12 chest, each named by its own level.
        QStringList modelos;
        for (const QVariant& v : info->property("items").toList())
            modelos << v.toMap().value("TemplateID").toString();
        QCOMPARE(modelos, (QStringList{"112206", "112206"}));
        QCOMPARE(info->property("labels").toStringList(), (QStringList{"Baú VIP 13", "Baú VIP 14"}));
        QVERIFY(GameSpace::invoke(info, "answer", 2));
        QObject* premio = view->property("awardBox").value<QObject*>();
        QVERIFY(premio);
        QCOMPARE(premio->property("boxType").toInt(), 2);
        QVERIFY(GameSpace::invoke(premio, "answer", 2));
        // Checked before any pump, so the button must hide and stop blinking at once, without
        // waiting for the server.
        QVERIFY(!view->property("rewardShown").toBool());
        QVERIFY(!view->property("blinking").toBool());
        // The server gave the chest and says so.
        QVERIFY(g->pump([&] { return !g->log.filter("vip: bau aceita").isEmpty(); }));
        QVERIFY(!eu()->property("canTakeVipReward").toBool());
        GameSpace::invoke(view, "dispose");
        // An ended view no longer follows the player.
        GameSpace::invoke(eu(), "update", QVariantMap{{"canTakeVipReward", true}});
        QVERIFY(!view->property("rewardShown").toBool());
        QVERIFY(!view->property("blinking").toBool());
    }

    void sessionShowsTheAppsViewsAndTheGameAloneItsOwn_data()
    {
        QTest::addColumn<bool>("comApp");
        QTest::newRow("session") << true;
        QTest::newRow("game alone") << false;
    }
    // Walks the same path with and without the module, from the hall's badge through the window it
    // opens to closing and reopening it, and expects the app's values in one case and the game's
    // in the other.
    void sessionShowsTheAppsViewsAndTheGameAloneItsOwn()
    {
        QFETCH(bool, comApp);
        if (comApp)
            injetar();
        salao();
        // The hall's badge is the demo character's, level 13.
        QObject* badge = g->hall()->property("badge").value<QObject*>();
        QVERIFY(badge);
        QCOMPARE(badge->property("picture").toString(), comApp ? QStringLiteral("asset.seniorVipIcon.small_13") : QString());
        // By itself the game shows the level 13 character with frame 26, the same small frame as
        // level 12.
        QCOMPARE(badge->property("frame").toInt(), comApp ? 0 : 26);
        g->tap(qobject_cast<Node*>(badge));
        QObject* frame = nullptr;
        // The window may appear some time after the tap, so the controller is polled until it
        // holds a frame.
        QVERIFY(g->pump([&] {
            frame = g->inst(GameName::VipController)->property("frame").value<QObject*>();
            return frame != nullptr;
        }));
        QObject* tabela = frame->property("privileges").value<QObject*>();
        QVERIFY(tabela);
        QCOMPARE(tabela->property("columns").toInt(), comApp ? 15 : 12);
        QObject* head = frame->property("head").value<QObject*>();
        QCOMPARE(head->property("nextLevelText").toString(), comApp ? QStringLiteral("Nv 14") : QString());
        // Asks who supplies the purchase view's class. Without the module the comparison is
        // against null and must come out false, so the class must still have an owner: the game.
        QCOMPARE(g->space->ownerOf(QString::fromLatin1(GameName::GiveYourselfOpenView)) == (injecao ? injecao->services()->owner() : nullptr),
                 comApp);
        // Becomes null when the window is destroyed, which makes it possible to wait for the end
        // without touching a dead pointer.
        QPointer<QObject> fechada = frame;
        GameSpace::invoke(frame, "close");
        QVERIFY(g->pump([&] { return !fechada; }));  // the window and its veil are gone
        // Once closed, the badge opens a fresh window.
        g->tap(qobject_cast<Node*>(badge));
        QObject* again = g->inst(GameName::VipController)->property("frame").value<QObject*>();
        QVERIFY(again);
        GameSpace::invoke(again, "close");
    }
};

// Supplies main(). The generated moc file is included after it because the Q_OBJECT classes are
// defined in this source file and not in a header.
QTEST_MAIN(TstVipPatches)
#include "tst_vip_patches.moc"
