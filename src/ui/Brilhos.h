#pragma once
#include "ui/Animacao.h"
#include "runtime/Node.h"
#include <QImage>
#include <QVector>
#include <functional>

// Glowing sparkles that drift up over the backdrop, drawn additively. The
// node draws them all itself: a step repaints one box per sparkle, around
// where it was and where it is, instead of a node's old and new boxes each.
class Brilhos : public Node {
    Q_OBJECT
public:
    static const QVector<quint32>& CORES_BRILHO();
    // Shortest time between two steps; 50 ms allows 20 a second.
    static constexpr qint64 PASSO_MIN_MS = 50;

    struct Ponto {
        QImage imagem;  // its disc at its own size
        int disco = 0;  // which of the coloured discs
        double x = 0, y = 0, escala = 1;
        double vx = 0, vy = 0;  // pixels per second
        double fase = 0, vel = 1, base = 0.5;
        double opacidade = 0;  // as shown
    };

    explicit Brilhos(Node* parent = nullptr);
    ~Brilhos() override;

    void montar(double w, double h, int quantidade = 0);
    void ligar();
    void desligar();
    bool aceso() const { return aceso_; }
    const QVector<Ponto>& pontos() const { return pontos_; }
    static int quantidadePara(double w, double h);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

    // Tests: a fixed sequence instead of the system's randomness.
    std::function<double()> sorteio;

protected:
    QRectF contentRect() const override;

private:
    void sortear(Ponto& p, bool qualquerLugar);
    void animarBrilhos();
    void aplicar(Ponto& p, double opacidade);
    double aleatorio();
    static QRectF caixa(const Ponto& p);  // where it is drawn, in local units
    void repintar(const QRectF& caixa);

    QVector<QImage> discos_;
    QVector<Ponto> pontos_;
    double w_ = 0, h_ = 0, raio_ = 0, margem_ = 0;
    bool aceso_ = false;
    qint64 ultimo_ = 0;
    Passo passo_;
};
