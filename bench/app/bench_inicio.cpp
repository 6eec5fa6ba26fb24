// Cold start of the app to its first painted frame, against a bare Qt window.
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <string>
#include <vector>

extern char** environ;

namespace {
double tempos[2];

// Time from spawning the program until it reports its first painted frame on
// standard output; its shutdown is not counted.
double rodar(const std::vector<std::string>& argv)
{
    std::vector<char*> a;
    for (const auto& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    const auto inicio = std::chrono::steady_clock::now();
    pid_t pid;
    double ms = 0;
    if (posix_spawn(&pid, a[0], &fa, nullptr, a.data(), environ) == 0) {
        close(fds[1]);
        char c;
        while (read(fds[0], &c, 1) == 1 && c != '\n') {
        }
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
        int st = 0;
        waitpid(pid, &st, 0);
    } else {
        close(fds[1]);
    }
    close(fds[0]);
    posix_spawn_file_actions_destroy(&fa);
    return ms;
}

void medir(benchmark::State& state, int qual, const std::vector<std::string>& argv)
{
    for (auto _ : state)
        state.SetIterationTime(rodar(argv) / 1000.0);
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

BENCHMARK(BM_JanelaVazia)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);
BENCHMARK(BM_Vornak)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    Razao reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (tempos[0] > 0)
        std::printf("first-frame ratio vornak / bare window: %.2f\n", tempos[1] / tempos[0]);
    benchmark::Shutdown();
    return 0;
}
