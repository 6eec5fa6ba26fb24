#pragma once
#include "runtime/Node.h"
#include <QObject>
#include <QPointer>

class ClassSpace;
class Text;

class GameContext;

// An inventory record: an item template and what this copy of it is.
class InventoryItemInfo : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.data.goods.InventoryItemInfo")
    Q_PROPERTY(int TemplateID MEMBER templateId)
    Q_PROPERTY(QString Name MEMBER name)
    Q_PROPERTY(bool IsBinds MEMBER isBinds)
    Q_PROPERTY(int ValidDate MEMBER validDate)
    Q_PROPERTY(int Count MEMBER count)
    Q_PROPERTY(QString Pic MEMBER pic)
public:
    int templateId = 0;
    QString name;
    bool isBinds = false;
    int validDate = 0;
    int count = 1;
    QString pic;
};

// The bag's item cell: the item's emblem in the size of its background,
// with the count in a corner. Made through the space, then build().
class BagCell : public Node {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "bagAndInfo.cell.BagCell")
    Q_PROPERTY(bool allowDrag MEMBER allowDrag_)
    Q_PROPERTY(QObject* info READ info)
    Q_PROPERTY(QString picture READ picture)
public:
    explicit BagCell(GameContext* ctx = nullptr) : ctx_(ctx) {}
    Q_INVOKABLE void build(int index, QObject* info, bool showLoading, QObject* bg, bool mouseOverEffect);
    Q_INVOKABLE void setCount(int n);
    Q_INVOKABLE void setCountNotVisible();
    Q_INVOKABLE void dispose();
    QObject* info() const { return info_; }
    // The kind's picture shown ("" while the item's own gem stands in).
    QString picture() const { return picture_; }

private:
    void gem(int id);
    GameContext* ctx_;
    QString picture_;
    QPointer<QObject> info_;
    Text* count_ = nullptr;
    double size_ = 0;
    bool allowDrag_ = true;
};

void defineBagClasses(ClassSpace& space, GameContext* ctx);
