// What a screen at rest costs: the process's CPU time over 10 s of the real
// event loop and clock, nothing touched, sparkles on; against a bare stage
// shown for as long in the same run.
#include "app/Ligacoes.h"
#include "app/VornakCelular.h"
#include "app/screens/TelaEntrar.h"
#include "base/Log.h"
#include "base/Medidas.h"
#include "data/Dados.h"
#include "MemorySecureStore.h"
#include "runtime/Application.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {
// Measures how much processor time the process uses while a screen sits idle. For each case,
// repouso sets up a temporary storage folder, a device and a secure store, shows a stage with or
// without the app on it, lets it settle, then has medirRepouso run the event loop for the rest
// period. The shares collect in figuras, which main reads after the runs to compare two screens
// with their targets and print the empty stage beside them.
constexpr int REPOUSO_MS = 10000;
constexpr int ASSENTAR_MS = 3000;  // entrance animations end, the frame rate drops to idle

std::map<std::string, double> figuras;  // % of one core

// Adds user and system time over the process's threads, so a share worked out from it can pass 100
// % when several threads are busy.
double cpuSegundos()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

void rodar(int ms)
{
    QEventLoop laco;
    // The timer ends the nested loop, so painting, timers and animations go on as usual during the
    // wait.
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

// Runs the loop for the rest period and answers the share of one core used.
double medirRepouso()
{
    const double c0 = cpuSegundos();
    rodar(REPOUSO_MS);
    // CPU seconds over wall seconds: 0.3 s used in the 10 s period gives 3 %.
    return (cpuSegundos() - c0) / (REPOUSO_MS / 1000.0) * 100.0;
}

void repouso(benchmark::State& state, const std::string& nome, bool entrar)
{
    for (auto _ : state) {
        QTemporaryDir dados;
        // The device, the store and the folder are declared outside the inner block, so they
        // outlive the stage and the app that run on them.
        DesktopDevice device;
        device.setStorageFolder(dados.path());
        Runtime::setDevice(&device);
        MemorySecureStore cofre;
        Dados::reiniciar();
        Dados::usarCofre(&cofre);
        double pct = 0;
        {
            Stage palco(QSize(1280, 720));
            std::unique_ptr<VornakCelular> app;
            if (!nome.empty()) {
                Ligacoes lig;
                lig.iniciarAbertura = [entrar](VornakCelular& a) {
                    if (entrar)
                        a.mostrarEntrar(QString(), QStringLiteral("erro"), QString(), true);
                };
                app = std::make_unique<VornakCelular>(palco, lig);
            }
            palco.show();
            rodar(ASSENTAR_MS);
            pct = medirRepouso();
            // The app was built on palco, so it goes while the stage still exists.
            app.reset();
        }
        // No event loop runs between here and the next case, so objects left to deleteLater are
        // destroyed now, while the device is still set.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Runtime::setDevice(nullptr);
        // Reports the fixed period as the time; the real result is the cpu_pct counter.
        state.SetIterationTime(REPOUSO_MS / 1000.0);
        state.counters["cpu_pct"] = pct;
        // The empty name is stored as "palco", the key main looks up for the baseline.
        figuras[nome.empty() ? "palco" : nome] = pct;
    }
}
}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application app(argc, argv);
    Log::reiniciar();
    benchmark::RegisterBenchmark("repouso/palco_vazio", [](benchmark::State& s) { repouso(s, "", false); })
        ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("repouso/abertura", [](benchmark::State& s) { repouso(s, "abertura", false); })
        ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("repouso/entrar", [](benchmark::State& s) { repouso(s, "entrar", true); })
        ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double base = figuras.count("palco") ? figuras["palco"] : 0;
    const struct {
        const char* nome;
        double meta;
    } metas[] = {{"abertura", 3}, {"entrar", 5}};
    for (const auto& m : metas) {
        // A benchmark left out by a command-line filter has no entry and gets no line.
        if (!figuras.count(m.nome))
            continue;
        std::printf("repouso %s: %.1f %% de um nucleo (palco vazio %.1f %%) (meta < %.0f %%) %s\n", m.nome,
                    figuras[m.nome], base, m.meta, figuras[m.nome] < m.meta ? "ATINGIDA" : "NAO ATINGIDA");
    }
    return 0;
}
