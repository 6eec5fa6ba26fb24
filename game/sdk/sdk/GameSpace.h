#pragma once
#include "runtime/ClassSpace.h"
#include <QMetaClassInfo>
#include <QMetaObject>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <exception>

// Guarded helpers for reaching another module's game classes by name.
// Nothing here holds state; a missing class, object or member answers a
// default value (and false from invoke), never a crash.
namespace GameSpace {

// The class's singleton: the class object's property `field` ("Instance").
inline QObject* instance(const ClassSpace* space, const char* name, const char* field = "Instance")
{
    if (!space)
        return nullptr;
    QObject* c = space->classObject(QString::fromLatin1(name));
    return c ? c->property(field).value<QObject*>() : nullptr;
}

template<class T>
QArgument<T> arg(const T& v)
{
    return QArgument<T>(QMetaType::fromType<T>().name(), v);
}

// Calls `method` on `o` with the given arguments (their C++ types must be the
// method's parameter types exactly). False when the call did not happen or
// raised an error (another module's class may raise to its caller).
template<class... A>
bool invoke(QObject* o, const char* method, const A&... a)
{
    try {
        return o && QMetaObject::invokeMethod(o, method, Qt::DirectConnection, arg<A>(a)...);
    } catch (const std::exception&) {
        return false;
    }
}

// Same, keeping the answer; `fallback` when the call did not happen or raised.
template<class R, class... A>
R call(QObject* o, const char* method, R fallback, const A&... a)
{
    R r = fallback;
    try {
        if (!o || !QMetaObject::invokeMethod(o, method, Qt::DirectConnection,
                                             QReturnArgument<R>(QMetaType::fromType<R>().name(), r), arg<A>(a)...))
            return fallback;
    } catch (const std::exception&) {
        return fallback;
    }
    return r;
}

// The game's qualified class name of an object ("" for null).
inline QString qualifiedName(const QObject* o)
{
    if (!o)
        return {};
    const QMetaObject* m = o->metaObject();
    const int i = m->indexOfClassInfo("qualifiedName");
    return i >= 0 ? QString::fromLatin1(m->classInfo(i).value()) : QString::fromLatin1(m->className());
}

// True when `o` is an instance of the space's class `name` (or a subclass),
// compared by the class's name, so it holds between modules.
inline bool isA(const ClassSpace* space, const QObject* o, const char* name)
{
    if (!space || !o)
        return false;
    const QMetaObject* want = space->meta(QString::fromLatin1(name));
    if (!want)
        return false;
    return o->inherits(want->className());
}

}  // namespace GameSpace
