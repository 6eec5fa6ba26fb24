#pragma once
#include "app/ArgumentosPc.h"
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

class Camadas;
class Stage;

// The app's screen geometry: measures the stage, keeps the safe area in
// which screens and windows are laid out, switches between launcher and game
// mode, scales the game's fixed 1000x600 stage to the screen (filling it or
// keeping its proportion) and draws the letterbox around it.
class Geometria {
public:
    static constexpr double LIMIAR_PREENCHER = 1.6583333333333334;  // 995 / 600

    Geometria(Stage& palco, Camadas& camadas, ArgumentosPc argumentos);
    Geometria(const Geometria&) = delete;
    Geometria& operator=(const Geometria&) = delete;

    // Runs after the layers are placed again, to lay out what is in them.
    std::function<void()> aoRemontar;

    // The desktop test build's arguments: redrawn regions, a simulated cut-out.
    void aoInvocar();
    void medirTela();
    // A stage resize: outside game mode measured on the next frame.
    void aoRedimensionar();
    // Start of every frame: re-measure on a new screen signature, in the first
    // 6 s of game mode, or after a resize.
    void verificarMedidas();
    void escalarJogo();
    // In game mode the stage scaling is enforced every frame.
    void aplicarEscalaPalco();
    void aplicarQualidade();
    void remontar();
    void modoJogo(bool ligar);

    bool preencher() const;
    bool preencherAtivo() const;
    bool noJogo() const { return noJogo_; }
    QRect seguro() const { return seguro_; }
    int larguraTela() const { return larguraTela_; }
    int alturaTela() const { return alturaTela_; }
    double escalaJogoX() const { return escalaJogoX_; }
    double escalaJogoY() const { return escalaJogoY_; }
    double margemJogoX() const { return margemJogoX_; }
    double margemJogoY() const { return margemJogoY_; }

    // Later calls change nothing.
    // Log lines are held from here until soltarRegistro, which writes them: the
    // first frame is measured before the app's banner line is written.
    void segurarRegistro();
    void soltarRegistro();

    void encerrar();

private:
    void registrar(const QString& linha);
    QString assinatura() const;
    void posicionarCamadas();
    void desenharMoldura();

    Stage& palco_;
    Camadas& camadas_;
    ArgumentosPc args_;
    bool noJogo_ = false;
    int larguraTela_ = 0, alturaTela_ = 0;
    QRect seguro_;
    bool medirPendente_ = false;
    QString assinaturaTela_;
    QString ultimaArea_;
    double escalaJogoX_ = 1, escalaJogoY_ = 1, margemJogoX_ = 0, margemJogoY_ = 0;
    qint64 remedirAte_ = 0;
    int quadrosRemedir_ = 0;
    bool encerrada_ = false;
    bool segurando_ = false;
    QStringList seguradas_;
};
