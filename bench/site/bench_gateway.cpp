#include "EchoPeer.h"
#include "TestRuntime.h"
#include "net/WebSocketCliente.h"
#include <QWebSocket>
#include "RatioRun.h"

// Gateway against plain TCP, both echoing through loopback in this run:
// 64 KiB messages for throughput, 100-byte messages for round-trip time.
// The gateway is driven by Qt's client and by the app's own client.
namespace {
constexpr int REPEATS = 9;

void tcpEcho(benchmark::State& state)
{
    EchoPeer peer;
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, peer.server.serverPort());
    pumpUntil([&] { return s.state() == QAbstractSocket::ConnectedState; });
    s.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QByteArray msg(int(state.range(0)), 'x');
    for (auto _ : state) {
        s.write(msg);
        qint64 got = 0;
        pumpUntil([&] { got += s.readAll().size(); return got >= msg.size(); });
    }
    state.SetBytesProcessed(state.iterations() * msg.size());
}

void gatewayEcho(benchmark::State& state)
{
    EchoSite echo;
    QWebSocket ws;
    qint64 got = 0;
    QObject::connect(&ws, &QWebSocket::binaryMessageReceived, [&](const QByteArray& m) { got += m.size(); });
    ws.open(echo.wsUrl());
    pumpUntil([&] { return ws.state() == QAbstractSocket::ConnectedState; });
    const QByteArray msg(int(state.range(0)), 'x');
    for (auto _ : state) {
        got = 0;
        ws.sendBinaryMessage(msg);
        pumpUntil([&] { return got >= msg.size(); });
    }
    state.SetBytesProcessed(state.iterations() * msg.size());
}

// The same through the client the app really uses.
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
    for (auto _ : state) {
        got = 0;
        ws->enviar(msg);
        pumpUntil([&] { return got >= msg.size(); });
    }
    state.SetBytesProcessed(state.iterations() * msg.size());
    ws->onFechado = nullptr;
    ws->fechar();
}

// Each gateway figure as a ratio to its TCP baseline.
void summary(RatioReporter::Times& times)
{
    for (const char* client : {"gatewayEcho", "appGatewayEcho"}) {
        for (const char* size : {"65536", "100"}) {
            const std::string reps = "/repeats:" + std::to_string(REPEATS) + "/real_time_";
            const std::string tcp = std::string("tcpEcho/") + size + reps;
            const std::string gw = std::string(client) + "/" + size + reps;
            if (!times.count(tcp + "median") || !times.count(gw + "median"))
                continue;
            const double base = times[tcp + "median"], subject = times[gw + "median"];
            const double ratio = subject / base;
            // The goal is set for throughput, at 64 KiB; small messages are shown for their added latency.
            const bool throughput = std::string(size) == "65536";
            std::printf("%s / tcp, %s-byte messages: %.2fx (target %s) | tcp median %.1f us +- %.1f, gateway "
                        "median %.1f us +- %.1f, added %.1f us per round trip\n",
                        client, size, ratio,
                        throughput ? (ratio <= 1.5 ? "<= 1.5x, met" : "<= 1.5x, MISSED") : "none, latency only",
                        base, times[tcp + "stddev"], subject, times[gw + "stddev"], subject - base);
        }
    }
}
}

BENCHMARK(tcpEcho)->Arg(65536)->Arg(100)->UseRealTime()->Repetitions(REPEATS)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(gatewayEcho)->Arg(65536)->Arg(100)->UseRealTime()->Repetitions(REPEATS)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(appGatewayEcho)->Arg(65536)->Arg(100)->UseRealTime()->Repetitions(REPEATS)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestRuntime rt;  // the app's client runs on the runtime's clock; its log stays out of the home folder
    RatioReporter reporter(summary);
    return runInterleaved(argc, argv, reporter);
}
