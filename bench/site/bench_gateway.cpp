#include "EchoPeer.h"
#include "TestRuntime.h"
#include "RatioRun.h"
#include "net/WebSocketCliente.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The gateway against plain TCP, both echoing through loopback in this run,
// driven by the client the app uses: 64 KiB messages for throughput,
// 100-byte messages for round-trip time. Each repetition starts with a
// warm-up; the figures are medians of interleaved repetitions, with their
// spread, since one loopback run swings with whatever else the machine does.
namespace {
constexpr int REPEATS = 21;
constexpr int WARM_UP = 200;  // round trips before a repetition is timed
// Fixed counts: every call is a measured repetition, none is the library's estimate.
constexpr int ITERATIONS = 3000;

// µs per round trip of every repetition, by run name.
std::map<std::string, std::vector<double>> repetitions;

template <typename RoundTrip>
void timeRoundTrips(benchmark::State& state, const std::string& name, RoundTrip roundTrip)
{
    for (int i = 0; i < WARM_UP; ++i)
        roundTrip();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        roundTrip();
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations() > 0)
        repetitions[name + "/" + std::to_string(state.range(0))].push_back(us / double(state.iterations()));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void tcpEcho(benchmark::State& state)
{
    EchoPeer peer;
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, peer.server.serverPort());
    pumpUntil([&] { return s.state() == QAbstractSocket::ConnectedState; });
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QByteArray msg(int(state.range(0)), 'x');
    timeRoundTrips(state, "tcp", [&] {
        s.write(msg);
        qint64 got = 0;
        pumpUntil([&] { got += s.readAll().size(); return got >= msg.size(); });
    });
}

void appGatewayEcho(benchmark::State& state)
{
    EchoSite echo;
    QString error;
    std::unique_ptr<WebSocketCliente> ws = WebSocketCliente::criar(echo.wsUrl().toString(), error);
    if (!ws)
        qFatal("client: %s", qPrintable(error));
    bool open = false;
    qint64 got = 0;
    ws->onAberto = [&] { open = true; };
    ws->onMensagem = [&](const QByteArray& m) { got += m.size(); };
    ws->onFechado = [](const QString& why) { qFatal("client closed: %s", qPrintable(why)); };
    ws->conectar();
    pumpUntil([&] { return open; });
    const QByteArray msg(int(state.range(0)), 'x');
    timeRoundTrips(state, "gateway", [&] {
        got = 0;
        ws->enviar(msg);
        pumpUntil([&] { return got >= msg.size(); });
    });
    ws->onFechado = nullptr;
    ws->fechar();
}

double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const double pos = q * double(v.size() - 1);
    const size_t i = size_t(pos);
    const double f = pos - double(i);
    return i + 1 < v.size() ? v[i] * (1 - f) + v[i + 1] * f : v[i];
}

std::string spread(const std::vector<double>& v)
{
    char b[96];
    std::snprintf(b, sizeof b, "quartis %.1f-%.1f, extremos %.1f-%.1f", quantile(v, 0.25), quantile(v, 0.75),
                  *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    return b;
}

void report()
{
    for (const char* size : {"65536", "100"}) {
        const auto& tcp = repetitions["tcp/" + std::string(size)];
        const auto& gw = repetitions["gateway/" + std::string(size)];
        if (tcp.empty() || gw.empty())
            continue;
        // Ratios pair repetitions in the order they ran: interleaving gives each pair the same spell of the machine.
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(tcp.size(), gw.size()); ++i)
            ratios.push_back(gw[i] / tcp[i]);
        const double base = quantile(tcp, 0.5), subject = quantile(gw, 0.5), ratio = quantile(ratios, 0.5);
        // The goal is set for throughput, at 64 KiB; small messages are shown for their added latency.
        const bool throughput = std::string(size) == "65536";
        std::printf("gateway / tcp, mensagens de %s bytes: %.2fx (%zu repeticoes; razoes %s) | tcp mediana %.1f us (%s), "
                    "gateway mediana %.1f us (%s), acrescimo %.1f us por ida e volta %s\n",
                    size, ratio, ratios.size(), spread(ratios).c_str(), base, spread(tcp).c_str(), subject,
                    spread(gw).c_str(), subject - base,
                    throughput ? (ratio <= 1.5 ? "(meta <= 1.5x) ATINGIDA" : "(meta <= 1.5x) NAO ATINGIDA")
                               : "(meta: nenhuma, so latencia)");
    }
}
}  // namespace

BENCHMARK(tcpEcho)->Arg(65536)->Arg(100)->Iterations(ITERATIONS)->UseRealTime()->Repetitions(REPEATS)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(appGatewayEcho)->Arg(65536)->Arg(100)->Iterations(ITERATIONS)->UseRealTime()->Repetitions(REPEATS)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestRuntime rt;  // the app's client runs on the runtime's clock; its log stays out of the home folder
    RatioReporter reporter([](RatioReporter::Times&) { report(); });
    return runInterleaved(argc, argv, reporter);
}
