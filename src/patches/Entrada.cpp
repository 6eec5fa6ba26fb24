// The app's injection module: everything ConjuntoInjecao names, defined in
// the session's space ahead of the game's modules.
#include "ConjuntoInjecao.h"
#include "runtime/ModuleEntry.h"
#include "runtime/ModuleServices.h"

VORNAK_MODULE_ENTRY(space, services)
{
    const QStringList falharam = ConjuntoInjecao::definir(space, services);
    if (!falharam.isEmpty())
        services.log(QStringLiteral("injecao: ja definidas antes: %1").arg(falharam.join(QStringLiteral(", "))));
}
