#pragma once
#include "runtime/Node.h"
#include <QImage>

class Picture;

// A battle map view for the capture: a drawn terrain of the given size
// (hills with craters, stone ledges) shown through the 1000 x 600 stage,
// scrolled by centerAt as the minimap asks.
class MapaDeCaptura : public Node {
    Q_OBJECT
    Q_PROPERTY(int mapWidth MEMBER largura_)
    Q_PROPERTY(int mapHeight MEMBER altura_)
    Q_PROPERTY(QImage ground MEMBER terreno_)
    Q_PROPERTY(QImage stone MEMBER pedra_)
public:
    MapaDeCaptura(int w, int h, Node* parent = nullptr);
    Q_INVOKABLE void centerAt(double x, double y);
    // The ground's top at map x.
    double superficie(double x) const;

signals:
    void mapChanged();

private:
    int largura_, altura_;
    QImage terreno_, pedra_;
};
