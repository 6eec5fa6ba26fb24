#pragma once
#include "runtime/Text.h"
#include <QColor>
#include <QString>

class Rotulo;

// Makes and places the launcher's text labels. Sizes are in dp.
class Texto {
public:
    static Rotulo* criar(const QString& texto, double dp, QColor cor, const QString& fonte = QString(),
                         Text::Align alinhamento = Text::Left, double largura = 0, double espaco = 0,
                         double entrelinha = 0);
    static void mudar(Rotulo* t, const QString& texto);
    static void sombra(Rotulo* t, double dist = 2, double blur = 8, double alfa = 0.6);
    // Puts the label so that its text starts at (x, y).
    static void em(Rotulo* t, double x, double y);
    static double alturaTexto(const Rotulo* t);
    static void centrar(Rotulo* t, double x0, double y0, double w, double h);
};
