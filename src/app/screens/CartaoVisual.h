#pragma once
#include "runtime/Node.h"
#include <functional>

class Picture;
class Rotulo;
class Shape;

// One of the two looks of character creation: glow, picture and name.
class CartaoVisual : public Node {
    Q_OBJECT
public:
    CartaoVisual(bool menino, double larguraPx, double alturaPx, Node* parent = nullptr);

    std::function<void()> aoTocar;

    bool menino() const { return menino_; }
    bool escolhido() const { return escolhido_; }
    // The chosen card is bright with a gold border; `pular` drops its picture and lets it bounce back.
    void pintar(bool escolhido, bool pular = false);
    Picture* figura() const { return figura_; }
    Rotulo* nome() const { return nome_; }

private:
    bool menino_;
    bool escolhido_ = false;
    double w_, h_;
    double yFigura_ = 0;
    Shape* fundo_ = nullptr;
    Picture* figura_ = nullptr;
    Rotulo* nome_ = nullptr;
};
