#pragma once
#include "GameFrame.h"
#include <QVariantList>

// The VIP window's small windows, all game Frames: the privilege rules
// ("vip.VipPrivilegeFrame"), the information box listing the chests of two
// levels ("vip.VipInfoTipFrame": answer 2 asks to open the chest) and the
// award window listing a chest's contents ("vip.awardFrame": answer 2
// takes it). Escape closes each.
class VipBoxFrame : public GameFrame {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vip.view.VipBoxFrame")
    Q_PROPERTY(int boxType MEMBER boxType_)
    Q_PROPERTY(int kind READ kind)
    Q_PROPERTY(QVariantList items READ items)
    Q_PROPERTY(QStringList labels READ labels)
public:
    enum Kind { Rules, Info, Award };
    VipBoxFrame(GameContext* ctx, Kind kind, Node* parent = nullptr);
    int kind() const { return kind_; }
    QVariantList items() const { return items_; }
    QStringList labels() const { return labels_; }
    // Info: item template ids (text or int), or records with TemplateID and
    // the Name to show; Award: records with TemplateID, Name and Count.
    Q_INVOKABLE void setItems(const QVariantList& items);

private:
    QString templateName(int id) const;
    GameContext* ctx_;
    Kind kind_;
    int boxType_ = 0;
    QVariantList items_;
    QStringList labels_;
};
