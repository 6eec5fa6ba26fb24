// Bridge cost: game socket -> Ponte -> WebSocket gateway -> TCP echo and back,
// against a plain two-hop TCP relay carrying the same bytes between the same
// threads, and the socket talking to the echo directly. Each side has a
// thread of its own, as separate processes would: the test client, the
// near side (the bridge, or the relay's first hop), the far side (the
// gateway, or the relay's second hop) and the echo.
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
// A TCP echo server on a thread of its own.
class Eco : public QObject {
public:
    void iniciar()
    {
        QObject::connect(&servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor.nextPendingConnection()) {
                s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                QObject::connect(s, &QIODevice::readyRead, s, [s] { s->write(s->readAll()); });
                QObject::connect(s, &QAbstractSocket::disconnected, s, &QObject::deleteLater);
            }
        });
        servidor.listen(QHostAddress::LocalHost, 0);
        porta = servidor.serverPort();
    }
    void parar() { servidor.close(); }
    QTcpServer servidor{this};
    quint16 porta = 0;
};

// A plain TCP relay: one hop that carries bytes both ways without framing.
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
    QTcpServer ouvinte{this};

private:
    quint16 destino_;
};

// The far side: the site's gateway in front of the echo, and the relay's second hop.
class Longe : public QObject {
public:
    void iniciar(quint16 portaEco)
    {
        gateway = std::make_unique<Gateway>(QStringLiteral("127.0.0.1"), portaEco,
                                            [] { return QDateTime::currentMSecsSinceEpoch(); }, [](const QString&) {});
        QObject::connect(&entrada, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = entrada.nextPendingConnection())
                gateway->adopt(s);
        });
        entrada.listen(QHostAddress::LocalHost, 0);
        portaGateway = entrada.serverPort();
        relay = std::make_unique<Relay>(portaEco);
        portaRelay = relay->ouvinte.serverPort();
    }
    void parar()
    {
        gateway.reset();
        relay.reset();
        entrada.close();
    }
    QTcpServer entrada{this};
    std::unique_ptr<Gateway> gateway;
    std::unique_ptr<Relay> relay;
    quint16 portaGateway = 0, portaRelay = 0;
};

// The near side: the app's bridge, and the relay's first hop.
class Perto : public QObject {
public:
    void iniciar(quint16 portaGateway, quint16 portaRelayLonge)
    {
        ponte = std::make_unique<Ponte>(QStringLiteral("ws://127.0.0.1:%1/ws").arg(portaGateway));
        portaPonte = quint16(ponte->iniciar(0));
        relay = std::make_unique<Relay>(portaRelayLonge);
        portaRelay = relay->ouvinte.serverPort();
    }
    void parar()
    {
        ponte->encerrar();
        ponte.reset();
        relay.reset();
    }
    std::unique_ptr<Ponte> ponte;
    std::unique_ptr<Relay> relay;
    quint16 portaPonte = 0, portaRelay = 0;
};

// Runs `fn` on the thread that owns `o` and waits for it.
template <typename F>
void noFio(QObject* o, F fn)
{
    QMetaObject::invokeMethod(o, fn, Qt::BlockingQueuedConnection);
}

// The CPU clock of the thread that owns `o`.
clockid_t relogioDe(QObject* o)
{
    clockid_t c = CLOCK_THREAD_CPUTIME_ID;
    noFio(o, [&c] { pthread_getcpuclockid(pthread_self(), &c); });
    return c;
}

double cpuDe(clockid_t relogio)
{
    timespec t{};
    clock_gettime(relogio, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Paths measured, and the threads whose CPU time is counted.
enum Caminho { DIRETO, PONTE, RELAY, CAMINHOS };
enum Lado { PERTO, LONGE, LADOS };

struct Figuras {
    std::vector<double> vazao[CAMINHOS];              // bytes/s
    std::vector<double> cpuPorGB[CAMINHOS][LADOS];   // seconds of each side's thread per GB carried
    clockid_t relogio[LADOS] = {CLOCK_THREAD_CPUTIME_ID, CLOCK_THREAD_CPUTIME_ID};
    std::vector<double> mediana[2];  // µs round trip: direct, bridge
};

// Takes a copy, so sorting leaves the caller's samples in run order, which the pairing of ratios
// in main relies on. An even count gives the upper middle value: {1, 2, 3, 4} gives 3.
double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The caller owns the socket and deletes it. The wait can succeed before a server on this same
// thread accepts, because the system completes the handshake for a listening port.
QTcpSocket* conectar(quint16 porta)
{
    auto* s = new QTcpSocket;
    s->connectToHost(QHostAddress::LocalHost, porta);
    s->waitForConnected(10000);
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return s;
}

// ate is a running total for the connection, not an amount still to come; recebidos carries over
// between calls. Waiting through processEvents also lets the relay, which shares this thread, move
// its bytes.
void esperarBytes(QTcpSocket* s, qint64& recebidos, qint64 ate)
{
    while (recebidos < ate) {
        recebidos += s->readAll().size();
        if (recebidos < ate)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

void vazao(benchmark::State& state, quint16 porta, Figuras& f, Caminho qual)
{
    QTcpSocket* s = conectar(porta);
    const QByteArray bloco(64 * 1024, 'v');
    const int janela = 8;
    qint64 enviados = 0, recebidos = 0;
    for (int i = 0; i < janela; ++i, enviados += bloco.size())
        s->write(bloco);
    QElapsedTimer t;
    t.start();
    qint64 base = 0;
    double cpu0[LADOS] = {0, 0};
    bool primeiro = true;
    for (auto _ : state) {
        esperarBytes(s, recebidos, enviados - (janela - 1) * bloco.size());
        if (primeiro) {
            base = recebidos;
            t.restart();
            for (int l = 0; l < LADOS; ++l)
                cpu0[l] = cpuDe(f.relogio[l]);
            primeiro = false;
        }
        s->write(bloco);
        enviados += bloco.size();
    }
    esperarBytes(s, recebidos, enviados);
    const double segundos = double(t.nsecsElapsed()) / 1e9;
    const double gb = double(recebidos - base) / 1e9;
    f.vazao[qual].push_back(gb * 1e9 / segundos);
    // Each side carries every byte twice (there and back).
    for (int l = 0; l < LADOS; ++l)
        f.cpuPorGB[qual][l].push_back((cpuDe(f.relogio[l]) - cpu0[l]) / (2.0 * gb));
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

std::string faixa(const std::vector<double>& v, double escala)
{
    if (v.empty())
        return "-";
    char b[64];
    std::snprintf(b, sizeof b, "%.2f-%.2f", *std::min_element(v.begin(), v.end()) * escala,
                  *std::max_element(v.begin(), v.end()) * escala);
    return b;
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestRuntime rt;  // private storage in a temporary folder; the log stays out of the home folder

    QThread fioEco, fioLonge, fioPerto;
    Eco eco;
    Longe longe;
    Perto perto;
    eco.moveToThread(&fioEco);
    longe.moveToThread(&fioLonge);
    perto.moveToThread(&fioPerto);
    for (QThread* t : {&fioEco, &fioLonge, &fioPerto})
        t->start();
    noFio(&eco, [&] { eco.iniciar(); });
    noFio(&longe, [&] { longe.iniciar(eco.porta); });
    noFio(&perto, [&] { perto.iniciar(longe.portaGateway, longe.portaRelay); });

    Figuras f;
    f.relogio[PERTO] = relogioDe(&perto);
    f.relogio[LONGE] = relogioDe(&longe);
    // Fixed iteration counts: every call is a measured repetition, none is Google Benchmark's estimate.
    benchmark::RegisterBenchmark("vazao_64KiB/direto", [&](benchmark::State& s) { vazao(s, eco.porta, f, DIRETO); })
        ->Iterations(3000);
    benchmark::RegisterBenchmark("vazao_64KiB/ponte", [&](benchmark::State& s) { vazao(s, perto.portaPonte, f, PONTE); })
        ->Iterations(3000);
    benchmark::RegisterBenchmark("vazao_64KiB/relay_2_saltos", [&](benchmark::State& s) { vazao(s, perto.portaRelay, f, RELAY); })
        ->Iterations(3000);
    benchmark::RegisterBenchmark("ida_e_volta_100B/direto", [&](benchmark::State& s) { latencia(s, eco.porta, &f.mediana[0]); })
        ->Iterations(3000);
    benchmark::RegisterBenchmark("ida_e_volta_100B/ponte", [&](benchmark::State& s) { latencia(s, perto.portaPonte, &f.mediana[1]); })
        ->Iterations(3000);

    // Several interleaved repetitions unless the caller asks otherwise.
    std::vector<char*> args(argv, argv + argc);
    bool repeticoes = false;
    for (int i = 1; i < argc; ++i)
        repeticoes = repeticoes || std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
    static char rep[] = "--benchmark_repetitions=15";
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

    constexpr double META_CPU = 0.7;  // s per GB on each side
    const double v0 = mediana(f.vazao[DIRETO]), v1 = mediana(f.vazao[PONTE]), v2 = mediana(f.vazao[RELAY]);
    if (v1 > 0 && v2 > 0) {
        // Ratios pair the runs as they ran, next to each other.
        std::vector<double> razoes;
        for (size_t i = 0; i < std::min(f.vazao[PONTE].size(), f.vazao[RELAY].size()); ++i)
            razoes.push_back(f.vazao[PONTE][i] / f.vazao[RELAY][i]);
        const double r = mediana(razoes);
        const double cp = mediana(f.cpuPorGB[PONTE][PERTO]), cl = mediana(f.cpuPorGB[PONTE][LONGE]);
        std::printf("cpu por GB levado (mediana): ponte %.2f s (%s), gateway %.2f s (%s) | relay: 1o salto %.2f s, "
                    "2o salto %.2f s | direto, so o cliente\n",
                    cp, faixa(f.cpuPorGB[PONTE][PERTO], 1).c_str(), cl, faixa(f.cpuPorGB[PONTE][LONGE], 1).c_str(),
                    mediana(f.cpuPorGB[RELAY][PERTO]), mediana(f.cpuPorGB[RELAY][LONGE]));
        std::printf("vazao 64 KiB (mediana de %zu): ponte %.0f MB/s, relay tcp de 2 saltos %.0f MB/s, direto %.0f MB/s; "
                    "razao ponte/relay %.2f (%s); cpu por GB ponte %.2f s, gateway %.2f s "
                    "(meta razao >= 1.00 e cpu <= %.1f s por GB de cada lado) %s\n",
                    f.vazao[PONTE].size(), v1 / 1e6, v2 / 1e6, v0 / 1e6, r, faixa(razoes, 1).c_str(), cp, cl, META_CPU,
                    r >= 1 && cp <= META_CPU && cl <= META_CPU ? "ATINGIDA" : "NAO ATINGIDA");
    }
    const double m0 = mediana(f.mediana[0]), m1 = mediana(f.mediana[1]);
    if (m0 > 0 && m1 > 0) {
        std::printf("ida e volta 100 B (mediana): direto %.1f us, ponte %.1f us, acrescimo %.1f us (meta < 200 us) %s\n", m0, m1,
                    m1 - m0, m1 - m0 < 200 ? "ATINGIDA" : "NAO ATINGIDA");
    }
    noFio(&perto, [&] { perto.parar(); });
    noFio(&longe, [&] { longe.parar(); });
    noFio(&eco, [&] { eco.parar(); });
    for (QThread* t : {&fioPerto, &fioLonge, &fioEco}) {
        t->quit();
        t->wait();
    }
    return 0;
}
