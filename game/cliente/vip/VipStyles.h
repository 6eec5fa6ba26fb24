#pragma once
#include <QObject>
#include <QVariant>

class ComponentFactory;
class GameContext;
class Node;

// The VIP window's skin: what the component factory makes for the VIP
// styles ("VIPFrame.*", "VipStatusView.*", "vip.*", "volovip.*",
// "GiveYourselfOpenView.*", "rewardBtn.shin"). Positions are in the
// coordinates of the view that owns the part. No state: every call makes
// fresh parts from the factory's pictures.
namespace VipStyles {

bool owns(const QString& style);
// A new part of `style` (the caller owns it), or null when the style is none of these.
QObject* component(GameContext* ctx, ComponentFactory& factory, const QString& style);
// A style's point ("vip.levelPrivilegeItemTxtStartPos", ...); invalid when unknown.
QVariant point(const QString& style);
// A style's made object with arguments: the badge, the portrait, the privilege line.
QObject* custom(GameContext* ctx, ComponentFactory& factory, const QString& style, const QVariantList& args);
// Puts the filter set `name` ("grayFilter"; "" for none) on `node`.
bool applyFilters(QObject* node, const QString& name);
// The picture of a VIP art name the bundle does not hold under that name
// ("asset.vip.star", "vip.reward.lv1".."lv12"), or null.
Node* bitmap(ComponentFactory& factory, const QString& name);

}  // namespace VipStyles
