#pragma once
#include <QRect>
#include <Qt>
#include <QRectF>
#include <functional>

class QImage;
class QPainter;

// Paints a node piece by piece when only scattered parts of the window are
// being repainted. Under a clip of many rectangles Qt's raster engine turns
// even a plain image copy into span fills, and hands every fill of more than
// about a hundred spans to its thread pool: on a screen at rest (sparkles
// over a backdrop) that costs more in wake-ups than in pixels. One clip
// rectangle at a time makes untransformed images plain copies, and bands of
// a few lines keep the remaining fills small enough to stay on this thread.
// A repaint of the whole window is banded too: starting those threads cost
// the first frame more than they gave back, and later frames little.
class ClipBands {
public:
    static constexpr int IMAGE_LINES = 24;  // a transformed image fills up to three spans per line
    static constexpr int SHAPE_LINES = 8;   // antialiased edges fill several spans per line
    static constexpr int FILL_LINES = 64;   // a plain fill is one span per line

    // Runs `draw` once per piece of the repaint that meets `area` (what the
    // node covers, in the painter's current coordinates), with the painter
    // clipped to that piece;
    // `lines` bounds a piece's height (0: whole clip rectangles); a repaint of
    // one rectangle is still cut into bands of `lines`, and so is a painter
    // that already clips (the bands then cut into its clip). Draws once,
    // unchanged, when nothing is being repainted (rendering to an image), and
    // with `lines` 0 when the painter already clips.
    static void paint(QPainter* painter, const QRectF& area, int lines, const std::function<void()>& draw);

    // Runs `draw` once per band of `lines` lines of `deviceArea` (the device's
    // pixels), with the painter clipped to that band and its transform kept.
    // For drawing into an image, where no repaint clips: the pixels are those
    // of one draw, and every fill stays on this thread.
    static void bands(QPainter& painter, const QRect& deviceArea, int lines, const std::function<void()>& draw,
                      Qt::ClipOperation operation = Qt::ReplaceClip);

    // Draws `image` at its own size with its corner at `at`, the painter
    // already in the device's pixels (kept pixels, a filter's result):
    // unsmoothed, since smoothing would send even this unscaled draw through
    // Qt's span filler; a plain copy per clip piece when opaque, in bands when
    // it blends.
    static void drawImage(QPainter* painter, const QPoint& at, const QImage& image);
};
