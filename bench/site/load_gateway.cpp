#include "EchoPeer.h"
#include "Veredito.h"
#include "gateway/Gateway.h"
#include <QElapsedTimer>
#include <QFile>
#include <QWebSocket>
#include <cstdio>
#include <malloc.h>
#include <vector>

// Load: 200 WebSockets at once through the gateway to an echo game server,
// each sending numbered messages for a few seconds. Every byte must come
// back in order, nothing may crash, and the process's memory must return
// to where it was once all are closed. Loopback only; bounded in count and time.
namespace {
constexpr int SOCKETS = 200;
constexpr qint64 SECONDS = 4;

// Resident memory after glibc hands freed heap back, so that what is still
// counted is memory in use, not the allocator's free lists.
long residentKb()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

struct Client {
    QWebSocket ws;
    QByteArray expected;  // everything sent so far
    QByteArray received;
    int sent = 0;
};

// One round: open all, exchange, close all. Returns false on any loss.
bool round(EchoSite& echo, qint64 seconds, qint64& bytes)
{
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < SOCKETS; ++i) {
        clients.push_back(std::make_unique<Client>());
        Client* c = clients.back().get();
        QObject::connect(&c->ws, &QWebSocket::binaryMessageReceived, [c](const QByteArray& m) { c->received += m; });
        c->ws.open(echo.wsUrl());
    }
    pumpUntil([&] {
        for (auto& c : clients) {
            if (c->ws.state() != QAbstractSocket::ConnectedState)
                return false;
        }
        return true;
    });
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < seconds * 1000) {
        for (int i = 0; i < SOCKETS; ++i) {
            Client& c = *clients[i];
            // Keep at most a few messages in flight per socket.
            if (c.expected.size() - c.received.size() > 4096)
                continue;
            const auto n = c.sent++;
            const QByteArray m = QByteArray::number(i) + ':' + QByteArray::number(n) + ';'
                                 + QByteArray(int(n % 700), char('a' + n % 26));
            c.expected += m;
            c.ws.sendBinaryMessage(m);
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    QElapsedTimer drain;
    drain.start();
    pumpUntil([&] {
        for (auto& c : clients) {
            if (c->received.size() < c->expected.size())
                return drain.elapsed() > 20000;
        }
        return true;
    });
    bool ok = true;
    for (auto& c : clients) {
        if (c->received != c->expected)
            ok = false;
        bytes += c->received.size();
        c->ws.close();
    }
    pumpUntil([&] { return echo.site.gateway().openLinks() == 0; });
    clients.clear();
    // Outside exec() deferred deletes only run when asked: the gateway's and
    // the HTTP server's per-connection objects end this way.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return ok;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    EchoSite echo;
    qint64 warm = 0, bytes = 0;
    // A first, equal round lets the allocator and Qt's caches reach their high-water mark.
    if (!round(echo, SECONDS, warm)) {
        std::printf("load: FALHOU (perda na rodada de aquecimento)\n");
        return 1;
    }
    const long before = residentKb();
    QElapsedTimer t;
    t.start();
    const bool ok = round(echo, SECONDS, bytes);
    const long after = residentKb();
    std::printf("load: %d WebSockets, %lld s, %lld bytes ecoados\n", SOCKETS, SECONDS, bytes);
    std::printf("load: memoria residente %ld KB antes, %ld KB depois (%+ld KB), %lld ms no total\n", before, after,
                after - before, t.elapsed());
    // Within 10 % of the start: the allocator may keep a little, but nothing per connection remains.
    const bool memoryBack = after <= before + before / 10;
    char figura[200];
    std::snprintf(figura, sizeof figura, "load: %s; memoria depois de fechar todos %+.1f %% da do inicio",
                  ok ? "todos os bytes ecoados em ordem" : "bytes perdidos ou fora de ordem",
                  before > 0 ? 100.0 * double(after - before) / double(before) : 0.0);
    Veredito::linha(figura, "sem perda, memoria <= +10 %", ok && memoryBack);
    return ok && memoryBack ? 0 : 1;
}
