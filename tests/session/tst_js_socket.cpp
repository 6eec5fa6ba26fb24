#include "ModuloInjecao.h"
#include "TestRuntime.h"
#include "WaitFor.h"
#include "runtime/AppNames.h"
#include "runtime/ClassSpace.h"
#include "runtime/Module.h"
#include "runtime/Stage.h"
#include "session/TelaCarregamento.h"
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>
#include <stdexcept>

namespace {
// A loading screen that counts what the injection module sends it, in place
// of the app's open one.
class TelaFalsa : public QObject {
    Q_OBJECT
public:
    // Kept in arrival order, so a comparison covers both the values sent and how often they were
    // sent.
    QList<double> enviados;
    int prontos = 0;
    // Q_INVOKABLE puts the method in the meta-object. The screen is handed over as a plain
    // QObject*, so a caller can reach it by name without knowing this type.
    Q_INVOKABLE void progressoCarregador(double pc) { enviados.append(pc); }
    Q_INVOKABLE void salaoPronto() { ++prontos; }
};

// One object standing in for the game's path, desktop, resource and page managers.
class ClasseDoJogo : public QObject {
    Q_OBJECT
public:
    QStringList chamadas;
    Q_INVOKABLE QString solveLogin() { return QStringLiteral("http://site/login"); }
    Q_INVOKABLE void backToLogin() { chamadas << QStringLiteral("backToLogin"); }
    Q_INVOKABLE void askForFavorite() { chamadas << QStringLiteral("askForFavorite"); }
};
}  // namespace

// The app's injection module, loaded for real into a session's space: the
// game's redirected socket, its departures and its loading screen.
class TstJsSocket : public QObject {
    Q_OBJECT

    std::unique_ptr<TestRuntime> rt;
    // sessao is built on a raw pointer to app, so app has to outlive it. Members are destroyed in
    // reverse order, which keeps this even without cleanup().
    std::unique_ptr<ClassSpace> app, sessao;
    std::unique_ptr<Module> injecao;
    std::unique_ptr<QTcpServer> servidor;
    // Tests set its `atual` property to choose which loading screen, if any, is open.
    QObject* classeTela = nullptr;
    // Filled through the pointer given to carregarInjecao(). The "injecao: " prefix is part of the
    // stored line, so exact comparisons must include it.
    QStringList log;

    // Gives the class object, where static properties and class-level signals live, not an
    // instance.
    QObject* classe(const char* nome) const { return sessao->classObject(QString::fromLatin1(nome)); }
    QObject* classeSocket() const { return classe("quarzel.comm.JsSocket"); }
    quint16 porta() const { return servidor->serverPort(); }

    void desviar(const QString& host, int p)
    {
        QVERIFY(QMetaObject::invokeMethod(classeSocket(), "desviarPara", Qt::DirectConnection, Q_ARG(QString, host),
                                          Q_ARG(int, p)));
    }
    QObject* novoSocket()
    {
        QString why;
        QObject* s = sessao->create(QStringLiteral("quarzel.comm.JsSocket"), &why);
        if (!s)
            qWarning("no socket: %s", qPrintable(why));
        return s;
    }
    void abrirTela(QObject* tela) { classeTela->setProperty(AppName::LoadingScreenCurrent, QVariant::fromValue(tela)); }
    static bool conectar(QObject* s, const QString& host, int p)
    {
        return QMetaObject::invokeMethod(s, "connect", Qt::DirectConnection, Q_ARG(QString, host), Q_ARG(int, p));
    }

private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        log.clear();
        app = std::make_unique<ClassSpace>(nullptr, QStringLiteral("app"));
        TelaCarregamento::registrar(*app);
        classeTela = app->classObject(QString::fromLatin1(AppName::LoadingScreen));
        sessao = std::make_unique<ClassSpace>(app.get(), QStringLiteral("sessao"));

        injecao = carregarInjecao(VORNAK_INJECAO_VMOD, sessao.get(), &log);
        QVERIFY(injecao);
        QVERIFY(classeSocket());

        servidor = std::make_unique<QTcpServer>();
        QVERIFY(servidor->listen(QHostAddress::LocalHost, 0));
    }
    void cleanup()
    {
        servidor.reset();
        injecao.reset();
        sessao.reset();
        app.reset();
        rt.reset();
    }

    void redirectAppliesOnlyWithAPortAboveZero_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("desvio");  // -1: the test server's port
        QTest::addColumn<bool>("desviado");
        QTest::newRow("no redirect") << "" << 0 << false;
        QTest::newRow("host, port 0") << "127.0.0.1" << 0 << false;
        QTest::newRow("host, negative port") << "127.0.0.1" << -7 << false;
        QTest::newRow("port, no host") << "" << -1 << false;
        QTest::newRow("redirect") << "127.0.0.1" << -1 << true;
    }
    void redirectAppliesOnlyWithAPortAboveZero()
    {
        QFETCH(QString, host);
        QFETCH(int, desvio);
        QFETCH(bool, desviado);
        const int p = desvio == -1 ? int(porta()) : desvio;
        QCOMPARE(classeSocket()->property("destino").toString(), QString());
        desviar(host, p);
        QCOMPARE(classeSocket()->property("destino").toString(),
                 desviado ? QStringLiteral("127.0.0.1:%1").arg(p) : QString());

        std::unique_ptr<QObject> s(novoSocket());
        QVERIFY(s);
        QSignalSpy conectado(s.get(), SIGNAL(connected()));
        // Redirected, the asked address is never used; direct, it is the test server.
        const QString pedidoHost = desviado ? QStringLiteral("jogo.exemplo.invalid") : QStringLiteral("127.0.0.1");
        const int pedidaPorta = desviado ? 9999 : int(porta());
        QVERIFY(conectar(s.get(), pedidoHost, pedidaPorta));
        QVERIFY(waitFor([&] { return conectado.count() == 1; }, 10000));
        QVERIFY(waitFor([&] { return servidor->hasPendingConnections(); }, 10000));
        QVERIFY(s->property("connected").toBool());
        QCOMPARE(classeSocket()->property("conexoes").toInt(), 1);
        const QString esperado = desviado
            ? QStringLiteral("socket do jogo #1: jogo.exemplo.invalid:9999 -> 127.0.0.1:%1").arg(porta())
            : QStringLiteral("socket do jogo #1: direto para 127.0.0.1:%1").arg(porta());
        QCOMPARE(log.filter(QStringLiteral("socket do jogo #")), QStringList{"injecao: " + esperado});
        QVERIFY(QMetaObject::invokeMethod(s.get(), "close", Qt::DirectConnection));
        QVERIFY(!s->property("connected").toBool());
    }

    void afterTheSessionEndsConnectionsGoToPortOne()
    {
        desviar(QStringLiteral("127.0.0.1"), int(porta()));
        desviar(QStringLiteral("127.0.0.1"), 1);  // what the session's end leaves
        QCOMPARE(classeSocket()->property("destino").toString(), QStringLiteral("127.0.0.1:1"));
        std::unique_ptr<QObject> s(novoSocket());
        QSignalSpy erro(s.get(), SIGNAL(ioError(QString)));
        QSignalSpy conectado(s.get(), SIGNAL(connected()));
        QVERIFY(conectar(s.get(), QStringLiteral("127.0.0.1"), int(porta())));
        QVERIFY(waitFor([&] { return erro.count() > 0; }, 10000));  // refused on port 1
        QCOMPARE(conectado.count(), 0);
        QVERIFY(!servidor->hasPendingConnections());
        QCOMPARE(log.filter(QStringLiteral("socket do jogo #")),
                 QStringList{QStringLiteral("injecao: socket do jogo #1: 127.0.0.1:%1 -> 127.0.0.1:1").arg(porta())});
    }

    void farEndClosingNoticesTheClassOnce()
    {
        desviar(QStringLiteral("127.0.0.1"), int(porta()));
        QObject* c = classeSocket();
        QSignalSpy aviso(c, SIGNAL(fechadoPeloServidor()));
        std::unique_ptr<QObject> s(novoSocket());
        QSignalSpy fechado(s.get(), SIGNAL(closed()));
        QSignalSpy conectado(s.get(), SIGNAL(connected()));

        // Our own close first: the far end sees it, the class hears nothing.
        QVERIFY(conectar(s.get(), QStringLiteral("jogo"), 80));
        QVERIFY(waitFor([&] { return servidor->hasPendingConnections(); }, 10000));
        std::unique_ptr<QTcpSocket> la(servidor->nextPendingConnection());
        QVERIFY(waitFor([&] { return conectado.count() == 1; }, 10000));
        QSignalSpy laFechou(la.get(), &QTcpSocket::disconnected);
        QVERIFY(QMetaObject::invokeMethod(s.get(), "close", Qt::DirectConnection));
        QVERIFY(waitFor([&] { return laFechou.count() == 1; }, 10000));

        // A second connection of the same socket, closed from the far end.
        QVERIFY(conectar(s.get(), QStringLiteral("jogo"), 80));
        QVERIFY(waitFor([&] { return servidor->hasPendingConnections(); }, 10000));
        la.reset(servidor->nextPendingConnection());
        QVERIFY(waitFor([&] { return conectado.count() == 2; }, 10000));
        la->disconnectFromHost();
        QVERIFY(waitFor([&] { return fechado.count() > 0; }, 10000));
        QCOMPARE(fechado.count(), 1);
        QCOMPARE(aviso.count(), 1);
        QCOMPARE(log.filter(QStringLiteral("socket do jogo fechado pelo servidor")).size(), 1);
        QCOMPARE(c->property("conexoes").toInt(), 2);
        QVERIFY(log.last().contains(QStringLiteral("socket do jogo fechado pelo servidor")));
        // Closing what the far end already closed is quiet.
        QVERIFY(QMetaObject::invokeMethod(s.get(), "close", Qt::DirectConnection));
        QCOMPARE(aviso.count(), 1);
    }

    void leavePageHook_data()
    {
        QTest::addColumn<bool>("gancho");
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QStringList>("saidas");
        QTest::newRow("hook, to login") << true << "leaveToLoginPath" << "" << QStringList{"login|"};
        QTest::newRow("hook, forced out") << true << "forcedToLoginPath" << "Voce foi desconectado."
                                          << QStringList{"queda|Voce foi desconectado."};
        QTest::newRow("hook, forced, no message") << true << "forcedToLoginPath" << "" << QStringList{"queda|"};
    }
    void leavePageHook()
    {
        QFETCH(bool, gancho);
        QFETCH(QString, metodo);
        QFETCH(QString, mensagem);
        QFETCH(QStringList, saidas);
        QObject* saida = classe("volo.manager.LeavePageManager");
        QVERIFY(saida);
        QVERIFY(saida->setProperty("aoSairLigado", gancho));
        QSignalSpy aoSair(saida, SIGNAL(aoSair(QString,QString)));
        const QByteArray m = metodo.toLatin1();
        if (metodo == QLatin1String("leaveToLoginPath"))
            QVERIFY(QMetaObject::invokeMethod(saida, m.constData(), Qt::DirectConnection));
        else
            QVERIFY(QMetaObject::invokeMethod(saida, m.constData(), Qt::DirectConnection, Q_ARG(QString, mensagem)));
        QStringList vistas;
        for (const QList<QVariant>& a : aoSair)
            vistas.append(a.value(0).toString() + "|" + a.value(1).toString());
        QCOMPARE(vistas, saidas);
    }

    // Without the session's hook the web game's way applies, through the game's own classes.
    void withoutTheHookTheWebWayApplies_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<bool>("micro");
        QTest::addColumn<QStringList>("feito");
        QTest::newRow("phone, to login") << "leaveToLoginPath" << false << false << QStringList{"abre http://site/login"};
        QTest::newRow("desktop client, to login") << "leaveToLoginPath" << true << false << QStringList{"backToLogin"};
        QTest::newRow("desktop client, forced out") << "forcedToLoginPath" << true << false << QStringList{"backToLogin"};
        QTest::newRow("micro client, forced out") << "forcedToLoginPath" << true << true << QStringList{"askForFavorite"};
        QTest::newRow("phone, forced out") << "forcedToLoginPath" << false << false << QStringList{"askForFavorite"};
    }
    void withoutTheHookTheWebWayApplies()
    {
        QFETCH(QString, metodo);
        QFETCH(bool, desktop);
        QFETCH(bool, micro);
        QFETCH(QStringList, feito);
        auto* jogo = new ClasseDoJogo;
        jogo->setProperty("isDesktop", desktop);
        jogo->setProperty("isMicroClient", micro);
        const auto comInstancia = [jogo] {
            auto* c = new QObject;
            c->setProperty("Instance", QVariant::fromValue<QObject*>(jogo));
            return c;
        };
        QVERIFY(sessao->defineStatic(QStringLiteral("volo.manager.PathManager"), jogo));
        QVERIFY(sessao->defineStatic(QStringLiteral("volo.manager.DesktopManager"), comInstancia()));
        QVERIFY(sessao->defineStatic(QStringLiteral("com.lumenfold.loader.LoadResourceManager"), comInstancia()));
        auto* pagina = new ClasseDoJogo;
        QVERIFY(sessao->defineStatic(QStringLiteral("volo.manager.PageInterfaceManager"), pagina));
        QObject* saida = classe("volo.manager.LeavePageManager");
        QSignalSpy aoSair(saida, SIGNAL(aoSair(QString,QString)));
        const QByteArray m = metodo.toLatin1();
        if (metodo == QLatin1String("leaveToLoginPath"))
            QVERIFY(QMetaObject::invokeMethod(saida, m.constData(), Qt::DirectConnection));
        else
            QVERIFY(QMetaObject::invokeMethod(saida, m.constData(), Qt::DirectConnection, Q_ARG(QString, QStringLiteral("x"))));
        QStringList visto = jogo->chamadas + pagina->chamadas;
        for (const QString& u : rt->device.abertos)
            visto << "abre " + u;
        QCOMPARE(visto, feito);
        QCOMPARE(aoSair.count(), 0);
    }

    void missingGameClassRaisesToTheGame_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::newRow("to login") << "leaveToLoginPath";
        QTest::newRow("forced out") << "forcedToLoginPath";
        QTest::newRow("recharge") << "leaveToFillPath";
    }
    void missingGameClassRaisesToTheGame()
    {
        QFETCH(QString, metodo);
        QObject* saida = classe("volo.manager.LeavePageManager");
        const QByteArray m = metodo.toLatin1();
        if (metodo == QLatin1String("forcedToLoginPath"))
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, QMetaObject::invokeMethod(saida, m.constData(), Qt::DirectConnection,
                                                                                   Q_ARG(QString, QStringLiteral("x"))));
        else
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, QMetaObject::invokeMethod(saida, m.constData(), Qt::DirectConnection));
        QVERIFY(rt->device.abertos.isEmpty());
    }

    void mainLoadingProgress_data()
    {
        QTest::addColumn<QList<int>>("escritos");
        QTest::addColumn<QList<double>>("enviados");
        QTest::newRow("negative sends 0 once") << QList<int>{-5, -5} << QList<double>{0};
        QTest::newRow("negative then 0") << QList<int>{-5, 0} << QList<double>{0};
        QTest::newRow("first write of 0") << QList<int>{0} << QList<double>{0};
        QTest::newRow("same value again") << QList<int>{10, 10, 20, 20} << QList<double>{10, 20};
        QTest::newRow("going down") << QList<int>{40, 30} << QList<double>{40, 30};
    }
    void mainLoadingProgress()
    {
        QFETCH(QList<int>, escritos);
        QFETCH(QList<double>, enviados);
        TelaFalsa tela;
        abrirTela(&tela);
        std::unique_ptr<QObject> carga(sessao->create(QStringLiteral("loading.MainLoading")));
        QVERIFY(carga);
        for (int p : escritos)
            QVERIFY(carga->setProperty("progress", p));
        QCOMPARE(tela.enviados, enviados);
        QCOMPARE(carga->property("progress").toInt(), qMax(0, escritos.last()));
        abrirTela(nullptr);
    }

    void mainLoadingHideAnnouncesComplete_data()
    {
        QTest::addColumn<bool>("telaAberta");
        QTest::newRow("loading screen open") << true;
        QTest::newRow("no loading screen") << false;
    }
    void mainLoadingHideAnnouncesComplete()
    {
        QFETCH(bool, telaAberta);
        TelaFalsa tela;
        abrirTela(telaAberta ? &tela : nullptr);
        std::unique_ptr<QObject> carga(sessao->create(QStringLiteral("loading.MainLoading")));
        QVERIFY(carga);
        QSignalSpy completo(carga.get(), SIGNAL(complete()));
        QVERIFY(QMetaObject::invokeMethod(carga.get(), "hide", Qt::DirectConnection));
        QCOMPARE(completo.count(), 1);
        QCOMPARE(tela.prontos, telaAberta ? 1 : 0);
        abrirTela(nullptr);
    }

    // The app's real loading screen, found by the module under the app's names:
    // the game's loader progress and its hall-ready move it on.
    void mainLoadingDrivesTheRealLoadingScreen()
    {
        Stage palco(QSize(1280, 720));
        auto* tela = new TelaCarregamento(app.get());
        palco.root()->addChild(tela);
        tela->montar(1280, 720);
        QCOMPARE(classeTela->property(AppName::LoadingScreenCurrent).value<QObject*>(), tela);
        std::unique_ptr<QObject> carga(sessao->create(QStringLiteral("loading.MainLoading")));
        QVERIFY(carga);
        QVERIFY(carga->setProperty("progress", 40));
        QCOMPARE(tela->pcCarregador(), 40.0);
        QCOMPARE(tela->fase(), QStringLiteral("carregador"));
        QVERIFY(QMetaObject::invokeMethod(carga.get(), "hide", Qt::DirectConnection));
        QCOMPARE(tela->fase(), QStringLiteral("fim"));
        QCOMPARE(tela->alvoPorcento(), 100.0);
        QVERIFY2(!log.join('\n').contains("recusou"), qPrintable(log.join('\n')));
        delete tela;
    }

    // A screen that lacks a method the module calls: one log line per method, not per call.
    void aRefusedCallIsLoggedOnce()
    {
        QObject semMetodos;
        abrirTela(&semMetodos);
        std::unique_ptr<QObject> carga(sessao->create(QStringLiteral("loading.MainLoading")));
        QVERIFY(carga);
        for (int p : {10, 20, 30})
            QVERIFY(carga->setProperty("progress", p));
        QVERIFY(QMetaObject::invokeMethod(carga.get(), "hide", Qt::DirectConnection));
        QCOMPARE(log.filter("MainLoading: a tela de carregamento recusou progressoCarregador").size(), 1);
        QCOMPARE(log.filter("MainLoading: a tela de carregamento recusou salaoPronto").size(), 1);
        abrirTela(nullptr);
    }
};

// The moc output has to be included after the Q_OBJECT classes, because they are defined in this
// .cpp and not in a header.
QTEST_MAIN(TstJsSocket)
#include "tst_js_socket.moc"
