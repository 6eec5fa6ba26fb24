// Ten entries into the reference game in a row in one process, against the
// demo site in-process, on the real clock: each from iniciar() to the game's
// hall with the loading screen closed, then encerrar(). Reports the time to
// the hall split by phase, each session's custoMb, and the resident memory
// after the 1st and the last entry; the 1st entry is the baseline the later
// ones are measured against (the target: the 10th within 5 MB of the 1st).
//   bench-session [--entries=N] [benchmark flags]
#include "SessaoFixture.h"
#include "Veredito.h"
#include "net/Servidor.h"
#include "runtime/Application.h"
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {
int ENTRIES = 10;
constexpr double TARGET_MB = 5.0;
constexpr int LIMIT_MS = 60000;
// The game is ready (its state "main") within this of iniciar(); the loading
// screen then plays to its designed finish, which lands inside this window.
constexpr double READY_MS = 250;
constexpr double CLOSED_MIN_MS = 2000, CLOSED_MAX_MS = 2600;

qint64 residentBytes()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The allocator's view after the trim: bytes in use and bytes it holds free,
// to tell live growth from memory kept by the allocator.
struct Heap {
    double usedMb = 0, freeMb = 0;
    int arenas = 0;
};

Heap heap()
{
    const struct mallinfo2 m = mallinfo2();
    Heap h;
    h.usedMb = double(m.uordblks + m.hblkhd) / 1048576.0;
    h.freeMb = double(m.fordblks) / 1048576.0;
    // Arenas: count the "<heap nr=" entries of malloc_info.
    char* buf = nullptr;
    size_t len = 0;
    if (FILE* f = open_memstream(&buf, &len)) {
        malloc_info(0, f);
        std::fclose(f);
        h.arenas = 0;
        for (const char* at = buf; (at = std::strstr(at, "<heap nr=")); ++at)
            ++h.arenas;
        std::free(buf);
    }
    return h;
}

// Resident kB of one field of /proc/self/smaps_rollup ("Anonymous", "Shmem"...).
double rollupMb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(key))
            return l.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

int threads()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("Threads:"))
            return l.mid(8).trimmed().toInt();
    return 0;
}

// Runs the event loop until `done` (checked every millisecond) or the limit.
template<class F>
bool runUntil(F done, int limitMs = LIMIT_MS)
{
    QElapsedTimer t;
    t.start();
    QTimer tick;
    tick.start(1);
    while (!done()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

struct Credentials {
    QString token, uhash, key;
    Servidor server;
};

// Logs in once (the site limits logins); each entry then asks for its own key.
bool logIn(Credentials& c)
{
    bool done = false;
    Api::entrar(QStringLiteral("demo"), QStringLiteral("demo1234"), [&](bool ok, const QJsonValue& d, int, const QString&) {
        if (ok) {
            c.token = d.toObject().value("token").toString();
            c.uhash = d.toObject().value("user").toObject().value("u_hash").toString();
        }
        done = true;
    });
    if (!runUntil([&] { return done; }) || c.token.isEmpty())
        return false;
    done = false;
    Api::servidores([&](bool ok, const QJsonValue& d, int, const QString&) {
        if (ok)
            c.server = Servidor::lista(d.toObject().value("servers")).value(0);
        done = true;
    });
    return runUntil([&] { return done; });
}

bool newKey(Credentials& c)
{
    bool done = false;
    c.key.clear();
    Api::criarChave(c.uhash, c.server.areaId, c.token, [&](bool ok, const QJsonValue& d, int, const QString&) {
        if (ok)
            c.key = d.toObject().value("key").toString();
        done = true;
    });
    return runUntil([&] { return done; }) && !c.key.isEmpty();
}

// Milliseconds from iniciar() to each phase.
struct Entry {
    bool ok = false;
    double injection = 0, downloaded = 0, loaded = 0, main = 0, hall = 0, end = 0;
    double costMb = 0;
};

struct World {
    TestRuntime rt;
    SiteDeJogo site{rt};
    AnfitriaoTeste host;
    Credentials account;
    bool ready = false;
    World()
    {
        Runtime::setClock(nullptr);  // the real clock: what a player waits
        ready = logIn(account);
    }
};

QString gameState(Sessao& s)
{
    return s.dominio() ? s.dominio()->field("volo.manager.StateManager", "currentStateType").toString() : QString();
}

Entry enter(World& w)
{
    Entry e;
    Credentials& c = w.account;
    if (!w.ready || !newKey(c)) {
        std::fprintf(stderr, "bench-session: no session key\n");
        return e;
    }
    Sessao s(w.host, c.server, c.uhash, c.key);
    bool dropped = false;
    s.aoCair = [&](const QString& kind, const QString&) {
        std::fprintf(stderr, "bench-session: dropped (%s)\n", qPrintable(kind));
        dropped = true;
    };
    s.aoErro = [&](const QString& m) {
        std::fprintf(stderr, "bench-session: error: %s\n", qPrintable(m));
        dropped = true;
    };
    QElapsedTimer t;
    t.start();
    s.iniciar();
    auto ms = [&] { return t.nsecsElapsed() / 1e6; };
    auto phase = [&](double& at, auto cond) {
        if (!runUntil([&] { return dropped || cond(); }) || dropped)
            return false;
        at = ms();
        return true;
    };
    e.ok = phase(e.injection, [&] { return s.injecaoPronta(); })
           && phase(e.downloaded, [&] { return s.carregadorJogo() != nullptr; })
           && phase(e.loaded, [&] { return s.jogo() != nullptr; })
           && phase(e.main, [&] { return gameState(s) == QLatin1String("main"); })
           && phase(e.hall, [&] { return gameState(s) == QLatin1String("main") && !s.telaCarga(); });
    t.restart();
    s.encerrar(QStringLiteral("bench"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    e.end = ms();
    e.costMb = s.custoMb();
    return e;
}

World* world = nullptr;

void BM_SessionEntry(benchmark::State& state)
{
    for (auto _ : state) {
        const Entry e = enter(*world);
        if (!e.ok)
            state.SkipWithError("the entry did not reach the hall");
        state.SetIterationTime(e.hall / 1000.0);
    }
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

bool report()
{
    qint64 rssFirst = 0, rssSecond = 0, rssLast = 0;
    std::vector<double> later, ready;
    for (int i = 0; i < ENTRIES; ++i) {
        const Entry e = enter(*world);
        if (!e.ok) {
            std::printf("session: entry %d did not reach the hall\n", i + 1);
            return false;
        }
        const qint64 rss = residentBytes();
        const Heap h = heap();
        if (i == 0)
            rssFirst = rss;
        if (i == 1)
            rssSecond = rss;
        rssLast = rss;
        if (i > 0) {
            later.push_back(e.hall);
            ready.push_back(e.main);
        }
        std::printf("session: entry %2d: injection %6.1f ms, loader downloaded %6.1f ms, loader loaded %6.1f ms, "
                    "game in \"main\" %7.1f ms, hall (loading screen closed) %7.1f ms; encerrar %5.1f ms; custoMb %.2f; resident %.1f MB (anonymous %.1f MB); heap in use %.1f MB, free %.1f MB, %d arenas; %d threads\n",
                    i + 1, e.injection, e.downloaded, e.loaded, e.main, e.hall, e.end, e.costMb, rss / 1048576.0, rollupMb("Anonymous"),
                    h.usedMb, h.freeMb, h.arenas, threads());
        std::fflush(stdout);
    }
    const double growth = (rssLast - rssFirst) / 1048576.0;
    std::printf("session: resident after entry 1 %.1f MB, after entry %d %.1f MB: growth %.2f MB, from entry 2 %.2f MB;"
                " median hall of entries 2-%d %.1f ms\n",
                rssFirst / 1048576.0, ENTRIES, rssLast / 1048576.0, growth, (rssLast - rssSecond) / 1048576.0, ENTRIES,
                median(later));
    const double pronto = median(ready), fechada = median(later);
    const bool met = pronto <= READY_MS && fechada >= CLOSED_MIN_MS && fechada <= CLOSED_MAX_MS && qAbs(growth) <= TARGET_MB;
    char figura[200], meta[120];
    std::snprintf(figura, sizeof figura,
                  "session: jogo pronto %.0f ms, tela de carregamento fechada %.0f ms (medianas das entradas 2-%d), memoria %+.2f MB em %d entradas",
                  pronto, fechada, ENTRIES, growth, ENTRIES);
    std::snprintf(meta, sizeof meta, "pronto <= %.0f ms, fechada em %.1f-%.1f s, memoria dentro de %.0f MB", READY_MS,
                  CLOSED_MIN_MS / 1000, CLOSED_MAX_MS / 1000, TARGET_MB);
    Veredito::linha(figura, meta, met);
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && qstrncmp(argv[i], "--entries=", 10) == 0)
            ENTRIES = qMax(2, atoi(argv[i] + 10));
        else
            rest.push_back(argv[i]);
    }
    int n = int(rest.size());
    Application app(n, rest.data());
    int code = 0;
    {
        World w;
        world = &w;
        // The report first: its 1st entry is the cold one (a whole download).
        if (!report())
            code = 1;
        benchmark::RegisterBenchmark("BM_SessionEntry", BM_SessionEntry)
            ->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::Initialize(&n, rest.data());
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        world = nullptr;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
}
