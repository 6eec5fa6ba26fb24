#include "BarraStandIns.h"
#include "ModuloInjecao.h"
#include "TestRuntime.h"
#include "runtime/Module.h"
#include "runtime/Stage.h"
#include "sdk/Disposeable.h"
#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// The app's hall toolbar as the injection module carries it, loaded for
// real into a session's space, over stand-ins of the game classes it uses.
class TstBarra : public QObject {
    Q_OBJECT

    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<Stage> palco;
    std::unique_ptr<ClassSpace> app, sessao;
    std::unique_ptr<Module> injecao;
    QStringList log;

    // Plain pointers renewed by definirJogo() for each test; definirInstancia() parents the ones
    // it registers to their class objects, so nothing here is deleted by hand.
    CamadasFalsas* camadas = nullptr;
    FabricaFalsa* fabrica = nullptr;
    EfeitosFalsos* efeitos = nullptr;
    FeedbackFalso* feedback = nullptr;
    CargaPequenaFalsa* pequena = nullptr;
    CarregadorFalso* carregador = nullptr;
    SomFalso* som = nullptr;
    UtilsFalsos* utils = nullptr;
    CaminhosFalsos* caminhos = nullptr;
    // Set in init() rather than definirJogo(), because it belongs to the app's space and not to
    // the session's.
    PasseFalso* passe = nullptr;

    // Looked up by name on every call, under the field spelled `Insance`, so it follows whichever
    // session is current.
    QObject* barra() const { return sessao->field(QString::fromLatin1(GameName::DailyButtunBar), "Insance").value<QObject*>(); }
    Node* camada4() const { return camadas->camadas[4]; }
    // The call is direct, so its effects are complete on return. A failed QVERIFY here leaves only
    // this helper: the failure is recorded, but the calling test goes on.
    static void chamar(QObject* o, const char* metodo) { QVERIFY(QMetaObject::invokeMethod(o, metodo, Qt::DirectConnection)); }
    // Null when there is no complaint button, and also when it is a BotaoMudo, which the cast
    // rejects.
    BotaoFalso* reclamar() const { return qobject_cast<BotaoFalso*>(barra()->property("complainBtn").value<QObject*>()); }

    // The game's classes, defined after the module as the game's own modules would.
    void definirJogo()
    {
        // The layers are nodes under the stage's root, so the stage must exist before this runs.
        camadas = new CamadasFalsas(palco->root());
        definirInstancia(*sessao, GameName::LayerManager, camadas);
        definirInstancia(*sessao, GameName::ComponentFactory, fabrica = new FabricaFalsa);
        definirInstancia(*sessao, GameName::EffectManager, efeitos = new EfeitosFalsos);
        // This class and the sound manager keep their instance in `instance`, in lower case; the
        // others use the default `Instance`.
        definirInstancia(*sessao, GameName::FeedbackManager, feedback = new FeedbackFalso, "instance");
        definirInstancia(*sessao, GameName::UIModuleSmallLoading, pequena = new CargaPequenaFalsa);
        definirInstancia(*sessao, GameName::UIModuleLoader, carregador = new CarregadorFalso);
        definirInstancia(*sessao, GameName::SoundManager, som = new SomFalso, "instance");
        sessao->defineStatic(QString::fromLatin1(GameName::ObjectUtils), utils = new UtilsFalsos);
        sessao->defineStatic(QString::fromLatin1(GameName::PathManager), caminhos = new CaminhosFalsos);
        auto* tempo = new TempoFalso(rt->clock);
        // The wall clock is pinned at 16:35 and moves only with the manual clock, which makes the
        // plate's text exact.
        tempo->sincronizar(QDate(2025, 12, 20), QTime(16, 35));
        definirInstancia(*sessao, GameName::TimeManager, tempo);
    }

private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        log.clear();
        palco = std::make_unique<Stage>(QSize(1000, 600));
        app = std::make_unique<ClassSpace>(nullptr, QStringLiteral("app"));
        // The pass as the toolbar finds it by name (the app's space is looked at first).
        app->defineStatic(QStringLiteral("vornak.pass.Passe"), passe = new PasseFalso);
        sessao = std::make_unique<ClassSpace>(app.get(), QStringLiteral("sessao"));
        sessao->setLogSink([this](const QString& l) { log << l; });

        injecao = carregarInjecao(VORNAK_INJECAO_VMOD, sessao.get(), &log);
        QVERIFY(injecao);
        definirJogo();
    }
    void cleanup()
    {
        // The module goes first, while the session and the stage its objects use still exist; the
        // session goes before the app's space, its parent.
        injecao.reset();
        sessao.reset();
        app.reset();
        palco.reset();
        // No event loop runs between tests, so pending deleteLater() calls are delivered here,
        // while the runtime and its clock are still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rt.reset();
    }

    void carriedAndInForceAheadOfTheGame()
    {
        const QStringList carregadas = sessao->field(QStringLiteral("vornak.ConjuntoInjecao"), "classes").toStringList();
        QVERIFY(carregadas.contains(QStringLiteral("volo.view.DailyButtunBar")));
        QVERIFY(carregadas.contains(QStringLiteral("vornak.patches.PlacaRelogio")));
        // The name alone could resolve to another definition; comparing owners ties the class in
        // force to this module.
        QCOMPARE(sessao->ownerOf(QStringLiteral("volo.view.DailyButtunBar")), injecao->services()->owner());
        QObject* b = barra();
        QVERIFY(b);
        QCOMPARE(barra(), b);  // one toolbar
        QVERIFY(b->inherits("Disposeable") || qobject_cast<Disposeable*>(b));
        // Fetching the toolbar does not build it; that waits for show().
        QVERIFY(!b->property("inited").toBool());
    }

    void entersAndLeavesTheHallTwiceInARow()
    {
        QObject* b = barra();
        QPointer<QObject> placaAnterior, botaoAnterior;
        // Two rounds on one toolbar object: the second must build everything anew and find nothing
        // left from the first.
        for (int vez = 1; vez <= 2; ++vez) {
            chamar(b, "show");
            QVERIFY(b->property("inited").toBool());
            QCOMPARE(qobject_cast<Node*>(b)->parentNode(), camada4());
            // The fields are layer, centring, blocking and top, so this is layer 4 with the other
            // three off.
            QCOMPARE(camadas->pedidos.last(), QStringLiteral("4,0,0,0"));
            auto* atalho = qobject_cast<BotaoFalso*>(b->property("dailyBtn").value<QObject*>());
            QVERIFY(atalho && atalho->onStage());
            QCOMPARE(atalho->tipData.toString(), QStringLiteral("Horário de Brasília"));
            QObject* placa = b->property("relogio").value<QObject*>();
            QVERIFY(placa && placa != placaAnterior && atalho != botaoAnterior);
            QVERIFY(placa->property("relogioAtivo").toBool());
            // A minute went by in the first round.
            QCOMPARE(b->property("clockText").toString(), QStringLiteral("Sáb 20/12 • 16:%1").arg(34 + vez));
            // Round one reads 16:35 and, a minute later, 16:36; round two starts at 16:36 and ends
            // at 16:37. A timer left over from the first round would make this count 2.
            QCOMPARE(rt->clock.pendingTimers(), 1);  // this plate's, and no other
            rt->clock.advance(60000);
            QCOMPARE(b->property("clockText").toString(), QStringLiteral("Sáb 20/12 • 16:%1").arg(35 + vez));
            placaAnterior = placa;
            botaoAnterior = atalho;

            // The second time through hide(), which is the same.
            chamar(b, vez == 1 ? "dispose" : "hide");
            QVERIFY(!b->property("inited").toBool());
            QVERIFY(!qobject_cast<Node*>(b)->parentNode());
            QVERIFY(!b->property("relogio").value<QObject*>());
            // The timer must stop during the exit itself, before the plate is actually deleted
            // below.
            QCOMPARE(rt->clock.pendingTimers(), 0);
            // The button can still be read because its deletion is only pending; the next line
            // carries it out.
            QCOMPARE(atalho->disposes, 1);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(!placaAnterior && !botaoAnterior);
        }
        // The pass heard each entry and each exit, the exit before the toolbar let go of anything.
        QCOMPARE(passe->chamadas, (QStringList{"entrou:1", "saiu:1", "entrou:1", "saiu:1"}));
        // The pointer is a QPointer, so this also shows that the toolbar itself outlives both
        // exits, unlike its plate and buttons.
        QCOMPARE(passe->barra.data(), b);
        QCOMPARE(utils->descartes, 4);  // both buttons, each time
        // The glow is taken off through the effect manager, once a round, and is not among the
        // disposals counted above.
        QCOMPARE(efeitos->removidos, 2);
    }

    // An invalid QVariant means two things here: in `antes` it skips the earlier show, while in
    // `respostas` it is a real case, the game having no list at all. No list leaves the glow as it
    // was, whereas an empty list turns it off.
    void complaintButtonAndItsGlow_data()
    {
        QTest::addColumn<bool>("ligado");        // the game's feedback switch
        QTest::addColumn<QVariant>("antes");     // replies at an earlier show (invalid: no earlier show)
        QTest::addColumn<QVariant>("respostas"); // replies when shown
        QTest::addColumn<bool>("brilha");
        const QVariant uma = QVariantList{QStringLiteral("resposta")};
        const QVariant vazia = QVariantList();
        QTest::newRow("feedback off") << false << QVariant() << uma << false;
        QTest::newRow("replies waiting") << true << QVariant() << uma << true;
        QTest::newRow("empty list") << true << QVariant() << vazia << false;
        QTest::newRow("no list") << true << QVariant() << QVariant() << false;
        QTest::newRow("no list leaves the glow on") << true << uma << QVariant() << true;
        QTest::newRow("an empty list puts it out") << true << uma << vazia << false;
        QTest::newRow("a list comes in") << true << vazia << uma << true;
    }
    void complaintButtonAndItsGlow()
    {
        QFETCH(bool, ligado);
        QFETCH(QVariant, antes);
        QFETCH(QVariant, respostas);
        QFETCH(bool, brilha);
        // Set before the first show, since that is when the toolbar decides whether to make the
        // button.
        caminhos->feedback = ligado;
        QObject* b = barra();
        if (antes.isValid()) {
            feedback->respostas = antes;
            chamar(b, "show");
        }
        feedback->respostas = respostas;
        // In rows with an earlier show this is a second show with no exit between. It must refresh
        // the glow without building again, which is why a single effect is expected below.
        chamar(b, "show");
        if (!ligado) {
            QVERIFY(!reclamar());
            QVERIFY(efeitos->feitos.isEmpty());
            chamar(b, "dispose");
            QCOMPARE(utils->descartes, 1);  // only the clock's button
            QCOMPARE(efeitos->removidos, 0);
            return;
        }
        BotaoFalso* c = reclamar();
        QVERIFY(c);
        QCOMPARE(c->pos(), QPointF(-58, 0));  // 43 above where its style puts it
        QCOMPARE(efeitos->feitos.size(), 1);
        EfeitoFalso* e = efeitos->feitos.first();
        QCOMPARE(e->alvo, static_cast<QObject*>(c));
        QCOMPARE(e->nome, QStringLiteral("asset.feedback.btnGlow"));
        QCOMPARE(e->area, QRectF(-4, -4, 52, 52));
        QCOMPARE(e->tocando, brilha);
        chamar(b, "dispose");
        QCOMPARE(efeitos->removidos, 1);
        QCOMPARE(c->disposes, 1);
        // The button still exists until deferred deletions run, so its signal can be emitted; a
        // connection left behind would add a sound to the list.
        c->clicar();  // no longer handled
        QVERIFY(som->tocados.isEmpty());
    }

    // The first row needs no load. The other three begin the same load and differ in what happens
    // before its module is announced complete.
    void complaintOpensTheWindowLoadingItsModuleFirst_data()
    {
        QTest::addColumn<QString>("fim");
        QTest::newRow("window ready") << "pronta";
        QTest::newRow("module comes in") << "completo";
        QTest::newRow("player closes the loading view") << "fechado";
        QTest::newRow("hall closes meanwhile") << "descartada";
    }
    void complaintOpensTheWindowLoadingItsModuleFirst()
    {
        QFETCH(QString, fim);
        QObject* b = barra();
        chamar(b, "show");
        // While this is false, the window's show() returns false, and that sends the toolbar to
        // the loader.
        feedback->pronto = fim == QLatin1String("pronta");
        reclamar()->clicar();
        // The sound comes with the tap, whether or not the window can open yet.
        QCOMPARE(som->tocados, QStringList{QStringLiteral("015")});
        if (fim == QLatin1String("pronta")) {
            QCOMPARE(feedback->abertas, 1);
            QVERIFY(carregador->pedidos.isEmpty() && !pequena->mostrando);
            return;
        }
        QCOMPARE(carregador->pedidos, QStringList{QStringLiteral("volofeedback")});
        QVERIFY(pequena->mostrando);
        QCOMPARE(pequena->vistos, QList<int>{0});
        carregador->progresso(QStringLiteral("salao"), 0.5);  // another module's progress
        // A fraction of 0.25 is written as 25. Had the other module's 0.5 been taken, a 50 would
        // stand before it.
        carregador->progresso(QStringLiteral("volofeedback"), 0.25);
        QCOMPARE(pequena->vistos, (QList<int>{0, 25}));
        reclamar()->clicar();  // a second tap while it loads starts nothing more
        QCOMPARE(carregador->pedidos.size(), 1);
        // Another module's completion must not end the wait either.
        carregador->completo(QStringLiteral("salao"));
        QVERIFY(pequena->mostrando);

        // From here on any call to show() would succeed, so a window count of 0 proves that a
        // closed or disposed load never asked again.
        feedback->pronto = true;
        // A baseline taken after both taps, so the check below covers only what the completion
        // causes.
        const int pedidos = feedback->pedidos;
        if (fim == QLatin1String("fechado"))
            pequena->fechar();
        if (fim == QLatin1String("descartada"))
            chamar(b, "dispose");
        carregador->completo(QStringLiteral("volofeedback"));
        // Reached by three routes: the completion, the player's close and the toolbar's exit each
        // hide the loading view.
        QVERIFY(!pequena->mostrando);
        QCOMPARE(feedback->abertas, fim == QLatin1String("completo") ? 1 : 0);
        QCOMPARE(feedback->pedidos, pedidos + (fim == QLatin1String("completo") ? 1 : 0));
        // Nothing listens any more.
        carregador->progresso(QStringLiteral("volofeedback"), 0.9);
        carregador->completo(QStringLiteral("volofeedback"));
        // A listener still connected would have written 90 here, and a second completion would
        // have raised the window count.
        QCOMPARE(pequena->vistos.last(), 25);
        QCOMPARE(feedback->abertas, fim == QLatin1String("completo") ? 1 : 0);
    }

    void aComplaintButtonWithoutItsSignalIsLogged()
    {
        // Must be set before show(), which is when the factory is asked for the button.
        fabrica->reclamarMudo = true;
        chamar(barra(), "show");
        QCOMPARE(log.filter(QStringLiteral("barra: o botao de reclamacao nao tem o sinal click")).size(), 1);
        // The exit also has to work with a button that was never connected.
        chamar(barra(), "dispose");
    }

    void aLoaderWithoutItsSignalStartsNoLoad()
    {
        // A load that could never hear its module come in leaves no loading view up.
        auto* mudo = new CarregadorMudo;
        // Parented to the loader it replaces, so both go away together.
        mudo->setParent(carregador);
        // Only the property on the class object is swapped; the toolbar finds the new loader
        // because it looks the instance up after this.
        sessao->classObject(QString::fromLatin1(GameName::UIModuleLoader))
            ->setProperty("Instance", QVariant::fromValue<QObject*>(mudo));
        chamar(barra(), "show");
        reclamar()->clicar();
        QCOMPARE(log.filter(QStringLiteral("barra: a carga da reclamacao nao tem o sinal uiModuleComplete")).size(), 1);
        // The missing signal has to be noticed before the request is made and before the loading
        // view is shown.
        QVERIFY(mudo->pedidos.isEmpty());
        QVERIFY(!pequena->mostrando);
        reclamar()->clicar();  // tried again, refused again
        // The filter covers the whole log, so 2 is one line for each tap.
        QCOMPARE(log.filter(QStringLiteral("nao tem o sinal uiModuleComplete")).size(), 2);
        chamar(barra(), "dispose");
    }

    void passTroublesStayInTheLog()
    {
        // Both the entry and the exit call now throw, after recording themselves.
        passe->falha = QStringLiteral("modelo vazio");
        QObject* b = barra();
        chamar(b, "show");
        // The exception must not cut the entry short: the toolbar is on its layer and the plate's
        // clock runs.
        QCOMPARE(qobject_cast<Node*>(b)->parentNode(), camada4());
        QVERIFY(b->property("relogio").value<QObject*>()->property("relogioAtivo").toBool());
        chamar(b, "dispose");
        QVERIFY(!qobject_cast<Node*>(b)->parentNode());
        QCOMPARE(rt->clock.pendingTimers(), 0);
        // One line for the entry and one for the exit, each carrying the exception's text.
        QCOMPARE(log.filter(QStringLiteral("passe: ")),
                 (QStringList{"injecao: passe: modelo vazio", "injecao: passe: modelo vazio"}));
    }

    void modulesOwnPassHearsTheHall()
    {
        // A session whose app space holds no pass: the module's own is the one found.
        injecao.reset();
        // The session holds its parent space, so it has to go before `app` is replaced.
        sessao.reset();
        passe = nullptr;
        app = std::make_unique<ClassSpace>(nullptr, QStringLiteral("app"));
        sessao = std::make_unique<ClassSpace>(app.get(), QStringLiteral("sessao"));
        injecao = carregarInjecao(VORNAK_INJECAO_VMOD, sessao.get(), &log);
        QVERIFY(injecao);
        // A new stage, because definirJogo() adds another five layers to the root it is given.
        palco = std::make_unique<Stage>(QSize(1000, 600));
        definirJogo();
        QObject* p = sessao->classObject(QStringLiteral("vornak.pass.Passe"));
        QVERIFY(p);
        QObject* b = barra();
        for (int vez = 0; vez < 2; ++vez) {
            chamar(b, "show");
            QVERIFY(p->property("noSalao").toBool());
            chamar(b, "dispose");
            QVERIFY(!p->property("noSalao").toBool());
        }
    }

    void nothingLeftWhenTheModuleGoes()
    {
        QObject* b = barra();
        chamar(b, "show");
        // Taken while the toolbar is up; these turn null by themselves once their objects are
        // deleted.
        QPointer<QObject> barraViva(b), atalho(b->property("dailyBtn").value<QObject*>()),
            placa(b->property("relogio").value<QObject*>());
        QCOMPARE(rt->clock.pendingTimers(), 1);
        injecao.reset();  // the session ends with the hall still up
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!barraViva && !atalho && !placa);
        // The layers belong to the stage and survive the module, so layer 4 can be checked for
        // leftovers.
        QCOMPARE(camada4()->childCount(), 0);
        QCOMPARE(rt->clock.pendingTimers(), 0);
        // The class name goes with its module, so a later lookup cannot reach unloaded code.
        QVERIFY(!sessao->has(QStringLiteral("volo.view.DailyButtunBar")));
    }
};

QTEST_MAIN(TstBarra)
#include "tst_barra.moc"
