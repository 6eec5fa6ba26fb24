/*
 * Keeps a tree of name tables from which classes are looked up, instantiated and later withdrawn
 * together with the module that defined them. Reads, writes and instance creation go through find,
 * which asks the ancestors before the space's own table. Definitions are tagged with an owner,
 * given directly or taken from the open OwnerScope, and instances made for such an owner are
 * tracked. dropOwner and dropMatching use those records to destroy a definition along with its
 * live instances, working through the child spaces first.
 */
#include "runtime/ClassSpace.h"
#include <QDebug>
#include <QMetaProperty>
#include <algorithm>

ClassSpace::ClassSpace(ClassSpace* parent, const QString& label) : parent_(parent), label_(label)
{
    if (parent)
        parent->addChild(this);
}

ClassSpace::~ClassSpace()
{
    // Class objects have no QObject parent, so Qt's own child cleanup would not free them.
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        destroyEntry(it.value());
    entries_.clear();
}

void ClassSpace::addChild(ClassSpace* child)
{
    // Children are held weakly and not owned; pointers to spaces already destroyed are swept out
    // here, so the list does not grow with each session.
    children_.erase(std::remove(children_.begin(), children_.end(), nullptr), children_.end());
    children_.emplace_back(child);
}

void ClassSpace::log(const QString& line) const
{
    // The nearest sink on the way up to the root takes the line, and it is written once.
    for (const ClassSpace* s = this; s; s = s->parent_) {
        if (s->log_) {
            s->log_(line);
            return;
        }
    }
    qInfo().noquote() << line;
}

const ClassSpace::Entry* ClassSpace::find(const QString& name) const
{
    // The recursion reaches the root first, so the topmost definition wins. A name defined in a
    // parent after a child defined it therefore takes over in the child as well. The result points
    // into entries_ and must not be kept once the entry may be dropped.
    if (parent_) {
        if (const Entry* e = parent_->find(name))
            return e;
    }
    auto it = entries_.constFind(name);
    return it == entries_.constEnd() ? nullptr : &it.value();
}

bool ClassSpace::define(ClassDef def, QObject* owner)
{
    if (!owner)
        owner = scopeOwner_;
    // The space owns def.classObject from the moment of the call, so both refusals delete it and
    // the caller must not use it after a false result.
    if (def.name.isEmpty() || (!def.factory && !def.classObject)) {
        log(QStringLiteral("espaco %1: definicao sem nome ou conteudo ignorada").arg(label_));
        delete def.classObject;
        return false;
    }
    if (find(def.name)) {
        // Inside an OwnerScope the name is collected for the single line written when the scope
        // ends.
        if (ignoredInScope_)
            ignoredInScope_->append(def.name);
        else
            log(QStringLiteral("espaco %1: %2 ja definida, a seguinte ignorada").arg(label_, def.name));
        delete def.classObject;
        return false;
    }
    if (!def.classObject)
        def.classObject = new QObject;
    // A parent left in place would delete the object a second time, since destroyEntry deletes it
    // too.
    def.classObject->setParent(nullptr);
    def.classObject->setObjectName(def.name);
    Entry e;
    e.def = std::move(def);
    e.owner = owner;
    entries_.insert(e.def.name, std::move(e));
    return true;
}

bool ClassSpace::defineStatic(const QString& name, QObject* classObject, QObject* owner)
{
    ClassDef d;
    d.name = name;
    // A null classObject is let through to define, which refuses it because there is no factory
    // either.
    d.meta = classObject ? classObject->metaObject() : nullptr;
    d.classObject = classObject;
    return define(std::move(d), owner);
}

bool ClassSpace::has(const QString& name) const { return find(name) != nullptr; }

namespace {
QString missing(const QString& name) { return QStringLiteral("class %1 not available").arg(name); }
void tell(QString* why, const QString& text)
{
    if (why)
        *why = text;
}
}  // namespace

const QMetaObject* ClassSpace::meta(const QString& name, QString* why) const
{
    const Entry* e = find(name);
    if (!e) {
        tell(why, missing(name));
        return nullptr;
    }
    // Can be null for a known name if it was defined without a QMetaObject; `why` is then left
    // untouched.
    return e->def.meta;
}

QObject* ClassSpace::create(const QString& name, QString* why) const
{
    const Entry* e = find(name);
    if (!e) {
        tell(why, missing(name));
        return nullptr;
    }
    if (!e->def.factory) {
        tell(why, QStringLiteral("class %1 has no instances").arg(name));
        return nullptr;
    }
    QObject* obj = nullptr;
    // The factory may be module code, so its exceptions end here as a null result with a reason.
    try {
        obj = e->def.factory();
    } catch (const std::exception& ex) {
        tell(why, QStringLiteral("class %1 failed to construct: %2").arg(name, QString::fromUtf8(ex.what())));
        return nullptr;
    } catch (...) {
        tell(why, QStringLiteral("class %1 failed to construct").arg(name));
        return nullptr;
    }
    if (!obj) {
        tell(why, QStringLiteral("class %1 made no instance").arg(name));
        return nullptr;
    }
    if (e->owner) {
        // A module's instances cannot outlive its code: keep track of them.
        auto& list = e->instances;
        // Instances their callers have already deleted show up as null and are removed before the
        // new one is added, which keeps the list near the number still alive.
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        list.emplace_back(obj);
    }
    return obj;
}

QObject* ClassSpace::classObject(const QString& name, QString* why) const
{
    const Entry* e = find(name);
    if (!e) {
        tell(why, missing(name));
        return nullptr;
    }
    return e->def.classObject;
}

QVariant ClassSpace::field(const QString& name, const char* field, QString* why) const
{
    QObject* c = classObject(name, why);
    if (!c)
        return QVariant();
    const QVariant v = c->property(field);
    // A dynamic field that was never set reads as invalid too, so it gets the same reason as a
    // missing one.
    if (!v.isValid())
        tell(why, QStringLiteral("field %1 of %2 not available").arg(QString::fromUtf8(field), name));
    return v;
}

bool ClassSpace::setField(const QString& name, const char* field, const QVariant& value, QString* why)
{
    QObject* c = classObject(name, why);
    if (!c)
        return false;
    // Declared properties are handled apart from dynamic ones because only for them does a failed
    // write mean the value was refused.
    const int index = c->metaObject()->indexOfProperty(field);
    if (index >= 0) {
        const QMetaProperty p = c->metaObject()->property(index);
        if (!p.isWritable() || !p.write(c, value)) {
            tell(why, QStringLiteral("field %1 of %2 cannot take that value").arg(QString::fromUtf8(field), name));
            return false;
        }
        return true;
    }
    // A dynamic field; setProperty answers false for those by design.
    c->setProperty(field, value);
    return true;
}

QObject* ClassSpace::ownerOf(const QString& name) const
{
    const Entry* e = find(name);
    return e ? e->owner : nullptr;
}

QStringList ClassSpace::names() const
{
    QStringList list = entries_.keys();
    list.sort();
    return list;
}

void ClassSpace::destroyEntry(Entry& e)
{
    // Instances go before the class object and the factory, so their destructors run while the
    // rest of the entry still exists. An instance deleted elsewhere is null here, and deleting
    // null does nothing.
    for (auto& p : e.instances)
        delete p.data();
    e.instances.clear();
    delete e.def.classObject;
    e.def.classObject = nullptr;
    // The factory may be code of the module: let it go now.
    e.def.factory = nullptr;
    e.def.meta = nullptr;
}

void ClassSpace::dropOwner(QObject* owner)
{
    // Null stands for the host, so going on would drop the host's own classes.
    if (!owner)
        return;
    for (auto& c : children_) {
        if (c)
            c->dropOwner(owner);
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it.value().owner == owner) {
            // The entry leaves the table before it is destroyed, so a destructor that looks the
            // name up does not find a half-destroyed class.
            Entry e = std::move(it.value());
            it = entries_.erase(it);
            destroyEntry(e);
        } else {
            ++it;
        }
    }
}

int ClassSpace::dropMatching(const std::function<bool(const QMetaObject*)>& test)
{
    int dropped = 0;
    for (auto& c : children_) {
        if (c)
            dropped += c->dropMatching(test);
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        const ClassDef& d = it.value().def;
        // Either type is enough: a definition may have no instance type, or a plain QObject as
        // class object with only its instances' type to tell where it came from.
        if ((d.meta && test(d.meta)) || (d.classObject && test(d.classObject->metaObject()))) {
            Entry e = std::move(it.value());
            it = entries_.erase(it);
            destroyEntry(e);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

ClassSpace::OwnerScope::OwnerScope(ClassSpace* space, QObject* owner) : space_(space)
{
    if (space_) {
        // The former values are saved so scopes can nest. They must end in reverse order, because
        // the space holds a raw pointer to this scope's ignored_ list.
        previous_ = space_->scopeOwner_;
        space_->scopeOwner_ = owner;
        previousIgnored_ = space_->ignoredInScope_;
        space_->ignoredInScope_ = &ignored_;
    }
}

ClassSpace::OwnerScope::~OwnerScope()
{
    // space_ is a weak pointer and is also null here if the space was destroyed while the scope
    // was open.
    if (!space_)
        return;
    space_->scopeOwner_ = previous_;
    space_->ignoredInScope_ = previousIgnored_;
    if (!ignored_.isEmpty())
        space_->log(QStringLiteral("espaco %1: %2 ja definidas, as seguintes ignoradas: %3")
                        .arg(space_->label_)
                        .arg(ignored_.size())
                        .arg(ignored_.join(QStringLiteral(", "))));
}
