// The app's controller against a real demo site, after runs that the game's
// loader module ended while it opened.
#include "AppNoSalao.h"
#include "app/screens/JanelaAviso.h"
#include "data/CacheCarregador.h"
#include "data/GuardaModulos.h"
#include "runtime/ModuleContainer.h"
#include <QFile>
#include <QtTest>

class TstGuardaNoApp : public QObject {
    Q_OBJECT

    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<SiteDeJogo> site;
    std::unique_ptr<AppNoSalao> jogo;

    static QString digestoDoCarregador()
    {
        QFile f(QStringLiteral(VORNAK_GAME_FILES_DIR) + "/" + CacheCarregador::MODULO);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return GuardaModulos::digesto(ModuleContainer::open(f.readAll(), Module::DEFAULT_MAX_BYTES).signature);
    }

private slots:
    void init() { montarComSite(rt, site); }
    void cleanup()
    {
        desmontarComSite(rt, site, [this] { jogo.reset(); });
    }

    void secondCrashOfTheSameLoaderKeepsThePlayerHome()
    {
        const QString carregador = QLatin1String(CacheCarregador::MODULO);
        const QString digesto = digestoDoCarregador();
        QCOMPARE(digesto.size(), 64);
        GuardaModulos::marcar(carregador, digesto);
        QVERIFY(GuardaModulos::conferirInicio());  // the first run it ended
        GuardaModulos::marcar(carregador, digesto);  // and the last one

        jogo = std::make_unique<AppNoSalao>(*rt, QSize(2340, 1080));
        VornakCelular* app = jogo->app.get();
        QCOMPARE(Log::ultimas().filter(QStringLiteral("sessao: %1 (%2) fechou o app ao abrir, 2a vez")
                                           .arg(carregador, digesto.left(8))).size(), 1);
        QVERIFY(GuardaModulos::emQuarentena(carregador, digesto));

        rt->clock.advance(450);
        QVERIFY(esperarJogo(*rt, [&] { return qobject_cast<TelaEntrar*>(app->telaAtual()) != nullptr; }));
        bool entrou = false;
        app->entrarConta("demo", "demo1234", true, [&](bool ok, const QString&) { entrou = ok; });
        QVERIFY(esperarJogo(*rt, [&] { return entrou && qobject_cast<TelaInicio*>(app->telaAtual()); }));
        app->jogar(app->conta().servidores().first());
        QVERIFY(esperarJogo(*rt, [&] { return !app->janelas().isEmpty() && !jogo->sessao(); }));

        QVERIFY(qobject_cast<TelaInicio*>(app->telaAtual()));
        QCOMPARE(app->janelas().size(), 1);
        auto* alerta = qobject_cast<JanelaAviso*>(app->janelas().first());
        QVERIFY(alerta);
        QCOMPARE(alerta->titulo(), QStringLiteral("Não foi possível abrir o jogo"));
        QCOMPARE(alerta->texto(), QString::fromUtf8(Sessao::MSG_QUARENTENA));
        QCOMPARE(Log::ultimas().filter(QStringLiteral("sessao: modulo em quarentena: carregador.vmod (%1)")
                                           .arg(digesto.left(8))).size(), 1);

        // The desktop's play key over the open alert starts nothing more.
        QVERIFY(jogo->stage->key(Qt::Key_F5));
        esperarJogo(*rt, [] { return false; }, 300);
        QCOMPARE(app->janelas().size(), 1);
        QVERIFY(!jogo->sessao());
    }
};

QTEST_MAIN(TstGuardaNoApp)
#include "tst_guarda_no_app.moc"
