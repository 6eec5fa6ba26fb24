/*
 * Runs the controller on a 2340x1080 stage with a clock moved by hand, then checks its layers,
 * screens, windows and log. init() builds a new runtime, stage and controller for each test, and
 * cleanup() takes them down in reverse. Time passes only through rt->clock, so transitions and
 * delays need an explicit advance. Objects released through deferred deletion go away only when
 * those events are sent, which is why many checks send them first.
 */
#include "TestRuntime.h"
#include "app/Montagem.h"
#include "app/VornakCelular.h"
#include "app/screens/Janela.h"
#include "app/screens/JanelaConfig.h"
#include "app/screens/MenuConta.h"
#include "app/screens/Tela.h"
#include "app/screens/TelaAbertura.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include <QtTest>

namespace {
// A screen that counts how often it is built, closed and asked about the back key. trata is its
// answer to that key: true means the screen dealt with it.
class TelaTeste : public Tela {
public:
    explicit TelaTeste(VornakCelular* app, bool trataVoltar = false) : Tela(app), trata(trataVoltar) {}
    void montar(int w, int h) override
    {
        Tela::montar(w, h);
        ++montagens;
        auto* s = new Shape(this);
        s->beginFill(Qt::blue);
        s->drawRect(0, 0, w, h);
    }
    bool voltar() override { ++voltas; return trata; }
    void fechar() override { ++fechamentos; Tela::fechar(); }
    bool trata;
    int montagens = 0, voltas = 0, fechamentos = 0;
};

// Counts the log lines whose message begins with the prefix. The first 11 characters are skipped,
// as the message comes after a leading stamp that ends in "] "; a match further along the line
// does not count.
int contar(const QStringList& linhas, const QString& prefixo)
{
    int n = 0;
    for (const QString& l : linhas)
        n += l.mid(11).startsWith(prefixo) ? 1 : 0;
    return n;
}
}  // namespace

class TstControlador : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        stage = std::make_unique<Stage>(QSize(2340, 1080));
        // Takes the place of the opening sequence, so a test sees only how many times it was asked
        // to start.
        lig.iniciarAbertura = [this](VornakCelular&) { ++aberturas; };
        app = std::make_unique<VornakCelular>(*stage, lig);
    }
    void cleanup()
    {
        // The controller was given the stage by reference and goes first. Deferred deletions run
        // before the runtime is dropped, so destructors still find it. The counter is reset by
        // hand because the same test object serves all the tests.
        app.reset();
        stage.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rt.reset();
        aberturas = 0;
    }

    void startUp()
    {
        QVERIFY(Log::ultimas().first().contains("] Vornak (APK novo) "));
        QVERIFY(Log::ultimas().first().contains(" | servidor http://"));
        // Layers bottom to top: background, screens, letterbox, loading, windows, cut-out.
        QCOMPARE(app->raiz()->childCount(), 6);
        QCOMPARE(app->raiz()->childAt(1), app->camadas().telas());
        QCOMPARE(app->raiz()->childAt(4), app->camadaJanelas());
        // The letterbox layer exists from the start but is hidden at this stage size.
        QVERIFY(!app->raiz()->childAt(2)->isVisible());
        QVERIFY(app->telaAtual());
        QCOMPARE(app->telaAtual(), static_cast<Tela*>(app->abertura()));
        QCOMPARE(app->telaAtual()->estiloFundo(), Fundo::Estilo::Abertura);
        // Pins the delay at exactly 450: nothing one step earlier, one call on the step itself.
        rt->clock.advance(449);
        QCOMPARE(aberturas, 0);
        rt->clock.advance(1);
        QCOMPARE(aberturas, 1);
        // The app's own root counts as part of the app, while the stage's root above it does not.
        QVERIFY(app->ladoSessao().eDoApp(app->raiz()));
        QVERIFY(!app->ladoSessao().eDoApp(stage->root()));
    }

    // The executable paints the opening screen before the controller exists; the controller then takes
    // that very screen over, and the measurement's log line still follows its banner.
    void takesOverThePaintedScene()
    {
        // Frees the stage from the controller made by init(), then empties the log so that the
        // banner of the second one can come first.
        app.reset();
        Log::reiniciar();
        auto montagem = std::make_unique<Montagem>(*stage, ArgumentosPc{});
        montagem->prepararPalco();
        // Holds back the line about the screen's measurement, which would otherwise be written
        // while building, ahead of the banner. The empty log below confirms it.
        montagem->geometria().segurarRegistro();
        montagem->montar();
        TelaAbertura* abertura = montagem->mostrarAbertura();
        QVERIFY(abertura);
        QVERIFY(!abertura->app());
        QVERIFY(Log::ultimas().isEmpty());
        // Ownership of the assembled scene passes to the controller. The comparisons that follow
        // show it keeps the same opening screen instead of making another, and only now gives it
        // an app.
        app = std::make_unique<VornakCelular>(*stage, lig, ArgumentosPc{}, std::move(montagem));
        QCOMPARE(app->abertura(), abertura);
        QCOMPARE(app->telaAtual(), static_cast<Tela*>(abertura));
        QCOMPARE(abertura->app(), static_cast<Aplicativo*>(app.get()));
        const QStringList linhas = Log::ultimas();
        QVERIFY(linhas.first().contains("] Vornak (APK novo) "));
        // The held line comes out once, neither lost nor written again by the controller.
        QCOMPARE(contar(linhas, QStringLiteral("tela 2340x1080 px")), 1);
        QCOMPARE(app->raiz()->childCount(), 6);
        rt->clock.advance(450);
        QCOMPARE(aberturas, 1);
    }

    void quittingIsLoggedOnce()
    {
        // The explicit end and the destructor both go through the closing path, yet only the first
        // may log.
        app->encerrar();
        app.reset();
        QCOMPARE(Log::ultimas().filter("] app: fechando").size(), 1);
    }

    // A late tap or answer may still reach an ended controller: it does nothing.
    void endedControllerIgnoresEveryOperation_data()
    {
        QTest::addColumn<QString>("operacao");
        for (const char* op : {"trocarTela", "mostrarEntrar", "abrirConfig", "aviso", "menuConta", "sairDaConta", "jogar",
                               "modoJogo", "remontar", "escalarJogo", "aplicarConfig", "tentarDeNovo"})
            QTest::newRow(op) << QString(op);
    }
    void endedControllerIgnoresEveryOperation()
    {
        QFETCH(QString, operacao);
        // An account and a server are set up so that signing out or playing would have something
        // to act on, and a missing guard would show in the checks at the end.
        app->conta().entrou("t", "h", "ana", "Ana", {}, 0);
        Servidor s;
        s.requestUrl = "http://127.0.0.1:1/";
        app->conta().definirServidores({s});
        auto* ancora = new Shape(app->camadas().telas());
        ancora->beginFill(Qt::white);
        ancora->drawRect(0, 0, 40, 40);
        app->encerrar();
        // Taken after the end, so requests sent by the closing itself are not blamed on the
        // operation.
        const int enviados = Api::enviados();
        if (operacao == "trocarTela") {
            // The controller is handed a screen it will not show, and it must still dispose of it;
            // the guarded pointer turns null when that happens.
            QPointer<Tela> tarde = new TelaTeste(app.get());
            app->trocarTela(tarde);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!tarde);  // freed, not left behind
        }
        else if (operacao == "mostrarEntrar")
            app->mostrarEntrar("x");
        else if (operacao == "abrirConfig")
            app->abrirConfig();
        else if (operacao == "aviso")
            app->aviso("a", "b");
        else if (operacao == "menuConta")
            app->menuConta(ancora);
        else if (operacao == "sairDaConta")
            app->sairDaConta(true);
        else if (operacao == "jogar")
            app->jogar(s);
        else if (operacao == "modoJogo")
            app->modoJogo(true);
        else if (operacao == "remontar")
            app->geometria().remontar();
        else if (operacao == "escalarJogo")
            app->geometria().escalarJogo();
        else if (operacao == "aplicarConfig")
            app->aplicarConfig();
        else if (operacao == "tentarDeNovo")
            app->iniciarAbertura();
        // Gives a wrongly started delay or transition time to act before the checks.
        rt->clock.advance(1000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!app->raiz());
        QVERIFY(app->janelas().isEmpty());
        QVERIFY(!app->geometria().noJogo());
        QCOMPARE(Api::enviados(), enviados);
        // Matters most for "sairDaConta": the account is still signed in, so the late call did not
        // reach it.
        QVERIFY(app->conta().logado());
    }

    void switchingTwiceQuicklyLeavesOnlyTheLast()
    {
        auto* a = new TelaTeste(app.get());
        auto* b = new TelaTeste(app.get());
        QPointer<Tela> abertura = app->abertura();
        app->trocarTela(a);
        // Puts the second switch in the middle of the first one's transition.
        rt->clock.advance(100);
        app->trocarTela(b);
        // Checked before more time passes: the screen being left is closed once and deaf to touch
        // at the moment of the switch, not when the transition ends.
        QCOMPARE(a->fechamentos, 1);
        QVERIFY(!a->childrenInteractive());
        rt->clock.advance(1000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Both the opening screen and the interrupted one must be gone, leaving the last screen
        // fully opaque and open to touch.
        QVERIFY(!abertura);
        QCOMPARE(app->camadas().telas()->childCount(), 1);
        QCOMPARE(app->camadas().telas()->childAt(0), static_cast<Node*>(b));
        QCOMPARE(b->alpha(), 1.0);
        QVERIFY(b->childrenInteractive());
    }

    void switchingToNoneEmptiesTheLayer()
    {
        app->trocarTela(nullptr);
        // Removal takes a transition and a deferred deletion, so both must run before the layer is
        // counted.
        rt->clock.advance(500);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(app->camadas().telas()->childCount(), 0);
        QCOMPARE(app->telaAtual(), nullptr);
    }

    void backKeyClosesOnlyTheTopWindow()
    {
        auto* baixo = new Janela;
        auto* cima = new Janela;
        app->abrirJanela(baixo);
        app->abrirJanela(cima);
        QVERIFY(stage->key(Qt::Key_Escape));
        QVERIFY(cima->fechando());
        QVERIFY(baixo->aberta());
        // No time has passed since the first key, so the upper window is still closing. The second
        // key must skip it and reach the one below.
        QVERIFY(stage->key(Qt::Key_Escape));
        QVERIFY(baixo->fechando());
    }

    void nonClosableWindowSwallowsBack()
    {
        auto* alerta = new Janela;
        alerta->setFechavel(false);
        app->abrirJanela(alerta);
        bool saiu = false;
        stage->onUnhandledBack = [&] { saiu = true; };
        // The key reports as handled although nothing closes: the window takes it, so it reaches
        // neither the window's own closing nor the stage's fallback for leaving.
        QVERIFY(stage->key(Qt::Key_Escape));
        QVERIFY(alerta->aberta());
        QVERIFY(!saiu);
    }

    void backKeyAsksTheScreen_data()
    {
        QTest::addColumn<bool>("trata");
        QTest::newRow("screen handles it") << true;
        QTest::newRow("left to the system") << false;
    }
    void backKeyAsksTheScreen()
    {
        QFETCH(bool, trata);
        auto* t = new TelaTeste(app.get(), trata);
        app->trocarTela(t);
        // What the key call returns is the screen's own answer, and the screen is asked once in
        // both cases.
        QCOMPARE(stage->key(Qt::Key_Back), trata);
        QCOMPARE(t->voltas, 1);
    }

    void testKeysLogAndStop_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("linha");
        QTest::newRow("F2") << int(Qt::Key_F2) << "teste no PC: configuracoes";
        QTest::newRow("F3") << int(Qt::Key_F3) << "teste no PC: entrar (contas salvas)";
        QTest::newRow("F5 logged out") << int(Qt::Key_F5) << "teste no PC: jogar";
        QTest::newRow("F7 logged out") << int(Qt::Key_F7) << "teste no PC: menu da conta";
        QTest::newRow("F11 logged out") << int(Qt::Key_F11) << "teste no PC: criar personagem (layout)";
    }
    void testKeysLogAndStop()
    {
        QFETCH(int, tecla);
        QFETCH(QString, linha);
        // This screen would accept a back key, so a test key wrongly treated as one would raise
        // voltas.
        auto* t = new TelaTeste(app.get(), true);
        app->trocarTela(t);
        QVERIFY(stage->key(tecla));
        QCOMPARE(contar(Log::ultimas(), linha), 1);
        QCOMPARE(t->voltas, 0);  // never treated as a back key
    }

    // Pressed again while its window is up, a test key opens no second copy over it.
    void testKeyWindowOpensOnce_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("F2 settings") << int(Qt::Key_F2);
        QTest::newRow("F7 account menu") << int(Qt::Key_F7);
    }
    void testKeyWindowOpensOnce()
    {
        QFETCH(int, tecla);
        // Signed in, unlike the logged-out rows of the previous test, so that F7 has an account to
        // show a menu for.
        app->conta().entrou("t", "h", "ana", "Ana", {}, 0);
        app->trocarTela(new TelaTeste(app.get(), true));
        // The second press comes with no time in between, while the first window may still be
        // opening.
        QVERIFY(stage->key(tecla));
        QVERIFY(stage->key(tecla));
        rt->clock.advance(1000);
        const QList<Janela*> js = app->janelas();
        QCOMPARE(js.size(), 1);
        QVERIFY(tecla == Qt::Key_F2 ? qobject_cast<JanelaConfig*>(js.first()) != nullptr
                                    : qobject_cast<MenuConta*>(js.first()) != nullptr);
    }

    void f8IsTheBackKey()
    {
        auto* t = new TelaTeste(app.get(), true);
        app->trocarTela(t);
        QVERIFY(stage->key(Qt::Key_F8));
        QCOMPARE(t->voltas, 1);
        QVERIFY(Log::ultimas().last().endsWith("] teste no PC (F8): botao voltar do Android"));
    }

    void uncaughtErrorsLoggedUpToFifty()
    {
        // Three more than the log accepts: the counter goes on to 53 while the written lines stop
        // at 50.
        for (int i = 0; i < 53; ++i)
            rt->clock.after(1, [] { throw std::runtime_error("falha key=abc123&x=1 fim"); });
        rt->clock.advance(2);
        QCOMPARE(app->errosSoltos(), 53);
        const QStringList linhas = Log::ultimas();
        QCOMPARE(contar(linhas, "ERRO NAO TRATADO: "), 50);
        // The value after "key=" is masked up to the next "&", and the rest of the message is
        // kept.
        QVERIFY(linhas.last().endsWith("ERRO NAO TRATADO: falha key=***&x=1 fim"));
    }

    void idleLauncherDropsTo30()
    {
        rt->clock.advance(3000);
        QCOMPARE(stage->frameRate(), 30.0);
        stage->pointer(PointerType::Down, {10, 10});
        rt->clock.frames(1);
        QCOMPARE(stage->frameRate(), 60.0);
        // Together with the next step this brackets the wait: 2400 after the touch the rate is
        // still 60, and 200 later it has dropped to 30.
        rt->clock.advance(2400);
        QCOMPARE(stage->frameRate(), 60.0);
        rt->clock.advance(200);
        QCOMPARE(stage->frameRate(), 30.0);
    }

    void pulseRingFollowsItsDot()
    {
        auto* t = new TelaTeste(app.get());
        app->trocarTela(t);
        auto* ponto = new Shape(t);
        ponto->beginFill(Qt::green);
        // The circle's centre is at (5, 5) inside the shape, so with the dot at (100, 100) the
        // ring is expected at (105, 105).
        ponto->drawCircle(5, 5, 5);
        ponto->setPos(100, 100);
        app->pulsar(ponto);
        rt->clock.frames(2);
        // The ring sits directly under its dot in the child order, hence the index just before it.
        Node* anel = t->childAt(t->childIndex(ponto) - 1);
        QVERIFY(anel && anel != ponto);
        QCOMPARE(anel->pos(), QPointF(105, 105));
        QVERIFY(anel->alpha() > 0 && anel->alpha() <= 0.55);
        // The screen is rebuilt: the old dot leaves, and its ring with it.
        t->montar(t->larguraPx(), t->alturaPx());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rt->clock.frames(1);
        // anel may already be destroyed here, so only its address is compared and it is never
        // read.
        for (Node* n : t->childNodes())
            QVERIFY(n != anel);
    }

    void focusPausesAndRestoresSound()
    {
        stage->focusChanged(true);  // the first activation at launch is not a return
        QCOMPARE(contar(Log::ultimas(), "de volta"), 0);
        stage->focusChanged(false);
        // Read from the output device, so the test covers the silence itself and not just the log
        // line.
        QCOMPARE(rt->device.volume(), 0.0);
        QCOMPARE(contar(Log::ultimas(), "segundo plano: som pausado"), 1);
        stage->focusChanged(true);
        QCOMPARE(rt->device.volume(), 1.0);
        QVERIFY(Log::ultimas().last().endsWith("] de volta: som ligado"));
    }

    void windowRebuiltOnResize()
    {
        auto* j = new Janela;
        app->abrirJanela(j);
        stage->resize(QSize(1280, 720));
        // The rebuild is expected within one frame of the resize, with the same window still open
        // and covering the new stage size.
        rt->clock.frames(1);
        QVERIFY(j->aberta());
        QCOMPARE(j->areaTotal(), QRectF(0, 0, 1280, 720));
    }

private:
    // Members are destroyed in reverse order of declaration, so controller, stage and runtime
    // would go in the same order as in cleanup().
    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<VornakCelular> app;
    Ligacoes lig;
    int aberturas = 0;
};

QTEST_MAIN(TstControlador)
#include "tst_controlador.moc"
