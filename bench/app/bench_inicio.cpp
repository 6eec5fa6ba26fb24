// Cold start of the app to its first painted frame, against a bare Qt window.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <string>
#include <vector>

extern char** environ;

namespace {
double tempos[2];

void rodar(const std::vector<std::string>& argv)
{
    std::vector<char*> a;
    for (const auto& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    pid_t pid;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, a[0], &fa, nullptr, a.data(), environ) == 0) {
        int st = 0;
        waitpid(pid, &st, 0);
    }
    posix_spawn_file_actions_destroy(&fa);
}

void medir(benchmark::State& state, int qual, const std::vector<std::string>& argv)
{
    for (auto _ : state)
        rodar(argv);
    state.SetLabel(argv[0].substr(argv[0].rfind('/') + 1));
    (void)qual;
}

void BM_JanelaVazia(benchmark::State& state) { medir(state, 0, {BARE_BIN}); }

void BM_Vornak(benchmark::State& state)
{
    QTemporaryDir dados;
    medir(state, 1, {VORNAK_BIN, "--quit-after-first-frame", ("dados=" + dados.path().toStdString())});
}

class Razao : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median") {
                const bool vornak = r.benchmark_name().find("Vornak") != std::string::npos;
                tempos[vornak ? 1 : 0] = r.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};
}  // namespace

BENCHMARK(BM_JanelaVazia)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);
BENCHMARK(BM_Vornak)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    Razao reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (tempos[0] > 0)
        std::printf("start-up ratio vornak / bare window: %.2f\n", tempos[1] / tempos[0]);
    benchmark::Shutdown();
    return 0;
}
