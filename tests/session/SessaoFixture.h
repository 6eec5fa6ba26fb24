#pragma once
#include "SiteTimers.h"
#include "TestRuntime.h"
#include "WaitFor.h"
#include "base/Log.h"
#include "web/Site.h"
#include "net/Api.h"
#include "net/Servidor.h"
#include "net/Ponte.h"
#include "runtime/ClassSpace.h"
#include "runtime/Stage.h"
#include "session/AnfitriaoSessao.h"
#include "session/ControleFps.h"
#include "session/Sessao.h"
#include "session/TelaCarregamento.h"
#include <QCoreApplication>
#include <QJsonObject>
#include <QJsonValue>
#include <QTest>
#include <functional>
#include <memory>

// The app's side of a session, as small as a session needs: a stage with
// the app's root on it, the governor, the app's class space and the bridge.
class AnfitriaoTeste : public AnfitriaoSessao {
public:
    Stage stage{QSize(1000, 600)};
    ControleFps governador{stage};
    ClassSpace espaco{nullptr, QStringLiteral("app")};
    PonteDoApp ponte;
    Node* raizApp = new Node;
    int carregamentos = 0;
    bool emJogo = false;

    AnfitriaoTeste()
    {
        TelaCarregamento::registrar(espaco);
        stage.root()->addChild(raizApp);
    }
    ~AnfitriaoTeste() override
    {
        governador.encerrar();
    }
    Stage& palco() override { return stage; }
    ControleFps& fps() override { return governador; }
    ClassSpace* espacoApp() override { return &espaco; }
    PonteDoApp& ponteDoApp() override { return ponte; }
    void mostrarCarregamento(TelaCarregamento* tela) override
    {
        ++carregamentos;
        raizApp->addChild(tela);
        tela->montar(stage.width(), stage.height());
    }
    void modoJogo(bool ligado) override { emJogo = ligado; }
    bool eDoApp(const QObject* o) const override { return o == raizApp; }
};

// A real demo site on a free port, serving the game files the build made.
struct SiteDeJogo {
    TestRuntime& rt;
    QStringList log;  // before the site: a stopping site still logs
    QString arquivos = QStringLiteral(VORNAK_GAME_FILES_DIR);
    ClockSiteTimers timers{rt.clock};
    std::unique_ptr<Site> site;
    explicit SiteDeJogo(TestRuntime& r) : rt(r) { iniciar(); }
    void iniciar(quint16 porta = 0)
    {
        SiteOptions o;
        o.port = porta;
        o.dataDir = rt.path(QStringLiteral("site"));
        o.gameFiles = arquivos;
        o.config = SiteConfig::defaults();
        o.config.cheapHashing = true;
        o.now = [this] { return qint64(1767225600000) + rt.clock.now(); };
        o.log = [this](const QString& l) { log.append(l); };
        o.timers = &timers;
        site = std::make_unique<Site>();
        QString erro;
        if (!site->start(o, erro))
            qFatal("site did not start: %s", qPrintable(erro));
        Api::usarBase(site->baseUrl());
    }
    void parar() { site.reset(); }
};

// A session test's runtime, at 60 frames a second, with the demo site on it.
inline void montarComSite(std::unique_ptr<TestRuntime>& rt, std::unique_ptr<SiteDeJogo>& site)
{
    rt = std::make_unique<TestRuntime>();
    rt->clock.setFrameRate(60);
    site = std::make_unique<SiteDeJogo>(*rt);
}
// Ends what the test ran on the site (`antes`: the app or the host), then the site and the
// runtime; a failed test, or VORNAK_LOG set, prints the app's log first.
inline void desmontarComSite(std::unique_ptr<TestRuntime>& rt, std::unique_ptr<SiteDeJogo>& site,
                             const std::function<void()>& antes)
{
    if (QTest::currentTestFailed() || qEnvironmentVariableIsSet("VORNAK_LOG"))
        for (const QString& l : Log::ultimas())
            qInfo().noquote() << "log:" << l;
    if (antes)
        antes();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    site.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    rt.reset();
}

// The demo account's session key for the site's first server, through the app's API.
struct CredenciaisDemo {
    QString uhash, chave;
    Servidor servidor;
};
inline CredenciaisDemo credenciaisDemo()
{
    CredenciaisDemo c;
    QString token;
    bool feito = false;
    Api::entrar(QStringLiteral("demo"), QStringLiteral("demo1234"), [&](bool ok, const QJsonValue& d, int, const QString&) {
        if (ok) {
            token = d.toObject().value("token").toString();
            c.uhash = d.toObject().value("user").toObject().value("u_hash").toString();
        }
        feito = true;
    });
    if (!waitFor([&] { return feito; }, 10000) || token.isEmpty())
        return c;
    feito = false;
    Api::servidores([&](bool ok, const QJsonValue& d, int, const QString&) {
        if (ok)
            c.servidor = Servidor::lista(d.toObject().value("servers")).value(0);
        feito = true;
    });
    if (!waitFor([&] { return feito; }, 10000))
        return c;
    feito = false;
    Api::criarChave(c.uhash, c.servidor.areaId, token, [&](bool ok, const QJsonValue& d, int, const QString&) {
        if (ok)
            c.chave = d.toObject().value("key").toString();
        feito = true;
    });
    if (!waitFor([&] { return feito; }, 10000))
        qWarning("createKey did not answer");
    return c;
}

// Settled (see `settled`), with no request of the app in flight either.
inline bool parado()
{
    return settled(2, [] { return Api::emAndamento() > 0; });
}

// Runs the event loop until `feito`, or `limiteMs` of wall time. Whenever the
// app is idle (`parado`), the manual clock jumps to its next due timer, at most
// PASSO_MS ahead, with the frames before it: a test waiting for the disconnect
// window's 5 s polls spends the time drawing frames, not sleeping. The cap keeps
// a guard timer (the 20 s watchdogs) from being reached in a few jumps while
// bytes are on their way through the kernel.
template<class F>
bool esperarJogo(TestRuntime& rt, F feito, int limiteMs = 30000)
{
    constexpr qint64 PASSO_MS = 250;
    QDeadlineTimer prazo(limiteMs);
    while (!feito()) {
        if (prazo.hasExpired())
            return false;
        if (parado())
            rt.clock.advanceToNextTimer(PASSO_MS);
    }
    return true;
}

// Runs the event loop, the clock standing still, until whatever was in flight
// has landed (`parado`), or `limiteMs` of wall time.
inline bool assentar(int limiteMs = 10000)
{
    QDeadlineTimer prazo(limiteMs);
    while (!parado()) {
        if (prazo.hasExpired())
            return false;
    }
    return true;
}
