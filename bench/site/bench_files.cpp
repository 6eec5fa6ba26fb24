#include "RatioRun.h"
#include "Veredito.h"
#include "web/Site.h"
#include <QCoreApplication>
#include <QTcpSocket>
#include <QTemporaryDir>

// Requests one after another on one kept-alive connection: the game's loader
// module (the build's own file) against a server's status page, the baseline
// in the same run. A file answer that waits on the peer's delayed ACK shows
// here as a fixed stall per request.
namespace {
constexpr int REPEATS = 9;

template <typename F>
void pumpUntil(F done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

struct FilesSite {
    QTemporaryDir dir;
    Site site;
    FilesSite()
    {
        SiteOptions o;
        o.port = 0;
        o.dataDir = dir.path();
        o.gameFiles = QStringLiteral(VORNAK_GAME_FILES);
        o.config = SiteConfig::defaults();
        o.config.cheapHashing = true;
        o.log = [](const QString&) {};
        QString error;
        if (!site.start(o, error))
            qFatal("site: %s", qPrintable(error));
    }
};

// One client connection that sends a GET and reads its whole answer.
class KeptAlive {
public:
    explicit KeptAlive(quint16 port)
    {
        socket_.connectToHost(QHostAddress::LocalHost, port);
        pumpUntil([&] { return socket_.state() == QAbstractSocket::ConnectedState; });
    }
    // The body's size; fails the run on anything but a 200.
    qint64 get(const QByteArray& path)
    {
        socket_.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray in;
        qint64 headEnd = -1, total = -1;
        pumpUntil([&] {
            in += socket_.readAll();
            if (headEnd < 0 && (headEnd = in.indexOf("\r\n\r\n")) >= 0) {
                if (!in.startsWith("HTTP/1.1 200 "))
                    qFatal("answer to %s: %s", path.constData(), in.left(int(headEnd)).constData());
                const QByteArray head = in.left(headEnd).toLower() + "\r";
                const qint64 at = head.indexOf("content-length:") + 15;
                total = headEnd + 4 + head.mid(at, head.indexOf('\r', at) - at).trimmed().toLongLong();
            }
            if (socket_.state() != QAbstractSocket::ConnectedState)
                qFatal("connection closed during %s", path.constData());
            return total >= 0 && in.size() >= total;
        });
        return total - headEnd - 4;
    }

private:
    QTcpSocket socket_;
};

void fetch(benchmark::State& state, const QByteArray& path)
{
    FilesSite s;
    KeptAlive c(s.site.port());
    qint64 bytes = c.get(path);  // the connection's first answers are not the steady state
    c.get(path);
    for (auto _ : state)
        bytes = c.get(path);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["bytes"] = double(bytes);
}

void statusPage(benchmark::State& state)
{
    fetch(state, "/servidores/1/ServerList.ashx");
}

void loaderModule(benchmark::State& state)
{
    fetch(state, "/jogo/carregador.vmod");
}

// The module's request rate as a share of the status page's.
void summary(RatioReporter::Times& times)
{
    const std::string reps = "/repeats:" + std::to_string(REPEATS) + "/real_time_median";
    const std::string page = "statusPage" + reps, module = "loaderModule" + reps;
    if (!times.count(page) || !times.count(module))
        return;
    const double share = times[page] / times[module];
    const double medianMs = times[module] / 1000;
    char figura[200];
    std::snprintf(figura, sizeof figura,
                  "loader module / status page on one kept-alive connection: %.0f vs %.0f requests/s, %.2fx; module median %.3f ms",
                  1e6 / times[module], 1e6 / times[page], share, medianMs);
    Veredito::linha(figura, ">= 0.15x, < 1 ms", share >= 0.15 && medianMs < 1);
}
}

BENCHMARK(statusPage)->UseRealTime()->Repetitions(REPEATS)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(loaderModule)->UseRealTime()->Repetitions(REPEATS)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    RatioReporter reporter(summary);
    return runInterleaved(argc, argv, reporter);
}
