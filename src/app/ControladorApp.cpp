#include "app/ControladorApp.h"
#include "app/Montagem.h"
#include "net/Api.h"

namespace {
// The site named on the command line wins over the built-in one; the API takes it before anything asks.
const ArgumentosPc& comSite(const ArgumentosPc& argumentos)
{
    if (!argumentos.site.isEmpty())
        Api::usarBase(argumentos.site);
    return argumentos;
}
}  // namespace

ControladorApp::ControladorApp(Stage& palco, std::unique_ptr<Montagem> montagem, const ArgumentosPc& argumentos)
    : app_(palco, Ligacoes{}, comSite(argumentos), std::move(montagem))
{
}

extern "C" __attribute__((visibility("default"))) Controlador* vornak_controlador(Stage& palco, std::unique_ptr<Montagem> montagem,
                                                                                  const ArgumentosPc& argumentos)
{
    return new ControladorApp(palco, std::move(montagem), argumentos);
}
