#pragma once
#include "ui/Animacao.h"
#include "runtime/Node.h"
#include <QImage>
#include <QVector>
#include <functional>

class Picture;

// Glowing sparkles that drift up over the backdrop, drawn additively.
class Brilhos : public Node {
    Q_OBJECT
public:
    static const QVector<quint32>& CORES_BRILHO();
    static constexpr qint64 PASSO_MIN_MS = 50;

    struct Ponto {
        Picture* b = nullptr;
        int disco = 0;  // which of the coloured discs
        double x = 0, y = 0, escala = 1;
        double vx = 0, vy = 0;  // pixels per second
        double fase = 0, vel = 1, base = 0.5;
    };

    explicit Brilhos(Node* parent = nullptr);
    ~Brilhos() override;

    void montar(double w, double h, int quantidade = 0);
    void ligar();
    void desligar();
    bool aceso() const { return aceso_; }
    const QVector<Ponto>& pontos() const { return pontos_; }
    static int quantidadePara(double w, double h);

    // Tests: a fixed sequence instead of the system's randomness.
    std::function<double()> sorteio;

private:
    void sortear(Ponto& p, bool qualquerLugar);
    void animarBrilhos();
    void aplicar(Ponto& p, double opacidade);
    double aleatorio();

    QVector<QImage> discos_;
    QVector<Ponto> pontos_;
    double w_ = 0, h_ = 0, raio_ = 0;
    bool aceso_ = false;
    qint64 ultimo_ = 0;
    Passo passo_;
};
