/*
 * Loads the built module files into a class space and checks which SmallMapView that space hands
 * out by name. A data row decides whether the injection module goes in before the game's; the test
 * then creates the view from the space, puts it on a stage and drives it purely through Qt's
 * meta-object calls and properties, as no header of the view is included. The ruler's property and
 * method tell the two versions apart, while size and texts must agree in both. Space, modules and
 * log are rebuilt for each row.
 */
#include "MapaSubstituto.h"
#include "TestRuntime.h"
#include "WaitFor.h"
#include "runtime/ClassSpace.h"
#include "runtime/Module.h"
#include "runtime/Stage.h"
#include "sdk/Names.h"
#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// The minimap as the battle makes it, by name, from the modules the build
// makes: in a session the injection module's version (with the ruler) is in
// force over the game's; in a space with the game alone, the game's own.
class TstMinimapaSessao : public QObject {
    Q_OBJECT

    std::unique_ptr<TestRuntime> rt;
    // espaco is created with app as its parent, so it has to be destroyed before app.
    std::unique_ptr<ClassSpace> app, espaco;
    std::vector<std::unique_ptr<Module>> modulos;
    QStringList log;

    // Loads one module file into espaco and keeps it in modulos. False means that the file did not
    // open, the load failed or nothing was signalled within 20 seconds; the module is then
    // destroyed on return.
    bool carregar(const char* arquivo, const QString& nome)
    {
        QFile f(QString::fromLatin1(arquivo));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        ModuleOptions o;
        o.name = nome;
        o.log = [this](const QString& l) { log << l; };
        auto m = std::make_unique<Module>(espaco.get(), o);
        // Both spies are attached before load, so a signal emitted during the call itself is
        // counted too.
        QSignalSpy ok(m.get(), &Module::loaded);
        QSignalSpy falhou(m.get(), &Module::failed);
        m->load(f.readAll());
        if (!waitFor([&] { return ok.count() + falhou.count() > 0; }, 20000) || ok.count() != 1)
            return false;
        modulos.push_back(std::move(m));
        return true;
    }

private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        log.clear();
        app = std::make_unique<ClassSpace>(nullptr, QStringLiteral("app"));
        espaco = std::make_unique<ClassSpace>(app.get(), QStringLiteral("sessao"));
        espaco->setLogSink([this](const QString& l) { log << l; });
    }
    void cleanup()
    {
        // Popped one by one from the back because the order matters and clear() would not promise
        // one. The modules go before the space they were loaded into.
        while (!modulos.empty())
            modulos.pop_back();  // the game first, then the injection module
        espaco.reset();
        app.reset();
        rt.reset();
    }

    void versaoEmVigor_data()
    {
        QTest::addColumn<bool>("comInjecao");
        QTest::newRow("session with the injection module") << true;
        QTest::newRow("the game alone") << false;
    }
    void versaoEmVigor()
    {
        QFETCH(bool, comInjecao);
        if (comInjecao)
            QVERIFY(carregar(VORNAK_INJECAO_VMOD, QStringLiteral("injecao")));
        // The game's module comes second and brings a class of the same name; the version already
        // in the space must stay in force.
        QVERIFY(carregar(VORNAK_CLIENTE_VMOD, QStringLiteral("cliente")));
        const QString nome = QString::fromLatin1(GameName::SmallMapView);
        QVERIFY(espaco->has(nome));
        QCOMPARE(espaco->classObject(nome)->property("MAX_WIDTH").toInt(), 165);

        Stage stage(QSize(1000, 600));
        std::unique_ptr<QObject> vista(espaco->create(nome));
        QVERIFY(vista);
        auto* n = qobject_cast<Node*>(vista.get());
        QVERIFY(n);
        stage.root()->addChild(n);
        MapaSubstituto mapa(3000, 1000);
        bool ok = false;
        QVERIFY(QMetaObject::invokeMethod(vista.get(), "init", Qt::DirectConnection, Q_RETURN_ARG(bool, ok),
                                          Q_ARG(QObject*, &mapa), Q_ARG(QObject*, nullptr)));
        QVERIFY(ok);
        // A 3000 x 1000 map gives 240 px, so the MAX_WIDTH of 165 checked above does not limit
        // this view.
        QCOMPARE(vista->property("viewWidth").toInt(), 240);
        // The ruler is the app's alone.
        QCOMPARE(vista->property("_vkRegua").value<QObject*>() != nullptr, comInjecao);
        QCOMPARE(vista->metaObject()->indexOfMethod("vkDesenharRegua()") >= 0, comInjecao);
        // Either way the texts are the game's own.
        QVERIFY(QMetaObject::invokeMethod(vista.get(), "setHardLevel", Qt::DirectConnection, Q_ARG(int, 3), Q_ARG(int, 0)));
        QCOMPARE(vista->property("titleBar").value<QObject*>()->property("title").toString(), QStringLiteral("Herói"));
        QCOMPARE(espaco->classObject(nome)->property("HARD_LEVEL").toStringList().value(0), QStringLiteral("Fácil"));
        QVERIFY(QMetaObject::invokeMethod(vista.get(), "dispose", Qt::DirectConnection));
        QVERIFY(vista->property("disposed").toBool());
    }
};

QTEST_MAIN(TstMinimapaSessao)
#include "tst_minimapa_sessao.moc"
