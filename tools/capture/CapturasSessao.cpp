/*
 * Puts the loading screen on the stage and freezes it at a chosen phase by sending it the progress
 * reports that lead there; an unknown phase sends none.
 */
#include "CapturasSessao.h"
#include "base/Capturas.h"
#include "runtime/Device.h"
#include "runtime/Runtime.h"
#include "runtime/Stage.h"
#include "session/TelaCarregamento.h"

namespace {
void carregamento(CapturaContexto& ctx)
{
    auto* tela = new TelaCarregamento;
    ctx.palco.root()->addChild(tela);
    tela->montar(ctx.palco.width(), ctx.palco.height(), QRectF(Runtime::device().info().safeArea));
    const QString fase = ctx.argumento(QStringLiteral("fase"), QStringLiteral("carregador"));
    const double porcento = ctx.argumento(QStringLiteral("porcento"), QStringLiteral("47")).toDouble();
    // Reports that bring the bar's target to the asked percentage in the asked phase.
    if (fase == QLatin1String("app")) {
        tela->progressoApp(porcento / 8);
    } else if (fase == QLatin1String("carregador")) {
        // Maps the asked overall figure onto the loader's own scale: 14 gives 20, and 47 gives 20
        // + 33 * 79 / 76, about 54.3. The ceiling of 98 keeps this phase short of the 100 that the
        // later ones report.
        tela->progressoCarregador(qBound(0.0, 20 + (porcento - 14) * 79 / 76, 98.0));
    } else if (fase == QLatin1String("conectando")) {
        tela->progressoCarregador(100);
    } else if (fase == QLatin1String("fim") || fase == QLatin1String("salao")) {
        tela->progressoCarregador(100);
        tela->salaoPronto();
    }
}
}  // namespace

void registrarCapturasSessao(Capturas& c)
{
    c.adicionar(QStringLiteral("carregamento"),
                QStringLiteral("loading screen (args fase=app|carregador|conectando|fim, porcento=N)"), carregamento);
}
