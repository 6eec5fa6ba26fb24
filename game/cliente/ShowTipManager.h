#pragma once
#include <QList>
#include <QObject>
#include <QPointer>

// "volo.manager.ShowTipManager" Instance: the objects with tooltips. The
// phone has no hover, so a tip is what a long press would show; the list is
// what the views register.
class ShowTipManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.ShowTipManager")
    Q_PROPERTY(int count READ count)
public:
    using QObject::QObject;
    Q_INVOKABLE void addTip(QObject* o)
    {
        if (o && !tips_.contains(o))
            tips_.append(o);
    }
    Q_INVOKABLE void removeTip(QObject* o) { tips_.removeAll(o); }
    Q_INVOKABLE bool hasTip(QObject* o) const { return o && tips_.contains(o); }
    int count() const
    {
        int n = 0;
        for (const auto& t : tips_)
            n += t ? 1 : 0;
        return n;
    }

private:
    QList<QPointer<QObject>> tips_;
};
