#include "TestRuntime.h"
#include "base/Log.h"
#include "base/TempoClasse.h"
#include "runtime/AppNames.h"
#include "runtime/ClassSpace.h"
#include "runtime/Stage.h"
#include "session/TelaCarregamento.h"
#include <QtTest>
#include <memory>

// A game window, as the game's own Frame class.
class JanelaFalsa : public Node {
    Q_OBJECT
};

// The game's layer manager: layers 0 and 1 are plain nodes.
class CamadasFalsas : public QObject {
    Q_OBJECT
public:
    Node camadas[2];
    // Q_INVOKABLE puts the method in the meta-object, so it can be called by name without knowing
    // this type. A type outside 0 and 1 gives null.
    Q_INVOKABLE QObject* getLayerByType(int tipo) { return tipo >= 0 && tipo < 2 ? &camadas[tipo] : nullptr; }
};

namespace {
// A logged-out game as seen through a class space: static objects whose state sits in dynamic
// properties, with the socket and layer instances reached through "Instance". Tests change those
// properties to play the game's part.
struct JogoFalso {
    ClassSpace espaco{nullptr, QStringLiteral("jogo")};
    QObject* socket = new QObject;
    QObject* estado = new QObject;
    QObject* camadasClasse = new QObject;
    QObject socketInstancia;
    CamadasFalsas camadas;
    JogoFalso()
    {
        socketInstancia.setProperty("isLogin", false);
        socket->setProperty("Instance", QVariant::fromValue<QObject*>(&socketInstancia));
        estado->setProperty("currentStateType", QStringLiteral("login"));
        camadasClasse->setProperty("Instance", QVariant::fromValue<QObject*>(&camadas));
        espaco.defineStatic(QStringLiteral("volo.manager.SocketManager"), socket);
        espaco.defineStatic(QStringLiteral("volo.manager.StateManager"), estado);
        espaco.defineStatic(QStringLiteral("com.lumenfold.ui.LayerManager"), camadasClasse);
        // Gives the screen a class to tell windows by: a JanelaFalsa in a layer hides it, a plain
        // Node does not.
        espaco.define<JanelaFalsa>(QStringLiteral("com.lumenfold.ui.controls.Frame"));
    }
    // Login flag and state are separate, so logar("login") makes a game that is logged in but has
    // not moved past the login state, which the ten second rule needs.
    void logar(const QString& st)
    {
        socketInstancia.setProperty("isLogin", true);
        estado->setProperty("currentStateType", st);
    }
};
}  // namespace

class TstTelaCarregamento : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        rt->clock.setFrameRate(60);
        palco = std::make_unique<Stage>(QSize(1280, 720));
        app = std::make_unique<ClassSpace>(nullptr, QStringLiteral("app"));
        TelaCarregamento::registrar(*app);
        jogo = std::make_unique<JogoFalso>();
        tela = new TelaCarregamento(app.get());
        tela->setDominio(&jogo->espaco);
        tela->aoTerminar = [this] { ++terminou; };
        palco->root()->addChild(tela);
        tela->montar(1280, 720);
        terminou = 0;
    }
    void cleanup()
    {
        delete tela.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        jogo.reset();
        app.reset();
        palco.reset();
        rt.reset();
    }

    void isTheCurrentScreenWhileOpen()
    {
        const QString nome = QString::fromLatin1(TelaCarregamento::NOME_CLASSE);
        QCOMPARE(app->field(nome, AppName::LoadingScreenCurrent).value<QObject*>(), tela.data());
        tela->acabar(QStringLiteral("teste"));
        QCOMPARE(app->field(nome, AppName::LoadingScreenCurrent).value<QObject*>(), nullptr);
    }

    // Loaded code calls these by name: each must be an invokable of the app's class.
    void answersTheNamesLoadedCodeCalls_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QByteArray>("assinatura");
        const auto linha = [](const char* classe, const char* metodo, const char* args) {
            QTest::newRow(metodo) << QString::fromLatin1(classe) << QByteArray(metodo) + args;
        };
        linha(AppName::LoadingScreen, AppName::LoadingScreenLoaderProgress, "(double)");
        linha(AppName::LoadingScreen, AppName::LoadingScreenHallReady, "()");
        linha(AppName::Time, AppName::TimeFrames, "(double)");
        linha(AppName::Time, AppName::TimeSeconds, "(double)");
    }
    void answersTheNamesLoadedCodeCalls()
    {
        QFETCH(QString, classe);
        QFETCH(QByteArray, assinatura);
        TempoClasse::registrar(*app);
        const QMetaObject* meta = classe == QLatin1String(AppName::Time) ? app->classObject(classe)->metaObject()
                                                                          : tela->metaObject();
        QVERIFY2(meta->indexOfMethod(assinatura.constData()) >= 0, assinatura.constData());
    }

    void targetTable_data()
    {
        QTest::addColumn<QStringList>("eventos");  // "app:F", "pronto", "pc:N"
        QTest::addColumn<QString>("fase");
        QTest::addColumn<double>("alvo");
        // The download fills the first 8 points of the bar: 0.5 gives 4, and a fraction above 1 is
        // held at 8.
        QTest::newRow("download half") << QStringList{"app:0.5"} << "app" << 4.0;
        QTest::newRow("download clamped") << QStringList{"app:3"} << "app" << 8.0;
        QTest::newRow("loader module loaded") << QStringList{"app:0.5", "pronto"} << "carregador" << 8.0;
        // A download report that arrives late must not pull the phase back to "app".
        QTest::newRow("download after the loader") << QStringList{"pronto", "app:1"} << "carregador" << 8.0;
        QTest::newRow("first loader report") << QStringList{"pc:10"} << "carregador" << 14.0;
        // Reports from 20 to 99 spread over 14 to 90, so 59 gives 14 + 39 / 79 * 76, about 51.5. A
        // report of 10 is below that span and gives the floor of 14.
        QTest::newRow("loader at 59") << QStringList{"pc:59"} << "carregador" << 14 + 39.0 / 79 * 76;
        // The highest report wins: 60 after 70 keeps the target of 70, about 62.1.
        QTest::newRow("reports going down") << QStringList{"pc:70", "pc:60"} << "carregador" << 14 + 50.0 / 79 * 76;
        QTest::newRow("100 right after 30") << QStringList{"pc:30", "pc:100"} << "conectando" << 90.0;
    }
    void targetTable()
    {
        QFETCH(QStringList, eventos);
        QFETCH(QString, fase);
        QFETCH(double, alvo);
        for (const QString& e : eventos) {
            // The number starts after the prefix: "app:0.5" is cut at 4 and "pc:59" at 3.
            if (e.startsWith("app:"))
                tela->progressoApp(e.mid(4).toDouble());
            else if (e == "pronto")
                tela->carregadorPronto();
            else
                tela->progressoCarregador(e.mid(3).toDouble());
        }
        QCOMPARE(tela->fase(), fase);
        // The expected values are fractions worked out in floating point, so they are compared
        // with a tolerance.
        QVERIFY(qAbs(tela->alvoPorcento() - alvo) < 1e-9);
    }

    void loaderLinesByTens()
    {
        for (double pc : {5.0, 8.0, 12.0, 35.0, 36.0, 99.0, 100.0})
            tela->progressoCarregador(pc);
        const QStringList l = Log::ultimas().filter("carregamento: carregador em ");
        QCOMPARE(l.size(), 4);  // 12, 35, 99 and nothing for 5, 8, 36, 100
        QVERIFY(l.at(0).contains("carregador em 12 ("));
        QVERIFY(l.at(2).contains("carregador em 99 ("));
    }

    // Walks the whole path after the loader: connecting, then the hall once the socket says it is
    // logged in, then the end without a call to salaoPronto.
    void loggedInGameEntersTheHallAndTheTenSecondRule()
    {
        tela->progressoCarregador(100);
        rt->clock.advance(100);
        QCOMPARE(tela->fase(), QStringLiteral("conectando"));
        QCOMPARE(tela->textoPasso(), QStringLiteral("Conectando ao servidor…"));
        jogo->logar(QStringLiteral("login"));
        rt->clock.advance(50);
        QCOMPARE(tela->fase(), QStringLiteral("salao"));
        QVERIFY(tela->alvoPorcento() >= 94);
        QCOMPARE(tela->textoPasso(), QStringLiteral("Entrando no salão…"));
        // Still "login" after 10 s: the rule waits for a state past it.
        rt->clock.advance(TelaCarregamento::SEM_AVISO_MS + 500);
        QCOMPARE(tela->fase(), QStringLiteral("salao"));
        // While the hall is awaited the target stays between 94 and 98, so the bar cannot look
        // finished.
        QVERIFY(tela->alvoPorcento() <= 98);
        // The ten seconds have already passed, so the first frames that see a state other than
        // "login" end the wait.
        jogo->estado->setProperty("currentStateType", QStringLiteral("main"));
        rt->clock.advance(50);
        QCOMPARE(tela->fase(), QStringLiteral("fim"));
        QCOMPARE(Log::ultimas().filter("carregamento: estado \"main\" sem o aviso do carregador em 10 s: saindo").size(), 1);
        rt->clock.advance(3000);
        QCOMPARE(terminou, 1);
        QVERIFY(!tela->ativa() || !tela);
    }

    void gameWindowHidesTheScreenUntilItGoes()
    {
        rt->clock.advance(50);
        QVERIFY(tela->isVisible());
        auto* janela = new JanelaFalsa;
        janela->setObjectName(QStringLiteral("aviso de manutenção"));
        jogo->camadas.camadas[1].addChild(janela);
        rt->clock.advance(20);
        QVERIFY(tela->escondida());
        QVERIFY(!tela->isVisible());
        QCOMPARE(Log::ultimas().filter("carregamento: janela do jogo na frente (").size(), 1);
        rt->clock.advance(500);
        // The count is still 1 after 500 ms with the same window in front, so the line is written
        // once per window and not on each frame.
        QCOMPARE(Log::ultimas().filter("carregamento: janela do jogo na frente (").size(), 1);
        // The screen must come back by itself on the next frame, with no call to tell it that the
        // window went.
        delete janela;
        rt->clock.advance(20);
        QVERIFY(tela->isVisible());
        // A plain node in a layer is not a window.
        jogo->camadas.camadas[0].addChild(new Node);
        rt->clock.advance(20);
        QVERIFY(tela->isVisible());
    }

    void hallReadyDuringDownloadRunsToOneHundredAndCloses()
    {
        tela->progressoApp(0.2);
        tela->salaoPronto();
        QCOMPARE(tela->fase(), QStringLiteral("fim"));
        QCOMPARE(tela->alvoPorcento(), 100.0);
        rt->clock.advance(900);
        // Closing may delete the screen while the clock advances, so the late calls below go
        // through a guarded pointer.
        QPointer<TelaCarregamento> t(tela);
        QCOMPARE(terminou, 0);  // held 950 ms after the hall is ready
        // The bar has run from the download range to 100 within the 900 ms, before the screen
        // closes, so the player sees it full.
        QCOMPARE(t->porcentoMostrado(), 100.0);
        rt->clock.advance(2000);
        QCOMPARE(terminou, 1);
        QCOMPARE(Log::ultimas().filter("carregamento: tela fechada (salao na tela)").size(), 1);
        // Late calls do nothing.
        if (t) {
            t->progressoCarregador(50);
            t->acabar(QStringLiteral("erro"));
        }
        QCOMPARE(terminou, 1);
    }

    void secondEndDoesNothing()
    {
        tela->acabar(QStringLiteral("tela de queda"));
        tela->acabar(QStringLiteral("erro"));
        // The clock has not moved since acabar, so the callback runs inside that call; the second
        // call adds neither a callback nor a log line.
        QCOMPARE(terminou, 1);
        QCOMPARE(Log::ultimas().filter("carregamento: tela fechada").size(), 1);
        QVERIFY(!tela->ativa());
        rt->clock.advance(1000);  // no frame handler left
    }

    // The bar closes in on its target exponentially, so an uncapped frame time would make it leap
    // after a stall.
    void aLongStallMovesTheBarByOneStep()
    {
        tela->progressoCarregador(98);
        rt->clock.setFrameRate(1);  // a frame a second: each one a long stall
        rt->clock.frames(2);
        const double antes = tela->porcentoMostrado();
        rt->clock.frames(1);
        const double d = tela->porcentoMostrado() - antes;
        QVERIFY(d > 0);
        const double alvo = tela->alvoPorcento() - antes;
        // A one second frame may count as 0.1 s at most: 1 - exp(-0.35) is about 30% of the
        // remaining distance, where the full second would cover about 97%. The 0.4 is the smallest
        // step allowed for when little distance is left.
        QVERIFY2(d <= qMax(alvo * (1 - std::exp(-3.5 * 0.1)), 0.4) + 1e-9, qPrintable(QString::number(d)));
    }

    void tipsRotateEverySevenSecondsAndFade()
    {
        rt->clock.frames(1);
        const int primeira = tela->dicaAtual();
        // One frame in, the first tip has barely begun to fade in; it is fully opaque only after
        // DICA_FADE_MS.
        QVERIFY(tela->opacidadeDica() < 0.2);
        rt->clock.advance(TelaCarregamento::DICA_FADE_MS + 20);
        QCOMPARE(tela->opacidadeDica(), 1.0);
        rt->clock.advance(TelaCarregamento::DICA_MS);
        QVERIFY(tela->dicaAtual() != primeira);
        QCOMPARE(TelaCarregamento::dicas().size(), 10);
    }

    // The heading comes in with the first tip, not before it, and stays while tips change.
    void tipHeadingWaitsForItsTip()
    {
        QCOMPARE(tela->rotuloTituloDica()->alpha(), tela->rotuloDica()->alpha());
        QVERIFY(tela->rotuloDica()->alpha() < 1);
        rt->clock.advance(TelaCarregamento::DICA_FADE_MS + 50);
        QCOMPARE(tela->rotuloDica()->alpha(), 1.0);
        QCOMPARE(tela->rotuloTituloDica()->alpha(), 1.0);
        rt->clock.advance(TelaCarregamento::DICA_MS - TelaCarregamento::DICA_FADE_MS / 2 - 50);
        QVERIFY(tela->rotuloDica()->alpha() < 1);
        QCOMPARE(tela->rotuloTituloDica()->alpha(), 1.0);
    }

    // The percentage is dark where it lies on the gold, light on the track.
    void percentageReadsOnTheGold_data()
    {
        QTest::addColumn<double>("porcento");
        QTest::newRow("empty") << 0.0;
        QTest::newRow("half") << 50.0;
        QTest::newRow("full") << 100.0;
    }
    void percentageReadsOnTheGold()
    {
        QFETCH(double, porcento);
        BarraProgresso barra(400, 22, 0, palco->root());
        barra.desenhar(porcento, 0, 0.016, false, 0);
        Node* ouro = barra.rotuloSobreOuro()->parentNode();
        Node* claro = barra.rotulo()->parentNode();
        QCOMPARE(ouro->isVisible(), porcento > 0);
        QCOMPARE(claro->isVisible(), porcento < 100);
        if (porcento > 0 && porcento < 100) {
            // The two windows meet at the fill's end, so each digit shows once.
            QCOMPARE(ouro->mask().boundingRect().right(), claro->mask().boundingRect().left());
            QVERIFY(ouro->mask().boundingRect().right() > 150 && ouro->mask().boundingRect().right() < 250);
        }
        QCOMPARE(barra.rotuloSobreOuro()->text(), QString::number(int(porcento)) + "%");
        QCOMPARE(barra.rotulo()->text(), barra.rotuloSobreOuro()->text());
    }

    void sparksAreCapped()
    {
        tela->progressoCarregador(60);
        // 300 frames are five seconds at 60 a second. The cap is checked on each frame, and the
        // last check makes sure that sparks appeared at all.
        for (int i = 0; i < 300; ++i) {
            rt->clock.frames(1);
            QVERIFY(tela->faiscas() <= TelaCarregamento::MAX_FAISCAS);
        }
        QVERIFY(tela->faiscas() > 0);
    }

    void layoutFitsTheSafeArea_data()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::addColumn<QRectF>("seguro");
        QTest::newRow("desktop") << QSize(1280, 720) << QRectF();
        // The notch takes 90 pixels on the left, so the safe area runs from x = 90 to 2340.
        QTest::newRow("phone with notch") << QSize(2340, 1080) << QRectF(90, 0, 2250, 1080);
        QTest::newRow("short phone") << QSize(1600, 720) << QRectF(0, 0, 1600, 720);
    }
    void layoutFitsTheSafeArea()
    {
        QFETCH(QSize, tamanho);
        QFETCH(QRectF, seguro);
        // The screen was already mounted at 1280 by 720 in init, so this also checks that a second
        // montar lays it out again.
        tela->montar(tamanho.width(), tamanho.height(), seguro);
        // An empty safe area means that the whole window may be used.
        const QRectF s = seguro.isEmpty() ? QRectF(QPointF(), QSizeF(tamanho)) : seguro;
        const QRectF barra = tela->retanguloBarra();
        QVERIFY(s.contains(barra));
        const QRectF dica = tela->rotuloDica()->mapRectToScene(tela->rotuloDica()->boundingRect());
        QVERIFY2(dica.bottom() <= s.bottom() + 1, qPrintable(QString::number(dica.bottom())));
        QVERIFY(dica.left() >= s.left() - 1 && dica.right() <= s.right() + 1);
    }

private:
    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<Stage> palco;
    std::unique_ptr<ClassSpace> app;
    std::unique_ptr<JogoFalso> jogo;
    // Turns null when the screen is deleted, which lets cleanup delete it without knowing how the
    // test ended.
    QPointer<TelaCarregamento> tela;
    int terminou = 0;
};

QTEST_MAIN(TstTelaCarregamento)
#include "tst_tela_carregamento.moc"
