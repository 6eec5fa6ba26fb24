#pragma once
#include <QHash>
#include <QObject>
#include <QVariant>

// An item template: its id and name.
class ItemTemplateInfo : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.data.goods.ItemTemplateInfo")
    Q_PROPERTY(int TemplateID MEMBER id_ CONSTANT)
    Q_PROPERTY(QString Name MEMBER name_ CONSTANT)
    Q_PROPERTY(QString Pic MEMBER pic_ CONSTANT)
public:
    ItemTemplateInfo(int id, QString name, QString pic, QObject* parent)
        : QObject(parent), id_(id), name_(std::move(name)), pic_(std::move(pic))
    {
    }

private:
    int id_;
    QString name_;
    QString pic_;  // the kind's picture, "item_" + pic in the game's art
};

// "volo.manager.ItemManager" Instance: the item templates the game knows.
class ItemManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.ItemManager")
public:
    explicit ItemManager(QObject* parent);
    Q_INVOKABLE QObject* getTemplateById(int id) const { return templates_.value(id); }
    // Completes an inventory record (its TemplateID) with the template's Name and Pic.
    Q_INVOKABLE QObject* fill(QObject* record) const
    {
        if (record)
            if (QObject* t = getTemplateById(record->property("TemplateID").toInt())) {
                record->setProperty("Name", t->property("Name"));
                record->setProperty("Pic", t->property("Pic"));
            }
        return record;
    }

private:
    QHash<int, QObject*> templates_;
};
