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
    static constexpr double ESCALA_MAX = 2;
    explicit Fundo(Node* parent = nullptr);

    void montar(double w, double h, const QString& estilo = QStringLiteral("login"));
    void ligar();
    void desligar();
    void limpar();

    QImage imagem() const { return imagem_; }
    Brilhos* particulas() const { return particulas_; }
    static QImage compor(int w, int h, const QString& estilo);

private:
    QImage imagem_;
    Picture* quadro_ = nullptr;
    Brilhos* particulas_ = nullptr;
};
