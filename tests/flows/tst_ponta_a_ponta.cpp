// The app's controller, headless, against a real demo site on a free loopback port.
#include "SiteTimers.h"
#include "TelaMarcada.h"
#include "TestRuntime.h"
#include "WaitFor.h"
#include "app/VornakCelular.h"
#include "app/screens/JanelaAviso.h"
#include "app/screens/Tela.h"
#include "app/screens/TelaAbertura.h"
#include "app/screens/TelaEntrar.h"
#include "app/screens/TelaInicio.h"
#include "ui/Campo.h"
#include "runtime/InputField.h"
#include <QLineEdit>
#include "web/Site.h"
#include "runtime/Stage.h"
#include <QtTest>

// Waits for a condition on the next event, re-checking every 5 ms for the waits
// whose check moves the manual clock on (nomeTela, telaReal).
#define ESPERAR(cond, ms) QVERIFY2(waitFor([&] { return bool(cond); }, ms, 5), #cond)

class TstPontaAPonta : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        agoraSite = 1767225600000;
        config = SiteConfig::defaults();
        config.cheapHashing = true;
        config.tokenSeconds = 600;
        ligarSite();
        chaves.clear();
        lig.telaEntrar = [](VornakCelular& a, const QString& m, Controles::Mensagem, const QString&) {
            return new TelaMarcada(&a, "entrar", m);
        };
        lig.telaInicio = [](VornakCelular& a) { return new TelaMarcada(&a, "inicio"); };
        lig.telaPersonagem = [](VornakCelular& a, const Servidor&) { return new TelaMarcada(&a, "personagem"); };
        lig.iniciarSessao = [this](VornakCelular&, const Servidor&, const QString& chave) { chaves << chave; };
    }
    void cleanup()
    {
        app.reset();
        stage.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        site.reset();
        rt.reset();
    }

    void firstStartRegisterRestartAndPlay()
    {
        abrirApp();
        ESPERAR(nomeTela() == QStringLiteral("entrar"), 15000);  // no account yet
        QCOMPARE(app->conta().servidores().size(), 3);
        QVERIFY(app->conta().jogadoresOnline() > 0);

        bool criada = false;
        app->criarConta("jogadora", "jogadora@exemplo.com", "senha-forte-1", [&](bool ok, const QString& m) {
            QVERIFY2(ok, qPrintable(m));
            criada = true;
        });
        ESPERAR(criada, 15000);
        ESPERAR(nomeTela() == QStringLiteral("inicio"), 15000);
        QVERIFY(!app->conta().token().isEmpty());
        QCOMPARE(Dados::contas().first().usuario, QStringLiteral("jogadora"));

        // Restart: the remembered account logs in by itself.
        app.reset();
        stage.reset();
        abrirApp();
        ESPERAR(nomeTela() == QStringLiteral("inicio"), 15000);
        QCOMPARE(app->conta().usuario(), QStringLiteral("jogadora"));

        // No character yet: "Jogar" leads to character creation, which then plays.
        app->jogar(app->conta().servidores().first());
        ESPERAR(nomeTela() == QStringLiteral("personagem"), 15000);
        bool feito = false;
        app->criarPersonagem(app->conta().servidores().first(), "Trovao", false, [&](bool ok, const QString& m) {
            QVERIFY2(ok, qPrintable(m));
            feito = true;
        });
        ESPERAR(feito, 15000);
        ESPERAR(chaves.size() == 1, 15000);
        QVERIFY(!chaves.first().isEmpty());
        QCOMPARE(app->conta().personagemApelido(), QStringLiteral("Trovao"));
    }

    void wrongPasswordGivesTheSitesWords()
    {
        abrirApp();
        ESPERAR(nomeTela() == QStringLiteral("entrar"), 15000);
        QString msg;
        app->entrarConta("demo", "errada123", true, [&](bool ok, const QString& m) {
            QVERIFY(!ok);
            msg = m;
        });
        ESPERAR(!msg.isEmpty(), 15000);
        QCOMPARE(msg, QStringLiteral("Usuário ou senha incorretos. Confira e tente de novo."));
        QVERIFY(Dados::contas().isEmpty());
    }

    void realLoginScreenAgainstTheSite()
    {
        lig = Ligacoes{};  // the app's own screens
        abrirApp();
        ESPERAR(qobject_cast<TelaEntrar*>(telaReal()), 15000);
        auto* t = qobject_cast<TelaEntrar*>(app->telaAtual());
        QTest::keyClicks(t->campoUsuario()->tf()->lineEdit(), "demo");
        QTest::keyClicks(t->campoSenha()->tf()->lineEdit(), "errada123");
        QTest::keyClick(t->campoSenha()->tf()->lineEdit(), Qt::Key_Return);
        rt->clock.advance(400);  // the field hands its text over
        ESPERAR(t->mensagem() == QStringLiteral("Usuário ou senha incorretos. Confira e tente de novo."), 15000);
        QVERIFY(t->campoSenha()->valor().isEmpty());
        QCOMPARE(t->campoUsuario()->valor(), QStringLiteral("demo"));
        // The right password reaches the home screen.
        QTest::keyClicks(t->campoSenha()->tf()->lineEdit(), "demo1234");
        QTest::keyClick(t->campoSenha()->tf()->lineEdit(), Qt::Key_Return);
        rt->clock.advance(400);
        ESPERAR(qobject_cast<TelaInicio*>(telaReal()), 15000);
        QCOMPARE(app->conta().personagemApelido(), QStringLiteral("Demo"));
    }

    void expiredTokenIsRenewedOnce()
    {
        abrirApp();
        ESPERAR(nomeTela() == QStringLiteral("entrar"), 15000);
        entrar("demo", "demo1234");
        const QString antigo = app->conta().token();
        agoraSite += 3600 * 1000;  // past the token's lifetime on the site
        app->jogar(app->conta().servidores().first());  // the demo account has a character on server 1
        ESPERAR(chaves.size() == 1, 15000);
        QVERIFY(app->conta().token() != antigo);
    }

    void siteDownThenBack()
    {
        const quint16 porta = site->port();
        site->stop();
        abrirApp();
        ESPERAR(app->abertura()->situacao() == TelaAbertura::Situacao::Erro, 35000);
        QVERIFY(!app->abertura()->textoPasso().isEmpty());
        // Still usable: the site comes back on the same port and "Tentar de novo" gets through.
        ligarSite(porta);
        app->abertura()->aoTentar();
        ESPERAR(nomeTela() == QStringLiteral("entrar"), 15000);
    }

    void oldAppGetsTheUpdateAlert()
    {
        config.minVersion = Api::VERSAO_APP + 1;
        site->stop();
        ligarSite();
        abrirApp();
        ESPERAR(!app->janelas().isEmpty(), 15000);
        auto* alerta = qobject_cast<JanelaAviso*>(app->janelas().first());
        QVERIFY(alerta);
        QCOMPARE(alerta->titulo(), QStringLiteral("Atualização necessária"));
        QVERIFY(!alerta->fechavel());
    }

private:
    void ligarSite(quint16 porta = 0)
    {
        site = std::make_unique<Site>();
        SiteOptions o;
        o.port = porta;
        o.dataDir = rt->path(QStringLiteral("site"));
        o.config = config;
        o.now = [this] { return agoraSite + rt->clock.now(); };
        o.log = [](const QString&) {};
        relogioSite = std::make_unique<ClockSiteTimers>(rt->clock);
        o.timers = relogioSite.get();
        QString erro;
        QVERIFY2(site->start(o, erro), qPrintable(erro));
        Api::usarBase(site->baseUrl());
    }
    void abrirApp()
    {
        stage = std::make_unique<Stage>(QSize(2340, 1080));
        app = std::make_unique<VornakCelular>(*stage, lig);
        // The launch flow starts 450 ms in; its later steps wait for the site, and the
        // tests' waits move the manual clock on while they poll (nomeTela, telaReal).
        rt->clock.advance(450);
    }
    void entrar(const QString& u, const QString& s)
    {
        bool ok = false;
        app->entrarConta(u, s, true, [&](bool o, const QString&) { ok = o; });
        ESPERAR(ok, 15000);
        ESPERAR(nomeTela() == QStringLiteral("inicio"), 15000);
    }
    Tela* telaReal()
    {
        rt->clock.advance(100);
        return app->telaAtual();
    }
    QString nomeTela()
    {
        // Lets delayed launch steps run while the test waits on the network.
        rt->clock.advance(100);
        return app->telaAtual() ? app->telaAtual()->name() : QString();
    }

    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<ClockSiteTimers> relogioSite;
    std::unique_ptr<Site> site;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<VornakCelular> app;
    SiteConfig config;
    qint64 agoraSite = 0;
    Ligacoes lig;
    QStringList chaves;
};

QTEST_MAIN(TstPontaAPonta)
#include "tst_ponta_a_ponta.moc"
