#pragma once
#include "runtime/Clock.h"
#include "runtime/Node.h"
#include <QPointer>

class Shape;

// A window onto taller content: drag to scroll, glide on release, elastic
// ends and a thin bar. The shared `arrastou` flag tells tap targets that
// the current touch became a drag.
class Rolagem : public Node {
    Q_OBJECT
public:
    Rolagem(Node* conteudo, double w, double h, Node* parent = nullptr);
    ~Rolagem() override;

    Node* conteudo() const { return conteudo_; }
    double excesso() const;
    double larguraVisivel() const { return w_; }
    double alturaVisivel() const { return h_; }
    bool arrastando() const { return arrastando_; }
    bool deslizando() const { return inercia_.active(); }
    double velocidade() const { return velocidade_; }
    Shape* barra() const { return barra_; }

    void mostrar(double y0, double y1);
    void encerrar();  // drops listeners and the glide

    static bool arrastou();
    static void setArrastou(bool v);

protected:
    QRectF contentRect() const override { return QRectF(0, 0, w_, h_); }
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    void apertar(const PointerEvent& e);
    void mover(const PointerEvent& e);
    void soltar();
    void passoInercia();
    void desenharBarra();
    double limitar(double y, bool elastico) const;
    void pararSeguir();
    double alturaConteudo() const;

    QPointer<Node> conteudo_;
    Shape* barra_ = nullptr;
    double w_, h_;
    bool arrastando_ = false;
    double velocidade_ = 0;
    double yToque_ = 0, yConteudoToque_ = 0;
    double yUltimo_ = 0;
    qint64 tUltimo_ = 0;
    Handle inercia_;
    QPointer<Node> raiz_;
    int idMover_ = 0, idSoltar_ = 0;
    int dedo_ = 0;
    bool encerrada_ = false;
};
