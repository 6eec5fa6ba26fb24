#pragma once
#include "runtime/Node.h"
#include <QImage>
#include <QVector>

// A soft glow shown about its centre at a scale and an opacity of its own:
// an image clear outside the ellipse inscribed in it. A change repaints the
// bands of lines that the larger of the two ellipses crosses, each only as
// wide as the ellipse there, rather than the glow's box, whose corners hold
// nothing; Qt's own opacity and transform would repaint the whole box.
class Aureola : public Node {
    Q_OBJECT
public:
    // `imagem` is the glow drawn at `escalaMaxima` of `tamanho`, the size it shows at scale 1.
    Aureola(const QImage& imagem, QSizeF tamanho, double escalaMaxima, Node* parent = nullptr);

    void mostrar(double escala, double opacidade);  // scale up to escalaMaxima
    double escala() const { return escala_; }
    double opacidade() const { return opacidade_; }
    // What a change to or from `escala` repaints, in local units.
    QVector<QRectF> faixas(double escala) const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

protected:
    QRectF contentRect() const override;

private:
    QImage imagem_;
    QSizeF tamanho_;
    double escalaMaxima_;
    double escala_ = 1, opacidade_ = 1;
};
