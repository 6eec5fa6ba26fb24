/*
 * Keeps the map as one byte per cell, row by row, and answers pixel questions by dividing down to
 * cells. generate fills a grid through set, and dig later turns ground cells into air. Reads
 * outside the grid give Air and writes there are dropped, so callers need no bounds checks.
 */
#include "protocol/BattleTerrain.h"
#include <QtMath>

// Sizes are raised to at least one cell. A width of 1002 gives 250 columns, and the last two
// pixels read as air.
BattleTerrain::BattleTerrain(int width, int height)
    : width_(qMax(CELL, width)), height_(qMax(CELL, height)), cols_(width_ / CELL), rows_(height_ / CELL),
      cells_(QByteArray(cols_ * rows_, char(Air)))
{
}

BattleTerrain BattleTerrain::generate(int width, int height, int seed)
{
    BattleTerrain t(width, height);
    // Phases from the seed by plain integer mixing: the same on every build.
    const quint32 s = quint32(seed) * 2654435761u;
    // Each phase lies between 0 and 6.27, about one full turn of the sine.
    const double p1 = double(s % 628) / 100.0, p2 = double((s >> 10) % 628) / 100.0, p3 = double((s >> 20) % 628) / 100.0;
    const double base = t.height_ * 0.62, stoneTop = t.height_ * 0.88;
    for (int c = 0; c < t.cols_; ++c) {
        const double x = (c + 0.5) * CELL;
        // Smaller y is higher. For a height of 600 the top stays between 250 and 494, and the
        // stone starts between 498 and 528.
        const double top = base + 70 * qSin(x / 260.0 + p1) + 38 * qSin(x / 97.0 + p2) + 14 * qSin(x / 41.0 + p3);
        // Stone outcrops under the hills, wider where the ground is high.
        const double rock = stoneTop - 30 * qMax(0.0, qSin(x / 180.0 + p2));
        for (int r = 0; r < t.rows_; ++r) {
            const double y = (r + 0.5) * CELL;
            if (y >= rock)
                t.set(c, r, Stone);
            else if (y >= top)
                t.set(c, r, Ground);
        }
    }
    return t;
}

BattleTerrain::Cell BattleTerrain::cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_)
        return Air;
    return Cell(cells_.at(row * cols_ + col));
}

bool BattleTerrain::solid(double x, double y) const
{
    // Integer conversion rounds towards zero, so without this check x = -3 would land in column 0.
    if (x < 0 || y < 0)
        return false;
    return at(x, y) != Air;
}

void BattleTerrain::set(int col, int row, Cell c)
{
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_)
        return;
    cells_[row * cols_ + col] = char(c);
}

void BattleTerrain::dig(double cx, double cy, double radius)
{
    if (radius <= 0)
        return;
    const int c0 = qMax(0, int((cx - radius) / CELL)), c1 = qMin(cols_ - 1, int((cx + radius) / CELL));
    const int r0 = qMax(0, int((cy - radius) / CELL)), r1 = qMin(rows_ - 1, int((cy + radius) / CELL));
    const double r2 = radius * radius;
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            // A cell goes only when its centre lies within the radius.
            const double dx = (c + 0.5) * CELL - cx, dy = (r + 0.5) * CELL - cy;
            if (dx * dx + dy * dy <= r2 && cell(c, r) == Ground)
                set(c, r, Air);
        }
    }
}

double BattleTerrain::surfaceBelow(double x, double y) const
{
    const int c = int(x) / CELL;
    if (x < 0 || c >= cols_)
        return height_;
    // The search starts at the top of the cell holding y, so y = 10 in a solid cell answers 8,
    // slightly above it.
    for (int r = qMax(0, int(y) / CELL); r < rows_; ++r)
        if (cell(c, r) != Air)
            return r * CELL;
    return height_;
}
