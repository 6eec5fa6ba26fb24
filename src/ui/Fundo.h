#pragma once
#include "runtime/Node.h"
#include <QImage>

class Brilhos;
class Picture;

// The full-screen backdrop: the hero art flattened with a glow and shades
// into one opaque picture, with the sparkles above it.
class Fundo : public Node {
    Q_OBJECT
public:
    enum class Estilo { Login, Inicio, Abertura };
    Q_ENUM(Estilo)
    static constexpr double ESCALA_MAX = 2;
    explicit Fundo(Node* parent = nullptr);

    void montar(double w, double h, Estilo estilo = Estilo::Login);
    void ligar();
    void desligar();
    void limpar();

    QImage imagem() const { return imagem_; }
    Brilhos* particulas() const { return particulas_; }
    static QImage compor(int w, int h, Estilo estilo);

private:
    QImage imagem_;
    Picture* quadro_ = nullptr;
    Brilhos* particulas_ = nullptr;
};
