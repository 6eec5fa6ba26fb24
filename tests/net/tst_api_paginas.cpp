/*
 * Drives the client calls that fetch a server's status and its characters against a local HTTP
 * fixture, checking both the values handed back and the request that was sent. A test sets the
 * canned reply first, then makes the call, whose callback writes into locals captured by
 * reference; the test waits on a call counter before comparing them. The nesting test skips HTTP
 * and hands text straight to the parsers, and the last test reads a JSON fixture. init and cleanup
 * give each row a fresh runtime and site.
 */
#include "HttpFixture.h"
#include "TestRuntime.h"
#include "net/Api.h"
#include "net/Servidor.h"
#include <QJsonDocument>
#include <QtTest>

// Lets QtTest carry the list in a data column: addColumn and QFETCH need the type known to the
// meta-type system.
Q_DECLARE_METATYPE(QList<Personagem>)

// The two per-server pages and the server list entries.
class TstApiPaginas : public QObject {
    Q_OBJECT
    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<HttpFixture> site;

    void responder(int status, const QByteArray& corpo)
    {
        // Captured by value because the handler runs later, from the event loop, when the caller's
        // arguments may be gone. It ignores the request, so tests check the path and query through
        // site->recebidos.
        site->responder = [status, corpo](const HttpFixture::Pedido&) {
            return HttpFixture::Resposta{status, corpo, "text/xml"};
        };
    }

private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        site = std::make_unique<HttpFixture>();
        Api::reiniciar();
    }
    void cleanup()
    {
        // The reverse of init: the site goes while the runtime it was built under still exists.
        Api::reiniciar();
        site.reset();
        rt.reset();
    }

    void estado_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("noAr");
        QTest::addColumn<int>("jogadores");
        QTest::addColumn<bool>("ok");
        QTest::newRow("estados 1 e 4") << 200
                                       << QByteArray(R"(<Result><Item State="1" Online="10"/><Item State="4" Online="5"/></Result>)")
                                       << true << 15 << true;
        // Players are summed even when no item counts as on air: 7 + 2 = 9.
        QTest::newRow("estados 0 e 3") << 200
                                       << QByteArray(R"(<Result><Item State="0" Online="7"/><Item State="3" Online="2"/></Result>)")
                                       << false << 9 << true;
        // Items are found at any depth, and a missing Online adds 0, so the total is 0 + 3 = 3.
        QTest::newRow("itens fundos, Online ausente")
            << 200 << QByteArray(R"(<a><b><c><Item State="5"/></c></b><Item State="2" Online="3"/></a>)") << true << 3
            << true;
        // A negative count adds nothing and 4.9 is cut to 4, so the total is 4 and not -36.
        QTest::newRow("valores estranhos") << 200
                                           << QByteArray(R"(<r><Item State="x" Online="-40"/><Item State="2.0" Online="4.9"/></r>)")
                                           << true << 4 << true;
        // The second Item breaks the parse, but the 6 already counted stand and ok stays true. The
        // character page treats the same fault as a failure.
        QTest::newRow("XML quebrado: vale o contado antes")
            << 200 << QByteArray(R"(<r><Item State="2" Online="6"/><Item State="1" Online=</r>)") << true << 6 << true;
        QTest::newRow("sem itens") << 200 << QByteArray("<r/>") << false << 0 << true;
        // The body is well formed and holds 6 players, yet an error status means it is not
        // counted.
        QTest::newRow("erro HTTP") << 500 << QByteArray(R"(<r><Item State="2" Online="6"/></r>)") << false << 0
                                   << false;
    }
    void estado()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, xml);
        responder(status, xml);
        int vezes = 0;
        bool noAr = false, ok = false;
        // No row expects -1, so a pass needs the callback to have written the count.
        int jogadores = -1;
        // The two trailing slashes must collapse into one: the path checked below is
        // /s1/ServerList.ashx.
        Api::estado(site->base() + "/s1//", [&](bool a, int j, bool o) {
            ++vezes;
            noAr = a;
            jogadores = j;
            ok = o;
        });
        QTRY_COMPARE_WITH_TIMEOUT(vezes, 1, 15000);
        QTEST(noAr, "noAr");
        QTEST(jogadores, "jogadores");
        QTEST(ok, "ok");
        const HttpFixture::Pedido& p = site->recebidos.first();
        QCOMPARE(p.caminho, QStringLiteral("/s1/ServerList.ashx"));
        // toInt gives 0 on failure, which lies inside the accepted range, so the flag is what
        // tells a missing or bad rnd from a real 0.
        bool numero = false;
        const int rnd = p.consulta.queryItemValue("rnd").toInt(&numero);
        QVERIFY(numero && rnd >= 0 && rnd <= 999999);
    }

    void personagens_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QList<Personagem>>("lista");
        QTest::addColumn<QString>("msg");
        // Sex is matched whatever its case, and a Grade that is not a number becomes level 0
        // without dropping the character.
        QTest::newRow("dois, em qualquer fundura")
            << 200
            << QByteArray(R"(<Result><Item NickName="Tanque" Grade="12" Sex="TRUE"/><g><Item NickName="Bala" Grade="x" Sex="false"/></g></Result>)")
            << true << QList<Personagem>{{"Tanque", 12, true}, {"Bala", 0, false}} << "";
        QTest::newRow("sem o visual: o menino")
            << 200 << QByteArray(R"(<Result><Item NickName="Lia" Grade="3"/></Result>)") << true
            << QList<Personagem>{{"Lia", 3, true}} << "";
        QTest::newRow("sem Item") << 200 << QByteArray("<Result/>") << true << QList<Personagem>{} << "";
        // The Item was opened before the mismatched end tag, but a broken page yields an empty
        // list, not a partial one.
        QTest::newRow("XML quebrado") << 200 << QByteArray(R"(<Result><Item NickName="A"></Result>)") << false
                                      << QList<Personagem>{} << "Resposta inválida do servidor.";
        QTest::newRow("erro HTTP") << 404 << QByteArray(R"(<Result><Item NickName="A"/></Result>)") << false
                                   << QList<Personagem>{} << "Não deu certo (erro 404). Tente de novo.";
    }
    void personagens()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, xml);
        QFETCH(QList<Personagem>, lista);
        responder(status, xml);
        int vezes = 0;
        bool ok = false;
        QList<Personagem> recebida;
        QString msg;
        // The space in the name checks that the query is escaped: it must come back whole once
        // decoded.
        Api::personagens(site->base() + "/s1", "uh 9", [&](bool o, const QList<Personagem>& l, int, const QString& m) {
            ++vezes;
            ok = o;
            recebida = l;
            msg = m;
        });
        QTRY_COMPARE_WITH_TIMEOUT(vezes, 1, 15000);
        QTEST(ok, "ok");
        QTEST(msg, "msg");
        // Compares two booleans: the log line must be there for the broken page and absent in the
        // other rows, the HTTP error included.
        QCOMPARE(Log::ultimas().join('\n').contains("api LoginSelectList.ashx: XML invalido ("),
                 msg == QStringLiteral("Resposta inválida do servidor."));
        // Must come before the loop: QCOMPARE leaves the test on a mismatch, so recebida[i] stays
        // in range.
        QCOMPARE(recebida.size(), lista.size());
        for (int i = 0; i < lista.size(); ++i) {
            QCOMPARE(recebida[i].apelido, lista[i].apelido);
            QCOMPARE(recebida[i].nivel, lista[i].nivel);
            QCOMPARE(recebida[i].menino, lista[i].menino);
        }
        QCOMPARE(site->recebidos.first().caminho, QStringLiteral("/s1/LoginSelectList.ashx"));
        QCOMPARE(site->recebidos.first().consulta.queryItemValue("username", QUrl::FullyDecoded), QStringLiteral("uh 9"));
    }

    // Elements nested beyond what any real page holds are refused before they cost time.
    void aninhamento_data()
    {
        QTest::addColumn<int>("niveis");  // the depth of the Item
        QTest::addColumn<bool>("aceito");
        // The limit itself is accepted and one level more is refused.
        QTest::newRow("no limite") << ApiPaginas::MAX_PROFUNDIDADE << true;
        QTest::newRow("um alem") << ApiPaginas::MAX_PROFUNDIDADE + 1 << false;
        QTest::newRow("duzentos mil") << 200000 << false;
    }
    void aninhamento()
    {
        QFETCH(int, niveis);
        QFETCH(bool, aceito);
        // Depth counts r as 1, so niveis - 2 wrappers put the inner Item at niveis: for 5 it is r,
        // three a, Item. The first Item sits at depth 2 and is met before any deep part.
        const QString xml = QStringLiteral("<r><Item State=\"2\" Online=\"3\"/>") + QString("<a>").repeated(niveis - 2)
                            + QStringLiteral("<Item NickName=\"F\" State=\"1\" Online=\"4\"/>")
                            + QString("</a>").repeated(niveis - 2) + QStringLiteral("</r>");
        const ApiPaginas::Personagens p = ApiPaginas::lerPersonagens(xml);
        QCOMPARE(p.valido, aceito);
        // The first Item has no NickName but still makes an entry, hence 2. On refusal the list is
        // emptied, though that Item was within the limit.
        QCOMPARE(p.lista.size(), aceito ? 2 : 0);
        // The status page keeps what it counted before the deep part.
        const ApiPaginas::Estado e = ApiPaginas::lerEstado(xml);
        QCOMPARE(e.valido, aceito);
        QVERIFY(e.noAr);
        // 3 + 4 = 7 when the inner Item is reached, otherwise the 3 of the first one.
        QCOMPARE(e.jogadores, aceito ? 7 : 3);
        QCOMPARE(p.erro.isEmpty(), aceito);
    }

    void enderecoQueNaoEWeb()
    {
        // A server list entry pointing at a local file is never fetched.
        int vezes = 0;
        // Starts true, as lista starts filled, so the checks below fail unless the callbacks
        // overwrite them.
        bool ok = true;
        Api::estado("file:///etc", [&](bool, int, bool o) {
            ++vezes;
            ok = o;
        });
        QList<Personagem> lista{{"x", 1, true}};
        Api::personagens("file:///etc", "u", [&](bool o, const QList<Personagem>& l, int, const QString&) {
            ++vezes;
            ok = ok || o;
            lista = l;
        });
        // A refused address still has to report back, once for each call, or a waiting caller
        // would hang.
        QTRY_COMPARE_WITH_TIMEOUT(vezes, 2, 15000);
        QVERIFY(!ok);
        QVERIFY(lista.isEmpty());
        QVERIFY(Log::ultimas().join('\n').contains("api ServerList.ashx: falhou (HTTP 0, endereco recusado)"));
    }

    void listaDeServidores()
    {
        // Kept in a fixture: a web address inside a raw string trips the meta-object compiler.
        QFile f(QStringLiteral(VORNAK_TEST_FIXTURES "/net/servidores.json"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Broken JSON raises nothing here: it gives an empty object and an undefined value.
        const QJsonValue servers = QJsonDocument::fromJson(f.readAll()).object().value("servers");
        const QList<Servidor> lista = Servidor::lista(servers);
        QCOMPARE(lista.size(), 2);
        QCOMPARE(lista[0].serverName, QStringLiteral("Alfa"));
        QCOMPARE(lista[0].raiz(), QStringLiteral("http://a"));
        // areaId keeps its JSON type: a number for one server, a string for the other.
        QCOMPARE(lista[0].areaId, QJsonValue(3));
        // The entry's extra key is kept in outras, with its JSON type.
        QCOMPARE(lista[0].outras.value("extra"), QJsonValue(true));
        QCOMPARE(lista[1].areaId, QJsonValue("b2"));
        QVERIFY(!lista[1].consultado);
    }
};

QTEST_GUILESS_MAIN(TstApiPaginas)
#include "tst_api_paginas.moc"
