#pragma once
#include <QByteArray>
#include <QPointF>

// The battle map's solid matter on a grid of CELL-pixel squares: air,
// ground (dug by shots) and stone (never dug). Server and client build the
// same terrain from the same seed and apply the same craters, so the client
// draws exactly what the server collides with.
class BattleTerrain {
public:
    enum Cell : char { Air = 0, Ground = 1, Stone = 2 };
    static constexpr int CELL = 4;

    // The demo maps: a rolling ground over a stone floor, shaped by `seed`.
    static BattleTerrain generate(int width, int height, int seed);
    BattleTerrain() = default;
    BattleTerrain(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    int columns() const { return cols_; }
    int rows() const { return rows_; }
    Cell cell(int col, int row) const;
    Cell at(double x, double y) const { return cell(int(x) / CELL, int(y) / CELL); }
    bool solid(double x, double y) const;
    void set(int col, int row, Cell c);

    // Removes the ground within `radius` of (cx, cy); stone stays.
    void dig(double cx, double cy, double radius);
    // The top of the matter at or below y in column x, or height() when none.
    double surfaceBelow(double x, double y) const;

private:
    int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
    QByteArray cells_;
};
