#pragma once
#include "TestRuntime.h"
#include "base/Medidas.h"
#include "runtime/Stage.h"
#include "ui/Animacao.h"
#include "ui/Rolagem.h"
#include <QCoreApplication>
#include <memory>

// A stage on the manual clock at 2 px per dp, for widget tests.
struct Palco {
    TestRuntime rt;
    std::unique_ptr<Stage> stage;
    Palco()
    {
        Medidas::registrarFontes();
        rt.clock.setFrameRate(60);
        stage = std::make_unique<Stage>(QSize(800, 480));
    }
    ~Palco()
    {
        stage.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void apertar(QPointF p, int dedo = 0) { stage->pointer(PointerType::Down, p, dedo); }
    void mover(QPointF p, int dedo = 0)
    {
        rt.clock.advance(16);
        stage->pointer(PointerType::Move, p, dedo);
    }
    void soltar(QPointF p, int dedo = 0) { stage->pointer(PointerType::Up, p, dedo); }
    // A press, moves in `passos` steps down by `dy` in all, and a release.
    void arrastar(QPointF de, double dy, int passos = 5)
    {
        apertar(de);
        for (int i = 1; i <= passos; ++i)
            mover(de + QPointF(0, dy * i / passos));
        soltar(de + QPointF(0, dy));
    }
};
