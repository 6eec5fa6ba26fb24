// The cost of one battle frame of the reference game on a phone-sized stage
// at 60 fps: the map, ten livings, the minimap (whichever the space defines)
// and a shot in flight that the camera follows, against an empty game frame (the same stage showing
// only one full-stage picture, as an idle scene does: the battle hidden),
// measured alternately in the same run. Target: <= 3x.
#include "TestRuntime.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketHeader.h"
#include "protocol/PacketWriter.h"
#include "runtime/ClassSpace.h"
#include "runtime/Module.h"
#include "runtime/Node.h"
#include "runtime/Picture.h"
#include "runtime/Stage.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

namespace {
// Plays a scripted battle inside a loaded game module and compares the cost of its frames with
// frames where the battle is hidden. Batalha::abrir loads the module, places a background picture
// and feeds in hand-built packets through entregar until a shot is flying. The benchmarks and
// razao then switch the battle view on or off with mostrar and draw frames with quadroDoJogo. They
// share one Batalha through cena, which main sets once abrir has succeeded and before the
// benchmarks run.
const QSize kTela(2340, 1080);
constexpr int kLivings = 10;

struct Batalha {
    TestRuntime rt;
    Stage stage{kTela};
    QImage quadro{kTela, QImage::Format_ARGB32_Premultiplied};
    ClassSpace space{nullptr, QStringLiteral("jogo")};
    std::unique_ptr<Module> cliente;
    QObject* view = nullptr;
    QByteArray tiro;

    bool abrir()
    {
        rt.clock.setFrameRate(60);
        QFile f(QStringLiteral(VORNAK_MODULE_CLIENTE));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        auto* jogo = new Node(stage.root());
        const double s = qMin(kTela.width() / 1000.0, kTela.height() / 600.0);
        jogo->setScaleXY(s, s);
        jogo->setPos((kTela.width() - 1000 * s) / 2, 0);
        Module::Options o;
        o.name = QStringLiteral("cliente");
        o.displayParent = jogo;
        o.log = [](const QString&) {};
        cliente = std::make_unique<Module>(&space, o);
        bool done = false, ok = false;
        QObject::connect(cliente.get(), &Module::loaded, [&] { done = ok = true; });
        QObject::connect(cliente.get(), &Module::failed, [&](const QString& why) {
            std::fprintf(stderr, "bench-battle: %s\n", qPrintable(why));
            done = true;
        });
        cliente->load(f.readAll());
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (!ok)
            return false;
        QFile arte(QStringLiteral(VORNAK_GAME_FILES "/cliente-arte.cbor"));
        if (arte.open(QIODevice::ReadOnly))
            GameSpace::call<int>(GameSpace::instance(&space, GameName::ComponentFactory), "addArt", 0, arte.readAll());
        // The empty scene: one full-stage picture beneath the battle.
        const QImage ceu = GameSpace::call<QImage>(GameSpace::instance(&space, GameName::ComponentFactory), "image", QImage(),
                                                   QStringLiteral("batalha_ceu"));
        auto* fundo = new Picture(ceu.isNull() ? QImage(1000, 600, QImage::Format_RGB32) : ceu);
        fundo->setSize(1000, 600);
        jogo->addChildAt(fundo, 0);
        // The battle as the server would start it, with ten livings and a long flight.
        PacketWriter start;
        start.writeBoolean(true).writeInt(1).writeInt(1).writeInt(7).writeInt(4).writeInt(0);
        start.writeInt(2000).writeInt(1000).writeInt(12345).writeInt(kLivings);
        for (int i = 0; i < kLivings; ++i)
            start.writeInt(i + 1).writeUTF(QStringLiteral("Vivo %1").arg(i + 1)).writeBoolean(i < 5).writeBoolean(i == 0)
                .writeInt(i < 5 ? 1 : 2).writeInt(150 + i * 180).writeInt(600).writeInt(1000).writeInt(1000);
        entregar(PacketCode::BATTLE_START, start.body());
        entregar(PacketCode::BATTLE_TURN, PacketWriter().writeInt(1).writeInt(1).writeInt(20).writeInt(20000).body());
        PacketWriter shot;
        shot.writeInt(1).writeInt(1).writeInt(50).writeInt(60).writeInt(20).writeInt(40).writeInt(1000);
        for (int i = 0; i < 1000; ++i)
            shot.writeInt(150 + i * 2).writeInt(int(500 - 300 * qSin(i / 318.0)));
        shot.writeInt(2150).writeInt(500).writeInt(40).writeInt(0);
        tiro = shot.body();
        entregar(PacketCode::BATTLE_SHOT, tiro);
        view = GameSpace::instance(&space, GameName::GameController)->property("view").value<QObject*>();
        return view && voando();
    }
    bool voando() const { return view->property("flying").toBool(); }
    // The shot lands after 40 s of frames, the empty ones included: once it has,
    // the same shot again, so every battle frame measured has one in flight.
    void emVoo()
    {
        if (voando())
            return;
        entregar(PacketCode::BATTLE_SHOT, tiro);
        for (int i = 0; i < 600 && !voando(); ++i)
            rt.clock.frames(1);
    }
    void entregar(quint16 code, const QByteArray& body)
    {
        QObject* in = space.create(QString::fromLatin1(GameName::PackageIn));
        GameSpace::invoke(in, "load", PacketHeader::frame(code, body));
        QMetaObject::invokeMethod(GameSpace::instance(&space, GameName::SocketManager), "packet", Q_ARG(QObject*, in));
        delete in;
    }
    void quadroDoJogo()
    {
        rt.clock.frames(1);
        QPainter p(&quadro);
        stage.scene()->render(&p, QRectF(QPoint(), kTela), QRectF(QPoint(), kTela));
    }
    void mostrar(bool on) { qobject_cast<Node*>(view)->setVisible(on); }
};

Batalha* cena = nullptr;

void BM_QuadroVazio(benchmark::State& state)
{
    cena->mostrar(false);
    for (auto _ : state)
        cena->quadroDoJogo();
}
BENCHMARK(BM_QuadroVazio)->Unit(benchmark::kMillisecond);

void BM_QuadroDeBatalha(benchmark::State& state)
{
    cena->mostrar(true);
    cena->emVoo();
    for (auto _ : state) {
        if (!cena->voando()) {
            state.PauseTiming();
            cena->emVoo();
            state.ResumeTiming();
        }
        cena->quadroDoJogo();
    }
}
BENCHMARK(BM_QuadroDeBatalha)->Unit(benchmark::kMillisecond);

double cpuDoProcesso()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Alternating rounds of each, so both see the same machine: the median ratio
// of wall time, and of the CPU time of every thread (the raster engine hands
// large fills to its thread pool, whose waits a loaded machine stretches).
void razao()
{
    std::vector<double> r, c;
    for (int round = 0; round < 15; ++round) {
        qint64 t[2] = {0, 0};
        double cpu[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            cena->mostrar(k == 1);
            if (k == 1)
                cena->emVoo();
            QElapsedTimer e;
            const double c0 = cpuDoProcesso();
            e.start();
            for (int i = 0; i < 10; ++i)
                cena->quadroDoJogo();
            t[k] = e.nsecsElapsed();
            cpu[k] = cpuDoProcesso() - c0;
        }
        r.push_back(double(t[1]) / double(qMax<qint64>(1, t[0])));
        c.push_back(cpu[1] / qMax(1e-9, cpu[0]));
    }
    std::sort(r.begin(), r.end());
    std::sort(c.begin(), c.end());
    const double m = r[r.size() / 2], mc = c[c.size() / 2];
    std::printf("batalha: quadro de batalha / quadro vazio = %.2fx em tempo, %.2fx em cpu de todos os fios (%.2f-%.2f) "
                "(meta <= 3x nos dois) %s\n",
                m, mc, c.front(), c.back(), m <= 3 && mc <= 3 ? "ATINGIDA" : "NAO ATINGIDA");
}
}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    Batalha b;
    if (!b.abrir()) {
        std::fprintf(stderr, "bench-battle: the battle did not start\n");
        return 1;
    }
    cena = &b;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    razao();
    cena = nullptr;
    b.view = nullptr;
    return 0;
}
