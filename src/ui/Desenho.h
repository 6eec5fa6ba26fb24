#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

class Shape;

// Vector drawing helpers: boxes, rings, gradients, the gold hairline, the
// line icons, the filled star and the spinner. Sizes are in pixels.
class Desenho {
public:
    static void caixa(Shape& g, double x, double y, double w, double h, double raio, QColor cor, double alfa = 1);
    static void borda(Shape& g, double x, double y, double w, double h, double raio, double esp, QColor cor,
                      double alfa = 1);
    // Stops on the 0..255 scale; angulo 90 runs top to bottom, 0 left to right.
    static void caixaDegrade(Shape& g, double x, double y, double w, double h, double raio,
                             const QVector<QColor>& cores, const QVector<double>& alfas,
                             const QVector<double>& pos, double angulo = 90);
    static void fioOuro(Shape& g, double x, double y, double w, double alfa = 0.6);

    static Shape* icone(const QString& nome, double tamPx, QColor cor, double espessura = 1.7);
    static void desenharIcone(Shape& g, const QString& nome, double x0, double y0, double tamPx, QColor cor,
                              double espessura = 1.7);
    static bool temIcone(const QString& nome);
    static QStringList icones();

    static void estrelaCheia(Shape& g, double cx, double cy, double r, QColor cor, double alfa = 1);
    // Origin at the circle's centre, so turning the element spins the arc.
    static Shape* girador(double raioPx, QColor cor, QColor fundo, double esp);

    // Appends an arc of `n` quadratic curves (n = 0: one per 45 degrees).
    static void arco(Shape& g, double cx, double cy, double r, double a, double b, bool continua, int n = 0);
};
