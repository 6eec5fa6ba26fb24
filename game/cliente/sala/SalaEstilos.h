#pragma once
#include <QObject>
#include <QString>
#include <QVariant>

// The rooms', treasure box's and results view's styles, which the game's
// component factory serves beside its own: the pictures' names in the art
// bundle, the style positions and the small styled parts.
namespace SalaEstilos {
// The bundle's picture for a style name ("bossbox.closeBox"); other names unchanged.
QString figura(const QString& nome);
// A style's position ("smallBoxbutton.point0".."point6", "experience.RightViewPos"); invalid if not ours.
QVariant posicao(const QString& estilo);
// A styled part ("bossbox.TimeBoxStyle": the countdown's text, "TimeBox.TimeTip":
// the tip holder), or null when the style is not ours.
QObject* componente(const QString& estilo);
}  // namespace SalaEstilos
