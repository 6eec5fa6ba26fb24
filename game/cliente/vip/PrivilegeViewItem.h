#pragma once
#include "VipViewBase.h"
#include <QStringList>

// "vip.view.PrivilegeViewItem", the game's own: one row of the privilege
// table, its title and one cell per level, 45 px apart. A cell is a text,
// or a tick or cross for the yes/no rows ("1" is yes), or a picture.
class PrivilegeViewItem : public VipViewBase {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "vip.view.PrivilegeViewItem")
    Q_PROPERTY(QString itemTitleText WRITE setTitle READ title)
    Q_PROPERTY(QStringList itemContent WRITE setContent READ content)
    Q_PROPERTY(int cells READ cells)
public:
    static constexpr int TRUE_FLASE_TYPE = 0, TEXT_TYPE = 3, PICTURE_TYPE = 4;
    PrivilegeViewItem(GameContext* ctx, int kind = TEXT_TYPE, Node* parent = nullptr);
    QString title() const { return title_; }
    void setTitle(const QString& t);
    QStringList content() const { return content_; }
    void setContent(const QStringList& values);
    int cells() const { return int(cells_.size()); }

private:
    int kind_;
    QString title_;
    QStringList content_;
    QList<Node*> cells_;
};
