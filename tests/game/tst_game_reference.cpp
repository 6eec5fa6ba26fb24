#include "SiteFixture.h"
#include "StandIns.h"
#include "runtime/ClassSpace.h"
#include "runtime/Module.h"
#include "runtime/Node.h"
#include "runtime/Stage.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QSignalSpy>

// The reference game end to end, without the app: both modules loaded from
// the demo site into one space, against the site's game server.
class GameReferenceTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<ClassSpace> space;
    std::unique_ptr<Module> loader;
    Recorder rec;
    QStringList log;

    // Waits for `until`, giving the network and the module threads real time
    // and the game's clock 5 ms per look.
    bool pump(const std::function<bool()>& until)
    {
        return QTest::qWaitFor([&] {
            if (until())
                return true;
            f->rt.clock.advance(5);
            return false;
        }, 60000);
    }
    QObject* cls(const char* name) { return space->classObject(QString::fromLatin1(name)); }
    QObject* inst(const char* name, const char* field = "Instance") { return GameSpace::instance(space.get(), name, field); }
    QString state() { return space->field(QString::fromLatin1(GameName::StateManager), "currentStateType").toString(); }
    bool isLogin()
    {
        QObject* sm = inst(GameName::SocketManager);
        return sm && sm->property("isLogin").toBool();
    }
    QObject* hall()
    {
        Node* layer = qobject_cast<Node*>(GameSpace::call<QObject*>(inst(GameName::LayerManager), "getLayerByType", nullptr, 0));
        for (Node* n : layer ? layer->childNodes() : QList<Node*>())
            if (GameSpace::qualifiedName(n) == QLatin1String(GameName::HallView))
                return n;
        return nullptr;
    }
    bool hallBuilt()
    {
        QObject* h = hall();
        return h && h->property("ready").toBool();
    }

    // Session key of the demo character, fresh from the site's API.
    QPair<QString, QString> credentials()
    {
        const auto [token, uhash] = f->login();
        const QString key = f->post("createKey", QJsonObject{{"username", uhash}, {"areaId", 1}, {"token", token}})
                                .json.value("key")
                                .toString();
        return {uhash, key};
    }
    // Fetches the loader under the file name the app asks for, loads it and
    // places its root on the stage with the credentials.
    void startGame(const QString& user, const QString& key)
    {
        const HttpResult file = f->get(QStringLiteral("/jogo/carregador.vmod"));
        QCOMPARE(file.status, 200);
        Module::Options o;
        o.name = QStringLiteral("carregador");
        o.log = [this](const QString& line) { log << line; };
        loader = std::make_unique<Module>(space.get(), o);
        QSignalSpy loaded(loader.get(), &Module::loaded);
        QSignalSpy failed(loader.get(), &Module::failed);
        loader->load(file.body);
        QVERIFY(pump([&] { return loaded.count() + failed.count() > 0; }));
        QVERIFY2(loaded.count() == 1, qPrintable(loader->error()));
        Node* root = loader->services()->display();
        root->setProperty("_user", user);
        root->setProperty("_pass", key);
        root->setProperty("_configURL", f->url(QStringLiteral("/config-navegador.xml")));
        stage->root()->addChild(root);
    }
    void defineStandIns()
    {
        Recorder* r = &rec;
        ClassDef s;
        s.name = QString::fromLatin1(GameName::JsSocket);
        s.meta = &RecordingSocket::staticMetaObject;
        s.factory = [r] { return new RecordingSocket(r); };
        QVERIFY(space->define(std::move(s)));
        ClassDef l;
        l.name = QString::fromLatin1(GameName::LeavePageManager);
        l.meta = &RecordingLeave::staticMetaObject;
        l.classObject = new RecordingLeave(r);
        QVERIFY(space->define(std::move(l)));
        ClassDef m;
        m.name = QString::fromLatin1(GameName::MainLoading);
        m.meta = &RecordingLoading::staticMetaObject;
        m.factory = [r] { return new RecordingLoading(r); };
        QVERIFY(space->define(std::move(m)));
    }

private slots:
    void init()
    {
        f = std::make_unique<SiteFixture>(SiteFixture::testConfig(), false, QStringLiteral(VORNAK_GAME_FILES));
        stage = std::make_unique<Stage>(QSize(1000, 600));
        space = std::make_unique<ClassSpace>(nullptr, QStringLiteral("jogo"));
        space->setLogSink([this](const QString& line) { log << line; });
        rec = Recorder();
        log.clear();
    }
    void cleanup()
    {
        if (loader) {
            QSignalSpy gone(loader.get(), &Module::unloaded);
            loader->unload();
            QVERIFY(pump([&] { return gone.count() > 0; }));
            QVERIFY2(loader->gone(), "the loader stayed mapped");
        }
        loader.reset();
        space.reset();
        stage.reset();
        f.reset();
    }

    void gameOwnClassesReachTheHall()
    {
        const auto [user, key] = credentials();
        startGame(user, key);
        QVERIFY2(pump([&] { return hallBuilt(); }), qPrintable(log.join('\n')));
        QCOMPARE(state(), QStringLiteral("main"));
        QVERIFY(isLogin());
        // The game's own three classes were the ones in force.
        QCOMPARE(space->meta(QString::fromLatin1(GameName::JsSocket))->className(), "JsSocket");
        QObject* leave = cls(GameName::LeavePageManager);
        QCOMPARE(leave->property("lastKind").toString(), QString());
        QObject* socket = inst(GameName::SocketManager)->property("socket").value<QObject*>();
        QVERIFY(socket->property("connected").toBool());
        // The hall shows the player the server described.
        QObject* self = inst(GameName::PlayerManager)->property("Self").value<QObject*>();
        QCOMPARE(self->property("NickName").toString(), QStringLiteral("Demo"));
        QCOMPARE(self->property("VIPLevel").toInt(), 7);
        QObject* badge = hall()->property("badge").value<QObject*>();
        QVERIFY(badge);
        QCOMPARE(badge->property("frame").toInt(), 7 + 14);
        QCOMPARE(inst(GameName::ServerConfigManager)->property("VIPExpNeededForEachLv").toList().size(), 15);
        QVERIFY(inst(GameName::TimeManager)->property("serverDate").toDateTime().isValid());
        QObject* bar = space->field(QString::fromLatin1(GameName::DailyButtunBar), "Insance").value<QObject*>();
        QVERIFY(bar && bar->property("inited").toBool());
        QVERIFY(bar->property("complainBtn").value<QObject*>());  // the demo server has feedback on
        QVERIFY(pump([&] { return hall()->property("notice").value<QObject*>() != nullptr; }));
    }

    void standInsDefinedFirstAreTheOnesUsed()
    {
        defineStandIns();
        const auto [user, key] = credentials();
        startGame(user, key);
        QVERIFY2(pump([&] { return rec.hides > 0; }), qPrintable(log.join('\n')));
        QCOMPARE(state(), QStringLiteral("main"));
        QVERIFY(hallBuilt());
        // The game's definitions were ignored; the stand-in socket is the one connected.
        QCOMPARE(rec.sockets, 1);
        QCOMPARE(rec.connects, QStringList{QStringLiteral("127.0.0.1:%1").arg(f->site->gamePort())});
        QObject* socket = inst(GameName::SocketManager)->property("socket").value<QObject*>();
        QVERIFY(qobject_cast<RecordingSocket*>(socket->property("bytes").value<QObject*>()));
        // Progress only climbs, ends at 100, then hide() once.
        QVERIFY(rec.progress.size() >= 5);
        for (int i = 1; i < rec.progress.size(); ++i)
            QVERIFY2(rec.progress[i] > rec.progress[i - 1], qPrintable(QString::number(rec.progress[i])));
        QCOMPARE(rec.progress.last(), 100);
        QCOMPARE(rec.shows, 1);
        QCOMPARE(rec.hides, 1);
        QVERIFY(rec.departures.isEmpty());
    }

    void wrongKeyEndsInForcedToLoginWithTheServersMessage()
    {
        defineStandIns();
        const auto [user, key] = credentials();
        Q_UNUSED(key);
        startGame(user, QStringLiteral("chave-errada"));
        QVERIFY2(pump([&] { return !rec.departures.isEmpty(); }), qPrintable(log.join('\n')));
        // The server closes the socket after its refusal: still one departure.
        QVERIFY(pump([&] { return log.join('\n').contains(QStringLiteral("socket fechado pelo servidor")); }));
        QCOMPARE(rec.departures, QStringList{QStringLiteral("queda:A chave de sessão venceu. Entre de novo.")});
        QVERIFY(!isLogin());
        QCOMPARE(rec.hides, 0);
        QVERIFY(!hall());
    }

    void serverClosingTheSocketEndsInForcedToLogin()
    {
        defineStandIns();
        const auto [user, key] = credentials();
        startGame(user, key);
        QVERIFY(pump([&] { return rec.hides > 0; }));
        f->site->stop();
        QVERIFY2(pump([&] { return !rec.departures.isEmpty(); }), qPrintable(log.join('\n')));
        QCOMPARE(rec.departures, QStringList{QStringLiteral("queda:Desculpe, você está desconectado do servidor.")});
        QVERIFY(!isLogin());
    }

    // The first node called `name` under `n`, depth first.
    static Node* named(Node* n, const QString& name)
    {
        for (Node* c : n ? n->childNodes() : QList<Node*>()) {
            if (c->name() == name)
                return c;
            if (Node* d = named(c, name))
                return d;
        }
        return nullptr;
    }
    void tap(Node* n)
    {
        QVERIFY(n);
        const QPointF at = n->parentNode()->toStage(n->boundsInParent().center());
        stage->pointer(PointerType::Down, at);
        stage->pointer(PointerType::Up, at);
    }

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
        defineStandIns();
        const auto [user, key] = credentials();
        startGame(user, key);
        QVERIFY(pump([&] { return rec.hides > 0; }));
        tap(named(qobject_cast<Node*>(hall()), QStringLiteral("sair")));
        Node* layer2 = qobject_cast<Node*>(GameSpace::call<QObject*>(inst(GameName::LayerManager), "getLayerByType", nullptr, 2));
        QVERIFY(rec.departures.isEmpty());  // only asked so far
        tap(named(layer2, answer));
        QCOMPARE(rec.departures, departures);
        QVERIFY(inst(GameName::SoundManager, "instance")->property("played").toStringList().contains(QStringLiteral("008")));
    }
};

QTEST_MAIN(GameReferenceTest)
#include "tst_game_reference.moc"
