#pragma once
#include "VipViewBase.h"

// "vip.view.LevelPrivilegeView", the game's own: the privileges of the
// twelve VIP levels, one column per level, the player's column marked.
class LevelPrivilegeView : public VipViewBase {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vip.view.LevelPrivilegeView")
    Q_PROPERTY(int columns READ columns)
    Q_PROPERTY(int rows READ rows)
    Q_PROPERTY(QObject* marker READ marker)
public:
    static constexpr int MAX_LEVEL = 12;
    explicit LevelPrivilegeView(GameContext* ctx, Node* parent = nullptr);
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    QObject* marker() const { return marker_; }

private:
    void row(const char* field, int kind, const QStringList& values, Node* box);
    int columns_ = 0;
    int rows_ = 0;
    Node* marker_ = nullptr;
};
