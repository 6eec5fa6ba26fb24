// Cold start of the app to its first painted frame, against a bare Qt window.
#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <string>
#include <vector>

extern char** environ;

namespace {
// Time from spawning the program until it reports its first painted frame on
// standard output; its shutdown is not counted.
double rodar(const std::vector<std::string>& argv)
{
    std::vector<char*> a;
    for (const auto& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    const auto inicio = std::chrono::steady_clock::now();
    pid_t pid;
    double ms = 0;
    if (posix_spawn(&pid, a[0], &fa, nullptr, a.data(), environ) == 0) {
        close(fds[1]);
        char c;
        std::string linha;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            linha += c;
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
        int st = 0;
        waitpid(pid, &st, 0);
        // A run that died before its first frame (a missing symbol, a crash) is no figure.
        if (linha != "primeiro quadro" || !WIFEXITED(st) || WEXITSTATUS(st) != 0)
            ms = -1;
    } else {
        close(fds[1]);
    }
    close(fds[0]);
    posix_spawn_file_actions_destroy(&fa);
    return ms;
}

double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Figuras {
    std::vector<double> vazia, vornak, razao;
};
Figuras figuras;
std::string falhou;  // the program whose run did not paint, if any
std::string quadroPng;  // where the app's warm-up run saves its first frame

// The saved frame must show the brand: plenty of pixels that are not the
// plain background, some of them the brand's gold, in the upper part.
bool quadroComMarca(const QString& png, QString& porque)
{
    QImage img(png);
    if (img.isNull()) {
        porque = QStringLiteral("nenhum quadro salvo");
        return false;
    }
    img = img.convertToFormat(QImage::Format_RGB32);
    const QRgb fundo = QColor(0x0A0F1F).rgb();
    qint64 diferentes = 0, dourados = 0;
    for (int y = 0; y < img.height() * 2 / 3; ++y) {
        const QRgb* l = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            diferentes += l[x] != fundo;
            dourados += qRed(l[x]) > 150 && qGreen(l[x]) > 90 && qBlue(l[x]) < qRed(l[x]) - 60;
        }
    }
    const qint64 total = qint64(img.width()) * (img.height() * 2 / 3);
    if (diferentes < total / 50 || dourados < 200) {
        porque = QStringLiteral("quadro quase so fundo (%1 de %2 pixels diferentes, %3 dourados)")
                     .arg(diferentes).arg(total).arg(dourados);
        return false;
    }
    return true;
}

// Bare window and app in turn, pair by pair, so a drift of the machine hits both alike.
void BM_Alternado(benchmark::State& state)
{
    QTemporaryDir dados;
    const std::vector<std::string> vazia{BARE_BIN};
    const std::vector<std::string> vornak{VORNAK_BIN, "--quit-after-first-frame", "dados=" + dados.path().toStdString()};
    // Warm-up pair, not counted: the app's run saves its first frame.
    rodar(vazia);
    setenv("VORNAK_QUADRO_PNG", quadroPng.c_str(), 1);
    rodar(vornak);
    unsetenv("VORNAK_QUADRO_PNG");
    for (auto _ : state) {
        const double a = rodar(vazia);
        const double b = rodar(vornak);
        if (a < 0 || b < 0) {
            falhou = a < 0 ? vazia.front() : vornak.front();
            state.SkipWithError("a run did not paint its first frame");
            break;
        }
        figuras.vazia.push_back(a);
        figuras.vornak.push_back(b);
        figuras.razao.push_back(a > 0 ? b / a : 0);
        state.SetIterationTime((a + b) / 1000.0);
    }
    state.counters["vazia_ms"] = mediana(figuras.vazia);
    state.counters["vornak_ms"] = mediana(figuras.vornak);
    state.counters["razao"] = mediana(figuras.razao);
}
}  // namespace

BENCHMARK(BM_Alternado)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(15);

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The first frame goes beside the run: "--quadro=FILE", or a temporary folder.
    QTemporaryDir pasta;
    quadroPng = pasta.filePath(QStringLiteral("primeiro-quadro.png")).toStdString();
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--quadro=", 9) == 0)
            quadroPng = argv[i] + 9;
        else
            args.push_back(argv[i]);
    }
    int n = int(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!falhou.empty()) {
        std::printf("FALHA: %s saiu sem pintar o primeiro quadro\n", falhou.c_str());
        return 1;
    }
    if (figuras.razao.empty())
        return 0;
    auto faixa = [](const std::vector<double>& v) {
        return std::make_pair(*std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    const auto fv = faixa(figuras.vazia), fa = faixa(figuras.vornak), fr = faixa(figuras.razao);
    const double r = mediana(figuras.razao);
    std::printf("primeiro quadro pintado com a marca: janela vazia %.1f ms (%.1f-%.1f), vornak %.1f ms (%.1f-%.1f), "
                "razao %.2f (%.2f-%.2f, %zu pares) (meta <= 1.5) %s\n",
                mediana(figuras.vazia), fv.first, fv.second, mediana(figuras.vornak), fa.first, fa.second, r, fr.first,
                fr.second, figuras.razao.size(), r <= 1.5 ? "ATINGIDA" : "NAO ATINGIDA");
    QString porque;
    if (!quadroComMarca(QString::fromStdString(quadroPng), porque)) {
        std::printf("FALHA: o quadro salvo de %s nao mostra a marca: %s\n", quadroPng.c_str(), qPrintable(porque));
        return 1;
    }
    std::printf("quadro conferido: %s mostra a marca\n", quadroPng.c_str());
    return 0;
}
