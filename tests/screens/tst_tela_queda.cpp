/*
 * Tests TelaQueda, the window shown after the connection to the game drops. It has two kinds:
 * "atualizacao" waits for the server, asking its status at intervals until "Entrar" can be used,
 * and "aviso" shows a message with "Entrar" ready from the start. The window asks through a
 * function it is given; here Consultas supplies it and holds the callbacks, so a test decides when
 * each answer comes and what it says. Time moves through the manual clock of Cena.
 */
#include "Cena.h"
#include "app/screens/TelaQueda.h"
#include "base/Log.h"
#include "ui/Botao.h"
#include <QtTest>

namespace {
// Status requests the window sent, answered by the test when it likes.
struct Consultas {
    // Callbacks still waiting for an answer, oldest first. The addresses below are never removed,
    // so their count is the total number of requests made.
    QList<std::function<void(bool)>> pendentes;
    QStringList enderecos;
    // The function returned keeps a pointer to this object, so Consultas must not move or go away
    // while the window can still ask.
    TelaQueda::Consulta funcao()
    {
        return [this](const QString& e, std::function<void(bool)> fim) {
            enderecos.append(e);
            pendentes.append(std::move(fim));
        };
    }
    // Answers the oldest request, or returns false when none is waiting, so a test can tell that a
    // request really existed.
    bool responder(bool noAr)
    {
        if (pendentes.isEmpty())
            return false;
        // Taken out before the call, so the list is already right if the callback asks again.
        auto fim = pendentes.takeFirst();
        fim(noAr);
        return true;
    }
};
}  // namespace

class TstTelaQueda : public QObject {
    Q_OBJECT
private slots:
    void init() { cena = std::make_unique<Cena>(); }
    void cleanup() { cena.reset(); }

    void entrarWaitsForTwoAnswersUpInARow_data()
    {
        QTest::addColumn<QList<bool>>("respostas");
        QTest::addColumn<int>("ligadoApos");  // answer after which "Entrar" lights up; 0: never
        QTest::newRow("up, up") << QList<bool>{true, true} << 2;
        // The down answer throws away the first up; the third and fourth answers make the pair.
        QTest::newRow("up, down, up, up") << QList<bool>{true, false, true, true} << 4;
        QTest::newRow("down, down, down") << QList<bool>{false, false, false} << 0;
        // Two ups in total, but not in a row, so the button stays off.
        QTest::newRow("up, down, up") << QList<bool>{true, false, true} << 0;
    }
    // Plays the answers one by one and checks the button after each, so lighting up too early
    // fails as well as too late.
    void entrarWaitsForTwoAnswersUpInARow()
    {
        QFETCH(QList<bool>, respostas);
        QFETCH(int, ligadoApos);
        Consultas c;
        // Consultas just records the address; nothing connects to it.
        auto* t = new TelaQueda("atualizacao", QString(), "http://127.0.0.1:1/status", c.funcao());
        cena->app->abrirJanela(t);
        QVERIFY(!t->entrarLigado());
        QVERIFY(!t->botaoEntrar()->ligado());
        QCOMPARE(t->textoEstado(), QStringLiteral("Aguardando o servidor voltar…"));
        for (int i = 0; i < respostas.size(); ++i) {
            // Each poll comes 5 s after the previous answer, not before.
            cena->rt.clock.advance(TelaQueda::INTERVALO_MS - 1);
            QCOMPARE(c.pendentes.size(), 0);
            cena->rt.clock.advance(1);
            QCOMPARE(c.pendentes.size(), 1);
            // Answering starts the next wait, since a new poll is timed from the previous answer
            // and not from its own request.
            QVERIFY(c.responder(respostas[i]));
            QCOMPARE(t->entrarLigado(), ligadoApos > 0 && i + 1 >= ligadoApos);
        }
        if (ligadoApos) {
            QVERIFY(t->botaoEntrar()->ligado());
            QVERIFY(!t->girador()->isVisible());
            QCOMPARE(t->textoEstado(), QStringLiteral("Servidor de volta! Toque em Entrar."));
            QVERIFY(Log::ultimas().filter("tela de queda: servidor de volta").size() == 1);
            // Once back, polling stops.
            cena->rt.clock.advance(3 * TelaQueda::INTERVALO_MS);
            QCOMPARE(c.pendentes.size(), 0);
        }
        // One request for each answer played, which also shows that none was added during the
        // quiet intervals.
        QCOMPARE(c.enderecos.size(), respostas.size());
        QCOMPARE(c.enderecos.value(0), QStringLiteral("http://127.0.0.1:1/status"));
    }

    // With no address there is nothing to ask, so one interval of waiting takes the place of the
    // two answers and no request is made.
    void noStatusAddressEnablesEntrarAfterFiveSeconds()
    {
        Consultas c;
        auto* t = new TelaQueda("atualizacao", QString(), QString(), c.funcao());
        cena->app->abrirJanela(t);
        cena->rt.clock.advance(TelaQueda::INTERVALO_MS - 1);
        QVERIFY(!t->entrarLigado());
        cena->rt.clock.advance(1);
        QVERIFY(t->entrarLigado());
        QVERIFY(c.enderecos.isEmpty());
    }

    void noticeKind_data()
    {
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("texto");
        QTest::newRow("empty message") << QString() << QStringLiteral("Você foi desconectado do servidor.");
        QTest::newRow("game's message") << QStringLiteral("Você entrou em outro aparelho.")
                                        << QStringLiteral("Você entrou em outro aparelho.");
    }
    // The "aviso" kind has no spinner and never polls, even though a status address is given here.
    // An empty message is replaced by a general one.
    void noticeKind()
    {
        QFETCH(QString, mensagem);
        QFETCH(QString, texto);
        Consultas c;
        auto* t = new TelaQueda("aviso", mensagem, "http://x/status", c.funcao());
        cena->app->abrirJanela(t);
        QCOMPARE(t->titulo(), QStringLiteral("Aviso"));
        QCOMPARE(t->texto(), texto);
        QVERIFY(t->entrarLigado());
        QVERIFY(t->botaoEntrar()->ligado());
        QVERIFY(!t->girador());
        cena->rt.clock.advance(4 * TelaQueda::INTERVALO_MS);
        QVERIFY(c.enderecos.isEmpty());
    }

    void backKeyAndBackdropDoNothing()
    {
        Consultas c;
        auto* t = new TelaQueda("aviso", QString(), QString(), c.funcao());
        cena->app->abrirJanela(t);
        cena->esperar(400);
        cena->stage->key(Qt::Key_Escape);
        // A point near the corner of the backdrop, away from the card.
        cena->tocar(t->escuro(), QPointF(2, 2));
        cena->esperar(400);
        QVERIFY(t->aberta());
        QVERIFY(!t->fechando());
    }

    // Leaves with "Sair" while the second request is in flight. Its late "up" would complete the
    // pair, so this proves that an answer after leaving neither enables the entry nor logs the
    // server's return.
    void leavingStopsPollingAndALateAnswerChangesNothing()
    {
        Consultas c;
        int entrou = 0, saiu = 0;
        // Leaving may delete the window before the test ends, so it is watched through a QPointer
        // and tested for null afterwards.
        QPointer<TelaQueda> t = new TelaQueda("atualizacao", QString(), "http://x/status", c.funcao());
        t->aoEntrar = [&] { ++entrou; };
        t->aoSair = [&] { ++saiu; };
        cena->app->abrirJanela(t);
        cena->rt.clock.advance(TelaQueda::INTERVALO_MS);
        QCOMPARE(c.pendentes.size(), 1);
        QVERIFY(c.responder(true));
        cena->rt.clock.advance(TelaQueda::INTERVALO_MS);
        QCOMPARE(c.pendentes.size(), 1);  // the second request is in flight
        cena->tocar(t->botaoSair());
        QCOMPARE(saiu, 1);
        QVERIFY(!t->consultando());
        QVERIFY(c.responder(true));  // arrives after "Sair"
        if (t)
            QVERIFY(!t->servidorDeVolta());
        cena->esperar(3 * TelaQueda::INTERVALO_MS);
        QVERIFY(c.pendentes.isEmpty());
        QCOMPARE(entrou, 0);
        QVERIFY(Log::ultimas().filter("tela de queda: servidor de volta").isEmpty());
        QCOMPARE(Log::ultimas().filter("tela de queda: Sair").size(), 1);
    }

    void entrarRunsOnceAndOnlyWhenEnabled()
    {
        Consultas c;
        int entrou = 0;
        QPointer<TelaQueda> t = new TelaQueda("atualizacao", QString(), QString(), c.funcao());
        t->aoEntrar = [&] { ++entrou; };
        cena->app->abrirJanela(t);
        // Calls the action directly, past the disabled button: the method has to check the state
        // by itself.
        t->tocarEntrar();
        QCOMPARE(entrou, 0);
        cena->rt.clock.advance(TelaQueda::INTERVALO_MS);
        cena->tocar(t->botaoEntrar());
        // The window is still closing here, so a second entry would be possible if the first one
        // did not block it.
        t->tocarEntrar();
        QCOMPARE(entrou, 1);
        cena->esperar();
        // Once the closing time has passed the window is deleted, which clears the QPointer.
        QVERIFY(!t);
    }

    void relayoutKeepsTheState()
    {
        Consultas c;
        auto* t = new TelaQueda("atualizacao", QString(), QString(), c.funcao());
        cena->app->abrirJanela(t);
        cena->rt.clock.advance(TelaQueda::INTERVALO_MS);
        QVERIFY(t->entrarLigado());
        // Lays the open window out again in a smaller size. The enabled button, the hidden spinner
        // and the text must come from the kept state, not from the initial one.
        t->montar(600, 360);
        QVERIFY(t->botaoEntrar()->ligado());
        QVERIFY(!t->girador()->isVisible());
        QCOMPARE(t->textoEstado(), QStringLiteral("Servidor de volta! Toque em Entrar."));
        // The card stays inside the window.
        const QRectF r = t->cartao()->mapRectToItem(t, t->cartao()->boundingRect());
        QVERIFY(r.left() >= 0 && r.right() <= 600);
    }

private:
    std::unique_ptr<Cena> cena;
};

QTEST_MAIN(TstTelaQueda)
#include "tst_tela_queda.moc"
