#pragma once
#include "SiteFixture.h"
#include "StandIns.h"
#include "WaitFor.h"
#include "runtime/ClassSpace.h"
#include "runtime/Module.h"
#include "runtime/Node.h"
#include "runtime/Stage.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QSignalSpy>

// One run of the reference game for a test: the demo site serving `files`
// as its game files, a 1000 x 600 stage, a fresh space and the loader.
struct GameRun {
    explicit GameRun(const QString& files)
    {
        f = std::make_unique<SiteFixture>(SiteFixture::testConfig(), false, files);
        stage = std::make_unique<Stage>(QSize(1000, 600));
        space = std::make_unique<ClassSpace>(nullptr, QStringLiteral("jogo"));
        space->setLogSink([this](const QString& line) { log << line; });
    }
    // Unloads the loader (and with it the main module) and checks it left.
    void finish()
    {
        if (loader) {
            QSignalSpy gone(loader.get(), &Module::unloaded);
            loader->unload();
            QVERIFY(pump([&] { return gone.count() > 0; }));
            QVERIFY2(loader->gone(), "the loader stayed mapped");
            // The main module went with the loader that loaded it.
            QFile maps(QStringLiteral("/proc/self/maps"));
            QVERIFY(maps.open(QIODevice::ReadOnly));
            const QByteArray m = maps.readAll();
            QVERIFY2(!m.contains("memfd:vornak-cliente"), "the main module stayed mapped");
            QVERIFY(!m.contains("memfd:vornak-carregador"));
        }
        loader.reset();
        space.reset();
        stage.reset();
        f.reset();
    }
    QString configUrl;  // empty: the site's config-navegador.xml

    std::unique_ptr<SiteFixture> f;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<ClassSpace> space;
    std::unique_ptr<Module> loader;
    Recorder rec;
    QStringList log;

    // Runs the loop until `until` holds, the game's clock jumping to its next
    // timer whenever nothing is under way (events, module loads, the site's
    // hashing).
    bool pump(const std::function<bool()>& until)
    {
        QElapsedTimer real;
        real.start();
        while (!until()) {
            if (real.elapsed() > 60000)
                return until();
            // Time moves only while nothing is on its way, in steps short enough
            // that bytes late through the kernel never meet a far timer.
            if (settled(2, [this] { return f->site->context().hashers->pending() > 0; }))
                f->rt.clock.advanceToNextTimer(250);
        }
        return true;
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
        const auto [uhash, key] = f->gameKey();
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
        root->setProperty("_configURL", configUrl.isEmpty() ? f->url(QStringLiteral("/config-navegador.xml")) : configUrl);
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

};
