#pragma once
#include "runtime/Node.h"
#include <QMetaObject>
#include <QObject>

// "com.lumenfold.utils.ObjectUtils" (class object).
class ObjectUtils : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "com.lumenfold.utils.ObjectUtils")
public:
    using QObject::QObject;
    // Its dispose() when it has one, else a node leaves the display and is freed.
    Q_INVOKABLE void disposeObject(QObject* o)
    {
        if (!o)
            return;
        if (o->metaObject()->indexOfMethod("dispose()") >= 0)
            QMetaObject::invokeMethod(o, "dispose", Qt::DirectConnection);
        else if (Node* n = qobject_cast<Node*>(o))
            n->destroy();
    }
};
