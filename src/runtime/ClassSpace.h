#pragma once
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

// Class spaces: qualified names ("volo.manager.SocketManager") mapped to
// class entries. An entry has a factory for instances, the QMetaObject for
// dynamic reads and calls, and one class object (a QObject) that holds the
// class-level fields as properties (static Q_PROPERTYs of the class object's
// own type, or dynamic properties).
//
// Rules:
//  - a name is resolved in the parent space first, then here;
//  - within a space the first definition stays in force; a later one of the
//    same name (or of a name an ancestor already has) is ignored and logged;
//  - a child's names are never seen by its parent or its siblings;
//  - a missing name is "not available": null/invalid and a reason, never a
//    crash;
//  - every definition has an owner (a loaded module's handle, or null for
//    the host). Dropping an owner destroys its class objects and any live
//    instance its factories made, since their code goes with the module.
//
// Code in a module never constructs another game class directly: it asks
// its space, so that an earlier definition (the host's) wins.

// One class to define. The space takes over `classObject`; when it is null
// the space makes a plain QObject for the class's dynamic fields.
struct ClassDef {
    QString name;                        // qualified name
    const QMetaObject* meta = nullptr;   // the instances' type
    std::function<QObject*()> factory;   // null: no instances (class-level only)
    QObject* classObject = nullptr;      // class-level fields; owned by the space
};

// A module about to be opened into a space, for the space's guard.
struct ModuleCheck {
    QString name;          // the handle's name
    QString file;          // the file it came from (the name when not told)
    QByteArray signature;  // the signature its library passed
};

class ClassSpace : public QObject {
    Q_OBJECT
public:
    using LogSink = std::function<void(const QString&)>;
    // Asked on the main thread once a module's library has passed its
    // signature check, before any of its code runs; false refuses it and
    // the load fails with `why`.
    using ModuleGuard = std::function<bool(const ModuleCheck&, QString* why)>;

    explicit ClassSpace(ClassSpace* parent = nullptr, const QString& label = QString());
    ~ClassSpace() override;  // destroys every class object defined here

    ClassSpace* parentSpace() const { return parent_; }
    QString label() const { return label_; }
    // Where "first definition ignored" and "not available" lines go; a child
    // without a sink of its own uses its parent's. Default: qInfo.
    void setLogSink(LogSink sink) { log_ = std::move(sink); }
    // Guards every module loaded into this space; null: none.
    void setModuleGuard(ModuleGuard guard) { guard_ = std::move(guard); }
    const ModuleGuard& moduleGuard() const { return guard_; }

    // False when the name is already in force here or in an ancestor (the
    // new definition is ignored and its class object deleted) or invalid.
    // `owner` null: the owner in scope (the module whose entry is running),
    // else the host.
    bool define(ClassDef def, QObject* owner = nullptr);
    template<class T>
    bool define(const QString& name, QObject* classObject = nullptr, QObject* owner = nullptr)
    {
        ClassDef d;
        d.name = name;
        d.meta = &T::staticMetaObject;
        d.factory = [] { return static_cast<QObject*>(new T); };
        d.classObject = classObject;
        return define(std::move(d), owner);
    }
    // A class with no instances: only its class object (managers, singletons).
    bool defineStatic(const QString& name, QObject* classObject, QObject* owner = nullptr);

    bool has(const QString& name) const;
    // The instances' QMetaObject, or null.
    const QMetaObject* meta(const QString& name, QString* why = nullptr) const;
    // A new instance the caller owns (give it a parent), or null.
    QObject* create(const QString& name, QString* why = nullptr) const;
    template<class T>
    T* create(const QString& name, QString* why = nullptr) const
    {
        return qobject_cast<T*>(create(name, why));
    }
    // The class object, owned by the space, or null.
    QObject* classObject(const QString& name, QString* why = nullptr) const;
    // Class-level field by name; invalid QVariant when not available.
    QVariant field(const QString& name, const char* field, QString* why = nullptr) const;
    bool setField(const QString& name, const char* field, const QVariant& value, QString* why = nullptr);
    // The owner whose definition is in force (null for the host or missing).
    QObject* ownerOf(const QString& name) const;

    QStringList names() const;  // defined in this space itself, sorted

    // Drops every definition `owner` made here (and in child spaces):
    // deletes its live instances and class objects now.
    void dropOwner(QObject* owner);

    // Drops, here and in child spaces, every definition whose QMetaObject or
    // class object's QMetaObject passes `test`, whoever it was tagged with:
    // the module loader's net for classes a module defined without its tag.
    int dropMatching(const std::function<bool(const QMetaObject*)>& test);

    // Sets the owner in scope for definitions made without one; restores the
    // previous one when it ends. The module loader wraps its entry call in it.
    // The names a module defines that are already in force are logged in one
    // line when the scope ends (a session's replaced classes are dozens).
    class OwnerScope {
    public:
        OwnerScope(ClassSpace* space, QObject* owner);
        ~OwnerScope();
        OwnerScope(const OwnerScope&) = delete;
        OwnerScope& operator=(const OwnerScope&) = delete;

    private:
        QPointer<ClassSpace> space_;
        QPointer<QObject> previous_;
        QStringList* previousIgnored_ = nullptr;
        QStringList ignored_;
    };

private:
    struct Entry {
        ClassDef def;
        QObject* owner = nullptr;  // compared only, never dereferenced
        mutable std::vector<QPointer<QObject>> instances;
    };
    const Entry* find(const QString& name) const;
    void log(const QString& line) const;
    void destroyEntry(Entry& e);
    void addChild(ClassSpace* child);

    QPointer<ClassSpace> parent_;
    std::vector<QPointer<ClassSpace>> children_;
    QString label_;
    LogSink log_;
    ModuleGuard guard_;
    QHash<QString, Entry> entries_;
    QPointer<QObject> scopeOwner_;
    QStringList* ignoredInScope_ = nullptr;  // the open scope's list, if any
};
