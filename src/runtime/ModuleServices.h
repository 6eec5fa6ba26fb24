#pragma once
#include "runtime/Clock.h"
#include "runtime/Node.h"
#include "runtime/Runtime.h"
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class ClassSpace;
struct ModuleOptions;
class QNetworkAccessManager;
class QNetworkReply;
class QTcpSocket;

// What a loaded module gets from the runtime: the clock, HTTP loads,
// sockets, a place in the display tree, private storage and a log. Every
// timer, frame listener, load, socket and node made here belongs to the
// module's handle, and unloading the module stops and frees all of it, so a
// module never needs static state or process-wide registrations.
//
// Rules for module code (they are what makes unloading safe):
//  - take time only from here (after/every/onFrame), never QTimer;
//  - make sockets with createSocket() and nodes under display() (or hand
//    any other QObject to own()); connect signals with a context object the
//    module owns, so the connection dies with it;
//  - no qRegisterMetaType, converters, Q_GLOBAL_STATIC, resources, fonts,
//    translators, event filters or thread_local objects with destructors:
//    nothing that leaves a pointer into the module in a process-wide table
//    (the types Qt registers by itself, when a property of a module type is
//    read, are taken out at unload);
//  - no listener on what the module does not own (the stage, host objects)
//    unless its own objects remove it when they are destroyed;
//  - define classes only in the space the entry was given;
//  - art stays bytes in the module; whatever takes it copies what it keeps.
//
// After unload every call here is refused: handles come back inactive,
// sockets and loads are not made, callbacks never run.
class ModuleServices : public QObject {
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;
    struct Reply {
        bool ok = false;        // transport fine and status 200..299
        int status = 0;         // HTTP status, 0 without an answer
        QByteArray body;
        Headers headers;
        QString error;          // plain text when !ok
    };
    using Done = std::function<void(const Reply&)>;
    using Progress = std::function<void(qint64 received, qint64 total)>;  // total -1 when unknown

    struct Setup {
        QString name;                              // the module's name, for logs
        ClassSpace* space = nullptr;
        Clock* clock = nullptr;                    // null: Runtime::clock()
        Node* displayParent = nullptr;             // null: a detached root
        QNetworkAccessManager* network = nullptr;  // null: one of the module's own
        QString storageFolder;                     // empty: device storage + "/modules/" + name
        std::function<void(const QString&)> log;   // null: qInfo
        bool namedLog = true;                      // log lines start with the module's name
        // Errors the module's callbacks throw; null: the runtime's handler.
        std::function<void(const UncaughtError&)> onError;
    };
    explicit ModuleServices(Setup setup, QObject* parent = nullptr);
    ~ModuleServices() override;  // same as stop() then free()

    QString moduleName() const { return setup_.name; }
    ClassSpace* space() const { return setup_.space; }
    // The tag the module's definitions carry in its space.
    QObject* owner() const { return const_cast<ModuleServices*>(this); }

    // Clock.
    qint64 now() const;
    // The device's wall clock, milliseconds since 1970 UTC (the clock's wallTime()).
    qint64 wallTime() const;
    Handle after(qint64 ms, std::function<void()> fn);
    Handle every(qint64 ms, std::function<void()> fn);
    Handle onFrame(std::function<void()> fn);

    // HTTP GET; exactly one `done` unless the handle is cancelled or the
    // module unloaded first. A cancelled load calls nothing more and is
    // aborted at its next progress; unloading aborts it at once.
    Handle get(const QUrl& url, Done done, Progress progress = {}, const Headers& headers = {});

    // A plain TCP socket owned by the module.
    QTcpSocket* createSocket();

    // The module's root node, under the host's parent (or detached).
    Node* display() const { return root_; }
    // Hands any QObject (a node kept off the tree, a helper) to the module's
    // handle: deleted at unload unless already gone.
    QObject* own(QObject* object);
    template<class T>
    T* own(T* object)
    {
        own(static_cast<QObject*>(object));
        return object;
    }

    // A folder of the module's own in private storage (made on demand).
    QString storageFolder() const;
    void log(const QString& line) const;

    // Options for a module this module loads itself (a loader fetching the
    // main module): the same clock, network and log, its nodes under this
    // module's display(), a storage folder of its own; include
    // "runtime/Module.h" to use it.
    ModuleOptions moduleOptions(const QString& name) const;

    bool stopped() const { return stopped_; }

    // Host side (the module handle calls these). stop(): no callback of the
    // module runs any more. free(): deletes every object, node, socket, load
    // and callback of the module; call it with no module code on the stack.
    void stop();
    void free();
    // Counts of what is still live (tests, leak checks).
    int liveTimers() const;
    int liveLoads() const;
    int liveSockets() const;

private:
    struct Slot;
    std::function<void()> relay(const std::shared_ptr<Slot>& slot);
    // Runs one of the module's callbacks; what it throws goes to onError.
    void guard(const std::function<void()>& fn) const;
    Handle track(std::shared_ptr<Slot> slot, Handle h);
    void prune();

    Setup setup_;
    QPointer<Node> root_;
    bool stopped_ = false;
    std::vector<std::pair<Handle, std::shared_ptr<Slot>>> slots_;
    struct LoadEntry {
        QPointer<QNetworkReply> reply;
        Handle handle;
        std::shared_ptr<Slot> slot;
    };
    std::vector<LoadEntry> loads_;
    std::vector<QPointer<QTcpSocket>> sockets_;
    std::vector<QPointer<QObject>> owned_;
    QNetworkAccessManager* ownNetwork_ = nullptr;
};
