// Frame costs of the UI toolkit, each beside its baseline in the same run:
// the backdrop with sparkles against the bare backdrop blit, and a frame
// step with 1,000 tweens against an empty frame step.
#include "TestRuntime.h"
#include "Veredito.h"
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
Veredito v;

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
    auto* pic = new Picture(Fundo::compor(kTela.width(), kTela.height(), Fundo::Estilo::Login), c.stage.root());
    pic->setSmoothing(false);
    v.medir(state, "blit", [&] {
        c.rt.clock.frames(1);
        c.desenhar();
    });
}
BENCHMARK(BM_FundoSoBlit)->Unit(benchmark::kMillisecond);

void BM_FundoComBrilhos(benchmark::State& state)
{
    Cena c;
    auto* fundo = new Fundo(c.stage.root());
    fundo->montar(kTela.width(), kTela.height(), Fundo::Estilo::Login);
    fundo->ligar();
    v.medir(state, "brilhos", [&] {
        c.rt.clock.frames(1);
        c.desenhar();
    });
}
BENCHMARK(BM_FundoComBrilhos)->Unit(benchmark::kMillisecond);

void BM_QuadroSemTweens(benchmark::State& state)
{
    TestRuntime rt;
    Animacao::reiniciar();
    v.medir(state, "vazio", [&] { rt.clock.frames(1); });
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
    v.medir(state, "tweens", [&] { rt.clock.frames(1); });
    state.counters["ativas"] = Animacao::ativas();
    Animacao::reiniciar();
}
BENCHMARK(BM_QuadroCom1000Tweens)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Medidas::registrarFontes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    char b[200];
    if (v.tem("blit") && v.tem("brilhos")) {
        const double r = v.us("brilhos") / v.us("blit");
        std::snprintf(b, sizeof b, "quadro com brilhos: %.2f ms, %.2fx o fundo sozinho (%.2f ms)", v.us("brilhos") / 1000, r,
                      v.us("blit") / 1000);
        Veredito::linha(b, "<= 1.5x", r <= 1.5);
    }
    if (v.tem("tweens")) {
        // Per tween, the empty step's fixed cost taken off: µs for 1000 tweens is ns for one.
        const double porTween = v.us("tweens") - v.us("vazio");
        std::snprintf(b, sizeof b, "quadro com 1000 tweens: %.0f us (passo vazio %.2f us), %.0f ns por tween",
                      v.us("tweens"), v.us("vazio"), porTween);
        Veredito::linha(b, "<= 100 ns por tween", porTween <= 100);
    }
    return 0;
}
