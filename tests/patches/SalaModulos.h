/*
 * Sets up a session from the outside in: the app's space, the session's space under it, then the
 * modules loaded into that session. The injection module, when asked for, goes in ahead of the
 * client, so the same test steps can run with either set of views. Views made by name land on the
 * client's display, which hangs from the stage's root, and log lines from the session and the
 * modules gather in one list.
 */
#pragma once
#include "TestRuntime.h"
#include "WaitFor.h"
#include "base/Tempo.h"
#include "base/TempoClasse.h"
#include "runtime/ClassSpace.h"
#include "runtime/Module.h"
#include "runtime/Stage.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QFile>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// The game's main module loaded for real into a session's space, with the
// app's injection module before it or not: the game's own views or the
// app's, over the game's real managers, on a 1000 x 600 stage, on the
// ManualClock, with the app's Tempo in the app's space.
struct SalaModulos {
    explicit SalaModulos(bool comInjecao)
    {
        rt = std::make_unique<TestRuntime>();
        stage = std::make_unique<Stage>(QSize(1000, 600));
        Tempo::usarPalco(stage.get());
        app = std::make_unique<ClassSpace>(nullptr, QStringLiteral("app"));
        TempoClasse::registrar(*app);
        sessao = std::make_unique<ClassSpace>(app.get(), QStringLiteral("sessao"));
        sessao->setLogSink([this](const QString& l) { log << l; });
        if (comInjecao)
            injecao = carregar(QStringLiteral(VORNAK_MODULE_VORNAK_INJECAO), QStringLiteral("injecao"));
        cliente = carregar(QStringLiteral(VORNAK_MODULE_CLIENTE), QStringLiteral("cliente"));
        QFile arte(QStringLiteral(VORNAK_GAME_FILES "/cliente-arte.cbor"));
        // The art is optional: without the file the client simply runs with no addArt call.
        if (arte.open(QIODevice::ReadOnly))
            GameSpace::call<int>(inst(GameName::ComponentFactory), "addArt", -1, arte.readAll());
        stage->root()->addChild(cliente->services()->display());
    }
    ~SalaModulos()
    {
        // Tempo holds the raw stage pointer given in the constructor, so it is cleared before the
        // stage dies. The modules then go before their session, and the session before its parent
        // space.
        Tempo::usarPalco(nullptr);
        cliente.reset();
        injecao.reset();
        sessao.reset();
        app.reset();
        stage.reset();
        rt.reset();
    }
    std::unique_ptr<Module> carregar(const QString& arquivo, const QString& nome)
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("sem o modulo %s", qPrintable(arquivo));
        ModuleOptions o;
        o.name = nome;
        o.log = [this](const QString& l) { log << l; };
        auto m = std::make_unique<Module>(sessao.get(), o);
        // Both spies are attached before load(), so an outcome announced during the call itself
        // still counts.
        QSignalSpy ok(m.get(), &Module::loaded);
        QSignalSpy falhou(m.get(), &Module::failed);
        m->load(f.readAll());
        // A timeout leaves `ok` at 0 and ends in the same qFatal as a failure, so callers get only
        // a loaded module.
        if (!waitFor([&] { return ok.count() + falhou.count() > 0; }, 30000) || ok.count() != 1)
            qFatal("o modulo %s nao carregou: %s", qPrintable(nome), qPrintable(m->error()));
        return m;
    }
    QObject* inst(const char* nome, const char* campo = "Instance") const
    {
        return GameSpace::instance(sessao.get(), nome, campo);
    }
    // A view made by name, placed on the stage's game root.
    template<class T = Node>
    T* criar(const char* nome)
    {
        // Null when the object made is not a T, and then nothing joins the display.
        QObject* o = sessao->create(QString::fromLatin1(nome));
        T* n = qobject_cast<T*>(o);
        if (n)
            cliente->services()->display()->addChild(n);
        return n;
    }
    QStringList sons() const
    {
        return inst(GameName::SoundManager, "instance")->property("played").toStringList();
    }
    void fps(double v) { rt->clock.setFrameRate(v); }
    ManualClock& relogio() { return rt->clock; }

    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<ClassSpace> app, sessao;
    std::unique_ptr<Module> injecao, cliente;
    QStringList log;
};
