#include "GameRun.h"
#include "runtime/Picture.h"
#include "runtime/Shape.h"
#include "sdk/Disposeable.h"
#include "sdk/ITipedDisplay.h"
#include "sdk/sala/CaixaTempo.h"
#include "protocol/HallCodes.h"

// The reference game end to end, without the app: both modules loaded from
// the demo site into one space, against the site's game server.
class GameReferenceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<GameRun> g;

private slots:
    void init() { g = std::make_unique<GameRun>(QStringLiteral(VORNAK_GAME_FILES)); }
    void cleanup()
    {
        // If a check inside finish() returns early, g.reset() still destroys loader, space, stage
        // and site in that order, the reverse of their declaration.
        g->finish();
        g.reset();
    }

    void gameOwnClassesReachTheHall()
    {
        const auto [user, key] = g->credentials();
        g->startGame(user, key);
        QVERIFY2(g->pump([&] { return g->hallBuilt(); }), qPrintable(g->log.join('\n')));
        QCOMPARE(g->state(), QStringLiteral("main"));
        QVERIFY(g->isLogin());
        // The game's own three classes were the ones in force.
        QCOMPARE(g->space->meta(QString::fromLatin1(GameName::JsSocket))->className(), "JsSocket");
        QObject* leave = g->cls(GameName::LeavePageManager);
        QCOMPARE(leave->property("lastKind").toString(), QString());
        QObject* socket = g->inst(GameName::SocketManager)->property("socket").value<QObject*>();
        QVERIFY(socket->property("connected").toBool());
        // The hall shows the player the server described.
        QObject* self = g->inst(GameName::PlayerManager)->property("Self").value<QObject*>();
        QCOMPARE(self->property("NickName").toString(), QStringLiteral("Demo"));
        QCOMPARE(self->property("VIPLevel").toInt(), 13);  // the demo character is a VIP of level 13
        QObject* badge = g->hall()->property("badge").value<QObject*>();
        QVERIFY(badge);
        QCOMPARE(badge->property("frame").toInt(), 12 + 14);  // the game's own badge ends at 12
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        QVERIFY(maps.readAll().contains("memfd:vornak-cliente"));  // what finish() checks is gone
        // Interfaces hold across modules: they are matched by their names.
        QVERIFY(qobject_cast<Disposeable*>(g->hall()));
        QVERIFY(qobject_cast<ITipedDisplay*>(badge));
        QVERIFY(!qobject_cast<ITipedDisplay*>(g->hall()));
        QVERIFY(qobject_cast<ITipedDisplay*>(badge)->tipData().toString().contains(QStringLiteral("nível 14")));
        QCOMPARE(g->inst(GameName::ServerConfigManager)->property("VIPExpNeededForEachLv").toList().size(), 15);
        QVERIFY(g->inst(GameName::TimeManager)->property("serverDate").toDateTime().isValid());
        // The site's clock starts at 2026-01-01 00:00 UTC: a Wednesday evening in Brasília.
        QVERIFY2(g->hall()->property("clockText").toString().startsWith(QStringLiteral("21:00:")),
                 qPrintable(g->hall()->property("clockText").toString()));
        QObject* bar = g->space->field(QString::fromLatin1(GameName::DailyButtunBar), "Insance").value<QObject*>();
        QVERIFY(bar && bar->property("inited").toBool());
        QCOMPARE(bar->property("clockText").toString(), QStringLiteral("21:00"));
        QVERIFY(bar->property("complainBtn").value<QObject*>());  // the demo server has feedback on
        QVERIFY(g->pump([&] { return g->hall()->property("notice").value<QObject*>() != nullptr; }));
        // The left column stands on layer 4 under its qualified name and follows its model.
        Node* layer4 = qobject_cast<Node*>(GameSpace::call<QObject*>(g->inst(GameName::LayerManager), "getLayerByType", nullptr, 4));
        Node* column = nullptr;
        for (Node* n : layer4->childNodes())
            if (GameSpace::qualifiedName(n) == QLatin1String(GameName::HallLeftIconView))
                column = n;
        QVERIFY(column);
        QCOMPARE(column->childCount(), 5);
        QObject* model = g->inst(GameName::HallIconManager, "instance")->property("model").value<QObject*>();
        QSignalSpy changed(model, SIGNAL(updateLeftIconView()));
        GameSpace::invoke(model, "removeIcon", QStringLiteral("guilda"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(column->childCount(), 4);
    }

    void windowsAndTheirVeilsStandAboveTheHallsChrome()
    {
        g->defineStandIns();
        const auto [user, key] = g->credentials();
        g->startGame(user, key);
        QVERIFY(g->pump([&] { return g->hallBuilt() && g->hall()->property("notice").value<QObject*>(); }));
        GameSpace::invoke(g->hall()->property("notice").value<QObject*>(), "close");
        QVERIFY(g->pump([&] { return !g->hall()->property("notice").value<QObject*>(); }));
        Node* column = qobject_cast<Node*>(g->hall()->property("column").value<QObject*>());
        QVERIFY(column && column->childCount() > 0);
        const QPointF at = column->toStage(column->childNodes().first()->boundsInParent().center());
        auto inColumn = [&] {
            for (Node* n = g->stage->nodeAt(at); n; n = n->parentNode())
                if (n == column)
                    return true;
            return false;
        };
        QVERIFY(inColumn());
        // Bottom to top: the scenes, the chrome, windows, big windows, alerts over them.
        QObject* layers = g->inst(GameName::LayerManager);
        auto depth = [&](int type) {
            Node* l = qobject_cast<Node*>(GameSpace::call<QObject*>(layers, "getLayerByType", nullptr, type));
            return l && l->parentNode() ? l->parentNode()->childNodes().indexOf(l) : -1;
        };
        QVERIFY(depth(0) < depth(4) && depth(4) < depth(1) && depth(1) < depth(3) && depth(3) < depth(2));
        // "Sair" asks in a window with a veil: the veil, not the column, takes the touch.
        g->tap(g->named(qobject_cast<Node*>(g->hall()), QStringLiteral("sair")));
        Node* layer2 = qobject_cast<Node*>(GameSpace::call<QObject*>(g->inst(GameName::LayerManager), "getLayerByType", nullptr, 2));
        QVERIFY(g->named(layer2, QStringLiteral("botao1")));
        QVERIFY2(!inColumn(), "the icon column stands over the window's veil");
        g->tap(g->named(layer2, QStringLiteral("botao1")));
        QVERIFY(g->pump([&] { return layer2->childCount() == 0; }));
        QVERIFY(inColumn());
    }

    void hallCouponsFollowEveryAnswerThatChangesTheWallet()
    {
        g->defineStandIns();
        const auto [user, key] = g->credentials();
        g->startGame(user, key);
        QVERIFY(g->pump([&] { return g->hallBuilt(); }));
        QObject* self = g->inst(GameName::PlayerManager)->property("Self").value<QObject*>();
        QCOMPARE(g->hall()->property("couponsText").toString(), QStringLiteral("5.000 cupons"));
        // A month of VIP for 300 coupons.
        QVERIFY(GameSpace::call<bool>(g->inst(GameName::VipController), "sendOpenVip", false, QStringLiteral("Demo"), 30, false));
        QVERIFY2(g->pump([&] { return g->hall()->property("couponsText").toString() == QStringLiteral("4.700 cupons"); }),
                 qPrintable(g->hall()->property("couponsText").toString()));
        QCOMPARE(self->property("Money").toInt(), 4700);
        // The timed box, once due, pays the 50 coupons it announces.
        QObject* box = g->inst(GameName::BossBoxManager);
        g->f->rt.clock.advance(91000);
        GameSpace::invoke(box, "refresh");
        QVERIFY(g->pump([&] { return box->property("boxButtonShowType").toInt() == CaixaTempo::showTypeOpenbox; }));
        GameSpace::invoke(box, "showTimeBox");
        QVERIFY2(g->pump([&] { return g->hall()->property("couponsText").toString() == QStringLiteral("4.750 cupons"); }),
                 qPrintable(g->hall()->property("couponsText").toString()));
        QCOMPARE(self->property("Gift").toInt(), 4750);
        // What the server tells anew (the player's record) agrees: the prize was stored.
        QSignalSpy changed(self, SIGNAL(changed()));
        QObject* sm = g->inst(GameName::SocketManager);
        GameSpace::invoke(sm->property("out").value<QObject*>(), "sendRequest", int(HallCode::PLAYER));
        QVERIFY(g->pump([&] { return changed.count() > 0; }));
        QCOMPARE(self->property("Money").toInt(), 4750);
        QCOMPARE(g->hall()->property("couponsText").toString(), QStringLiteral("4.750 cupons"));
    }

    // The bag cell draws each item by its kind's picture from the game's
    // art; an item of no known kind keeps its gem.
    void bagCellShowsTheKindsPicture_data()
    {
        QTest::addColumn<int>("modelo");
        QTest::addColumn<QString>("figura");
        QTest::newRow("tank") << 13001 << "item_tanque";
        QTest::newRow("potion") << 11001 << "item_pocao";
        QTest::newRow("VIP chest") << 112206 << "item_bau";
        QTest::newRow("unknown item") << 424242 << "";
    }
    void bagCellShowsTheKindsPicture()
    {
        QFETCH(int, modelo);
        QFETCH(QString, figura);
        const auto [user, key] = g->credentials();
        g->startGame(user, key);
        QVERIFY2(g->pump([&] { return g->hallBuilt(); }), qPrintable(g->log.join('\n')));
        QObject* info = g->space->create(QString::fromLatin1(GameName::InventoryItemInfo));
        QVERIFY(info);
        info->setProperty("TemplateID", modelo);
        GameSpace::call<QObject*>(g->inst(GameName::ItemManager), "fill", nullptr, info);
        auto* celula = qobject_cast<Node*>(g->space->create(QString::fromLatin1(GameName::BagCell)));
        QVERIFY(celula);
        g->stage->root()->addChild(celula);
        auto* fundo = new Shape;
        fundo->beginFill(Qt::black, 0);
        fundo->drawRect(0, 0, 68, 68);
        fundo->endFill();
        QVERIFY(GameSpace::invoke(celula, "build", 0, info, true, static_cast<QObject*>(fundo), false));
        QCOMPARE(celula->property("picture").toString(), figura);
        bool temFigura = false;
        for (Node* n : celula->childNodes())
            if (auto* p = qobject_cast<Picture*>(n))
                temFigura = !p->image().isNull() && p->width() == 68;
        QCOMPARE(temFigura, !figura.isEmpty());
        GameSpace::invoke(celula, "dispose");
        delete info;
    }

    void standInsDefinedFirstAreTheOnesUsed()
    {
        g->defineStandIns();
        const auto [user, key] = g->credentials();
        g->startGame(user, key);
        QVERIFY2(g->pump([&] { return g->rec.hides > 0; }), qPrintable(g->log.join('\n')));
        QCOMPARE(g->state(), QStringLiteral("main"));
        // Checked without another wait, so the main loading view may be hidden only once the hall
        // is ready.
        QVERIFY(g->hallBuilt());
        // The game's definitions were ignored; the stand-in socket is the one connected.
        QCOMPARE(g->rec.sockets, 1);
        QCOMPARE(g->rec.connects, QStringList{QStringLiteral("127.0.0.1:%1").arg(g->f->site->gamePort())});
        QObject* socket = g->inst(GameName::SocketManager)->property("socket").value<QObject*>();
        QVERIFY(qobject_cast<RecordingSocket*>(socket->property("bytes").value<QObject*>()));
        // Progress only climbs, ends at 100, then hide() once.
        QVERIFY(g->rec.progress.size() >= 5);
        // Strictly rising, so a repeated value fails as well: 10, 40, 40 would stop at the second
        // 40.
        for (int i = 1; i < g->rec.progress.size(); ++i)
            QVERIFY2(g->rec.progress[i] > g->rec.progress[i - 1], qPrintable(QString::number(g->rec.progress[i])));
        QCOMPARE(g->rec.progress.last(), 100);
        QCOMPARE(g->rec.shows, 1);
        QCOMPARE(g->rec.hides, 1);
        // The hall loaded under the small loading view, which ran to 100 and left.
        QObject* small = g->inst(GameName::SmallLoading);
        QCOMPARE(small->property("progress").toInt(), 100);
        QCOMPARE(small->property("shown").toBool(), false);
        QVERIFY(g->rec.departures.isEmpty());
    }

    void wrongKeyEndsInForcedToLoginWithTheServersMessage()
    {
        g->defineStandIns();
        const auto [user, key] = g->credentials();
        Q_UNUSED(key);
        // The user is genuine and only the key is wrong, so the refusal tested is the one for the
        // key.
        g->startGame(user, QStringLiteral("chave-errada"));
        QVERIFY2(g->pump([&] { return !g->rec.departures.isEmpty(); }), qPrintable(g->log.join('\n')));
        // The server closes the socket after its refusal: still one departure.
        QVERIFY(g->pump([&] { return g->f->logLines.join('\n').contains(QStringLiteral("fechado (login recusado)")); }));
        // Compared only after the site has logged the close, which gives a second departure time
        // to appear in the list.
        QCOMPARE(g->rec.departures, QStringList{QStringLiteral("queda:A chave de sessão venceu. Entre de novo.")});
        QVERIFY(!g->isLogin());
        QCOMPARE(g->rec.hides, 0);
        QVERIFY(!g->hall());
    }

    void serverClosingTheSocketEndsInForcedToLogin()
    {
        g->defineStandIns();
        const auto [user, key] = g->credentials();
        g->startGame(user, key);
        QVERIFY(g->pump([&] { return g->rec.hides > 0; }));
        // Stopped only after loading has ended, so this is the loss of a running session and not a
        // failed login. The SiteFixture itself stays alive, because pump() still moves its clock.
        g->f->site->stop();
        QVERIFY2(g->pump([&] { return !g->rec.departures.isEmpty(); }), qPrintable(g->log.join('\n')));
        QCOMPARE(g->rec.departures, QStringList{QStringLiteral("queda:Desculpe, você está desconectado do servidor.")});
        QVERIFY(!g->isLogin());
    }

    void complaintButtonLoadsItsPartThenOpensTheWindow()
    {
        g->defineStandIns();
        const auto [user, key] = g->credentials();
        g->startGame(user, key);
        QVERIFY(g->pump([&] { return g->rec.hides > 0; }));
        QObject* bar = g->space->field(QString::fromLatin1(GameName::DailyButtunBar), "Insance").value<QObject*>();
        g->tap(qobject_cast<Node*>(bar->property("complainBtn").value<QObject*>()));
        QObject* small = g->inst(GameName::SmallLoading);
        // Checked right after the tap, before any pump() could let the part finish loading.
        QVERIFY(small->property("shown").toBool());  // the window's part is not ready yet
        Node* layer2 = qobject_cast<Node*>(GameSpace::call<QObject*>(g->inst(GameName::LayerManager), "getLayerByType", nullptr, 2));
        // Searches the layer afresh on each look, since the window is added only once its part has
        // loaded, and knows it by its title.
        auto frameOpen = [&] {
            for (Node* n : layer2->childNodes())
                if (n->property("titleText").toString() == QStringLiteral("Fale conosco"))
                    return true;
            return false;
        };
        QVERIFY(g->pump(frameOpen));
        QVERIFY(!small->property("shown").toBool());
        QCOMPARE(small->property("progress").toInt(), 100);
        QVERIFY(g->inst(GameName::SoundManager, "instance")->property("played").toStringList().contains(QStringLiteral("015")));
    }

    // Confirming goes through leaveToLoginPath(), recorded as "login:" with no message, unlike the
    // "queda:" of a forced departure. Cancelling must record nothing.
    void hallExitAskedAndConfirmedLeavesToTheLoginPage_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("departures");
        QTest::newRow("confirmed") << "botao0" << QStringList{QStringLiteral("login:")};
        QTest::newRow("cancelled") << "botao1" << QStringList();
    }
    void hallExitAskedAndConfirmedLeavesToTheLoginPage()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, departures);
        g->defineStandIns();
        const auto [user, key] = g->credentials();
        g->startGame(user, key);
        QVERIFY(g->pump([&] { return g->rec.hides > 0; }));
        g->tap(g->named(qobject_cast<Node*>(g->hall()), QStringLiteral("sair")));
        Node* layer2 = qobject_cast<Node*>(GameSpace::call<QObject*>(g->inst(GameName::LayerManager), "getLayerByType", nullptr, 2));
        QVERIFY(g->rec.departures.isEmpty());  // only asked so far
        // The question is already on layer 2 when the first tap returns, so its button can be
        // looked up without waiting.
        g->tap(g->named(layer2, answer));
        QCOMPARE(g->rec.departures, departures);
        QVERIFY(g->inst(GameName::SoundManager, "instance")->property("played").toStringList().contains(QStringLiteral("008")));
    }
};

QTEST_MAIN(GameReferenceTest)
#include "tst_game_reference.moc"
