// Loads and unloads a module 20 times in one process: the time per
// load+unload against a plain dlopen/dlclose of the same library from a file
// (the baseline, run in the same process), and the growth of resident memory
// from the 1st cycle to the 20th, which shows whether unloading leaks.
//   bench-modules [--module=file.vmod ...] [--cycles=N] [benchmark flags]
#include "Veredito.h"
#include "runtime/Application.h"
#include "runtime/ClassSpace.h"
#include "runtime/Module.h"
#include "runtime/ModuleContainer.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>
#include <vector>

namespace {
int CYCLES = 20;  // --cycles=N to look for a slow leak
constexpr double TARGET_MB = 2.0;

// Resident memory after the allocator has handed back the pages it keeps
// free: what stays is what is still in use (or lost), not heap slack.
qint64 residentBytes()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// One load and unload into a fresh session space; false on any failure.
bool cycle(const QByteArray& file, const QString& name)
{
    ClassSpace app(nullptr, QStringLiteral("app"));
    ClassSpace session(&app, QStringLiteral("session"));
    ModuleOptions o;
    o.name = name;
    o.log = [](const QString&) {};
    Module m(&session, o);
    bool done = false, ok = false, gone = false;
    QObject::connect(&m, &Module::loaded, [&] { done = ok = true; });
    QObject::connect(&m, &Module::failed, [&](const QString& why) {
        std::fprintf(stderr, "bench-modules: %s failed: %s\n", qPrintable(name), qPrintable(why));
        done = true;
    });
    m.load(file);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (!ok)
        return false;
    // As a host does: a property of the module's own type is read, which
    // puts that type in Qt's type table until the unload takes it out.
    benchmark::DoNotOptimize(session.field(QStringLiteral("test.ProbeState"), "instance"));
    done = false;
    QObject::connect(&m, &Module::unloaded, [&](bool g) { done = true, gone = g; });
    m.unload();
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return gone;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

struct Subject {
    QString name;
    QByteArray file;
    QString libraryPath;  // the same library as a plain file, for the baseline
};
std::vector<Subject> subjects;
QTemporaryDir* scratch = nullptr;

bool add(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench-modules: cannot read %s\n", qPrintable(path));
        return false;
    }
    Subject s;
    s.name = QFileInfo(path).completeBaseName();
    s.file = f.readAll();
    const auto opened = ModuleContainer::open(s.file, Module::DEFAULT_MAX_BYTES);
    if (!opened.ok)
        return false;
    s.libraryPath = scratch->filePath(s.name + QStringLiteral(".so"));
    QFile lib(s.libraryPath);
    if (!lib.open(QIODevice::WriteOnly) || lib.write(opened.library) != opened.library.size())
        return false;
    subjects.push_back(s);
    return true;
}

void BM_LoadUnload(benchmark::State& state, const Subject* s)
{
    for (auto _ : state) {
        if (!cycle(s->file, s->name))
            state.SkipWithError("load or unload failed");
    }
}

void BM_PlainDlopen(benchmark::State& state, const Subject* s)
{
    for (auto _ : state) {
        void* h = dlopen(s->libraryPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!h)
            state.SkipWithError("dlopen failed");
        else
            dlclose(h);
    }
}

// The 20 cycles of the report, each timed, interleaved with the baseline;
// false when one failed, else `growth` is the resident growth (MB) from the
// 1st cycle to the last.
bool report(const Subject& s, double& growth)
{
    std::vector<double> loads, plain;
    qint64 rssFirst = 0, rssLast = 0;
    for (int i = 0; i < CYCLES; ++i) {
        QElapsedTimer t;
        t.start();
        void* h = dlopen(s.libraryPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (h)
            dlclose(h);
        plain.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        if (!cycle(s.file, s.name)) {
            std::printf("modules: %s: load or unload failed in cycle %d\n", qPrintable(s.name), i + 1);
            return false;
        }
        loads.push_back(t.nsecsElapsed() / 1e6);
        if (i == 0)
            rssFirst = residentBytes();
        rssLast = residentBytes();
    }
    growth = (rssLast - rssFirst) / 1048576.0;
    const double l = median(loads), p = median(plain);
    std::printf("modules: %s: load+unload %.2f ms median of %d (plain dlopen+dlclose %.2f ms, %.1fx); "
                "resident growth 1st->%dth %.2f MB\n",
                qPrintable(s.name), l, CYCLES, p, p > 0 ? l / p : 0.0, CYCLES, growth);
    return true;
}
}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::vector<char*> rest;
    QStringList files{QStringLiteral(VORNAK_MODULE_BENCH_PROBE)};
    for (const QString& g : QStringLiteral(VORNAK_BENCH_GAME_MODULES).split(',', Qt::SkipEmptyParts))
        files << g;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && qstrncmp(argv[i], "--module=", 9) == 0)
            files << QString::fromLocal8Bit(argv[i] + 9);
        else if (i > 0 && qstrncmp(argv[i], "--cycles=", 9) == 0)
            CYCLES = qMax(2, atoi(argv[i] + 9));
        else
            rest.push_back(argv[i]);
    }
    int n = int(rest.size());
    Application app(n, rest.data());
    QTemporaryDir dir;
    scratch = &dir;
    for (const QString& f : files) {
        if (!add(f))
            return 1;
    }
    for (const Subject& s : subjects) {
        benchmark::RegisterBenchmark(("BM_LoadUnload/" + s.name).toStdString().c_str(), BM_LoadUnload, &s)
            ->Iterations(CYCLES)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_PlainDlopen/" + s.name).toStdString().c_str(), BM_PlainDlopen, &s)
            ->Iterations(CYCLES)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The verdict: the module that grew most, or one whose cycles failed.
    double worst = 0;
    QString which;
    bool failed = false;
    for (const Subject& s : subjects) {
        double g = 0;
        if (!report(s, g)) {
            failed = true;
            continue;
        }
        if (which.isEmpty() || g > worst) {
            worst = g;
            which = s.name;
        }
    }
    char b[200];
    if (failed)
        std::snprintf(b, sizeof b, "modulos: um modulo falhou ao carregar ou descarregar");
    else
        std::snprintf(b, sizeof b, "modulos: maior crescimento residente 1o->%do ciclo %.2f MB (%s)", CYCLES, worst,
                      qPrintable(which));
    char meta[40];
    std::snprintf(meta, sizeof meta, "< %.0f MB em cada modulo", TARGET_MB);
    Veredito::linha(b, meta, !failed && worst < TARGET_MB);
    return 0;
}
