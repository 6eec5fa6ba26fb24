#pragma once
#include <QPointer>
#include <vector>

class Node;
class Shape;

// Endless pulse rings around round status dots: every 2.4 s a ring grows
// 7 dp beyond its dot while fading, then rests for the last 30 %.
class Pulsos {
public:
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
};
