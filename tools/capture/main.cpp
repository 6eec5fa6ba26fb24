// Renders one named view of the app headless to a PNG.
#include "base/Capturas.h"
#include "base/Medidas.h"
#include "CapturasApp.h"
#include "CapturasBatalha.h"
#include "CapturasJanelas.h"
#include "CapturasJogo.h"
#include "CapturasMinimapa.h"
#include "CapturasSala.h"
#include "CapturasPasse.h"
#include "CapturasSessao.h"
#include "CapturasTelas.h"
#include "CapturasUi.h"
#include "CapturasVip.h"
#include "runtime/Application.h"
#include "runtime/Device.h"
#include "runtime/ManualClock.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "runtime/StageView.h"
#include <QCommandLineParser>
#include <QDateTime>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

namespace {
// Takes exactly two whole numbers around one lowercase x, each from 1 to 8192, so "2340x1080"
// gives 2340 by 1080 and "2340" fails with out untouched. With two parts out is written before the
// check, so its value counts only when the answer is true.
bool parseSize(const QString& s, QSize& out)
{
    const QStringList p = s.split(QLatin1Char('x'));
    bool a = false, b = false;
    if (p.size() == 2)
        out = QSize(p[0].toInt(&a), p[1].toInt(&b));
    return a && b && out.width() > 0 && out.height() > 0 && out.width() <= 8192 && out.height() <= 8192;
}

// The order is left, top, right, bottom, as QMargins takes them: "90,0,90,40" leaves the top free.
// out is written only after all four parts have passed, so a refused text leaves it as it was.
bool parseInsets(const QString& s, QMargins& out)
{
    const QStringList p = s.split(QLatin1Char(','));
    if (p.size() != 4)
        return false;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = p[i].toInt(&ok);
        if (!ok || v[i] < 0)
            return false;
    }
    out = QMargins(v[0], v[1], v[2], v[3]);
    return true;
}

// Answers the exit code, so that main can report and leave in one return statement.
int fail(const QString& why)
{
    QTextStream(stderr) << "vornak-capture: " << why << "\n";
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while the application object is built, so this has to come
    // first. A platform already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Renders a screen of the app to a PNG."));
    cli.addHelpOption();
    cli.addOption({QStringLiteral("screen"), QStringLiteral("View to render."), QStringLiteral("name")});
    cli.addOption({QStringLiteral("size"), QStringLiteral("Stage size in pixels."), QStringLiteral("WxH"), QStringLiteral("2340x1080")});
    cli.addOption({QStringLiteral("density"), QStringLiteral("Screen density factor (dpi / 160)."), QStringLiteral("D"), QStringLiteral("2.75")});
    cli.addOption({QStringLiteral("safe"), QStringLiteral("Safe-area insets in pixels."), QStringLiteral("L,T,R,B")});
    cli.addOption({QStringLiteral("time"), QStringLiteral("Clock time to render at, ms."), QStringLiteral("MS"), QStringLiteral("2000")});
    cli.addOption({QStringLiteral("out"), QStringLiteral("PNG file to write."), QStringLiteral("file")});
    cli.addOption({QStringLiteral("arg"), QStringLiteral("Extra key=value for the view."), QStringLiteral("key=value")});
    cli.addOption({QStringLiteral("list"), QStringLiteral("List the views.")});
    cli.addOption({QStringLiteral("window"), QStringLiteral("Show the stage's window and grab what it paints, not the scene.")});
    // Ends the program by itself on --help or an unknown option. The values are still plain text
    // after it and are checked one by one below.
    cli.process(app);

    // The registry is filled before --list and --screen are handled, since both look views up in
    // it.
    Capturas capturas;
    registrarCapturasApp(capturas);
    registrarCapturasUi(capturas);
    registrarCapturasJanelas(capturas);
    registrarCapturasTelas(capturas);
    registrarCapturasJogo(capturas);
    registrarCapturasSala(capturas);
    registrarCapturasSessao(capturas);
    registrarCapturasMinimapa(capturas);
    registrarCapturasPasse(capturas);
    registrarCapturasVip(capturas);
    registrarCapturasBatalha(capturas);

    // Handled ahead of the other checks, so that listing needs neither --screen nor --out.
    if (cli.isSet(QStringLiteral("list"))) {
        for (const QString& n : capturas.nomes())
            QTextStream(stdout) << n << "\t" << capturas.descricao(n) << "\n";
        return 0;
    }
    const QString nome = cli.value(QStringLiteral("screen"));
    if (!capturas.tem(nome))
        return fail(QStringLiteral("unknown view \"%1\" (see --list)").arg(nome));
    QSize size;
    if (!parseSize(cli.value(QStringLiteral("size")), size))
        return fail(QStringLiteral("bad --size"));
    bool ok = false;
    const double density = cli.value(QStringLiteral("density")).toDouble(&ok);
    if (!ok || density <= 0 || density > 8)
        return fail(QStringLiteral("bad --density"));
    // Stays at zero margins without --safe, which makes the safe area the whole stage.
    QMargins insets;
    if (cli.isSet(QStringLiteral("safe")) && !parseInsets(cli.value(QStringLiteral("safe")), insets))
        return fail(QStringLiteral("bad --safe"));
    const qint64 time = cli.value(QStringLiteral("time")).toLongLong(&ok);
    if (!ok || time < 0)
        return fail(QStringLiteral("bad --time"));
    const QString out = cli.value(QStringLiteral("out"));
    if (out.isEmpty())
        return fail(QStringLiteral("--out is required"));

    // A private, throw-away storage folder: captures never touch real data.
    QTemporaryDir storage;
    // Clock and device are declared outside the stage's block, so the stage is destroyed while
    // both still exist.
    ManualClock clock;
    DesktopDevice device;
    device.setStorageFolder(storage.path());
    device.setSimulatedScreen(size);
    // The factor is relative to 160 dpi: the default 2.75 becomes 440.
    device.setSimulatedDpi(density * 160);
    if (cli.isSet(QStringLiteral("safe")))
        device.setSimulatedSafeInsets(insets);
    // Installed before the stage and the view are built, so that what they ask of Runtime meets
    // the manual clock and the simulated screen.
    Runtime::setClock(&clock);
    Runtime::setDevice(&device);
    Medidas::registrarFontes();

    {
        Stage stage(size);
        const bool janela = cli.isSet(QStringLiteral("window"));
        if (janela)
            stage.show();
        // A 2340x1080 stage with insets 90,0,90,0 leaves 2160x1080. The longer side is passed
        // first, so a portrait size is measured as its landscape twin.
        const QRect safe = QRect(QPoint(0, 0), size).marginsRemoved(insets);
        Medidas::medir(qMax(safe.width(), safe.height()), qMin(safe.width(), safe.height()), density * 160);
        CapturaContexto ctx{stage, clock, cli.values(QStringLiteral("arg"))};
        // A fixed wall clock and seed unless asked otherwise, so that two
        // captures of one view compare pixel for pixel.
        const QString relogio = ctx.argumento(QStringLiteral("relogio"), QStringLiteral("2026-05-16T19:30:00"));
        if (relogio != QLatin1String("agora")) {
            // A text without an offset is read as local time, so the instant it names follows the
            // machine's time zone.
            const QDateTime parede = QDateTime::fromString(relogio, Qt::ISODate);
            if (!parede.isValid())
                return fail(QStringLiteral("bad relogio= (YYYY-MM-DDTHH:MM:SS or agora)"));
            clock.setWallStart(parede.toMSecsSinceEpoch());
        }
        const QString semente = ctx.argumento(QStringLiteral("semente"), QStringLiteral("1"));
        // Zero in the context marks a random run, and the device then gets no seed. That is why an
        // explicit 0 is refused below.
        if (semente == QLatin1String("sorteio")) {
            ctx.semente = 0;
        } else {
            ctx.semente = semente.toUInt(&ok);
            if (!ok || ctx.semente == 0)
                return fail(QStringLiteral("bad semente= (a positive number or sorteio)"));
            device.setChanceSeed(ctx.semente);
        }
        // The view is built only once the wall clock, the seed and the measures are set, as it may
        // read them while it is being put together.
        capturas.montar(nome, ctx);
        // Time moves in frame-sized steps, so tweens and fades land where asked.
        clock.advance(time);
        // No event loop runs here, and processEvents alone does not deliver deferred deletes.
        // Without this line, objects dropped with deleteLater during the advance could still show
        // in the picture. The remaining posted events are handled next, before the grab.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // With --window the picture is what the view's viewport widget paints; otherwise the stage
        // is rendered directly and no window is shown.
        const QImage img = janela ? stage.view()->viewport()->grab().toImage() : stage.grab();
        // The format is fixed, so the file is a PNG whatever its extension says.
        if (!img.save(out, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(out));
    }
    // Runtime lets go of both pointers before the locals they point to are destroyed at the end of
    // main.
    Runtime::setClock(nullptr);
    Runtime::setDevice(nullptr);
    return 0;
}
