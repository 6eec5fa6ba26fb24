#pragma once
#include "app/Controlador.h"
#include "app/VornakCelular.h"

// The controller as the executable holds it, once it has loaded the rest of
// the app: the app with no test hooks, on the scene painted first.
class ControladorApp final : public Controlador {
public:
    ControladorApp(Stage& palco, std::unique_ptr<Montagem> montagem, const ArgumentosPc& argumentos);
    TelaAbertura* abertura() const override { return app_.abertura(); }

private:
    VornakCelular app_;
};
