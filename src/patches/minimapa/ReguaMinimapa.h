#pragma once
#include <QVector>

class Node;

// The app's distance ruler along the minimap's bottom edge: tenths of its
// width, numbered 1 to 10, half ticks where a tenth is wide enough.
namespace ReguaMinimapa {

struct Traco {
    double x;      // centre of the 1 px tick
    double altura; // 4 px for a tenth, 2 px for a half
    int numero;    // 1..10 under a numbered tick, 0 otherwise
};

struct Medidas {
    bool ativa = false;
    double passo = 0;
    double base = 0;  // the baseline's centre line
    QVector<Traco> tracos;
};

// The ruler for a minimap of w x h pixels (none when a tenth is below 6 px
// or the minimap is below 40 px high).
Medidas medir(double w, double h);
// Draws it into a new node (null when there is no ruler), numbers kept
// inside the minimap's width.
Node* desenhar(double w, double h);

}  // namespace ReguaMinimapa
