#pragma once
#include <QLineF>
#include <QPointF>
#include <QRectF>
#include <QVector>

// The dashes of a route on the minimap: 8 px dashes with 5 px gaps from
// each point toward the next, already scaled. A segment is given up as soon
// as the end of its previous dash lies inside `caixa` (the selected
// player's surroundings), so the line never runs over the player.
namespace RotaMinimapa {
constexpr double TRACO = 8;
constexpr double VAO = 5;
QVector<QLineF> tracos(const QVector<QPointF>& pontos, const QRectF& caixa);
}
