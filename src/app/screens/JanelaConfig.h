#pragma once
#include "app/screens/Janela.h"

#include "ui/Botao.h"
#include "ui/Controle.h"
#include "ui/Rolagem.h"
class Aplicativo;

// The settings window: game sound, graphics quality, game screen mode and
// game frame rate. Each change is stored at once and applied through the
// controller, also while the game runs. Rebuilt from the stored values.
class JanelaConfig : public Janela {
    Q_OBJECT
public:
    enum Linha { Som, Qualidade, TelaJogo, Fps, LINHAS };

    explicit JanelaConfig(Aplicativo* app);

    void montar(double largura, double altura) override;
    void montarCartao(double largura, double altura) override;

    // The control of a row in the last layout.
    Controle* controle(Linha linha) const;
    Rolagem* rolagem() const { return rolagem_; }
    Botao* botaoFechar() const { return fechar_; }
    QString textoVersao() const;
    bool apertada() const { return apertada_; }

    // Choices of the segmented rows and their stored values.
    static const QStringList& QUALIDADES();
    static const QStringList& TELAS();
    static const QList<int>& FPS();

private:
    void mudou(Linha linha, const QVariant& valor);
    Controle* criarControle(int linha);
    // Title and close button; returns the header's height.
    double montarCabecalho(Node* miolo, double largura, double titulo, double fechar);
    // Puts the body in the card, in a scroller when taller than the window allows; returns
    // the card's height.
    double encaixar(Node* corpo, double alto, double yCorpo, double largura, double pad, double altura);

    Aplicativo* app_;
    QPointer<Controle> controles_[LINHAS];
    QPointer<Rolagem> rolagem_;
    QPointer<Node> versao_;
    QPointer<Botao> fechar_;
    double rolado_ = 0;  // scroll offset kept across layouts
    bool apertada_ = false;
    double larguraConteudo_ = 0;
};
