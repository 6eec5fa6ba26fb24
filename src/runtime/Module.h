#pragma once
#include "runtime/ClassSpace.h"
#include "runtime/ModuleServices.h"
#include "runtime/Node.h"
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>

class Clock;
class Node;
class QNetworkAccessManager;

// How to load one module.
struct ModuleOptions {
    QString name = QStringLiteral("module");   // for logs and notices
    QString file;                              // the file it came from, for the space's guard
    QByteArray publicKey;                      // 32 bytes; empty: the key built in
    Node* displayParent = nullptr;             // where display() goes; null: detached
    Clock* clock = nullptr;                    // null: Runtime::clock()
    QNetworkAccessManager* network = nullptr;  // null: the module's own
    QString storageFolder;                     // see ModuleServices::Setup
    qint64 maxBytes = qint64(256) << 20;       // decompressed size cap
    std::function<void(const QString&)> log;   // null: qInfo
    bool namedLog = true;                      // the module's own lines start with its name
    // Errors its callbacks (timers, frames, loads) throw; null: the runtime's handler.
    std::function<void(const UncaughtError&)> onError;
};

// One signed module loaded into a class space: the handle that owns the
// library and everything it started.
//
// load(file) runs, in order: the container check, decompression under a
// size cap (the declared length bounds the output but never sizes an
// allocation), the Ed25519 signature check against the build's public key,
// the library written to a memfd and dlopen'ed RTLD_LOCAL from
// /proc/self/fd/N, then the entry (ModuleEntry.h) called with the space and
// the module's own ModuleServices. Decompression and the signature check
// run off the main thread; dlopen and the entry run on it.
//
// Exactly one notice per load, always asynchronous: loaded() or
// failed(reason) with a plain English text. A failed load leaves nothing
// loaded: no class of the module, nothing it started, no mapping.
//
// unload() stops the module's callbacks at once, then on the next turn of
// the event loop (so that no module code is on the stack) frees every node,
// timer, frame listener, socket, load and object it made, destroys the class
// objects it defined (also those defined without its tag, and the nodes of
// its classes hung outside its display, both found by where their
// QMetaObject lives), runs pending deleteLater()s, takes its types out of
// Qt's type table, dlclose's and checks that the library is gone (dlopen
// RTLD_NOLOAD answers null); unloaded(gone) follows. Deleting the handle
// does all of that at once: never delete it from inside the module's own
// callbacks.

class Module : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 DEFAULT_MAX_BYTES = qint64(256) << 20;

    using Options = ModuleOptions;

    enum class State { Idle, Loading, Loaded, Failed, Unloading, Unloaded };

    explicit Module(ClassSpace* space, Options options = Options(), QObject* parent = nullptr);
    ~Module() override;

    // Once per handle; a second call is refused (logged, no notice).
    void load(const QByteArray& file);
    void unload();

    State state() const { return state_; }
    QString name() const { return options_.name; }
    QString error() const { return error_; }
    ClassSpace* space() const { return space_; }
    ModuleServices* services() const { return services_.get(); }
    // Steps reached, in order: "container", "inflate", "signature",
    // "dlopen", "entry" (diagnostics and tests).
    QStringList steps() const { return steps_; }
    // After unloaded(): whether the library really left the process.
    bool gone() const { return gone_; }

    // The Ed25519 public key this build signs its modules with.
    static QByteArray builtInKey();

signals:
    void loaded();
    void failed(const QString& reason);
    void unloaded(bool gone);

private:
    struct Job;
    void verified(const QByteArray& library, const QByteArray& signature, const QString& error);
    bool allowed(const QByteArray& signature, QString* why);
    bool open(const QByteArray& library, QString* why);
    void finish(bool ok, const QString& reason);
    void teardown();
    bool inLibrary(const void* address) const;
    void removeStrayNodes();
    void log(const QString& line) const;

    QPointer<ClassSpace> space_;
    Options options_;
    State state_ = State::Idle;
    QString error_;
    QStringList steps_;
    bool finished_ = false;
    bool gone_ = false;
    std::unique_ptr<ModuleServices> services_;
    std::shared_ptr<Job> job_;
    void* library_ = nullptr;
    const void* anchor_ = nullptr;  // an address inside the library
    QPointer<Node> displayParent_;
    int fd_ = -1;
};
