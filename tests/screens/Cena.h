#pragma once
#include "TestRuntime.h"
#include "base/Medidas.h"
#include "app/VornakCelular.h"
#include "runtime/Stage.h"
#include "ui/Rolagem.h"
#include <QCoreApplication>
#include <functional>
#include <memory>

// The controller on a stage of the given size at density 1 (so 1 dp is
// stage height / 480 px), on the manual clock, never talking to a site.
struct Cena {
    TestRuntime rt;
    std::unique_ptr<Stage> stage;
    std::unique_ptr<VornakCelular> app;

    // `antes` runs in the private storage folder before the controller loads the settings.
    explicit Cena(QSize tamanho = QSize(1280, 720), std::function<void(const QString& pasta)> antes = {},
                  Ligacoes lig = {})
    {
        if (antes)
            antes(rt.dir.path());
        rt.clock.setFrameRate(60);
        rt.device.setSimulatedDpi(160);
        rt.device.setSimulatedScreen(tamanho);
        stage = std::make_unique<Stage>(tamanho);
        if (!lig.iniciarAbertura)
            lig.iniciarAbertura = [](VornakCelular&) {};
        app = std::make_unique<VornakCelular>(*stage, std::move(lig));
    }
    ~Cena()
    {
        app.reset();
        stage.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Lets tweens and deferred deletes run out.
    void esperar(int ms = 1000)
    {
        rt.clock.advance(ms);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A tap at the centre of a node, through the stage's hit testing.
    void tocar(const Node* n, QPointF local = QPointF(-1, -1))
    {
        const QRectF r = n->boundingRect() | n->childrenBoundingRect();
        const QPointF p = n->toStage(local.x() < 0 ? r.center() : local);
        stage->pointer(PointerType::Down, p);
        stage->pointer(PointerType::Up, p);
    }
};
