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
    paintGround();
    stonePic_ = new Picture(stone_, this);
    stonePic_->setInteractive(false);
    groundPic_ = new Picture(ground_, this);
    groundPic_->setInteractive(false);
    things_ = new Node(this);
    things_->setName(QStringLiteral("coisas"));
}

void MapView::paintGround()
{
    // A grass edge on every column's first ground cell.
    QPainter p(&ground_);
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
            break;
        }
    }
}

void MapView::centerAt(double cx, double cy)
{
    if (disposed_)
        return;
    const double left = qBound(0.0, cx - STAGE_W / 2.0, qMax(0.0, double(mapWidth() - STAGE_W)));
    const double top = qBound(0.0, cy - STAGE_H / 2.0, qMax(0.0, double(mapHeight() - STAGE_H)));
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
    const int c0 = qMax(0, int((cx - radius) / c)), c1 = qMin(terrain_.columns() - 1, int((cx + radius) / c));
    const int r0 = qMax(0, int((cy - radius) / c)), r1 = qMin(terrain_.rows() - 1, int((cy + radius) / c));
    for (int r = r0; r <= r1; ++r)
        for (int col = c0; col <= c1; ++col)
            if (terrain_.cell(col, r) == BattleTerrain::Air)
                p.fillRect(col * c, r * c, c, c, Qt::transparent);
    p.end();
    if (groundPic_)
        groundPic_->setImage(ground_);
    emit mapChanged();
}

void MapView::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    destroyChildren();
    removeFromParent();
}
