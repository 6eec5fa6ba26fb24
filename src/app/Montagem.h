#pragma once
#include "app/ArgumentosPc.h"
#include "app/Camadas.h"
#include "app/Geometria.h"
#include "app/PilhaTelas.h"
#include <QPointer>

class Aplicativo;
class Stage;
class TelaAbertura;

// What the first frame needs: the stage's settings, its layers, the geometry
// of the safe area, the stack of screens and the opening screen. The
// executable makes it from the first-frame libraries alone and paints it; the
// controller, loaded after that frame, takes it over (or makes its own).
class Montagem {
public:
    Montagem(Stage& palco, const ArgumentosPc& argumentos);
    ~Montagem();
    Montagem(const Montagem&) = delete;
    Montagem& operator=(const Montagem&) = delete;

    // Background, frame rate, quality and the app's fonts.
    void prepararPalco();
    // The layers on the stage, measured for the screen; the desktop build's
    // test arguments (a simulated cut-out) come before the first measurement.
    void montar();
    bool montada() const { return montada_; }
    // The opening screen on the stack; `app` is null when no app is behind it yet.
    TelaAbertura* mostrarAbertura(Aplicativo* app = nullptr);
    TelaAbertura* abertura() const;

    Camadas& camadas() { return camadas_; }
    Geometria& geometria() { return geometria_; }
    PilhaTelas& pilha() { return pilha_; }

private:
    Stage& palco_;
    Camadas camadas_;
    Geometria geometria_;
    PilhaTelas pilha_;
    QPointer<TelaAbertura> abertura_;
    bool montada_ = false;
};
