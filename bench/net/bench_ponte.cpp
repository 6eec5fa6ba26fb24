// Bridge cost: game socket -> Ponte -> WebSocket gateway -> TCP echo and back,
// as ratios against the same socket talking to the TCP echo directly.
#include "TestRuntime.h"
#include "net/Ponte.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {
// The far side, on its own thread like a separate process would be: a
// TCP echo server and a gateway that carries each WebSocket to it.
class Longe : public QObject {
public:
    void iniciar()
    {
        QObject::connect(&eco, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = eco.nextPendingConnection())
                QObject::connect(s, &QIODevice::readyRead, s, [s] { s->write(s->readAll()); });
        });
        eco.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&gateway, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket* ws = gateway.nextPendingConnection()) {
                auto* tcp = new QTcpSocket(ws);
                tcp->connectToHost(QHostAddress::LocalHost, eco.serverPort());
                tcp->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                QObject::connect(ws, &QWebSocket::binaryMessageReceived, tcp, [tcp](const QByteArray& m) { tcp->write(m); });
                QObject::connect(tcp, &QIODevice::readyRead, ws, [ws, tcp] { ws->sendBinaryMessage(tcp->readAll()); });
            }
        });
        gateway.listen(QHostAddress::LocalHost, 0);
        portaEco = eco.serverPort();
        portaGateway = gateway.serverPort();
    }
    QTcpServer eco{this};
    QWebSocketServer gateway{QStringLiteral("bench"), QWebSocketServer::NonSecureMode, this};
    quint16 portaEco = 0;
    quint16 portaGateway = 0;
};

struct Figuras {
    double vazao[2] = {0, 0};    // bytes/s: direct, bridge
    double mediana[2] = {0, 0};  // µs round trip
};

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

void vazao(benchmark::State& state, quint16 porta, double* saida)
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
    bool primeiro = true;
    for (auto _ : state) {
        esperarBytes(s, recebidos, enviados - (janela - 1) * bloco.size());
        if (primeiro) {
            base = recebidos;
            t.restart();
            primeiro = false;
        }
        s->write(bloco);
        enviados += bloco.size();
    }
    esperarBytes(s, recebidos, enviados);
    *saida = double(recebidos - base) / (double(t.nsecsElapsed()) / 1e9);
    state.SetBytesProcessed(state.iterations() * bloco.size());
    s->disconnectFromHost();
    delete s;
}

void latencia(benchmark::State& state, quint16 porta, double* saida)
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
    *saida = idas.empty() ? 0 : double(idas[idas.size() / 2]) / 1000.0;
    state.counters["mediana_us"] = *saida;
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

    Figuras f;
    benchmark::RegisterBenchmark("vazao_64KiB/direto", [&](benchmark::State& s) { vazao(s, longe.portaEco, &f.vazao[0]); });
    benchmark::RegisterBenchmark("vazao_64KiB/ponte", [&](benchmark::State& s) { vazao(s, portaPonte, &f.vazao[1]); });
    benchmark::RegisterBenchmark("ida_e_volta_100B/direto", [&](benchmark::State& s) { latencia(s, longe.portaEco, &f.mediana[0]); });
    benchmark::RegisterBenchmark("ida_e_volta_100B/ponte", [&](benchmark::State& s) { latencia(s, portaPonte, &f.mediana[1]); });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (f.vazao[0] > 0 && f.vazao[1] > 0) {
        std::printf("vazao: direto %.0f MB/s, ponte %.0f MB/s, razao ponte/direto %.2f (meta >= 0.33)\n", f.vazao[0] / 1e6,
                    f.vazao[1] / 1e6, f.vazao[1] / f.vazao[0]);
    }
    if (f.mediana[0] > 0 && f.mediana[1] > 0) {
        std::printf("ida e volta (mediana): direto %.1f us, ponte %.1f us, acrescimo %.1f us (meta < 200 us)\n", f.mediana[0],
                    f.mediana[1], f.mediana[1] - f.mediana[0]);
    }
    ponte.encerrar();
    QMetaObject::invokeMethod(&longe, [&longe] { longe.eco.close(); longe.gateway.close(); }, Qt::BlockingQueuedConnection);
    fio.quit();
    fio.wait();
    return 0;
}
