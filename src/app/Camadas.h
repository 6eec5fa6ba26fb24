#pragma once

class Fundo;
class Node;
class Shape;

// The app's display layers under one root, bottom to top: the animated
// background, the screen, the letterbox around the game, the loading
// screen, the windows and the simulated camera cut-out.
class Camadas {
public:
    Camadas() = default;
    ~Camadas();
    Camadas(const Camadas&) = delete;
    Camadas& operator=(const Camadas&) = delete;

    // Makes the layers; until then (and after encerrar) every getter gives null.
    void criar();

    Node* raiz() const { return raiz_; }
    Fundo* fundo() const { return fundo_; }
    Node* telas() const { return telas_; }
    Shape* moldura() const { return moldura_; }
    Node* carga() const { return carga_; }
    Node* janelas() const { return janelas_; }
    Shape* recorte() const { return recorte_; }

    // Takes the root off the stage and deletes every layer.
    void encerrar();

private:
    Node* raiz_ = nullptr;
    Fundo* fundo_ = nullptr;
    Node* telas_ = nullptr;
    Shape* moldura_ = nullptr;
    Node* carga_ = nullptr;
    Node* janelas_ = nullptr;
    Shape* recorte_ = nullptr;
};
