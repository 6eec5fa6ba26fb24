/*
 * Checks EstadoConta, which holds the login, character, summary and server list and tells its
 * listeners about changes. init seeds an account and two servers and only then registers a
 * counting listener, so avisos holds the notices caused by the test itself. One table checks when
 * a notice is due; the other tests check what logout keeps, which server a status lands on and how
 * listeners stop.
 */
#include "TestRuntime.h"
#include "app/EstadoConta.h"
#include <QtTest>

namespace {
// The address doubles as the name; estadoDe is given an address too, and it has to match the one
// stored here.
Servidor servidor(const QString& url)
{
    Servidor s;
    s.serverName = url;
    s.requestUrl = url;
    return s;
}
}  // namespace

class TstEstadoConta : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        conta = std::make_unique<EstadoConta>();
        conta->entrou("t1", "h1", "ana", "Ana", "Rex", 7);
        conta->definirServidores({servidor("http://a/"), servidor("http://b/")});
        conta->resumir(true, 40);
        avisos = 0;
        conta->aoMudar([this] { ++avisos; });
    }
    void cleanup()
    {
        conta.reset();
        rt.reset();
    }

    // Screens rebuild on the notice: it comes once per change, never for a value set again.
    void avisaSoQuandoMuda_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<int>("esperados");
        QTest::newRow("same login") << "entrou igual" << 0;
        QTest::newRow("another login") << "entrou" << 1;
        // renovou is called with the token alone here; leaving out the hash must not count as a
        // change.
        QTest::newRow("same token") << "renovou igual" << 0;
        QTest::newRow("new token") << "renovou" << 1;
        QTest::newRow("same token, new hash") << "renovou hash" << 1;
        QTest::newRow("same character") << "personagem igual" << 0;
        QTest::newRow("new character") << "personagem" << 1;
        QTest::newRow("logout") << "saiu" << 1;
        // The second logout finds nothing left to forget and stays silent.
        QTest::newRow("logout twice") << "saiu duas vezes" << 1;
        QTest::newRow("same summary") << "resumir igual" << 0;
        QTest::newRow("summary") << "resumir" << 1;
        QTest::newRow("a server's status") << "estado" << 1;
        // The address given is not the one at position 1, so the status is refused with false and
        // nobody is told.
        QTest::newRow("status of a replaced server") << "estado trocado" << 0;
        QTest::newRow("new server list") << "servidores" << 1;
    }
    void avisaSoQuandoMuda()
    {
        QFETCH(QString, acao);
        QFETCH(int, esperados);
        if (acao == "entrou igual")
            conta->entrou("t1", "h1", "ana", "Ana", "Rex", 7);
        else if (acao == "entrou")
            conta->entrou("t2", "h2", "bia", "Bia", {}, 0);
        else if (acao == "renovou igual")
            conta->renovou("t1");
        else if (acao == "renovou")
            conta->renovou("t9");
        else if (acao == "renovou hash")
            conta->renovou("t1", "h9");
        else if (acao == "personagem igual")
            conta->personagem("Rex", 7);
        else if (acao == "personagem")
            conta->personagem("Rex", 8);
        else if (acao == "saiu")
            conta->saiu();
        else if (acao == "saiu duas vezes") {
            conta->saiu();
            conta->saiu();
        } else if (acao == "resumir igual")
            conta->resumir(true, 40);
        else if (acao == "resumir")
            conta->resumir(false, 40);
        else if (acao == "estado")
            QVERIFY(conta->estadoDe(1, "http://b/", true, 12));
        else if (acao == "estado trocado")
            QVERIFY(!conta->estadoDe(1, "http://antigo/", true, 12));
        else if (acao == "servidores")
            conta->definirServidores({servidor("http://c/")});
        QCOMPARE(avisos, esperados);
    }

    // Logging out forgets the login and the character; the user name stays for the next login.
    void saidaGuardaOUsuario()
    {
        conta->saiu();
        QVERIFY(!conta->logado());
        QVERIFY(conta->uhash().isEmpty());
        QVERIFY(conta->personagemApelido().isEmpty());
        QCOMPARE(conta->personagemNivel(), 0);
        QCOMPARE(conta->usuario(), QString("ana"));
        QCOMPARE(conta->nomeExibido(), QString("Ana"));
        // The server list is not part of the login, so both entries remain.
        QCOMPARE(conta->servidores().size(), 2);
    }

    void statusFicaNoServidorCerto()
    {
        QVERIFY(conta->estadoDe(0, "http://a/", false, 3));
        // With two servers the valid positions are 0 and 1; a known address does not make up for a
        // wrong position.
        QVERIFY(!conta->estadoDe(2, "http://a/", true, 5));  // past the end
        const Servidor& a = conta->servidores()[0];
        // consultado and noAr are separate: a server reported as down has still been asked, while
        // the other one stays unmarked.
        QVERIFY(a.consultado && !a.noAr);
        QCOMPARE(a.jogadores, 3);
        QVERIFY(!conta->servidores()[1].consultado);
    }

    void ouvinteParaDuranteOAviso()
    {
        int outro = 0;
        int proprio = 0;
        int idOutro = 0;
        int idProprio = 0;
        // The ids are captured by reference because each is known only after its registration;
        // idOutro is filled in before the first notice goes out.
        idProprio = conta->aoMudar([&] {
            ++proprio;
            conta->parar(idOutro);
            conta->parar(idProprio);
        });
        idOutro = conta->aoMudar([&] { ++outro; });
        // The first change calls the fixture's listener and then this test's first one, which
        // stops itself and the one registered after it. That one must be skipped although the
        // round is under way, so outro stays 0; the second change reaches only the fixture's
        // listener.
        conta->personagem("Rex", 9);
        QCOMPARE(proprio, 1);
        QCOMPARE(outro, 0);
        conta->personagem("Rex", 10);
        QCOMPARE(proprio, 1);
        QCOMPARE(avisos, 2);  // the fixture's listener heard both
    }

    void encerrarLargaOsOuvintes()
    {
        conta->encerrar();
        // With the listeners gone the state still takes changes: the token is updated, but avisos
        // stays 0.
        conta->renovou("t5");
        QCOMPARE(avisos, 0);
        QCOMPARE(conta->token(), QString("t5"));
    }

private:
    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<EstadoConta> conta;
    int avisos = 0;
};

QTEST_GUILESS_MAIN(TstEstadoConta)
#include "tst_estado_conta.moc"
