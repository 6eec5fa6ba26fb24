// Frame masking throughput, against a plain copy of the same bytes in the same run.
// Target: masking keeps at least half a copy's throughput at every size.
#include "Veredito.h"
#include "wire/WebSocketFrame.h"
#include <benchmark/benchmark.h>
#include <cstdio>
#include <unistd.h>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
const char CHAVE[4] = {char(0x12), char(0x9A), char(0x5C), char(0xE3)};

void mascarar8(benchmark::State& state)
{
    QByteArray dados(int(state.range(0)), 'x');
    for (auto _ : state) {
        WebSocketFrame::mask(dados.data() + 1, dados.size() - 1, CHAVE);  // unaligned on purpose
        benchmark::DoNotOptimize(dados.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (dados.size() - 1));
}

// Baseline: copying the same bytes, the memory traffic masking cannot beat.
void copiar(benchmark::State& state)
{
    QByteArray dados(int(state.range(0)), 'x');
    QByteArray destino(dados.size(), Qt::Uninitialized);
    for (auto _ : state) {
        std::memcpy(destino.data() + 1, dados.constData() + 1, size_t(dados.size() - 1));
        benchmark::DoNotOptimize(destino.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * (dados.size() - 1));
}
}  // namespace

BENCHMARK(mascarar8)->Arg(64 * 1024)->Arg(1 << 20);
BENCHMARK(copiar)->Arg(64 * 1024)->Arg(1 << 20);

namespace {
// Keeps each run's bytes per second, to print the ratio to the copy on one line.
class Razao : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal: piped, the lines after the table stay clean.
    Razao() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            auto it = r.counters.find("bytes_per_second");
            if (r.run_type == Run::RT_Iteration && it != r.counters.end())
                vazao[r.benchmark_name()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> vazao;
};
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    Razao r;
    benchmark::RunSpecifiedBenchmarks(&r);
    benchmark::Shutdown();
    double pior = -1;
    const char* onde = "";
    for (const char* n : {"65536", "1048576"}) {
        const double m = r.vazao[std::string("mascarar8/") + n], c = r.vazao[std::string("copiar/") + n];
        if (m <= 0 || c <= 0)
            continue;
        std::printf("mascara %s B: %.2f GB/s, copia %.2f GB/s, razao mascara/copia %.2f\n", n, m / 1e9, c / 1e9, m / c);
        if (pior < 0 || m / c < pior) {
            pior = m / c;
            onde = n;
        }
    }
    char figura[120];
    std::snprintf(figura, sizeof figura, "mascara: menor razao mascara/copia %.2f (%s B)", qMax(0.0, pior), onde);
    Veredito::linha(figura, ">= 0.5", pior >= 0.5);
    return 0;
}
