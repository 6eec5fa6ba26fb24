#pragma once
#include <QObject>

class Node;

// "com.lumenfold.core.IDisplayObject": a game object that stands for a
// display node. The platform's display members (position, scale, alpha,
// visibility, parent, stage, bounds, hit tests) are those of the runtime's
// Node; asDisplayObject() gives that node, or null when the object shows
// nothing by itself.
class IDisplayObject {
public:
    virtual ~IDisplayObject() = default;
    virtual Node* asDisplayObject() = 0;
};
#define IDisplayObject_iid "com.lumenfold.core.IDisplayObject"
Q_DECLARE_INTERFACE(IDisplayObject, IDisplayObject_iid)
