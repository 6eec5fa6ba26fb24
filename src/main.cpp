#include "app/ArgumentosPc.h"
#include "app/Ligacoes.h"
#include "app/VornakCelular.h"
#include "net/Api.h"
#include "runtime/Application.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/StageView.h"
#include <QTimer>
#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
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

    if (!args.site.isEmpty())
        Api::usarBase(args.site);
    Ligacoes lig;

    auto controller = std::make_unique<VornakCelular>(stage, lig, args);
    stage.show();
    if (args.sairNoPrimeiroQuadro) {
        // For start-up benchmarks: say so on standard output once the first frame is on screen, then leave.
        QTimer::singleShot(0, &app, [&] {
            stage.view()->repaint();
            std::fputs("primeiro quadro\n", stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    const int code = app.exec();
    controller.reset();
    Runtime::setDevice(nullptr);
    return code;
}
