#pragma once
#include "runtime/Node.h"
#include "sdk/ITipedDisplay.h"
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
// with the count in a corner, and the item's tooltip (its record) with the
// tip manager. Made through the space, then build().
class BagCell : public Node, public ITipedDisplay {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "bagAndInfo.cell.BagCell")
    Q_INTERFACES(IDisplayObject ITipedDisplay)
    Q_PROPERTY(QVariant tipData READ tipData WRITE setTipData)
    Q_PROPERTY(QString tipDirctions READ tipDirctions WRITE setTipDirctions)
    Q_PROPERTY(int tipGapH READ tipGapH WRITE setTipGapH)
    Q_PROPERTY(int tipGapV READ tipGapV WRITE setTipGapV)
    Q_PROPERTY(QString tipStyle READ tipStyle WRITE setTipStyle)
    Q_PROPERTY(bool allowDrag MEMBER allowDrag_)
    Q_PROPERTY(QObject* info READ info)
    Q_PROPERTY(QString picture READ picture)
public:
    explicit BagCell(GameContext* ctx = nullptr) : ctx_(ctx) {}
    Q_INVOKABLE void build(int index, QObject* info, bool showLoading, QObject* bg, bool mouseOverEffect);
    Q_INVOKABLE void setCount(int n);
    Q_INVOKABLE void setCountNotVisible();
    Q_INVOKABLE void dispose();
    // Shows or hides the item's own picture, for a view that draws its own over the cell.
    Q_INVOKABLE void setPictureVisible(bool on);
    QObject* info() const { return info_; }

    Node* asDisplayObject() override { return this; }
    QVariant tipData() const override { return QVariant::fromValue<QObject*>(info_); }
    void setTipData(const QVariant&) override {}
    QString tipDirctions() const override { return QStringLiteral("7,6,2,1,5,4,0,3,6"); }
    void setTipDirctions(const QString&) override {}
    int tipGapH() const override { return 0; }
    void setTipGapH(int) override {}
    int tipGapV() const override { return 0; }
    void setTipGapV(int) override {}
    QString tipStyle() const override { return QStringLiteral("core.GoodsTip"); }
    void setTipStyle(const QString&) override {}
    // The kind's picture shown ("" while the item's own gem stands in).
    QString picture() const { return picture_; }

private:
    void gem(int id);
    GameContext* ctx_;
    QString picture_;
    QPointer<Node> figure_;
    QPointer<QObject> info_;
    Text* count_ = nullptr;
    double size_ = 0;
    bool allowDrag_ = true;
};

void defineBagClasses(ClassSpace& space, GameContext* ctx);
