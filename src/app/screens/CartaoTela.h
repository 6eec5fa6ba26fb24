#pragma once

class Node;
class Painel;
class Rolagem;

// The card a screen lays its form on: as tall as its content and at most
// `alturaMax`; content that does not fit scrolls inside the card.
class CartaoTela {
public:
    struct Resultado {
        Painel* cartao = nullptr;
        Rolagem* rolagem = nullptr;  // only when the content scrolls
    };
    // Sizes in pixels; `conteudo` is laid out from (0, 0) and `alturaConteudo` high.
    static Resultado montar(Node* pai, Node* conteudo, double largura, double alturaConteudo, double alturaMax,
                            double margemX, double margemY);
    // The same on a card that exists already (a window's).
    static Resultado montarEm(Painel* cartao, Node* conteudo, double largura, double alturaConteudo, double alturaMax,
                              double margemX, double margemY);
};
