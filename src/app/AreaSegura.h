#pragma once
#include <QRect>
#include <QString>

// The safe area of the stage: free of notches, rounded corners and system
// bars, or of the simulated camera cut-out of the desktop build.
struct AreaSegura {
    QString recorteLado;  // "esquerda", "direita" or empty
    int recortePx = 0;
    bool sistema = false;  // the device reports its screen bounds and safe area
    QRect tela;            // screen bounds B
    QRect segura;          // safe area A

    QRect calcular(int w, int h) const;
    // The text logged when the device's numbers change.
    QString descricao(int w, int h, const QRect& resultado) const;
    static QString retangulo(const QRect& r);
};
