// The app's controller with its own session side, against a real demo site:
// the game server going away mid-game and coming back.
#include "AppNoSalao.h"
#include "app/screens/TelaQueda.h"
#include <QFile>
#include <QtTest>

class TstQuedaNoApp : public QObject {
    Q_OBJECT

    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<SiteDeJogo> site;
    std::unique_ptr<AppNoSalao> jogo;
    VornakCelular* app = nullptr;

    Sessao* sessao() const { return jogo->sessao(); }
    bool noSalao() const { return jogo->noSalao(); }

private slots:
    void init() { montarComSite(rt, site); }
    void cleanup()
    {
        desmontarComSite(rt, site, [this] { jogo.reset(); });
    }

    void serverGoneThenBackBringsANewSessionInTheHall_data()
    {
        QTest::addColumn<bool>("jogoCalado");
        QTest::newRow("the game reports the drop") << false;
        QTest::newRow("the game says nothing: the reserve timer") << true;
    }
    void serverGoneThenBackBringsANewSessionInTheHall()
    {
        QFETCH(bool, jogoCalado);
        jogo = std::make_unique<AppNoSalao>(*rt, QSize(2340, 1080));
        app = jogo->app.get();
        QVERIFY(jogo->entrar());
        QPointer<Sessao> primeira = sessao();
        if (jogoCalado)  // its departures no longer reach the session: only the socket's close does
            QVERIFY(sessao()->dominio()->setField("volo.manager.LeavePageManager", "aoSairLigado", false));

        const quint16 porta = site->site->port();
        site->parar();  // the game server closes the game's connection
        QVERIFY(esperarJogo(*rt, [&] { return app->ladoSessao().janelaQueda() != nullptr; }));
        QPointer<TelaQueda> queda = app->ladoSessao().janelaQueda();
        QCOMPARE(queda->tipo(), QStringLiteral("atualizacao"));
        QVERIFY(!Log::ultimas().filter("socket do jogo fechado pelo servidor").isEmpty());
        QCOMPARE(Log::ultimas().filter("tela de queda pela reserva").size(), jogoCalado ? 1 : 0);
        // The reserve after the game's own report adds nothing.
        rt->clock.advance(Sessao::RESERVA_MS * 2);
        QCOMPARE(Log::ultimas().filter("o jogo saiu (").size(), 1);
        QCOMPARE(app->ladoSessao().janelaQueda(), queda.data());
        QVERIFY(!queda->entrarLigado());
        QVERIFY(queda->consultando());

        site->iniciar(porta);  // back on the same address
        QVERIFY(esperarJogo(*rt, [&] { return queda && queda->entrarLigado(); }));
        QCOMPARE(queda->vezesNoAr(), TelaQueda::VEZES_PARA_VOLTAR);
        queda->tocarEntrar();
        QVERIFY(esperarJogo(*rt, [&] { return sessao() && sessao() != primeira && noSalao(); }));
        QVERIFY(!app->ladoSessao().janelaQueda());
        QVERIFY(!primeira || primeira->encerrada());
        // The new session's start pushes this line out of the latest entries: read the file.
        QFile arquivo(Log::caminho());
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(arquivo.readAll()).count(QStringLiteral("sessao: encerrando (reconectar")), 1);
    }
};

QTEST_MAIN(TstQuedaNoApp)
#include "tst_queda_no_app.moc"
