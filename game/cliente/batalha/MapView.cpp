/*
 * Keeps the terrain as two full-size images, stone and ground, merges them into a third and shows
 * that one as tile pictures. The constructor does this for the whole map; dig() changes the
 * terrain first, then the ground image, and repeats compose() and retile() for the touched area
 * only, in that order, since each step reads the result of the one before. Scrolling just moves
 * the node and redraws no image.
 */
#include "MapView.h"
#include "GameContext.h"
#include "runtime/Picture.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QPainter>

namespace {
// The cells of one kind at cell size, as an alpha mask.
QImage cellMask(const BattleTerrain& t, BattleTerrain::Cell kind)
{
    // One pixel stands for one cell. Rows are reached through scanLine() because an image may pad
    // them.
    QImage m(t.columns(), t.rows(), QImage::Format_Alpha8);
    for (int r = 0; r < t.rows(); ++r) {
        uchar* line = m.scanLine(r);
        for (int c = 0; c < t.columns(); ++c)
            line[c] = t.cell(c, r) == kind ? 255 : 0;
    }
    return m;
}

QImage textured(const QImage& mask, QSize size, const QImage& tile, QColor fallback)
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    if (tile.isNull())
        p.fillRect(out.rect(), fallback);
    else
        p.fillRect(out.rect(), QBrush(tile.scaled(128, 128, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    // The texture has filled the whole image by now; DestinationIn keeps it only where the mask is
    // opaque. The small mask is stretched to full size without smoothing, so the cells keep square
    // edges.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(out.rect(), mask);
    return out;
}
}

MapView::MapView(GameContext* ctx, const BattleTerrain& terrain, Node* parent)
    : Node(parent), ctx_(ctx), terrain_(terrain)
{
    setName(QStringLiteral("MapView"));
    QObject* factory = ctx_->instance(GameName::ComponentFactory);
    const QImage soil = GameSpace::call<QImage>(factory, "image", QImage(), QStringLiteral("batalha_terra"));
    const QImage rock = GameSpace::call<QImage>(factory, "image", QImage(), QStringLiteral("batalha_pedra"));
    const QSize size(terrain_.width(), terrain_.height());
    stone_ = textured(cellMask(terrain_, BattleTerrain::Stone), size, rock, QColor(0x5A5F6B));
    ground_ = textured(cellMask(terrain_, BattleTerrain::Ground), size, soil, QColor(0x7A5230));
    // Grass goes into the ground image before the first compose(), or it would not show until a
    // dig redrew the area.
    paintGround();
    shown_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    compose(shown_.rect());
    retile(shown_.rect());
    things_ = new Node(this);
    things_->setName(QStringLiteral("coisas"));
}

void MapView::paintGround()
{
    // A grass edge on every column's first ground cell.
    QPainter p(&ground_);
    // SourceAtop paints only over pixels that already have ground, so the grass cannot spill into
    // the air.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    const int c = BattleTerrain::CELL;
    for (int col = 0; col < terrain_.columns(); ++col) {
        for (int row = 0; row < terrain_.rows(); ++row) {
            const BattleTerrain::Cell k = terrain_.cell(col, row);
            if (k == BattleTerrain::Air)
                continue;
            if (k == BattleTerrain::Ground) {
                p.fillRect(col * c, row * c, c, 5, QColor(0x5E9E2E));
                p.fillRect(col * c, row * c, c, 2, QColor(0x9BD25A));
            }
            // The first cell that is not air ends the column, so a column topped by stone gets no
            // grass, even with ground further down.
            break;
        }
    }
}

void MapView::compose(const QRect& area)
{
    QPainter p(&shown_);
    // Source mode is what makes the transparent fill erase the old pixels; under SourceOver it
    // would change nothing and dug ground would stay visible.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(area, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(area, stone_, area);
    p.drawImage(area, ground_, area);
}

void MapView::retile(const QRect& area)
{
    // Rounded up so that a partial last column counts: a map 1000 px wide has 4 tiles across, and
    // the tile at column 2, row 1 gets key 6.
    const int across = (shown_.width() + TILE - 1) / TILE;
    // A tile also shows the first pixel row and column of the next ones (below), so a change
    // there redraws the tile before it too.
    const QRect all = area.adjusted(-1, -1, 0, 0).intersected(shown_.rect());
    // For example, a change starting at x = 256 is widened to 255, so the loop covers tile 0 as
    // well as tile 1.
    for (int ty = all.top() / TILE; ty <= all.bottom() / TILE; ++ty) {
        for (int tx = all.left() / TILE; tx <= all.right() / TILE; ++tx) {
            const QRect r = QRect(tx * TILE, ty * TILE, TILE, TILE).intersected(shown_.rect());
            // One pixel more into the next tile: on a stage scaled by a fraction the tiles' edges
            // round apart, and the overlap (the same opaque cells) hides the gap.
            const QImage part = shown_.copy(r.adjusted(0, 0, 1, 1).intersected(shown_.rect()));
            bool empty = true;
            for (int y = 0; y < part.height() && empty; ++y) {
                // Reading pixels as QRgb relies on shown_ being a 32-bit ARGB format.
                const QRgb* line = reinterpret_cast<const QRgb*>(part.constScanLine(y));
                for (int x = 0; x < part.width(); ++x)
                    if (qAlpha(line[x])) {
                        empty = false;
                        break;
                    }
            }
            const int key = ty * across + tx;
            QPointer<Picture> pic = tiles_.value(key);
            if (empty) {
                // Digging can remove the last visible pixel of a tile; its picture and its entry
                // then go together.
                if (pic)
                    pic->destroy();
                tiles_.remove(key);
                continue;
            }
            if (!pic) {
                // Nearest scaling: the terrain is made of square cells.
                pic = new Picture(this);
                pic->setSmoothing(false);
                pic->setInteractive(false);
                pic->setPos(r.topLeft());
                // Beneath the livings and shots.
                setChildIndex(pic, 0);
                tiles_.insert(key, pic);
            }
            // Existing pictures are kept and only get a new image, so their place among the
            // children stays the same.
            pic->setImage(part);
        }
    }
}

void MapView::centerAt(double cx, double cy)
{
    if (disposed_)
        return;
    // Keeps the stage inside the map: with a map 1500 px wide, cx = 1400 asks for 900 but gets
    // 500, so x becomes -500. A map smaller than the stage stays at 0.
    const double left = qBound(0.0, cx - STAGE_W / 2.0, qMax(0.0, double(mapWidth() - STAGE_W)));
    const double top = qBound(0.0, cy - STAGE_H / 2.0, qMax(0.0, double(mapHeight() - STAGE_H)));
    // Whole pixels only, so the tiles do not land between screen pixels through scrolling.
    setPos(-std::round(left), -std::round(top));
}

void MapView::dig(double cx, double cy, double radius)
{
    if (disposed_ || radius <= 0)
        return;
    terrain_.dig(cx, cy, radius);
    // Clear exactly the cells the terrain dug, so the picture is what collides.
    QPainter p(&ground_);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    const int c = BattleTerrain::CELL;
    // The box of cells around the circle is cut to the map's edges, so a shot near the border
    // touches no cell outside it.
    const int c0 = qMax(0, int((cx - radius) / c)), c1 = qMin(terrain_.columns() - 1, int((cx + radius) / c));
    const int r0 = qMax(0, int((cy - radius) / c)), r1 = qMin(terrain_.rows() - 1, int((cy + radius) / c));
    for (int r = r0; r <= r1; ++r)
        for (int col = c0; col <= c1; ++col)
            if (terrain_.cell(col, r) == BattleTerrain::Air)
                p.fillRect(col * c, r * c, c, c, Qt::transparent);
    // The painter must let go of ground_ before compose() reads it as a source.
    p.end();
    const QRect area(c0 * c, r0 * c, (c1 - c0 + 1) * c, (r1 - r0 + 1) * c);
    compose(area);
    retile(area);
    // Sent last, so a listener that reads ground() gets the image already dug.
    emit mapChanged();
}

void MapView::dispose()
{
    if (disposed_)
        return;
    // Set before the children go, so a second call returns at once and later centerAt() and dig()
    // calls do nothing.
    disposed_ = true;
    destroyChildren();
    removeFromParent();
}
