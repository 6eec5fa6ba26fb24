#pragma once
#include <memory>

struct ArgumentosPc;
class Montagem;
class Stage;
class TelaAbertura;

// The app as the executable holds it once the rest of the app is loaded: it
// ends the app when deleted.
class Controlador {
public:
    virtual ~Controlador() = default;
    virtual TelaAbertura* abertura() const = 0;
};

// What the rest of the app exports, by the name "vornak_controlador": the
// controller, taking over the scene the executable painted first.
using CriarControlador = Controlador* (*)(Stage& palco, std::unique_ptr<Montagem> montagem, const ArgumentosPc& argumentos);
