#pragma once
#include <QRect>
#include <functional>

class QPainter;

// Drawing into an image a few lines at a time. Qt's raster engine hands any
// fill of more than about a hundred spans (a scaled picture, a gradient
// ellipse: one to three spans per line) to its thread pool, which at start-up
// means creating the threads and waking them for work smaller than the
// wake-ups; bands of LINHAS lines keep every fill on this thread. The pixels
// are the same: each is computed alone, the band only clips where it lands.
class PinturaEmFaixas {
public:
    static constexpr int LINHAS = 24;

    // Runs `desenhar` once per band of `area` (device pixels of an unclipped
    // painter on an image), with the painter clipped to that band.
    static void pintar(QPainter& painter, const QRect& area, const std::function<void()>& desenhar);
};
