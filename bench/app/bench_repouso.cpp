// What a screen at rest costs: the process's CPU time over 10 s of the real
// event loop and clock, nothing touched, sparkles on; against a bare stage
// shown for as long in the same run.
#include "app/Ligacoes.h"
#include "app/VornakCelular.h"
#include "app/screens/TelaEntrar.h"
#include "app/screens/TelaInicio.h"
#include "base/Log.h"
#include "base/Medidas.h"
#include "data/Dados.h"
#include "MemorySecureStore.h"
#include "runtime/Application.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {
// Measures how much processor time the process uses while a screen sits idle. For each case,
// repouso sets up a temporary storage folder, a device and a secure store, shows a stage with or
// without the app on it, lets it settle, then has medirRepouso run the event loop for the rest
// period. The shares collect in figuras, which main reads after the runs to compare two screens
// with their targets and print the empty stage beside them.
constexpr int REPOUSO_MS = 10000;
constexpr int ASSENTAR_MS = 3000;  // entrance animations end, the frame rate drops to idle

std::map<std::string, double> figuras;  // % of one core

// The home screen without its entrance query, which would reach no site: the servers stay as given.
class InicioSemConsulta : public TelaInicio {
public:
    using TelaInicio::TelaInicio;
    void entrar() override {}
};

// Three servers, two of them up (their status dots pulse), and a player logged in.
void mostrarInicio(VornakCelular& a)
{
    QList<Servidor> lista;
    const struct {
        const char* nome;
        bool noAr;
        int jogadores;
    } exemplos[] = {{"Vale das Brasas", true, 342}, {"Fortaleza do Norte", false, 0}, {"Arena Tempestade", true, 17}};
    int i = 0;
    for (const auto& e : exemplos) {
        Servidor s;
        s.serverName = QString::fromUtf8(e.nome);
        s.requestUrl = QStringLiteral("http://127.0.0.1:1/s%1/").arg(++i);
        s.areaId = i;
        s.consultado = true;
        s.noAr = e.noAr;
        s.jogadores = e.jogadores;
        lista.append(s);
    }
    a.conta().definirServidores(lista);
    a.conta().resumir(true, 359);
    a.conta().entrou(QStringLiteral("repouso"), QString(), QStringLiteral("comandante"), QStringLiteral("Comandante Lobo"),
                     QStringLiteral("LoboDeAco"), 27);
    a.mostrarInicio();
}

// Adds user and system time over the process's threads, so a share worked out from it can pass 100
// % when several threads are busy.
double cpuSegundos()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

void rodar(int ms)
{
    QEventLoop laco;
    // The timer ends the nested loop, so painting, timers and animations go on as usual during the
    // wait.
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
}

// Runs the loop for the rest period and answers the share of one core used.
double medirRepouso()
{
    const double c0 = cpuSegundos();
    rodar(REPOUSO_MS);
    // CPU seconds over wall seconds: 0.3 s used in the 10 s period gives 3 %.
    return (cpuSegundos() - c0) / (REPOUSO_MS / 1000.0) * 100.0;
}

enum class Qual { Palco, Abertura, Entrar, Inicio };

// A screen shape: the desktop window and a phone.
struct Forma {
    const char* nome;
    QSize tamanho;
    double densidade;
};
const Forma FORMAS[] = {{"1280x720@1", QSize(1280, 720), 1}, {"2340x1080@2.75", QSize(2340, 1080), 2.75}};

void repouso(benchmark::State& state, const std::string& nome, Qual tela, const Forma& forma)
{
    for (auto _ : state) {
        QTemporaryDir dados;
        DesktopDevice device;
        device.setStorageFolder(dados.path());
        device.setSimulatedScreen(forma.tamanho);
        device.setSimulatedDpi(forma.densidade * 160);
        Runtime::setDevice(&device);
        MemorySecureStore cofre;
        Dados::reiniciar();
        Dados::usarCofre(&cofre);
        double pct = 0;
        {
            Stage palco(forma.tamanho);
            std::unique_ptr<VornakCelular> app;
            if (tela != Qual::Palco) {
                Ligacoes lig;
                lig.iniciarAbertura = [tela](VornakCelular& a) {
                    if (tela == Qual::Entrar)
                        a.mostrarEntrar(QString(), Controles::Mensagem::Erro, QString(), true);
                    else if (tela == Qual::Inicio)
                        mostrarInicio(a);
                };
                lig.telaInicio = [](VornakCelular& a) { return new InicioSemConsulta(&a); };
                app = std::make_unique<VornakCelular>(palco, lig);
            }
            palco.show();
            rodar(ASSENTAR_MS);
            pct = medirRepouso();
            app.reset();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Runtime::setDevice(nullptr);
        state.SetIterationTime(REPOUSO_MS / 1000.0);
        state.counters["cpu_pct"] = pct;
        figuras[nome + " " + forma.nome] = pct;
    }
}
}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application app(argc, argv);
    Log::reiniciar();
    const struct {
        const char* nome;
        Qual qual;
    } telas[] = {{"palco_vazio", Qual::Palco}, {"abertura", Qual::Abertura}, {"entrar", Qual::Entrar}, {"inicio", Qual::Inicio}};
    for (const Forma& f : FORMAS) {
        for (const auto& t : telas) {
            const std::string nome = t.nome;
            const Qual qual = t.qual;
            benchmark::RegisterBenchmark(("repouso/" + nome + "/" + f.nome).c_str(),
                                         [nome, qual, &f](benchmark::State& s) { repouso(s, nome, qual, f); })
                ->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    constexpr double META = 3;  // % of one core, every screen at every shape
    for (const Forma& f : FORMAS) {
        const std::string forma = f.nome;
        const double base = figuras.count("palco_vazio " + forma) ? figuras["palco_vazio " + forma] : 0;
        for (const char* tela : {"abertura", "entrar", "inicio"}) {
            const std::string k = std::string(tela) + " " + forma;
            if (!figuras.count(k))
                continue;
            std::printf("repouso %s %s: %.1f %% de um nucleo (palco vazio %.1f %%) (meta < %.0f %%) %s\n", tela,
                        forma.c_str(), figuras[k], base, META, figuras[k] < META ? "ATINGIDA" : "NAO ATINGIDA");
        }
    }
    return 0;
}
