#pragma once
#include "runtime/Clock.h"
#include <QPointer>
#include <functional>
#include <vector>

class Node;

// The controller's opacity fades (screen cross-fades, background). Linear
// in time on the runtime clock; jumps to the end when animations are off.
class Transicoes {
public:
    ~Transicoes();
    void desvanecer(Node* node, double para, double segundos, double atraso = 0, std::function<void()> fim = {});
    void parar(Node* node);  // stops a node's fade where it is
    bool rodando() const;
    void encerrar();

private:
    struct Fade {
        QPointer<Node> node;
        double de = 0, para = 1;
        qint64 inicio = 0, duracao = 0;
        std::function<void()> fim;
    };
    void quadro();
    std::vector<Fade> fades_;
    Handle quadro_;
};
