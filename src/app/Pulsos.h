#pragma once
#include "ui/Animacao.h"
#include <QPointer>
#include <vector>

class Node;
class Shape;

// Endless pulse rings around round status dots: every 2.4 s a ring grows
// 7 dp beyond its dot while fading, then rests for the last 30 %. A ring
// grows about a pixel per step at 20 steps a second: a decorative step of
// the animation engine, so it keeps no frame rate up.
class Pulsos {
public:
    static constexpr qint64 PASSO_MS = 50;
    ~Pulsos();
    void pulsar(Node* ponto);
    void animar(qint64 agora);
    int quantos() const { return int(aneis_.size()); }
    void encerrar();

private:
    struct Anel {
        QPointer<Shape> disco;  // may go with a rebuilt parent
        QPointer<Node> ponto;
        double raio, cx, cy;
        qint64 inicio;
    };
    std::vector<Anel> aneis_;
    Passo passo_;
};
