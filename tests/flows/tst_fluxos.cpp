// The controller's flows against a scripted site on 127.0.0.1.
#include "SenhaLembrada.h"
#include "HttpFixture.h"
#include "TelaMarcada.h"
#include "TestRuntime.h"
#include "WaitFor.h"
#include "app/VornakCelular.h"
#include "app/screens/JanelaAviso.h"
#include "app/screens/MenuConta.h"
#include "app/screens/Tela.h"
#include "app/screens/TelaAbertura.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace {
// Shortcut for a JSON answer in the normal mode; the XML routes spell out the whole Resposta
// because their content type differs.
HttpFixture::Resposta json(int status, const QByteArray& corpo) { return {status, corpo, "application/json", HttpFixture::Modo::Normal}; }
}  // namespace

// Waits for a condition that a network answer makes true, ending on that answer.
#define ESPERAR(cond, ms) QVERIFY2(waitFor([&] { return bool(cond); }, ms), #cond)

class TstFluxos : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        site = std::make_unique<HttpFixture>();
        Api::usarBase(site->base());
        stage = std::make_unique<Stage>(QSize(2340, 1080));
        lig.telaEntrar = [](VornakCelular& a, const QString& m, Controles::Mensagem, const QString& u) {
            return new TelaMarcada(&a, "entrar", m, u);
        };
        lig.telaInicio = [](VornakCelular& a) { return new TelaMarcada(&a, "inicio"); };
        lig.telaPersonagem = [](VornakCelular& a, const Servidor&) { return new TelaMarcada(&a, "personagem"); };
        lig.iniciarSessao = [this](VornakCelular&, const Servidor&, const QString& chave) { chaves << chave; };
        chaves.clear();
        rotas.clear();
        site->responder = [this](const HttpFixture::Pedido& p) {
            const QString r = p.caminho;
            if (rotas.contains(r)) {
                auto& fila = rotas[r];
                return fila.size() > 1 ? fila.takeFirst() : fila.first();
            }
            return json(404, "{\"error\":\"nao ha\"}");
        };
    }
    void cleanup()
    {
        app.reset();
        stage.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        site.reset();
        rt.reset();
    }

    void updateRequired_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("endereco");
        QTest::newRow("with url") << QByteArray("{\"error\":\"velho\",\"url\":\"http://baixar.example/apk\"}")
                                  << "http://baixar.example/apk";
        QTest::newRow("without url") << QByteArray("{\"error\":\"velho\"}") << "BASE/downloads";
    }
    void updateRequired()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, endereco);
        endereco.replace("BASE", site->base());
        rotas["/api/server"] = {json(426, corpo)};
        iniciar();
        ESPERAR(!app->janelas().isEmpty(), 10000);
        QCOMPARE(app->abertura()->situacao(), TelaAbertura::Situacao::Erro);
        QCOMPARE(app->abertura()->textoPasso(), QStringLiteral("Atualização necessária"));
        auto* alerta = qobject_cast<JanelaAviso*>(app->janelas().first());
        QVERIFY(alerta);
        QVERIFY(!alerta->fechavel());
        QCOMPARE(alerta->icone(), QStringLiteral("alerta"));
        QVERIFY(stage->key(Qt::Key_Escape));  // swallowed
        QVERIFY(alerta->aberta());
        QCOMPARE(alerta->botoes().size(), 2);
        QCOMPARE(alerta->botoes()[0].texto, QStringLiteral("Sair"));
        alerta->tocar(1);
        QCOMPARE(rt->device.abertos, QStringList({endereco}));
        QVERIFY(alerta->fechando());
    }

    void unreachableSiteThenRetry()
    {
        Api::usarBase(QStringLiteral("http://127.0.0.1:%1").arg(HttpFixture::portaFechada()));
        iniciar();
        ESPERAR(app->abertura()->situacao() == TelaAbertura::Situacao::Erro, 10000);
        QVERIFY(!app->abertura()->textoPasso().isEmpty());
        QCOMPARE(app->abertura()->alvoPorcento(), 12.0);
        // The site comes back; "Tentar de novo" runs the whole flow again.
        Api::usarBase(site->base());
        rotas["/api/server"] = {json(200, "{\"servers\":[]}")};
        app->abertura()->aoTentar();
        ESPERAR(app->abertura()->alvoPorcento() == 45.0, 10000);
        rt->clock.advance(200);
        QCOMPARE(app->abertura()->situacao(), TelaAbertura::Situacao::Pronta);  // no servers: the sweep ends at once
        QCOMPARE(app->conta().jogadoresOnline(), 0);
        QVERIFY(!app->conta().servidorNoAr());
        rt->clock.advance(520);
        QCOMPARE(app->telaAtual()->name(), QStringLiteral("entrar"));  // no remembered account
    }

    // A "servers" value that is not a list counts as a failed connection, unlike the empty list in
    // unreachableSiteThenRetry, which is a valid answer and lets the opening go on.
    void malformedServerList()
    {
        rotas["/api/server"] = {json(200, "{\"servers\":\"nenhum\"}")};
        iniciar();
        ESPERAR(app->abertura()->textoPasso() == QStringLiteral("Falha ao conectar ao servidor."), 10000);
    }

    void sweepSumsEveryAnswer()
    {
        const QString b = site->base();
        rotas["/api/server"] = {json(200, QStringLiteral("{\"servers\":[{\"serverName\":\"A\",\"requestUrl\":\"%1/a\",\"areaId\":1},"
                                                         "{\"serverName\":\"B\",\"requestUrl\":\"%1/b\",\"areaId\":2}]}")
                                              .arg(b).toUtf8())};
        rotas["/a/ServerList.ashx"] = {{200, "<List><Item State=\"2\" Online=\"120\"/></List>", "text/xml", HttpFixture::Modo::Normal}};
        rotas["/b/ServerList.ashx"] = {{500, "", "text/xml", HttpFixture::Modo::Normal}};
        iniciar();
        ESPERAR(app->conta().servidores().size() == 2, 10000);
        rt->clock.advance(200);
        ESPERAR(app->abertura()->situacao() == TelaAbertura::Situacao::Pronta, 10000);
        QCOMPARE(app->conta().jogadoresOnline(), 120);
        QVERIFY(app->conta().servidorNoAr());
        QVERIFY(app->conta().servidores()[0].consultado && app->conta().servidores()[0].noAr);
        QVERIFY(app->conta().servidores()[1].consultado && !app->conta().servidores()[1].noAr);
    }

    // Plain 401 and 422 answers are replaced by the app's own text, but a message about attempts
    // is shown as the site sent it, even under 422, so the status alone does not decide. A 200
    // without a token is still a failure.
    void wrongCredentials_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("422 plain") << 422 << QByteArray("{\"error\":\"senha errada\"}")
                                   << "Usuário ou senha incorretos. Confira e tente de novo.";
        QTest::newRow("401 plain") << 401 << QByteArray("{\"error\":\"nao\"}")
                                   << "Usuário ou senha incorretos. Confira e tente de novo.";
        QTest::newRow("too many attempts kept") << 429 << QByteArray("{\"error\":\"Muitas tentativas, espere.\"}")
                                                << "Muitas tentativas, espere.";
        QTest::newRow("422 attempts kept") << 422 << QByteArray("{\"error\":\"Limite de tentativas\"}")
                                           << "Limite de tentativas";
        QTest::newRow("no token") << 200 << QByteArray("{\"user\":{}}") << "Não foi possível entrar agora.";
    }
    void wrongCredentials()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, mensagem);
        rotas["/api/login"] = {json(status, corpo)};
        iniciarSemAbertura();
        QString recebida;
        bool respondeu = false;
        app->entrarConta("ana", "x", true, [&](bool ok, const QString& m) {
            // A failed check here returns from the lambda before respondeu is set, so an
            // unexpected success also ends in the ESPERAR below running out.
            QVERIFY(!ok);
            recebida = m;
            respondeu = true;
        });
        ESPERAR(respondeu, 10000);
        QCOMPARE(recebida, mensagem);
        QVERIFY(app->conta().token().isEmpty());
        QVERIFY(Dados::contas().isEmpty());
    }

    // Success has to reach several places: the caller's callback, the token and hash of the
    // current account, the remembered account with its password, and the screen.
    void loginRemembersAndGoesHome()
    {
        rotas["/api/login"] = {json(200, "{\"token\":\"t1\",\"user\":{\"u_hash\":\"h1\",\"name\":\"Ana\"}}")};
        iniciarSemAbertura();
        bool ok = false;
        app->entrarConta("ana", "segredo", true, [&](bool o, const QString&) { ok = o; });
        ESPERAR(app->telaAtual()->name() == QStringLiteral("inicio"), 10000);
        QVERIFY(ok);
        QCOMPARE(app->conta().token(), QStringLiteral("t1"));
        QCOMPARE(app->conta().uhash(), QStringLiteral("h1"));
        QCOMPARE(app->conta().nomeExibido(), QStringLiteral("Ana"));
        QCOMPARE(Dados::contas().first().usuario, QStringLiteral("ana"));
        QCOMPARE(*senhaLembrada(Dados::conta("ana")), QStringLiteral("segredo"));
    }

    // The answer needs a key, and a code, when present, must be zero, as text or as number. A key
    // that comes with code 1 is refused; a missing code is accepted.
    void sessionKeyAnswers_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("entra");
        QTest::newRow("code 1 with key") << QByteArray("{\"code\":1,\"key\":\"k\"}") << false;
        QTest::newRow("code text 0") << QByteArray("{\"code\":\"0\",\"key\":\"k\"}") << true;
        QTest::newRow("code number 0") << QByteArray("{\"code\":0,\"key\":\"k\"}") << true;
        QTest::newRow("no code") << QByteArray("{\"key\":\"k\"}") << true;
        QTest::newRow("no key") << QByteArray("{\"code\":\"0\"}") << false;
    }
    // The character list is valid in all rows, so only the createKey answer decides between
    // starting a session and showing the alert.
    void sessionKeyAnswers()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(bool, entra);
        rotas["/api/createKey"] = {json(200, corpo)};
        rotas["/s/LoginSelectList.ashx"] = {{200, "<List><Item NickName=\"Rex\" Grade=\"7\" Sex=\"True\"/></List>", "text/xml",
                                             HttpFixture::Modo::Normal}};
        logado();
        app->jogar(servidor());
        if (entra) {
            ESPERAR(chaves == QStringList({"k"}), 10000);
            QCOMPARE(app->conta().personagemApelido(), QStringLiteral("Rex"));
            QCOMPARE(app->conta().personagemNivel(), 7);
        } else {
            ESPERAR(!app->janelas().isEmpty(), 10000);
            auto* a = qobject_cast<JanelaAviso*>(app->janelas().first());
            QCOMPARE(a->titulo(), QStringLiteral("Não foi possível entrar"));
            QCOMPARE(a->texto(), QStringLiteral("O servidor não abriu a sessão agora. Tente de novo em instantes."));
            QVERIFY(chaves.isEmpty());
        }
    }

    void theKeyStartsAGameSessionBehindTheLoadingScreen()
    {
        // Without the recording hook the controller starts its own game session, so chaves stays
        // empty and the checks look at temSessao and ladoSessao instead.
        lig.iniciarSessao = nullptr;
        rotas["/api/createKey"] = {json(200, "{\"code\":\"0\",\"key\":\"k\"}")};
        rotas["/s/LoginSelectList.ashx"] = {{200, "<List><Item NickName=\"Rex\" Grade=\"7\"/></List>", "text/xml",
                                             HttpFixture::Modo::Normal}};
        logado();
        app->trocarTela(new TelaMarcada(app.get(), "personagem"));
        app->jogar(servidor());
        ESPERAR(app->temSessao(), 10000);
        QVERIFY(app->ladoSessao().carregando());
        QCOMPARE(app->ladoSessao().carregando()->parentNode(), app->camadaCarga());
        QCOMPARE(app->ladoSessao().orcamento().entradas(), 1);
        QVERIFY(app->janelas().isEmpty());
        app->encerrarSessao(QStringLiteral("teste"));
        QVERIFY(!app->temSessao());
        QCOMPARE(Log::ultimas().filter("sessao: encerrando (teste)").size(), 1);
    }

    void closingTheAppEndsARunningSession()
    {
        lig.iniciarSessao = nullptr;
        rotas["/api/createKey"] = {json(200, "{\"code\":\"0\",\"key\":\"k\"}")};
        rotas["/s/LoginSelectList.ashx"] = {{200, "<List><Item NickName=\"Rex\" Grade=\"7\"/></List>", "text/xml",
                                             HttpFixture::Modo::Normal}};
        logado();
        app->jogar(servidor());
        ESPERAR(app->temSessao(), 10000);
        // Destroying the controller must end the session itself and log the reason once. The reset
        // in cleanup then finds a null pointer and does nothing.
        app.reset();  // the app goes with its session still loading
        QCOMPARE(Log::ultimas().filter("sessao: encerrando (fim do app)").size(), 1);
    }

    // A key was granted, but an empty character list leads to the creation screen, and the key
    // must not reach iniciarSessao.
    void noCharacterOpensCreation()
    {
        rotas["/api/createKey"] = {json(200, "{\"code\":\"0\",\"key\":\"k\"}")};
        rotas["/s/LoginSelectList.ashx"] = {{200, "<List/>", "text/xml", HttpFixture::Modo::Normal}};
        logado();
        app->jogar(servidor());
        ESPERAR(app->telaAtual()->name() == QStringLiteral("personagem"), 10000);
        QVERIFY(chaves.isEmpty());
    }

    // The first createKey gets 401, the remembered password is used for a silent login, and the
    // second createKey succeeds. The retry has to be built from the new account data: the hashes
    // sent are h1 and then h2, so reusing the first request's body would fail here.
    void expiredTokenRenewedOnce()
    {
        rotas["/api/createKey"] = {json(401, "{\"error\":\"vencido\"}"), json(200, "{\"code\":\"0\",\"key\":\"novo\"}")};
        // The site's records were replaced: the silent login answers another user hash.
        rotas["/api/login"] = {json(200, "{\"token\":\"t2\",\"user\":{\"u_hash\":\"h2\",\"name\":\"Ana\"}}")};
        rotas["/s/LoginSelectList.ashx"] = {{200, "<List><Item NickName=\"Rex\" Grade=\"3\"/></List>", "text/xml",
                                             HttpFixture::Modo::Normal}};
        logado();
        Dados::lembrarConta("ana", "Ana", QStringLiteral("segredo"), true);
        app->jogar(servidor());
        ESPERAR(chaves == QStringList({"novo"}), 10000);
        QCOMPARE(app->conta().token(), QStringLiteral("t2"));
        QCOMPARE(app->conta().uhash(), QStringLiteral("h2"));
        QStringList hashes;
        for (const auto& p : site->recebidos)
            if (p.caminho == "/api/createKey")
                hashes << QJsonDocument::fromJson(p.corpo).object().value("username").toString();
        QCOMPARE(hashes, QStringList({"h1", "h2"}));
    }

    // A single queued answer repeats, so createKey keeps returning 401 after the renewed login.
    // Exactly one login may be sent; without that limit the two requests could chase each other
    // without end.
    void secondUnauthorizedShowsTheAlert()
    {
        rotas["/api/createKey"] = {json(401, "{}")};
        rotas["/api/login"] = {json(200, "{\"token\":\"t2\",\"user\":{\"u_hash\":\"h1\"}}")};
        logado();
        Dados::lembrarConta("ana", "Ana", QStringLiteral("segredo"), true);
        app->jogar(servidor());
        ESPERAR(!app->janelas().isEmpty(), 10000);
        auto* a = qobject_cast<JanelaAviso*>(app->janelas().first());
        QCOMPARE(a->titulo(), QStringLiteral("Não foi possível entrar"));
        QVERIFY(!a->texto().isEmpty());
        int logins = 0;
        for (const auto& p : site->recebidos)
            logins += p.caminho == "/api/login" ? 1 : 0;
        QCOMPARE(logins, 1);
    }

    // No password is remembered here, so silent renewal is impossible and the user lands on the
    // login screen with the reason and the name already filled in.
    void expiredTokenWithoutPasswordGoesToLogin()
    {
        rotas["/api/createKey"] = {json(401, "{}")};
        logado();
        app->jogar(servidor());
        ESPERAR(app->telaAtual()->name() == QStringLiteral("entrar"), 10000);
        auto* t = static_cast<TelaMarcada*>(app->telaAtual());
        QCOMPARE(t->mensagem, QStringLiteral("A sua sessão expirou. Entre de novo."));
        QCOMPARE(t->usuario, QStringLiteral("ana"));
    }

    // Passing true forgets the password but keeps the account in the list and offers its name on
    // the login screen.
    void signingOutKeepsTheAccountWithoutPassword()
    {
        logado();
        Dados::lembrarConta("ana", "Ana", QStringLiteral("segredo"), true);
        app->sairDaConta(true);
        QVERIFY(app->conta().token().isEmpty());
        QCOMPARE(Dados::contas().first().usuario, QStringLiteral("ana"));
        QVERIFY(!senhaLembrada(Dados::conta("ana")));
        auto* t = static_cast<TelaMarcada*>(app->telaAtual());
        QCOMPARE(t->mensagem, QStringLiteral("Você saiu da conta."));
        QCOMPARE(t->usuario, QStringLiteral("ana"));
    }

    // Passing false leaves the password stored, and the login screen opens with no user filled in,
    // ready for another account.
    void switchingAccountKeepsThePassword()
    {
        logado();
        Dados::lembrarConta("ana", "Ana", QStringLiteral("segredo"), true);
        app->sairDaConta(false);
        QVERIFY(senhaLembrada(Dados::conta("ana")));
        QCOMPARE(static_cast<TelaMarcada*>(app->telaAtual())->usuario, QString());
    }

    void accountMenuDetail_data()
    {
        QTest::addColumn<QString>("apelido");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("detalhe");
        QTest::newRow("no character") << "" << 0 << "ana";
        QTest::newRow("level 0 shows 1") << "Rex" << 0 << "Nv. 1 · Rex";
        QTest::newRow("level 12") << "Rex" << 12 << "Nv. 12 · Rex";
    }
    // The detail line falls back to the user name when there is no nickname, and level 0 is shown
    // as 1. A null anchor is allowed, and the third item is the one marked as dangerous.
    void accountMenuDetail()
    {
        QFETCH(QString, apelido);
        QFETCH(int, nivel);
        QFETCH(QString, detalhe);
        logado();
        app->conta().personagem(apelido, nivel);
        app->menuConta(nullptr);
        auto* m = qobject_cast<MenuConta*>(app->janelas().last());
        QVERIFY(m);
        QCOMPARE(m->detalhe(), detalhe);
        QCOMPARE(m->itens().size(), 3);
        QVERIFY(m->itens()[2].perigo);
    }

    void accountMenuMeetsItsAnchorsEdges()
    {
        logado();
        auto* tela = new TelaMarcada(app.get(), "inicio");
        app->trocarTela(tela);
        // An anchor drawn by its children only, as buttons are.
        auto* ancora = new Node(tela);
        // The node draws nothing itself, so its edges must come from the child shape, 300 by 100.
        // The corner at (300, 100) becomes (1800, 120) in the screen's coordinates and is then
        // mapped through the scene into the window layer, where the menu is placed.
        ancora->setPos(1500, 20);
        auto* forma = new Shape(ancora);
        forma->beginFill(Qt::white);
        forma->drawRect(0, 0, 300, 100);
        app->menuConta(ancora);
        auto* m = qobject_cast<MenuConta*>(app->janelas().last());
        const QPointF canto = app->camadaJanelas()->mapFromScene(ancora->mapToScene(QPointF(300, 100)));
        QCOMPARE(m->ancoraDireita(), canto.x());
        QCOMPARE(m->ancoraBaixo(), canto.y());
    }

    // The controller is ended but not destroyed, with the login still on its way. Waiting for the
    // log line proves that the answer did arrive, so an untouched chamou means the callback was
    // held back and not merely late.
    void endedControllerIgnoresLateAnswers()
    {
        rotas["/api/login"] = {json(200, "{\"token\":\"t1\",\"user\":{\"u_hash\":\"h1\"}}")};
        iniciarSemAbertura();
        bool chamou = false;
        app->entrarConta("ana", "x", true, [&](bool, const QString&) { chamou = true; });
        app->encerrar();
        // The request's own log line comes just before its callback would.
        ESPERAR(Log::ultimas().join('\n').contains("api login: ok"), 5000);
        QVERIFY(!chamou);
    }

private:
    // Starts the controller with its opening flow. rotas must be filled before this call, because
    // the clock step sets the first requests going.
    void iniciar()
    {
        app = std::make_unique<VornakCelular>(*stage, lig);
        rt->clock.advance(450);
    }
    // An empty iniciarAbertura keeps the opening from running, so tests of later flows need no
    // /api/server route. The change is made on a copy, which leaves lig as init set it.
    void iniciarSemAbertura()
    {
        Ligacoes l = lig;
        l.iniciarAbertura = [](VornakCelular&) {};
        app = std::make_unique<VornakCelular>(*stage, l);
        rt->clock.advance(450);
    }
    // Puts the account straight into the signed-in state, with no login request. The hash h1 is
    // the value expiredTokenRenewedOnce expects in the first createKey, and the nickname and level
    // start empty.
    void logado()
    {
        iniciarSemAbertura();
        app->conta().entrou("t1", "h1", "ana", "Ana", {}, 0);
        app->conta().definirServidores({servidor()});
    }
    // The /s suffix ties this server to the "/s/LoginSelectList.ashx" routes. It reads the site's
    // address, so it can be called only after init.
    Servidor servidor() const
    {
        Servidor s;
        s.serverName = "S";
        s.requestUrl = site->base() + "/s";
        s.areaId = 1;
        return s;
    }

    // Members are destroyed in reverse order, so the declaration order puts the app before the
    // stage, the site and the runtime, as cleanup does.
    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<HttpFixture> site;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<VornakCelular> app;
    Ligacoes lig;
    // Maps a request path to its queued answers. A list must hold at least one entry, because the
    // responder reads its first element.
    QMap<QString, QList<HttpFixture::Resposta>> rotas;
    // Keys handed to the iniciarSessao hook; an empty list means no session was started through
    // it.
    QStringList chaves;
};

// Unlike the settings tests, this one needs a GUI application object, since it builds a stage and
// screens.
QTEST_MAIN(TstFluxos)
#include "tst_fluxos.moc"
