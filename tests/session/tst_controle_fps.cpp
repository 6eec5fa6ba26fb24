/*
 * Tests ControleFps, the governor that sets the stage's frame rate from the chosen target, the
 * game's state, idleness, loading and focus. The game is replaced by JogoFalso, a class space with
 * two objects whose properties the governor reads. A test usually hands over that space with
 * setDominio, moves the manual clock and calls vigiar(), which does the periodic check; the rate
 * is then read from the stage. Touches and focus returning act at once, without waiting for
 * vigiar().
 */
#include "TestRuntime.h"
#include "base/Log.h"
#include "runtime/ClassSpace.h"
#include "runtime/Stage.h"
#include "session/ControleFps.h"
#include <QtTest>
#include <memory>

namespace {
// The game's classes the governor reads, as plain objects with properties.
struct JogoFalso {
    ClassSpace espaco{nullptr, QStringLiteral("jogo")};
    QObject* estado = new QObject;
    QObject* jogo = new QObject;
    QObject instancia;
    QObject partida;
    // Starts in the hall ("main") with no "Current" on the instance, which the governor takes as
    // no battle.
    JogoFalso()
    {
        estado->setProperty("currentStateType", QStringLiteral("main"));
        jogo->setProperty("Instance", QVariant::fromValue<QObject*>(&instancia));
        espaco.defineStatic(QStringLiteral("volo.manager.StateManager"), estado);
        espaco.defineStatic(QStringLiteral("game.GameManager"), jogo);
    }
    // Takes a QVariant so that a test can pass the mode as a number, as text or as something
    // unreadable.
    void batalha(QVariant modo)
    {
        partida.setProperty("gameMode", modo);
        instancia.setProperty("Current", QVariant::fromValue<QObject*>(&partida));
    }
    void semBatalha() { instancia.setProperty("Current", QVariant::fromValue<QObject*>(nullptr)); }
};
}  // namespace

class TstControleFps : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        palco = std::make_unique<Stage>(QSize(1000, 600));
        fps = std::make_unique<ControleFps>(*palco);
        jogo = std::make_unique<JogoFalso>();
    }
    void cleanup()
    {
        // The governor goes first: it refers to the stage and may still hold the game's class
        // space. The stage follows, and the runtime with the clock goes last.
        fps.reset();
        jogo.reset();
        palco.reset();
        rt.reset();
    }

    void lerFps_data()
    {
        QTest::addColumn<QVariant>("v");
        QTest::addColumn<int>("esperado");
        QTest::newRow("blanks") << QVariant(" 45 ") << 45;
        // Readable numbers are pulled into 30-60, so 0 becomes 30 and 120 becomes 60. What cannot
        // be read gives -1 instead.
        QTest::newRow("zero") << QVariant("0") << 30;
        QTest::newRow("above") << QVariant("120") << 60;
        // Refused for its length, not capped at 60 as "120" is.
        QTest::newRow("five digits") << QVariant("12345") << -1;
        QTest::newRow("letters") << QVariant("4a") << -1;
        QTest::newRow("empty") << QVariant("") << -1;
        QTest::newRow("number") << QVariant(50) << 50;
        // A minus sign makes the text unreadable; it is not a low number to be raised to 30.
        QTest::newRow("negative") << QVariant("-40") << -1;
    }
    void lerFps()
    {
        QFETCH(QVariant, v);
        QFETCH(int, esperado);
        QCOMPARE(ControleFps::lerFps(v), esperado);
    }

    void configurar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("alvo");
        QTest::addColumn<QString>("linha");
        QTest::newRow("in range") << "45" << 45 << QString();
        QTest::newRow("out of range") << "75" << 60 << "fps=75 fora da faixa 30-60: usando 60";
        // Unreadable text leaves the rate as it was, here the default of 30, and says so in the
        // log.
        QTest::newRow("invalid") << "abc" << 30 << "fps=abc invalido: continua 30";
        QTest::newRow("blanks are not a change") << " 50 " << 50 << QString();
    }
    // configurar() returns what it applied: the list is empty exactly when lerFps() cannot read
    // the text. An accepted value reaches the stage without a call to vigiar().
    void configurar()
    {
        QFETCH(QString, texto);
        QFETCH(int, alvo);
        QFETCH(QString, linha);
        fps->setDominio(&jogo->espaco);
        const QStringList feito = fps->configurar({{"fps", texto}});
        QCOMPARE(fps->alvo(), alvo);
        QCOMPARE(feito.isEmpty(), ControleFps::lerFps(texto) < 0);
        if (!linha.isEmpty())
            QCOMPARE(Log::ultimas().filter(linha).size(), 1);
        if (!feito.isEmpty())
            QCOMPARE(qRound(palco->frameRate()), alvo);  // applied at once
    }

    void loadingHoldsSixtyAndRestartsTheIdleClock()
    {
        fps->setDominio(&jogo->espaco);
        fps->setCarregando(true);
        // Two minutes without input, long enough for the lowest idle rate if loading did not hold
        // 60.
        rt->clock.advance(120000);
        fps->vigiar();
        QCOMPARE(qRound(palco->frameRate()), 60);
        QCOMPARE(fps->motivoAlvo(), QStringLiteral("tela de carregamento"));
        fps->setCarregando(false);
        // Idle time is counted from the end of loading. Counted from the start it would be 139 s,
        // and the rate would already have dropped.
        rt->clock.advance(19000);
        fps->vigiar();
        QCOMPARE(qRound(palco->frameRate()), 30);  // 19 s after loading ended: not idle yet
    }

    void idleInTheHallLowersAndTheFirstTouchRestores_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<int>("aos20");
        QTest::addColumn<int>("aos90");
        QTest::newRow("hall") << "main" << 24 << 12;
        QTest::newRow("dungeon") << "dungeon" << 24 << 12;
        QTest::newRow("state outside the list") << "fighting" << 30 << 30;
        QTest::newRow("no state") << "" << 30 << 30;
    }
    // Walks the idle time over both limits. "main" and "dungeon" go from 30 to 24 and then 12;
    // other states, or none, stay at 30.
    void idleInTheHallLowersAndTheFirstTouchRestores()
    {
        QFETCH(QString, estado);
        QFETCH(int, aos20);
        QFETCH(int, aos90);
        jogo->estado->setProperty("currentStateType", estado);
        fps->setDominio(&jogo->espaco);
        fps->vigiar();
        QCOMPARE(qRound(palco->frameRate()), 30);
        // One millisecond short of the first limit, so the rate must not change yet; the single
        // millisecond added next reaches it.
        rt->clock.advance(ControleFps::PARADO1_MS - 1);
        fps->vigiar();
        QCOMPARE(qRound(palco->frameRate()), 30);
        rt->clock.advance(1);
        fps->vigiar();
        QCOMPARE(qRound(palco->frameRate()), aos20);
        // Adds just the difference, so the total idle time lands exactly on the second limit.
        rt->clock.advance(ControleFps::PARADO2_MS - ControleFps::PARADO1_MS);
        fps->vigiar();
        QCOMPARE(qRound(palco->frameRate()), aos90);
        if (aos90 != 30) {
            QVERIFY(fps->motivoAlvo().startsWith(QStringLiteral("parado ha 90 s (") + estado));
            palco->pointer(PointerType::Down, QPointF(10, 10));
            QCOMPARE(qRound(palco->frameRate()), 30);  // without waiting for the next frame
        }
    }

    void battleModeFortyCapsTheRate_data()
    {
        QTest::addColumn<int>("escolhido");
        QTest::addColumn<QVariant>("modo");
        QTest::addColumn<int>("esperado");
        QTest::newRow("mode 40 at 60") << 60 << QVariant(40) << 45;
        // Mode 40 is a ceiling of 45, not a fixed rate: a target of 60 comes down to 45, but 30 is
        // not raised.
        QTest::newRow("mode 40 at 30") << 30 << QVariant(40) << 30;
        QTest::newRow("mode 40 as text") << 60 << QVariant("40") << 45;
        QTest::newRow("other mode") << 60 << QVariant(7) << 60;
        // A mode that is not a number counts as any other battle and leaves the target alone.
        QTest::newRow("unreadable mode") << 60 << QVariant("x") << 60;
    }
    void battleModeFortyCapsTheRate()
    {
        QFETCH(int, escolhido);
        QFETCH(QVariant, modo);
        QFETCH(int, esperado);
        fps->setDominio(&jogo->espaco);
        fps->setAlvo(escolhido);
        jogo->batalha(modo);
        QVERIFY(fps->emPartida());
        fps->vigiar();
        QCOMPARE(qRound(palco->frameRate()), esperado);
        // A battle is never idle.
        rt->clock.advance(ControleFps::PARADO2_MS);
        fps->vigiar();
        QCOMPARE(qRound(palco->frameRate()), esperado);
    }

    void focus_data()
    {
        QTest::addColumn<bool>("fundoFps");
        QTest::addColumn<bool>("batalha");
        QTest::addColumn<int>("esperado");
        QTest::addColumn<QString>("linha");
        QTest::newRow("reduction off (default)") << false << false << 30
                                                 << "foco do app: sem foco (fundo_fps=0: FPS nao muda)";
        QTest::newRow("reduction on") << true << false << 10 << "foco do app: sem foco";
        // The game stays at full rate in a battle even with the reduction switched on.
        QTest::newRow("reduction on, in a battle") << true << true << 30 << "foco do app: sem foco";
    }
    // Loses focus, waits, then gets it back. The drop to 10 needs the option on, no battle, and
    // the full waiting time.
    void focus()
    {
        QFETCH(bool, fundoFps);
        QFETCH(bool, batalha);
        QFETCH(int, esperado);
        QFETCH(QString, linha);
        fps->setDominio(&jogo->espaco);
        if (batalha)
            jogo->batalha(1);
        fps->configurar({{"fundo_fps", fundoFps ? "1" : "0"}});
        palco->focusChanged(false);
        QVERIFY(Log::ultimas().last().endsWith(linha));
        fps->vigiar();
        QCOMPARE(qRound(palco->frameRate()), 30);  // focus must be gone 1.5 s first
        rt->clock.advance(ControleFps::ESPERA_FUNDO_MS);
        fps->vigiar();
        QCOMPARE(qRound(palco->frameRate()), esperado);
        if (esperado == 10) {
            // The background rate is below every idle rate: idleness lowers nothing further.
            rt->clock.advance(ControleFps::PARADO2_MS);
            fps->vigiar();
            QCOMPARE(qRound(palco->frameRate()), 10);
        }
        // Focus back is not input: after the long wait above the hall's idle rate applies.
        palco->focusChanged(true);
        // In the reduced case more than PARADO2_MS has passed without a touch, so returning focus
        // lifts the rate from 10 to the idle 12, not to 30. In the other cases just the 1.5 s wait
        // has passed, too little to be idle.
        QCOMPARE(qRound(palco->frameRate()), esperado == 10 ? 12 : 30);
    }

    void outsideChangesAreSetBackAndLoggedFiveTimes()
    {
        fps->setDominio(&jogo->espaco);
        fps->setAlvo(45);
        // Applies 45 first, so that the governor has a rate of its own to compare with the
        // stage's.
        fps->vigiar();
        QCOMPARE(qRound(palco->frameRate()), 45);
        for (int i = 0; i < 8; ++i) {
            // Sets 20 to 27 in turn, a different wrong rate each time. All eight are put back and
            // counted, but the log stops after five lines.
            palco->setFrameRate(20 + i);
            fps->vigiar();
            QCOMPARE(qRound(palco->frameRate()), 45);
        }
        QCOMPARE(fps->mudancasPorFora(), 8);
        QCOMPARE(Log::ultimas().filter("o FPS do palco mudou por fora (").size(), 5);
        QCOMPARE(Log::ultimas().filter("o FPS do palco mudou por fora (20.0): voltando para 45").size(), 1);
    }

    // Battle and state are read from the current space alone: changing it, or setting null, must
    // forget the objects found in the previous one.
    void classesAreDroppedWithTheirSpace()
    {
        fps->setDominio(&jogo->espaco);
        jogo->batalha(40);
        QVERIFY(fps->emPartida());
        // A new session's space without a battle: the old classes are not read.
        JogoFalso outro;
        fps->setDominio(&outro.espaco);
        QVERIFY(!fps->emPartida());
        // Let go before outro leaves scope, so the governor does not keep a pointer to a destroyed
        // space.
        fps->setDominio(nullptr);
        QVERIFY(!fps->emPartida());
        QCOMPARE(fps->estadoJogo(), QString());
        jogo.reset();  // the classes go away with their module
        // Setting null again after the classes are gone must not touch the old objects.
        fps->setDominio(nullptr);
        QVERIFY(!fps->emPartida());
    }

    // After encerrar() the rate stays where it was. Before it, this same touch would have brought
    // 24 back to 30.
    void endedGovernorIgnoresInput()
    {
        fps->setDominio(&jogo->espaco);
        rt->clock.advance(ControleFps::PARADO1_MS);
        fps->vigiar();
        QCOMPARE(qRound(palco->frameRate()), 24);
        fps->encerrar();
        palco->pointer(PointerType::Down, QPointF(10, 10));
        palco->focusChanged(false);
        QCOMPARE(qRound(palco->frameRate()), 24);
    }

private:
    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<Stage> palco;
    std::unique_ptr<ControleFps> fps;
    std::unique_ptr<JogoFalso> jogo;
};

QTEST_MAIN(TstControleFps)
#include "tst_controle_fps.moc"
