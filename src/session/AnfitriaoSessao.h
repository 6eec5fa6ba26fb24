#pragma once
#include "net/Ponte.h"
#include <QObject>
#include <memory>

class ClassSpace;
class ControleFps;
class Stage;
class TelaCarregamento;

// The bridge of an app run: made by the first session that gets that far,
// never stopped; a failed opening is not tried again in the same run.
struct PonteDoApp {
    std::unique_ptr<Ponte> ponte;
    int porta = -1;
    ~PonteDoApp();
};

// What a game session uses of the app that hosts it (the controller).
class AnfitriaoSessao {
public:
    virtual ~AnfitriaoSessao() = default;
    virtual Stage& palco() = 0;
    virtual ControleFps& fps() = 0;
    // The app's own class space: the parent of every session's space.
    virtual ClassSpace* espacoApp() = 0;
    virtual PonteDoApp& ponteDoApp() = 0;
    virtual void mostrarCarregamento(TelaCarregamento* tela) = 0;
    virtual void modoJogo(bool ligado) = 0;
    // True only for the app's own root object on the stage.
    virtual bool eDoApp(const QObject* objeto) const = 0;
};
