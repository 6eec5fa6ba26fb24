#pragma once
#include "runtime/Node.h"
#include <QObject>
#include <QPointer>

class ClassSpace;
class Text;

// An inventory record: an item template and what this copy of it is.
class InventoryItemInfo : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.data.goods.InventoryItemInfo")
    Q_PROPERTY(int TemplateID MEMBER templateId)
    Q_PROPERTY(QString Name MEMBER name)
    Q_PROPERTY(bool IsBinds MEMBER isBinds)
    Q_PROPERTY(int ValidDate MEMBER validDate)
    Q_PROPERTY(int Count MEMBER count)
public:
    int templateId = 0;
    QString name;
    bool isBinds = false;
    int validDate = 0;
    int count = 1;
};

// The bag's item cell: the item's emblem in the size of its background,
// with the count in a corner. Made through the space, then build().
class BagCell : public Node {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "bagAndInfo.cell.BagCell")
    Q_PROPERTY(bool allowDrag MEMBER allowDrag_)
    Q_PROPERTY(QObject* info READ info)
public:
    Q_INVOKABLE void build(int index, QObject* info, bool showLoading, QObject* bg, bool mouseOverEffect);
    Q_INVOKABLE void setCount(int n);
    Q_INVOKABLE void setCountNotVisible();
    Q_INVOKABLE void dispose();
    QObject* info() const { return info_; }

private:
    QPointer<QObject> info_;
    Text* count_ = nullptr;
    double size_ = 0;
    bool allowDrag_ = true;
};

void defineBagClasses(ClassSpace& space);
