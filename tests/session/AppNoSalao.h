#pragma once
// The app's controller with its own session side, on a stage of its own:
// logged in with the demo account and taken into the game's hall.
#include "SessaoFixture.h"
#include "app/LadoSessao.h"
#include "app/VornakCelular.h"
#include "app/screens/TelaEntrar.h"
#include "app/screens/TelaInicio.h"
#include <memory>

struct AppNoSalao {
    TestRuntime& rt;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<VornakCelular> app;

    AppNoSalao(TestRuntime& r, QSize tamanho)
        : rt(r), stage(std::make_unique<Stage>(tamanho)), app(std::make_unique<VornakCelular>(*stage, Ligacoes{}))
    {
    }
    ~AppNoSalao()
    {
        app.reset();
        stage.reset();
    }

    Sessao* sessao() const { return app->ladoSessao().sessao(); }
    bool noSalao() const
    {
        Sessao* s = sessao();
        return s && s->dominio() && !s->telaCarga()
               && s->dominio()->field("volo.manager.StateManager", "currentStateType").toString() == QLatin1String("main");
    }
    // Through the login screen and the first server's "Jogar" into the hall.
    bool entrar()
    {
        rt.clock.advance(450);
        bool entrou = false;
        if (!esperarJogo(rt, [&] { return qobject_cast<TelaEntrar*>(app->telaAtual()) != nullptr; }))
            return false;
        app->entrarConta("demo", "demo1234", true, [&](bool ok, const QString&) { entrou = ok; });
        if (!esperarJogo(rt, [&] { return entrou && qobject_cast<TelaInicio*>(app->telaAtual()); }))
            return false;
        app->jogar(app->conta().servidores().first());
        return esperarJogo(rt, [&] { return noSalao(); });
    }
};
