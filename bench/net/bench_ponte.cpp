// Bridge cost: game socket -> Ponte -> WebSocket gateway -> TCP echo and back,
// as ratios against the same socket talking to the TCP echo directly.
#include "TestRuntime.h"
#include "net/Ponte.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include "gateway/Gateway.h"
#include <QDateTime>
#include <pthread.h>
#include <memory>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {
// The far side, on its own thread like a separate process would be: a TCP
// echo server and the site's own gateway carrying each WebSocket to it, so
// the bridge is measured against the peer it really talks to.
class Longe : public QObject {
public:
    void iniciar()
    {
        fio = pthread_self();
        QObject::connect(&eco, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = eco.nextPendingConnection()) {
                s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                QObject::connect(s, &QIODevice::readyRead, s, [s] { s->write(s->readAll()); });
            }
        });
        eco.listen(QHostAddress::LocalHost, 0);
        gateway = std::make_unique<Gateway>(QStringLiteral("127.0.0.1"), eco.serverPort(),
                                            [] { return QDateTime::currentMSecsSinceEpoch(); }, [](const QString&) {});
        QObject::connect(&entrada, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = entrada.nextPendingConnection())
                gateway->adopt(s);
        });
        entrada.listen(QHostAddress::LocalHost, 0);
        portaEco = eco.serverPort();
        portaGateway = entrada.serverPort();
    }
    void parar()
    {
        gateway.reset();
        eco.close();
        entrada.close();
    }
    QTcpServer eco{this};
    QTcpServer entrada{this};
    std::unique_ptr<Gateway> gateway;
    quint16 portaEco = 0;
    quint16 portaGateway = 0;
    pthread_t fio{};
};

// A plain TCP relay on the app's thread: what carrying the bytes costs
// without any framing, the yardstick for the bridge's CPU time.
class Relay : public QObject {
public:
    explicit Relay(quint16 destino) : destino_(destino)
    {
        QObject::connect(&ouvinte, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* a = ouvinte.nextPendingConnection()) {
                auto* b = new QTcpSocket(a);
                a->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                b->connectToHost(QHostAddress::LocalHost, destino_);
                b->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                QObject::connect(a, &QIODevice::readyRead, b, [a, b] { b->write(a->readAll()); });
                QObject::connect(b, &QIODevice::readyRead, a, [a, b] { a->write(b->readAll()); });
                QObject::connect(a, &QAbstractSocket::disconnected, a, &QObject::deleteLater);
            }
        });
        ouvinte.listen(QHostAddress::LocalHost, 0);
    }
    QTcpServer ouvinte;

private:
    quint16 destino_;
};

double cpuDe(clockid_t relogio)
{
    timespec t{};
    clock_gettime(relogio, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double cpuDoFio() { return cpuDe(CLOCK_THREAD_CPUTIME_ID); }

// Every run's figure: direct and bridge runs interleave, and the medians are compared,
// since a single pair swings with whatever else the machine is doing.
struct Figuras {
    std::vector<double> vazao[3];    // bytes/s: direct, bridge, relay
    std::vector<double> cpuPorGB[3];  // seconds of the app's thread per GB carried
    std::vector<double> ocupacao[3][2];  // share of the run's wall time busy: app thread, far thread
    clockid_t relogioLonge = CLOCK_THREAD_CPUTIME_ID;  // the far thread's CPU clock, to tell which side limits a run
    std::vector<double> mediana[2];  // µs round trip
};

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QTcpSocket* conectar(quint16 porta)
{
    auto* s = new QTcpSocket;
    s->connectToHost(QHostAddress::LocalHost, porta);
    s->waitForConnected(10000);
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return s;
}

void esperarBytes(QTcpSocket* s, qint64& recebidos, qint64 ate)
{
    while (recebidos < ate) {
        recebidos += s->readAll().size();
        if (recebidos < ate)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void vazao(benchmark::State& state, quint16 porta, Figuras& f, int qual)
{
    std::vector<double>* ocupacao = f.ocupacao[qual];
    const clockid_t relogioLonge = f.relogioLonge;
    QTcpSocket* s = conectar(porta);
    const QByteArray bloco(64 * 1024, 'v');
    const int janela = 8;
    qint64 enviados = 0, recebidos = 0;
    for (int i = 0; i < janela; ++i, enviados += bloco.size())
        s->write(bloco);
    QElapsedTimer t;
    t.start();
    qint64 base = 0;
    double cpu0 = 0, longe0 = 0;
    bool primeiro = true;
    for (auto _ : state) {
        esperarBytes(s, recebidos, enviados - (janela - 1) * bloco.size());
        if (primeiro) {
            base = recebidos;
            t.restart();
            cpu0 = cpuDoFio();
            longe0 = cpuDe(relogioLonge);
            primeiro = false;
        }
        s->write(bloco);
        enviados += bloco.size();
    }
    esperarBytes(s, recebidos, enviados);
    const double segundos = double(t.nsecsElapsed()) / 1e9;
    const double cpuApp = cpuDoFio() - cpu0;
    f.vazao[qual].push_back(double(recebidos - base) / segundos);
    // Bytes cross the app's thread twice (there and back).
    f.cpuPorGB[qual].push_back(cpuApp / (2.0 * double(recebidos - base) / 1e9));
    ocupacao[0].push_back(cpuApp / segundos);
    ocupacao[1].push_back((cpuDe(relogioLonge) - longe0) / segundos);
    state.SetBytesProcessed(state.iterations() * bloco.size());
    s->disconnectFromHost();
    delete s;
}

void latencia(benchmark::State& state, quint16 porta, std::vector<double>* saida)
{
    QTcpSocket* s = conectar(porta);
    const QByteArray msg(100, 'l');
    std::vector<qint64> idas;
    qint64 recebidos = 0, enviados = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        s->write(msg);
        enviados += msg.size();
        esperarBytes(s, recebidos, enviados);
        idas.push_back(t.nsecsElapsed());
    }
    std::sort(idas.begin(), idas.end());
    const double us = idas.empty() ? 0 : double(idas[idas.size() / 2]) / 1000.0;
    saida->push_back(us);
    state.counters["mediana_us"] = us;
    s->disconnectFromHost();
    delete s;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestRuntime rt;  // private storage in a temporary folder; the log stays out of the home folder

    QThread fio;
    Longe longe;
    longe.moveToThread(&fio);
    fio.start();
    QMetaObject::invokeMethod(&longe, [&longe] { longe.iniciar(); }, Qt::BlockingQueuedConnection);

    Ponte ponte(QStringLiteral("ws://127.0.0.1:%1/ws").arg(longe.portaGateway));
    const quint16 portaPonte = quint16(ponte.iniciar(0));

    Relay relay(longe.portaEco);
    const quint16 portaRelay = relay.ouvinte.serverPort();

    // Fixed iteration counts: every call is a measured repetition, none is Google Benchmark's estimate.
    Figuras f;
    pthread_getcpuclockid(longe.fio, &f.relogioLonge);
    benchmark::RegisterBenchmark("vazao_64KiB/direto", [&](benchmark::State& s) { vazao(s, longe.portaEco, f, 0); })
        ->Iterations(3000);
    benchmark::RegisterBenchmark("vazao_64KiB/ponte", [&](benchmark::State& s) { vazao(s, portaPonte, f, 1); })
        ->Iterations(3000);
    benchmark::RegisterBenchmark("vazao_64KiB/relay_tcp", [&](benchmark::State& s) { vazao(s, portaRelay, f, 2); })
        ->Iterations(3000);
    benchmark::RegisterBenchmark("ida_e_volta_100B/direto", [&](benchmark::State& s) { latencia(s, longe.portaEco, &f.mediana[0]); })
        ->Iterations(3000);
    benchmark::RegisterBenchmark("ida_e_volta_100B/ponte", [&](benchmark::State& s) { latencia(s, portaPonte, &f.mediana[1]); })
        ->Iterations(3000);

    // Several interleaved repetitions unless the caller asks otherwise.
    std::vector<char*> args(argv, argv + argc);
    bool repeticoes = false;
    for (int i = 1; i < argc; ++i)
        repeticoes = repeticoes || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    static char rep[] = "--benchmark_repetitions=7";
    static char mistura[] = "--benchmark_enable_random_interleaving=true";
    if (!repeticoes) {
        args.push_back(rep);
        args.push_back(mistura);
    }
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    auto faixa = [](const std::vector<double>& v, double escala) {
        if (v.empty())
            return std::string("-");
        char b[64];
        std::snprintf(b, sizeof b, "%.2f-%.2f", *std::min_element(v.begin(), v.end()) * escala,
                      *std::max_element(v.begin(), v.end()) * escala);
        return std::string(b);
    };
    const double v0 = mediana(f.vazao[0]), v1 = mediana(f.vazao[1]), v2 = mediana(f.vazao[2]);
    if (v0 > 0 && v1 > 0) {
        std::vector<double> razoes;
        for (size_t i = 0; i < std::min(f.vazao[0].size(), f.vazao[1].size()); ++i)
            razoes.push_back(f.vazao[1][i] / f.vazao[0][i]);
        const double r = mediana(razoes);
        std::printf("vazao 64 KiB (mediana de %zu): direto %.0f MB/s, ponte %.0f MB/s, relay tcp %.0f MB/s, razao ponte/direto "
                    "%.2f (%s) (meta >= 0.50) %s\n",
                    f.vazao[1].size(), v0 / 1e6, v1 / 1e6, v2 / 1e6, r, faixa(razoes, 1).c_str(),
                    r >= 0.5 ? "ATINGIDA" : "NAO ATINGIDA");
    }
    const double c0 = mediana(f.cpuPorGB[0]), c1 = mediana(f.cpuPorGB[1]), c2 = mediana(f.cpuPorGB[2]);
    if (c1 > 0 && c2 > 0) {
        std::printf("cpu do fio do app por GB levado: ponte %.2f s (%s), relay tcp %.2f s (%s), so o cliente %.2f s, "
                    "razao ponte/relay %.2f (meta: relatar)\n",
                    c1, faixa(f.cpuPorGB[1], 1).c_str(), c2, faixa(f.cpuPorGB[2], 1).c_str(), c0, c1 / c2);
    }
    std::printf("fio ocupado (mediana, fracao do tempo da rodada): direto app %.2f longe %.2f | ponte app %.2f longe %.2f | "
                "relay app %.2f longe %.2f\n",
                mediana(f.ocupacao[0][0]), mediana(f.ocupacao[0][1]), mediana(f.ocupacao[1][0]), mediana(f.ocupacao[1][1]),
                mediana(f.ocupacao[2][0]), mediana(f.ocupacao[2][1]));
    const double m0 = mediana(f.mediana[0]), m1 = mediana(f.mediana[1]);
    if (m0 > 0 && m1 > 0) {
        std::printf("ida e volta 100 B (mediana): direto %.1f us, ponte %.1f us, acrescimo %.1f us (meta < 200 us) %s\n", m0, m1,
                    m1 - m0, m1 - m0 < 200 ? "ATINGIDA" : "NAO ATINGIDA");
    }
    ponte.encerrar();
    QMetaObject::invokeMethod(&longe, [&longe] { longe.parar(); }, Qt::BlockingQueuedConnection);
    fio.quit();
    fio.wait();
    return 0;
}
