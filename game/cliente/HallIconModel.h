/*
 * Keeps the ordered icon ids and tells views when they change. Adding and removing both build a
 * new list and hand it to setIcons(), the one place that stores it and emits, so a change is
 * announced once and a call that changes nothing stays silent.
 */
#pragma once
#include <QObject>
#include <QStringList>

// The hall's left icon column: the icon ids in order, top first. Every
// change announces updateLeftIconView.
class HallIconModel : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "hallIcon.model.HallIconModel")
    Q_PROPERTY(QStringList icons READ icons NOTIFY updateLeftIconView)
public:
    using QObject::QObject;
    QStringList icons() const { return icons_; }
    Q_INVOKABLE void setIcons(const QStringList& ids)
    {
        if (ids == icons_)
            return;
        icons_ = ids;
        emit updateLeftIconView();
    }
    Q_INVOKABLE void addIcon(const QString& id)
    {
        // Ids stay unique when added this way, and a new one goes to the bottom; setIcons() itself
        // does not filter duplicates.
        if (!icons_.contains(id))
            setIcons(icons_ + QStringList{id});
    }
    Q_INVOKABLE void removeIcon(const QString& id)
    {
        QStringList l = icons_;
        // removeAll answers how many entries went, so an unknown id ends here.
        if (l.removeAll(id))
            setIcons(l);
    }

signals:
    void updateLeftIconView();

private:
    QStringList icons_;
};

// "hallIcon.HallIconManager" instance: holds the column's model.
class HallIconManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "hallIcon.HallIconManager")
    Q_PROPERTY(QObject* model READ model CONSTANT)
public:
    // The model is the manager's child and lives exactly as long, which is why the property can be
    // constant.
    explicit HallIconManager(QObject* parent) : QObject(parent), model_(new HallIconModel(this))
    {
        model_->setIcons({QStringLiteral("loja"), QStringLiteral("missoes"), QStringLiteral("guilda"),
                          QStringLiteral("ranking"), QStringLiteral("amigos")});
    }
    QObject* model() const { return model_; }

private:
    HallIconModel* model_;
};
