#pragma once
#include "runtime/Node.h"

class Shape;

// The card the launcher's screens and windows lay their content on.
class Painel : public Node {
    Q_OBJECT
public:
    explicit Painel(Node* parent = nullptr);
    ~Painel() override;

    Shape* fundo() const { return fundo_; }
    Node* miolo() const { return miolo_; }
    int larguraPx() const { return w_; }
    int alturaPx() const { return h_; }

    void desenhar(double w, double h, double padX, double padY);
    void entrar(double atraso = 0);

private:
    Shape* fundo_;
    Node* miolo_;
    int w_ = 0, h_ = 0;
};
