#include "app/ArgumentosPc.h"
#include "app/Montagem.h"
#include "app/Controlador.h"
#include "app/screens/TelaAbertura.h"
#include "runtime/Application.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/StageView.h"
#include <QLibrary>
#include <QPixmap>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <memory>

namespace {
// Reading the system's fontconfig rules is the costliest step of start-up; the
// app draws with its own fonts, so it brings a configuration of its own (next
// to the executable), unless the user has chosen one. Inside its own root
// (vornak-fontconfig, with the system's font folders and caches linked in)
// fontconfig does not parse the system's rule templates either.
void usarConfiguracaoDeFontes()
{
    if (qEnvironmentVariableIsSet("FONTCONFIG_FILE") || qEnvironmentVariableIsSet("FONTCONFIG_SYSROOT"))
        return;
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return;
    std::string pasta(exe, size_t(n));
    pasta = pasta.substr(0, pasta.rfind('/') + 1);
    const std::string raiz = pasta + "vornak-fontconfig";
    const std::string naRaiz = raiz + "/vornak-fonts.conf";
    if (access(naRaiz.c_str(), R_OK) == 0 && access((raiz + "/var/cache/fontconfig").c_str(), R_OK) == 0) {
        setenv("FONTCONFIG_SYSROOT", raiz.c_str(), 0);
        setenv("FONTCONFIG_FILE", naRaiz.c_str(), 0);
        return;
    }
    const std::string caminho = pasta + "vornak-fonts.conf";
    if (access(caminho.c_str(), R_OK) == 0)
        setenv("FONTCONFIG_FILE", caminho.c_str(), 0);
}
// The rest of the app (the controller, the network, the game session) lives in
// a library of its own, beside the executable, loaded once the first frame is
// on the screen.
std::unique_ptr<Controlador> carregarApp(Stage& stage, std::unique_ptr<Montagem> montagem, const ArgumentosPc& args)
{
    QLibrary resto(QCoreApplication::applicationDirPath() + QStringLiteral("/" VORNAK_RESTO));
    resto.setLoadHints(QLibrary::ExportExternalSymbolsHint);
    auto criar = reinterpret_cast<CriarControlador>(resto.resolve("vornak_controlador"));
    if (!criar) {
        std::fprintf(stderr, "vornak: %s\n", qPrintable(resto.errorString()));
        return nullptr;
    }
    return std::unique_ptr<Controlador>(criar(stage, std::move(montagem), args));
}
}  // namespace

int main(int argc, char** argv)
{
    usarConfiguracaoDeFontes();
    Application app(argc, argv);
    DesktopDevice device;
    const ArgumentosPc args = ArgumentosPc::ler(app.arguments().mid(1));
    if (!args.dados.isEmpty())
        device.setStorageFolder(args.dados);
    if (args.tamanho)
        device.setSimulatedScreen(*args.tamanho);
    if (args.densidade)
        device.setSimulatedDpi(*args.densidade * 160);
    if (args.seguro)
        device.setSimulatedSafeInsets(*args.seguro);
    Runtime::setDevice(&device);

    Stage stage(args.tamanho.value_or(QSize(1280, 720)));

    // The opening screen first, from the first-frame libraries alone; its log
    // lines wait for the app's banner.
    auto montagem = std::make_unique<Montagem>(stage, args);
    montagem->prepararPalco();
    montagem->geometria().segurarRegistro();
    montagem->montar();
    TelaAbertura* abertura = montagem->mostrarAbertura();
    std::unique_ptr<Controlador> controller;
    auto carregar = [&] {
        if (controller || !montagem)
            return;
        controller = carregarApp(stage, std::move(montagem), args);
        if (!controller)
            QCoreApplication::exit(1);
    };
    stage.show();
    // Once a frame has really been painted, the rest of the app is loaded; the
    // clock's fallback covers a window that is never painted.
    QMetaObject::Connection primeiroQuadro;
    primeiroQuadro = QObject::connect(&stage, &Stage::painted, &app, [&] {
        QObject::disconnect(primeiroQuadro);
        QMetaObject::invokeMethod(&app, carregar, Qt::QueuedConnection);
    });
    Handle reserva = Runtime::clock().after(500, carregar);
    if (args.sairNoPrimeiroQuadro) {
        // For start-up benchmarks: once a frame has really been painted with the opening screen's brand and
        // tagline on it, say so on standard output, load the rest of the app and leave; VORNAK_QUADRO_PNG names
        // a file for that frame.
        QObject::connect(&stage, &Stage::painted, &app, [&] {
            if (!abertura || !abertura->marcaNaTela() || QCoreApplication::closingDown())
                return;
            std::fputs("primeiro quadro\n", stdout);
            std::fflush(stdout);
            QObject::disconnect(&stage, &Stage::painted, nullptr, nullptr);
            // Still inside the paint: the copy of the frame and the exit wait for it to end.
            QMetaObject::invokeMethod(&app, [&] {
                const QString png = qEnvironmentVariable("VORNAK_QUADRO_PNG");
                if (!png.isEmpty())
                    stage.view()->viewport()->grab().save(png, "PNG");
                carregar();
                if (controller)
                    QCoreApplication::quit();
            }, Qt::QueuedConnection);
        });
    }
    const int code = app.exec();
    reserva.cancel();
    controller.reset();
    montagem.reset();
    Runtime::setDevice(nullptr);
    return code;
}
