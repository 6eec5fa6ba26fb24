#pragma once
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "sdk/GameSpace.h"
#include <QObject>
#include <QPointer>

// What every object of the main module reaches: its class space and the
// module's services. One per load, owned by the services, handed to the
// factories; it is the module's only shared state.
class GameContext : public QObject {
    Q_OBJECT
public:
    GameContext(ClassSpace& space, ModuleServices& services) : space_(&space), services_(&services) {}

    ClassSpace* space() const { return space_; }
    ModuleServices* services() const { return services_; }
    void log(const QString& line) const
    {
        if (services_)
            services_->log(QStringLiteral("jogo: ") + line);
    }
    // The singleton of a game class, by qualified name.
    QObject* instance(const char* name, const char* field = "Instance") const
    {
        return GameSpace::instance(space_, name, field);
    }
    template<class T>
    T* instanceAs(const char* name, const char* field = "Instance") const
    {
        return qobject_cast<T*>(instance(name, field));
    }
    QObject* create(const char* name) const { return space_ ? space_->create(QString::fromLatin1(name)) : nullptr; }

private:
    QPointer<ClassSpace> space_;
    QPointer<ModuleServices> services_;
};
