/*
 * Runs the Api functions against an HttpFixture on loopback and checks what the server received,
 * what the callback was given and what went to the log. A typical test points Api at the fixture,
 * sets site->responder to shape the answer, starts a call through chamar() and waits on its
 * counter until the callback has run. init() and cleanup() rebuild the runtime and the fixture
 * around each test and reset Api, whose base address would otherwise carry over. barreira() sends
 * one more request to show that no second callback follows the first.
 */
#include "HttpFixture.h"
#include "TestRuntime.h"
#include "net/Api.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <optional>

// The API client against a real HTTP server on loopback.
class TstApi : public QObject {
    Q_OBJECT
    std::unique_ptr<TestRuntime> rt;
    // Declared after rt and so destroyed before it, the same order that cleanup() uses.
    std::unique_ptr<HttpFixture> site;

    // What one callback delivered. The counter separates no call, one call and a repeated call,
    // and status starts at -1 because 0 is a real result: a request that ended without an HTTP
    // status.
    struct Chamada {
        int vezes = 0;
        bool ok = false;
        QJsonValue dados;
        int status = -1;
        QString msg;
    };
    using Acao = std::function<void(Api::Retorno)>;

    // Starts a request and returns its record at once, still empty; the callback fills it later,
    // from the event loop. Callback and test share ownership, because a test that fails while
    // waiting returns early and a late callback would otherwise write into a dead record.
    static std::shared_ptr<Chamada> chamar(const Acao& acao)
    {
        auto c = std::make_shared<Chamada>();
        acao([c](bool ok, const QJsonValue& dados, int status, const QString& msg) {
            ++c->vezes;
            c->ok = ok;
            c->dados = dados;
            c->status = status;
            c->msg = msg;
        });
        return c;
    }
    // A request made after another one completes after it: proof that no
    // late second callback is still on its way.
    void barreira()
    {
        // The test's responder may stay silent or cut the connection, which would hang or fail the
        // barrier too, so a plain 200 takes its place until the barrier's own request is done.
        const auto antes = site->responder;
        site->responder = [](const HttpFixture::Pedido&) { return HttpFixture::Resposta{200, "{}"}; };
        auto b = chamar([](Api::Retorno f) { Api::post("barreira", {}, f); });
        QTRY_COMPARE_WITH_TIMEOUT(b->vezes, 1, 15000);
        site->responder = antes;
    }
    // Joined into one text so that a test can look for a fragment without knowing which line holds
    // it.
    QString log() const { return Log::ultimas().join('\n'); }

private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        site = std::make_unique<HttpFixture>();
        Api::reiniciar();
    }
    // Api goes first, so that pending requests are dropped while the server and the runtime they
    // use still exist.
    void cleanup()
    {
        Api::reiniciar();
        site.reset();
        rt.reset();
    }

    // The base loses its trailing slashes and keeps its path, and the API address is built on it.
    // The WebSocket address keeps only host and port: a site under /jogo/ still gets /ws at the
    // root.
    void enderecos_data()
    {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("urlApi");
        QTest::addColumn<QString>("urlWs");
        QTest::addColumn<QString>("host");
        QTest::newRow("https com caminho") << "https://jogo.exemplo.com/jogo/" << "https://jogo.exemplo.com/jogo"
                                           << "https://jogo.exemplo.com/jogo/api/" << "wss://jogo.exemplo.com/ws"
                                           << "jogo.exemplo.com";
        QTest::newRow("http com porta") << "http://jogo.exemplo.com:8080" << "http://jogo.exemplo.com:8080"
                                        << "http://jogo.exemplo.com:8080/api/" << "ws://jogo.exemplo.com:8080/ws"
                                        << "jogo.exemplo.com";
        // The base keeps the scheme as it was typed, yet the choice of wss ignores case. Both
        // trailing slashes go, not just one.
        QTest::newRow("esquema em maiusculas") << "HTTPS://h.com//" << "HTTPS://h.com" << "HTTPS://h.com/api/"
                                               << "wss://h.com/ws" << "h.com";
        // Without a scheme there is no way to choose between ws and wss, so the WebSocket address
        // is empty, while host() still finds the name.
        QTest::newRow("sem esquema") << "jogo.exemplo.com/" << "jogo.exemplo.com" << "jogo.exemplo.com/api/" << ""
                                     << "jogo.exemplo.com";
        // The brackets belong to the URL form: the addresses keep them and host() returns the bare
        // number.
        QTest::newRow("ipv6") << "http://[::1]:9000/x" << "http://[::1]:9000/x" << "http://[::1]:9000/x/api/"
                              << "ws://[::1]:9000/ws" << "::1";
        // Removing trailing slashes also eats the two after the colon, which leaves "http:". With
        // no host to be found in that, host() returns the same text.
        QTest::newRow("sem host") << "http://" << "http:" << "http:/api/" << "" << "http:";
    }
    void enderecos()
    {
        QFETCH(QString, servidor);
        Api::usarBase(servidor);
        // QTEST compares the value with the column of that name in the current row.
        QTEST(Api::base(), "base");
        QTEST(Api::urlApi(), "urlApi");
        QTEST(Api::urlWs(), "urlWs");
        QTEST(Api::host(), "host");
        QCOMPARE(Api::urlConfig(), Api::base() + "/config-navegador.xml");
        QCOMPARE(Api::urlCliente(), Api::base() + "/" + Api::PASTA_CLIENTE + "/");
    }

    void basePadraoDaConstrucao()
    {
        QCOMPARE(Api::servidor(), QStringLiteral(VORNAK_SITE_DEFAULT));
        // Only a site= with a value changes the server: the other arguments are passed over, and
        // the empty site= at the end does not wipe the earlier one. servidor() returns the text as
        // given, with its slash, and base() returns it without.
        Api::usarArgumentos({"vornak", "regioes=1", "site=http://outro:1/", "site="});
        QCOMPARE(Api::servidor(), QStringLiteral("http://outro:1/"));
        QCOMPARE(Api::base(), QStringLiteral("http://outro:1"));
    }

    // The acao column is an index into the acoes array in rotas(), so a row and its entry there
    // have to move together.
    void rotas_data()
    {
        QTest::addColumn<QString>("rota");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<int>("acao");
        QTest::newRow("server") << "server" << QByteArray(R"({"version":8})") << 0;
        // The accent and the quote inside the password show that the body is properly encoded:
        // parsed, the password is p"w, just as the call passes it.
        QTest::newRow("login") << "login" << QByteArray("{\"email\":\"joão@x.com\",\"password\":\"p\\\"w\"}") << 1;
        QTest::newRow("registerMB") << "registerMB"
                                    << QByteArray(R"({"username":"Ana","email":"a@x.com","password":"s"})") << 2;
        QTest::newRow("createKey") << "createKey" << QByteArray(R"({"username":"uh1","areaId":3,"token":"t"})") << 3;
        // The call passes sex as a bool, but it travels as the text "false". areaId is text here
        // and a number in createKey, so the type given by the caller is kept.
        QTest::newRow("createCharacter")
            << "createCharacter"
            << QByteArray(R"({"user":"uh1","nickname":"Tanque","sex":"false","areaId":"a7","token":"t"})") << 4;
    }
    void rotas()
    {
        QFETCH(QString, rota);
        QFETCH(QByteArray, corpo);
        QFETCH(int, acao);
        // The added slash must not show up in the request: the path checked below has a single one
        // before api.
        Api::usarBase(site->base() + "/");
        site->responder = [](const HttpFixture::Pedido&) { return HttpFixture::Resposta{200, "{}"}; };
        const std::function<void(Api::Retorno)> acoes[] = {
            [](Api::Retorno f) { Api::servidores(f); },
            [](Api::Retorno f) { Api::entrar("joão@x.com", "p\"w", f); },
            [](Api::Retorno f) { Api::cadastrar("Ana", "a@x.com", "s", f); },
            [](Api::Retorno f) { Api::criarChave("uh1", 3, "t", f); },
            [](Api::Retorno f) { Api::criarPersonagem("uh1", "Tanque", false, QStringLiteral("a7"), "t", f); },
        };
        auto c = chamar(acoes[acao]);
        QTRY_COMPARE_WITH_TIMEOUT(c->vezes, 1, 15000);
        QVERIFY(c->ok);
        // One call makes exactly one request, with no silent retry.
        QCOMPARE(site->recebidos.size(), 1);
        const HttpFixture::Pedido& p = site->recebidos.first();
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(p.caminho, "/api/" + rota);
        QCOMPARE(p.cabecalhos.value("content-type"), QByteArray("application/json;charset=utf-8"));
        // Compared as parsed objects, so the order of the keys and the spacing do not matter.
        QCOMPARE(QJsonDocument::fromJson(p.corpo).object(), QJsonDocument::fromJson(corpo).object());
        QVERIFY(log().contains("api " + rota + ": ok (HTTP 200)"));
    }

    // A call succeeds when the status is good, the body is JSON and it holds no error. A text in
    // "error" is shown to the user as it is, even with status 200; otherwise the message follows
    // from the status. JSON that could be read reaches the callback even on failure, which
    // temDados checks.
    void respostas_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<bool>("temDados");
        QTest::addColumn<QString>("detalhe");  // of the log line
        QTest::newRow("200 com dados") << 200 << QByteArray(R"({"token":"abc"})") << true << "" << true << "";
        QTest::newRow("error com 200") << 200 << QByteArray(R"({"error":"Senha incorreta."})") << false
                                       << "Senha incorreta." << true << "";
        QTest::newRow("error com 401") << 401 << QByteArray(R"({"error":"Sessão expirada."})") << false
                                       << "Sessão expirada." << true << "";
        // A null error counts as no error. The empty text in the next row does count as one, but
        // has nothing to show, so the general message with the status is used.
        QTest::newRow("error nulo") << 200 << QByteArray(R"({"error":null,"ok":1})") << true << "" << true << "";
        QTest::newRow("error vazio") << 200 << QByteArray(R"({"error":""})") << false
                                     << "Não deu certo (erro 200). Tente de novo." << true << "";
        // The status alone already makes this a failure, so the unreadable body adds no detail to
        // the log line. Compare the rows with status 200 at the end.
        QTest::newRow("503") << 503 << QByteArray("<html>down</html>") << false
                             << "O servidor não respondeu agora (erro 503). Tente de novo em instantes." << false << "";
        QTest::newRow("404") << 404 << QByteArray() << false << "Não deu certo (erro 404). Tente de novo." << false << "";
        QTest::newRow("429") << 429 << QByteArray(R"({"x":1})") << false
                             << "Muitas tentativas. Espere um pouco e tente de novo." << true << "";
        // The general message is used, but the data still arrives, so a caller can read the url
        // from it.
        QTest::newRow("426 com url") << 426 << QByteArray("{\"url\":\"https://loja/app\"}") << false
                                     << "Não deu certo (erro 426). Tente de novo." << true << "";
        // For a good status with a body that is not JSON, the empty body included. Only these rows
        // expect an extra detail in the log.
        const QString ilegivel = "O servidor mandou uma resposta que o app não entendeu. Tente de novo em instantes.";
        QTest::newRow("200 sem JSON") << 200 << QByteArray("isto nao e json") << false << ilegivel << false
                                      << "resposta nao e JSON";
        QTest::newRow("200 vazio") << 200 << QByteArray() << false << ilegivel << false << "resposta nao e JSON";
    }
    void respostas()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        Api::usarBase(site->base());
        site->responder = [status, corpo](const HttpFixture::Pedido&) { return HttpFixture::Resposta{status, corpo}; };
        auto c = chamar([](Api::Retorno f) { Api::entrar("u", "p", f); });
        QTRY_COMPARE_WITH_TIMEOUT(c->vezes, 1, 15000);
        QTEST(c->ok, "ok");
        QTEST(c->msg, "msg");
        QCOMPARE(c->status, status);
        QTEST(!c->dados.isUndefined(), "temDados");
        QFETCH(QString, detalhe);
        // Without a detail this gives "api login: ok (HTTP 200)", and with one "api login: falhou
        // (HTTP 200, resposta nao e JSON)". The closing bracket is part of the text searched for,
        // so an unexpected detail makes the check fail.
        const QString linha = QStringLiteral("api login: %1 (HTTP %2%3)")
                                  .arg(c->ok ? "ok" : "falhou")
                                  .arg(status)
                                  .arg(detalhe.isEmpty() ? QString() : ", " + detalhe);
        QVERIFY2(log().contains(linha), qPrintable(log()));
        barreira();
        QCOMPARE(c->vezes, 1);
    }

    void semConexao()
    {
        Api::usarBase(QStringLiteral("http://127.0.0.1:%1").arg(HttpFixture::portaFechada()));
        auto c = chamar([](Api::Retorno f) { Api::servidores(f); });
        QTRY_COMPARE_WITH_TIMEOUT(c->vezes, 1, 15000);
        QVERIFY(!c->ok);
        QCOMPARE(c->status, 0);
        QCOMPARE(c->msg, QStringLiteral("Sem conexão com o servidor. Confira a sua internet e tente de novo."));
        // The fragment ends at "rede: " because the text that follows comes from the network error
        // and is not fixed here.
        QVERIFY2(log().contains("api server: falhou (HTTP 0, rede: "), qPrintable(log()));
    }

    void servidorQueNuncaResponde()
    {
        Api::usarBase(site->base());
        // The fixture takes the request and never answers, so the client's own limit has to end
        // it. It is lowered to let that happen well within the wait below.
        Api::usarLimite(200);
        site->responder = [](const HttpFixture::Pedido&) {
            HttpFixture::Resposta r;
            r.modo = HttpFixture::Modo::Calar;
            return r;
        };
        auto c = chamar([](Api::Retorno f) { Api::servidores(f); });
        QTRY_COMPARE_WITH_TIMEOUT(c->vezes, 1, 15000);
        QVERIFY(!c->ok);
        QCOMPARE(c->status, 0);
        QCOMPARE(c->msg, QStringLiteral("Sem conexão com o servidor. Confira a sua internet e tente de novo."));
    }

    // Closed before the answer, there is no status and 0 is reported. Cut inside the body, the 200
    // has already arrived and is kept, though the call fails just the same.
    void fechaNoMeio_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("status");
        QTest::newRow("antes de responder") << int(HttpFixture::Modo::Fechar) << 0;
        QTest::newRow("no meio do corpo") << int(HttpFixture::Modo::Cortar) << 200;
    }
    void fechaNoMeio()
    {
        QFETCH(int, modo);
        Api::usarBase(site->base());
        site->responder = [modo](const HttpFixture::Pedido&) {
            HttpFixture::Resposta r{200, "{\"servers\":[{\"serverName\":\"S1\",\"requestUrl\":\"http://x\"}]}"};
            r.modo = HttpFixture::Modo(modo);
            return r;
        };
        auto c = chamar([](Api::Retorno f) { Api::servidores(f); });
        QTRY_COMPARE_WITH_TIMEOUT(c->vezes, 1, 15000);
        // A cut-off answer is no answer, even after a good status.
        QVERIFY(!c->ok);
        QTEST(c->status, "status");
        QCOMPARE(c->msg, QStringLiteral("Sem conexão com o servidor. Confira a sua internet e tente de novo."));
        barreira();
        QCOMPARE(c->vezes, 1);
    }

    // Eight requests are open together, and each callback must get the answer to its own request,
    // not that of a neighbour.
    void muitosAoMesmoTempo()
    {
        Api::usarBase(site->base());
        site->responder = [](const HttpFixture::Pedido& p) {
            // The last part of the path is the loop index: /api/5 gives 5, which is odd and gets a
            // 500, while /api/4 gets a 200.
            const int n = p.caminho.section('/', -1).toInt();
            return HttpFixture::Resposta{n % 2 ? 500 : 200, "{}"};
        };
        QList<std::shared_ptr<Chamada>> chamadas;
        for (int i = 0; i < 8; ++i)
            chamadas << chamar([i](Api::Retorno f) { Api::post(QString::number(i), {}, f); });
        for (int i = 0; i < 8; ++i) {
            // Waiting in index order is fine even if the answers come in another order, since each
            // record counts for itself.
            QTRY_COMPARE_WITH_TIMEOUT(chamadas[i]->vezes, 1, 15000);
            QCOMPARE(chamadas[i]->ok, i % 2 == 0);
        }
    }

    void semStatusContaComoSucesso()
    {
        // A request that completes with no HTTP status at all (a local file).
        const QString arquivo = rt->path("pagina.txt");
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("conteudo");
        // Closing writes out the buffered text, which has to be on disk before the request reads
        // the file.
        f.close();
        // chamar() does not fit here: Api::get hands over plain text instead of a JSON value, so
        // the record is filled by hand.
        auto c = std::make_shared<Chamada>();
        QString texto;
        Api::get(QUrl::fromLocalFile(arquivo).toString(), {}, [c, &texto](bool ok, const QString& t, int status, const QString& msg) {
            ++c->vezes;
            c->ok = ok;
            c->status = status;
            c->msg = msg;
            texto = t;
        });
        QTRY_COMPARE_WITH_TIMEOUT(c->vezes, 1, 15000);
        QVERIFY(c->ok);
        QCOMPARE(c->status, 0);
        QCOMPARE(texto, QStringLiteral("conteudo"));
        QVERIFY(log().contains("api pagina.txt: ok (HTTP 0)"));
    }

    void consultaCodificada()
    {
        site->responder = [](const HttpFixture::Pedido&) { return HttpFixture::Resposta{200, "ok", "text/plain"}; };
        int vezes = 0;
        // The address already has a query, which has to survive next to the added items. Sent raw,
        // the & and the = in the value would split it into further items, and the % would read as
        // the start of an escape. The empty b must still be sent.
        Api::get(site->base() + "/p/Pagina.ashx?fixo=1", {{"a", "x y&z=+é%"}, {"b", ""}},
                 [&vezes](bool, const QString&, int, const QString&) { ++vezes; });
        QTRY_COMPARE_WITH_TIMEOUT(vezes, 1, 15000);
        const HttpFixture::Pedido& p = site->recebidos.first();
        QCOMPARE(p.metodo, QByteArray("GET"));
        QCOMPARE(p.caminho, QStringLiteral("/p/Pagina.ashx"));
        QCOMPARE(p.consulta.queryItemValue("fixo"), QStringLiteral("1"));
        // The default decoding of QUrlQuery leaves some escapes in place, such as the one for %,
        // so the full decoding is asked for.
        QCOMPARE(p.consulta.queryItemValue("a", QUrl::FullyDecoded), QStringLiteral("x y&z=+é%"));
        QVERIFY(p.consulta.hasQueryItem("b"));
        QVERIFY(log().contains("api Pagina.ashx: ok (HTTP 200)"));
    }

    // A hostile or broken server cannot make the app hold an answer of any size:
    // past its kind's limit, declared or received, the request ends once, as if no answer came.
    void respostaGrandeDemais_data()
    {
        // declarado is the length the fixture announces and enviado the size of the body built for
        // it. Keeping them apart lets a row test the check on the header and the check on received
        // bytes one at a time.
        QTest::addColumn<QString>("tipo");  // "json", "pagina", "modulo"
        QTest::addColumn<qint64>("declarado");
        QTest::addColumn<qint64>("enviado");
        QTest::addColumn<bool>("aceito");
        const qint64 mib = 1 << 20;
        const qint64 nada = HttpFixture::SEM_TAMANHO;
        // Only 40 bytes are ever built, so a refusal can rest on nothing but the announced 300
        // MiB.
        QTest::newRow("json declarado enorme") << "json" << 300 * mib << qint64(40) << false;
        // Nothing is announced, so the limit can only be noticed while counting what arrives,
        // which goes 64 KiB past it.
        QTest::newRow("json sem tamanho, passa ao receber") << "json" << nada << Api::MAX_JSON + 64 * 1024 << false;
        // The limit itself is still allowed: exactly MAX_JSON bytes pass. For modules, the last
        // row announces one byte too many and is refused.
        QTest::newRow("json no limite") << "json" << qint64(-1) << Api::MAX_JSON << true;
        QTest::newRow("pagina declarada enorme") << "pagina" << 300 * mib << qint64(40) << false;
        QTest::newRow("pagina sem tamanho, passa ao receber") << "pagina" << nada << Api::MAX_PAGINA + 64 * 1024 << false;
        QTest::newRow("modulo maior que uma pagina") << "modulo" << qint64(-1) << 3 * mib << true;
        QTest::newRow("modulo declarado acima do seu limite") << "modulo" << Api::MAX_MODULO + 1 << qint64(40) << false;
    }
    void respostaGrandeDemais()
    {
        QFETCH(QString, tipo);
        QFETCH(qint64, declarado);
        QFETCH(qint64, enviado);
        QFETCH(bool, aceito);
        Api::usarBase(site->base());
        // Valid JSON of exactly the size sent, so that only the size decides.
        const QByteArray antes = tipo == "json" ? "{\"x\":\"" : "<r><Item NickName=\"A\"/>";
        const QByteArray depois = tipo == "json" ? "\"}" : "</r>";
        // The filler makes up the difference. For 40 bytes of JSON, 6 come before and 2 after,
        // which leaves 32 letters. The page is filled with spaces between its tags, so it stays
        // well-formed.
        const QByteArray corpo = antes + QByteArray(int(enviado) - antes.size() - depois.size(), tipo == "json" ? 'a' : ' ') + depois;
        QCOMPARE(qint64(corpo.size()), enviado);
        site->responder = [corpo, declarado, aceito](const HttpFixture::Pedido&) {
            HttpFixture::Resposta r{200, corpo};
            r.declarado = declarado;
            // Keep a refused answer's connection open: only the client can end it.
            r.modo = aceito ? HttpFixture::Modo::Normal : HttpFixture::Modo::Segurar;
            return r;
        };
        auto c = std::make_shared<Chamada>();
        // Set only by the module branch; -1 cannot be mistaken for an empty body.
        qint64 tamanho = -1;
        // The limit depends on the call, so each kind goes through its own: servidores() for JSON,
        // personagens() for a page and baixar() for a module. Their callbacks differ, but all end
        // up in the same record.
        if (tipo == "json") {
            c = chamar([](Api::Retorno f) { Api::servidores(f); });
        } else if (tipo == "pagina") {
            Api::personagens(site->base() + "/s1", "uh", [c](bool ok, const QList<Personagem>&, int status, const QString& msg) {
                ++c->vezes;
                c->ok = ok;
                c->status = status;
                c->msg = msg;
            });
        } else {
            Api::baixar(site->base() + "/jogo/modulo.vmod", {}, nullptr, [c, &tamanho](const ApiResultado& r) {
                ++c->vezes;
                c->ok = r.ok;
                c->status = r.status;
                c->msg = r.msg;
                tamanho = r.corpo.size();
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(c->vezes, 1, 15000);
        if (aceito) {
            QVERIFY2(c->ok, qPrintable(c->msg + "\n" + log()));
            QCOMPARE(c->status, 200);
            if (tipo == "modulo")
                QCOMPARE(tamanho, enviado);
        } else {
            QVERIFY(!c->ok);
            // Reported as 0 even though the server sent a 200, with the same message as a lost
            // connection. Only the log tells the two apart.
            QCOMPARE(c->status, 0);
            QCOMPARE(c->msg, QStringLiteral("Sem conexão com o servidor. Confira a sua internet e tente de novo."));
            QVERIFY2(log().contains(": falhou (HTTP 0, resposta grande demais, "), qPrintable(log()));
            // A refused download hands over no partial body.
            if (tipo == "modulo")
                QCOMPARE(tamanho, qint64(0));
        }
        barreira();
        QCOMPARE(c->vezes, 1);
    }

    // The module download: extra headers go out, the answer's headers and progress come back.
    void baixarModulo()
    {
        const QByteArray corpo(5000, 'm');
        site->responder = [corpo](const HttpFixture::Pedido&) { return HttpFixture::Resposta{200, corpo, "application/octet-stream"}; };
        std::optional<ApiResultado> fim;
        qint64 ultimo = 0;
        // baixar() takes a complete address, so this test sets no base.
        Api::baixar(site->base() + "/jogo/modulo.vmod?user=u", {{"If-Modified-Since", "ontem"}},
                    [&ultimo](qint64 recebidos, qint64) { ultimo = recebidos; },
                    [&fim](const ApiResultado& r) { fim = r; });
        QTRY_VERIFY_WITH_TIMEOUT(fim.has_value(), 15000);
        QVERIFY(fim->ok);
        QCOMPARE(fim->corpo, corpo);
        // The last progress report has to reach the full 5000 bytes, not stop at an earlier chunk.
        QCOMPARE(ultimo, qint64(corpo.size()));
        QCOMPARE(site->recebidos.first().cabecalhos.value("if-modified-since"), QByteArray("ontem"));
        bool tipo = false;
        // Header names have no fixed case in HTTP, so the name is lowered before it is compared.
        for (const auto& h : fim->cabecalhos)
            tipo = tipo || (h.first.toLower() == "content-type" && h.second == "application/octet-stream");
        QVERIFY(tipo);
        // The log names just the last part of the path, without the query.
        QVERIFY(log().contains("api modulo.vmod: ok (HTTP 200)"));
    }

    // "Not modified" may declare the size of the unchanged copy; it is no answer too large.
    void naoModificadoComTamanhoDoGuardado()
    {
        site->responder = [](const HttpFixture::Pedido&) {
            HttpFixture::Resposta r{304, QByteArray()};
            // One byte over the limit, with no body behind it. On a 200 the same header ends the
            // download as too large, as in motivoDoFim().
            r.declarado = Api::MAX_MODULO + 1;
            return r;
        };
        std::optional<ApiResultado> fim;
        Api::baixar(site->base() + "/jogo/modulo.vmod", {{"If-Modified-Since", "ontem"}}, nullptr,
                    [&fim](const ApiResultado& r) { fim = r; });
        QTRY_VERIFY_WITH_TIMEOUT(fim.has_value(), 15000);
        QCOMPARE(fim->status, 304);
        QVERIFY(!log().contains("resposta grande demais"));
    }

    // How a download ended, as a kind the caller acts on instead of reading the log text.
    void motivoDoFim_data()
    {
        using E = ApiResultado::Erro;
        // alvo chooses the address. status and declarado shape the fixture's answer, so they have
        // no effect in the rows that go elsewhere.
        QTest::addColumn<QString>("alvo");  // "site", "fechada", "invalido", "tls"
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("declarado");
        QTest::addColumn<int>("erro");
        QTest::newRow("200") << "site" << 200 << qint64(-1) << int(E::Nenhum);
        QTest::newRow("404") << "site" << 404 << qint64(-1) << int(E::Status);
        QTest::newRow("grande demais") << "site" << 200 << Api::MAX_MODULO + 1 << int(E::Grande);
        // A valid address that nobody listens on is a network error, while the next row, with no
        // scheme or host, counts as refused.
        QTest::newRow("porta fechada") << "fechada" << 0 << qint64(-1) << int(E::Rede);
        QTest::newRow("endereco invalido") << "invalido" << 0 << qint64(-1) << int(E::Recusado);
        // The server does answer with a 200, but in plain bytes where a TLS handshake is expected,
        // so this must come out as a security failure and not as a status.
        QTest::newRow("tls num servidor sem tls") << "tls" << 200 << qint64(-1) << int(E::Seguranca);
    }
    void motivoDoFim()
    {
        QFETCH(QString, alvo);
        QFETCH(int, status);
        QFETCH(qint64, declarado);
        QFETCH(int, erro);
        site->responder = [status, declarado](const HttpFixture::Pedido&) {
            HttpFixture::Resposta r{status, QByteArray(2000, 'm'), "application/octet-stream"};
            r.declarado = declarado;
            // With a length announced, the connection is held open, so that the end has to come
            // from the client's refusal and not from the server closing.
            if (declarado > 0)
                r.modo = HttpFixture::Modo::Segurar;
            return r;
        };
        QString endereco = site->base() + "/jogo/modulo.vmod";
        if (alvo == "fechada")
            endereco = QStringLiteral("http://127.0.0.1:%1/jogo/modulo.vmod").arg(HttpFixture::portaFechada());
        else if (alvo == "invalido")
            endereco = QStringLiteral("modulo.vmod");
        // A server that answers a TLS greeting with plain bytes.
        QTcpServer semTls;
        // The server lives on this function's stack, and the wait for the result happens further
        // down in the same function, so it is still listening when the client connects.
        if (alvo == "tls") {
            QVERIFY(semTls.listen(QHostAddress::LocalHost, 0));
            connect(&semTls, &QTcpServer::newConnection, &semTls, [&semTls] {
                QTcpSocket* s = semTls.nextPendingConnection();
                s->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
                s->disconnectFromHost();
            });
            endereco = QStringLiteral("https://127.0.0.1:%1/jogo/modulo.vmod").arg(semTls.serverPort());
        }
        std::optional<ApiResultado> fim;
        Api::baixar(endereco, {}, nullptr, [&fim](const ApiResultado& r) { fim = r; });
        QTRY_VERIFY_WITH_TIMEOUT(fim.has_value(), 15000);
        QCOMPARE(int(fim->erro), erro);
        // ok and the kind must agree: ok is true exactly when the kind is Nenhum.
        QCOMPARE(fim->ok, erro == int(ApiResultado::Erro::Nenhum));
    }

    void reiniciarNaoChamaDepois()
    {
        Api::usarBase(site->base());
        // A silent server keeps the request open, so it is surely unfinished when the reset comes.
        site->responder = [](const HttpFixture::Pedido&) {
            HttpFixture::Resposta r;
            r.modo = HttpFixture::Modo::Calar;
            return r;
        };
        auto c = chamar([](Api::Retorno f) { Api::servidores(f); });
        // Wait until the request has reached the server; a reset before that would not test a
        // request in flight.
        QTRY_COMPARE_WITH_TIMEOUT(site->recebidos.size(), 1, 15000);
        Api::reiniciar();
        // The reset also drops the base address, and the barrier needs it to reach the fixture.
        Api::usarBase(site->base());
        barreira();
        // The barrier's request has come and gone, and the dropped call still has not been
        // answered: a reset discards the callback instead of reporting a failure to it.
        QCOMPARE(c->vezes, 0);
    }
};

// Needs an event loop for the network but no windows, so it also runs where there is no display.
QTEST_GUILESS_MAIN(TstApi)
#include "tst_api.moc"
