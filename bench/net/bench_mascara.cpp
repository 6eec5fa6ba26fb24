// Frame masking throughput, against a plain copy of the same bytes in the same run.
#include "net/QuadroWebSocket.h"
#include <benchmark/benchmark.h>
#include <cstring>

namespace {
const char CHAVE[4] = {char(0x12), char(0x9A), char(0x5C), char(0xE3)};

void mascarar8(benchmark::State& state)
{
    QByteArray dados(int(state.range(0)), 'x');
    for (auto _ : state) {
        QuadroWebSocket::mascarar(dados.data() + 1, dados.size() - 1, CHAVE);  // unaligned on purpose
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
BENCHMARK_MAIN();
