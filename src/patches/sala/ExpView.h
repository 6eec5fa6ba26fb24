#pragma once
#include "sdk/sala/ExpVistaBase.h"

// The app's "game.view.experience.ExpView": the game's results view timed
// by real time (Tempo.segundos) instead of counted frames, so its effects
// last as long at 30, 45 or 60 frames per second; the blur shake waits
// Tempo.quadros(1) frames between its steps (_blurQuadros).
class ExpView : public ExpVistaBase {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "game.view.experience.ExpView")
public:
    ExpView(ClassSpace* espaco, ModuleServices* servicos, Node* parent = nullptr);

protected:
    bool quadro() override;
    std::function<double()> deslize() override;

private:
    double segundos(double s) const;
    int _blurQuadros = 0;  // frames since the shake's last step
};
