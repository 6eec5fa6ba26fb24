#pragma once
#include "TestRuntime.h"
#include "core/Site.h"
#include "net/Api.h"
#include "net/Ponte.h"
#include "runtime/ClassSpace.h"
#include "runtime/Stage.h"
#include "session/AnfitriaoSessao.h"
#include "session/ControleFps.h"
#include "session/Sessao.h"
#include "session/TelaCarregamento.h"
#include <QCoreApplication>
#include <QTest>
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
        site = std::make_unique<Site>();
        QString erro;
        if (!site->start(o, erro))
            qFatal("site did not start: %s", qPrintable(erro));
        Api::usarBase(site->baseUrl());
    }
    void parar() { site.reset(); }
};

// Moves the manual clock a frame at a time while the event loop runs, until `feito` or ~30 s of wall time.
template<class F>
bool esperarJogo(TestRuntime& rt, F feito, int limiteMs = 30000)
{
    return QTest::qWaitFor([&] {
        rt.clock.advance(16);
        return feito();
    }, limiteMs);
}
