#pragma once
#include "runtime/Clock.h"
#include <QList>
#include <QPointer>

class Camadas;
class Geometria;
class Janela;
class Stage;
class Tela;

// The current launcher screen and the windows open above it: the cross-fade
// from one screen to the next, opening and closing windows, and laying both
// out again for the safe area.
class PilhaTelas {
public:
    PilhaTelas(Stage& palco, Camadas& camadas, const Geometria& geometria);
    ~PilhaTelas();
    PilhaTelas(const PilhaTelas&) = delete;
    PilhaTelas& operator=(const PilhaTelas&) = delete;

    // Replaces the current screen with a cross-fade; none leaves the screen layer empty.
    // The stack owns what it is handed, also once ended (it then frees it).
    void trocarTela(Tela* nova);
    Tela* telaAtual() const;

    // Lays the window out for the safe area and shows it on top.
    void abrirJanela(Janela* janela);
    // Open windows, bottom to top.
    QList<Janela*> janelas() const;
    // Closes every window, from the top one down.
    void fecharJanelas();
    // The back key: the topmost open window takes it and closes if it may. False when none is open.
    bool voltarNaJanela();

    // Outside game mode the background and the screen are rebuilt; open windows always.
    void remontar();

    // Tells the current screen it is replaced and stops the pending backdrop; later calls do nothing.
    void encerrar();

private:
    // Lays a window out for the safe area, its backdrop over the whole screen.
    void montarJanela(Janela* janela);

    Stage& palco_;
    Camadas& camadas_;
    const Geometria& geometria_;
    QPointer<Tela> telaAtual_;
    Handle fundoPendente_;
    bool encerrada_ = false;
};
