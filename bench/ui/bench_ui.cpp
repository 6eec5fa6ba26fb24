// Frame costs of the UI toolkit, each beside its baseline in the same run:
// the backdrop with sparkles against the bare backdrop blit, and a frame
// step with 1,000 tweens against an empty frame step.
#include "TestRuntime.h"
#include "base/Medidas.h"
#include "runtime/Picture.h"
#include "runtime/Stage.h"
#include "ui/Animacao.h"
#include "ui/Fundo.h"
#include "ui/Numero.h"
#include <QApplication>
#include <QGraphicsScene>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {
const QSize kTela(2340, 1080);

// Members are built in declaration order and destroyed in reverse, so the test runtime exists
// before the stage and outlives it.
struct Cena {
    TestRuntime rt;
    Stage stage{kTela};
    QImage quadro{kTela, QImage::Format_ARGB32_Premultiplied};
    Cena()
    {
        Medidas::medir(kTela.width(), kTela.height(), 440);
        rt.clock.setFrameRate(60);
    }
    void desenhar()
    {
        QPainter p(&quadro);
        // Source and target rectangles are equal, so the scene is drawn at scale 1 and no
        // resampling enters the measured time.
        stage.scene()->render(&p, QRectF(QPoint(), kTela), QRectF(QPoint(), kTela));
    }
};

void BM_FundoSoBlit(benchmark::State& state)
{
    Cena c;
    auto* pic = new Picture(Fundo::compor(kTela.width(), kTela.height(), QStringLiteral("login")), c.stage.root());
    pic->setSmoothing(false);
    for (auto _ : state) {
        // Both backdrop benchmarks step the clock by one frame per iteration, so that cost is on
        // both sides and the difference between them comes from the backdrop.
        c.rt.clock.frames(1);
        c.desenhar();
    }
}
BENCHMARK(BM_FundoSoBlit)->Unit(benchmark::kMillisecond);

void BM_FundoComBrilhos(benchmark::State& state)
{
    Cena c;
    auto* fundo = new Fundo(c.stage.root());
    fundo->montar(kTela.width(), kTela.height(), QStringLiteral("login"));
    fundo->ligar();
    for (auto _ : state) {
        c.rt.clock.frames(1);
        c.desenhar();
    }
}
BENCHMARK(BM_FundoComBrilhos)->Unit(benchmark::kMillisecond);

void BM_QuadroSemTweens(benchmark::State& state)
{
    TestRuntime rt;
    Animacao::reiniciar();
    for (auto _ : state)
        rt.clock.frames(1);
}
BENCHMARK(BM_QuadroSemTweens)->Unit(benchmark::kMicrosecond);

void BM_QuadroCom1000Tweens(benchmark::State& state)
{
    TestRuntime rt;
    Animacao::reiniciar();
    std::vector<std::unique_ptr<Numero>> alvos;
    for (int i = 0; i < 1000; ++i)
        alvos.push_back(std::make_unique<Numero>(0));
    auto iniciar = [&] {
        for (auto& a : alvos)
            Animacao::para(a.get(), 1e6, {{QStringLiteral("v"), 1000}});
    };
    iniciar();
    for (auto _ : state)
        rt.clock.frames(1);
    // Read before the reset below, so the report shows how many tweens were still active when
    // timing stopped.
    state.counters["ativas"] = Animacao::ativas();
    // para() was given raw pointers into alvos, so the reset must come while those targets are
    // still alive.
    Animacao::reiniciar();
}
BENCHMARK(BM_QuadroCom1000Tweens)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    // The font database and the graphics scenes need a live application object, so it is created
    // first. The benchmark bodies run inside RunSpecifiedBenchmarks(), within its lifetime.
    QApplication app(argc, argv);
    Medidas::registrarFontes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
