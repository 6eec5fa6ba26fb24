// Rebuilding a full-screen layer of 200 nodes, as a screen does on resize.
#include "TestRuntime.h"
#include "Veredito.h"
#include "base/Medidas.h"
#include "runtime/Application.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/Text.h"
#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
Veredito v;

// Times three jobs on one grid of 100 boxes and 100 labels: rebuilding it, drawing it, and both
// together. construir lays out ten columns and ten rows; at 2340x1080, i = 37 puts its box at x =
// 7 * 234 = 1638, y = 3 * 108 = 324. Each benchmark makes its own Cena, whose reconstruir empties
// the layer node before filling it again, so the count stays at 200.
void construir(Node* camada, int w, int h)
{
    for (int i = 0; i < 100; ++i) {
        auto* s = new Shape(camada);
        s->beginFill(Medidas::cor(Medidas::LINHA), Medidas::LINHA_ALFA);
        s->drawRoundRect(0, 0, w / 10.0 - 8, h / 10.0 - 8, 10);
        s->setPos((i % 10) * w / 10.0, (i / 10) * h / 10.0);
        auto* t = new Text(camada);
        t->setFont(QString::fromLatin1(Medidas::INTER_600), 14);
        t->setText(QStringLiteral("Servidor %1").arg(i));
        t->setPos(s->x() + 8, s->y() + 8);
    }
}

// A full-screen stage with the layer that each benchmark rebuilds or draws.
struct Cena {
    Cena()
    {
        Medidas::registrarFontes();
        camada = stage.root()->addChild(new Node);
    }
    void reconstruir()
    {
        for (Node* n : camada->childNodes())
            delete n;
        construir(camada, 2340, 1080);
        // The app returns to its event loop after a rebuild, where the scene polishes the new nodes. Without
        // that, the scene's list of nodes waiting for it grows with every rebuild, and each removal searches it.
        QCoreApplication::sendPostedEvents();
    }
    TestRuntime rt;
    Stage stage{QSize(2340, 1080)};
    Node* camada = nullptr;
};

void BM_ReconstruirCamada(benchmark::State& state)
{
    Cena c;
    v.medir(state, "reconstruir", [&] { c.reconstruir(); });
    state.SetItemsProcessed(state.iterations() * 200);
}

// The paint that follows a rebuild draws nodes that have no kept pixels yet.
void BM_ReconstruirEDesenhar(benchmark::State& state)
{
    Cena c;
    v.medir(state, "reconstruir e desenhar", [&] {
        c.reconstruir();
        benchmark::DoNotOptimize(c.stage.grab());
    });
}

// Painting the same nodes again, from their kept pixels: for reference.
void BM_SoDesenhar(benchmark::State& state)
{
    Cena c;
    c.reconstruir();
    v.medir(state, "redesenhar", [&] { benchmark::DoNotOptimize(c.stage.grab()); });
}
}  // namespace

BENCHMARK(BM_ReconstruirCamada)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SoDesenhar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReconstruirEDesenhar)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (v.tem("reconstruir") && v.tem("reconstruir e desenhar")) {
        // A rebuild on resize is followed by a full repaint of the new nodes: it should cost no more than
        // that paint.
        const double desenhar = qMax(1.0, v.us("reconstruir e desenhar") - v.us("reconstruir"));
        const double r = v.us("reconstruir") / desenhar;
        char b[240];
        std::snprintf(b, sizeof b,
                      "reconstruir 200 nos: %.0f us, %.2fx desenhar a tela inteira com os nos novos (%.0f us; "
                      "redesenhar os mesmos %.0f us)",
                      v.us("reconstruir"), r, desenhar, v.us("redesenhar"));
        Veredito::linha(b, "<= 1x", r <= 1);
    }
    return 0;
}
