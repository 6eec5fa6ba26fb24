/*
 * Runs a module's timers, frame listeners, downloads, sockets and objects and keeps track of them,
 * so that they can be ended together. Callbacks live in slots held here; the clock and the network
 * replies reach them through weak pointers, wrapped in a guard that catches what they throw.
 * Ending takes two phases: stop() silences everything while module code may still be on the stack,
 * and free() destroys what is left, which has to happen while the library is still mapped. Once
 * stopped_ is set it stays set, and later requests get an empty handle or a null socket.
 */
#include "runtime/ModuleServices.h"
#include "runtime/Device.h"
#include "runtime/Module.h"
#include "runtime/Node.h"
#include "runtime/Runtime.h"
#include <QDebug>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpSocket>
#include <algorithm>

// The module's callback lives here, reached by the clock or a reply through
// a weak pointer: the clock never holds module code, so freeing the slots
// is all it takes to let the module's functions go.
struct ModuleServices::Slot {
    // Timers and frame listeners fill fn; loads fill done and progress instead.
    std::function<void()> fn;
    Done done;
    Progress progress;
};

ModuleServices::ModuleServices(Setup setup, QObject* parent) : QObject(parent), setup_(std::move(setup))
{
    root_ = new Node;
    root_->setName(QStringLiteral("module:") + setup_.name);
    if (setup_.displayParent)
        setup_.displayParent->addChild(root_);
}

ModuleServices::~ModuleServices()
{
    // Module normally makes both calls earlier; repeating them is harmless, since stop() returns
    // on stopped_ and free() finds empty lists.
    stop();
    free();
}

qint64 ModuleServices::now() const { return (setup_.clock ? *setup_.clock : Runtime::clock()).now(); }
qint64 ModuleServices::wallTime() const { return (setup_.clock ? *setup_.clock : Runtime::clock()).wallTime(); }

Handle ModuleServices::track(std::shared_ptr<Slot> slot, Handle h)
{
    prune();
    slots_.emplace_back(h, std::move(slot));
    return h;
}

void ModuleServices::prune()
{
    // Fired one-shots and cancelled handles let their functions go.
    if (slots_.size() < 64)
        return;
    // With 64 entries of which 60 have ended, the next track() cuts the list to 4 and then adds
    // its own. Until such a pass, or free(), an ended timer's function stays in memory.
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const auto& p) { return !p.first.active(); }),
                 slots_.end());
}

// A slot lives only as long as these services, so a live slot means `this` is live too.
std::function<void()> ModuleServices::relay(const std::shared_ptr<Slot>& slot)
{
    std::weak_ptr<Slot> weak = slot;
    return [this, weak] {
        // The locked pointer keeps the function alive for the whole call, even if its entry leaves
        // slots_ meanwhile.
        if (auto s = weak.lock())
            guard(s->fn);
    };
}

void ModuleServices::guard(const std::function<void()>& fn) const
{
    if (!setup_.onError) {
        Runtime::guard(fn);
        return;
    }
    // An exception must not travel on into the clock or Qt's signal delivery, which called us.
    try {
        fn();
    } catch (const std::exception& e) {
        setup_.onError({QString::fromUtf8(e.what()), QString()});
    } catch (...) {
        setup_.onError({QStringLiteral("erro desconhecido"), QString()});
    }
}

Handle ModuleServices::after(qint64 ms, std::function<void()> fn)
{
    if (stopped_ || !fn)
        return Handle();
    auto slot = std::make_shared<Slot>();
    slot->fn = std::move(fn);
    Clock& clock = setup_.clock ? *setup_.clock : Runtime::clock();
    return track(slot, clock.after(ms, relay(slot)));
}

Handle ModuleServices::every(qint64 ms, std::function<void()> fn)
{
    if (stopped_ || !fn)
        return Handle();
    auto slot = std::make_shared<Slot>();
    slot->fn = std::move(fn);
    Clock& clock = setup_.clock ? *setup_.clock : Runtime::clock();
    return track(slot, clock.every(ms, relay(slot)));
}

Handle ModuleServices::onFrame(std::function<void()> fn)
{
    if (stopped_ || !fn)
        return Handle();
    auto slot = std::make_shared<Slot>();
    slot->fn = std::move(fn);
    Clock& clock = setup_.clock ? *setup_.clock : Runtime::clock();
    return track(slot, clock.onFrame(relay(slot)));
}

Handle ModuleServices::get(const QUrl& url, Done done, Progress progress, const Headers& headers)
{
    // done is not called in this case; the empty handle is the only sign.
    if (stopped_)
        return Handle();
    if (!setup_.network && !ownNetwork_)
        ownNetwork_ = new QNetworkAccessManager(this);
    QNetworkAccessManager* net = setup_.network ? setup_.network : ownNetwork_;
    QNetworkRequest req(url);
    for (const auto& [k, v] : headers)
        req.setRawHeader(k, v);
    QNetworkReply* reply = net->get(req);
    auto alive = std::make_shared<bool>(true);
    auto slot = std::make_shared<Slot>();
    slot->done = std::move(done);
    slot->progress = std::move(progress);
    std::weak_ptr<Slot> weak = slot;
    QPointer<QNetworkReply> guard(reply);
    connect(reply, &QNetworkReply::downloadProgress, this, [this, weak, alive, guard](qint64 got, qint64 total) {
        // A cancelled load is aborted here, at its next progress signal. abort() makes the reply
        // emit finished, and that handler disposes of it without calling the module.
        if (!*alive || stopped_) {
            if (guard)
                guard->abort();
            return;
        }
        if (auto s = weak.lock(); s && s->progress)
            this->guard([&] { s->progress(got, total); });
    });
    connect(reply, &QNetworkReply::finished, this, [this, weak, alive, guard] {
        if (!guard)
            return;
        // Comes before the alive check so that cancelled loads are disposed of too; deferred,
        // because the reply is still emitting this signal.
        guard->deleteLater();
        if (!*alive || stopped_)
            return;
        *alive = false;
        Reply r;
        r.status = guard->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.body = guard->readAll();
        for (const auto& pair : guard->rawHeaderPairs())
            r.headers.append(pair);
        // A reply without an HTTP status reads as 0 and so counts as failed. A 304 without a Qt
        // error fails as "HTTP status 304"; a Qt error brings its own text.
        r.ok = guard->error() == QNetworkReply::NoError && r.status >= 200 && r.status < 300;
        if (!r.ok)
            r.error = guard->error() != QNetworkReply::NoError ? guard->errorString()
                                                               : QStringLiteral("HTTP status %1").arg(r.status);
        if (auto s = weak.lock(); s && s->done)
            this->guard([&] { s->done(r); });
    });
    loads_.erase(std::remove_if(loads_.begin(), loads_.end(), [](const LoadEntry& e) { return !e.reply; }),
                 loads_.end());
    Handle h(alive);
    // This entry holds the lasting reference to the slot; without it, done and progress would be
    // gone once get() returns.
    loads_.push_back({guard, h, slot});
    return h;
}

QTcpSocket* ModuleServices::createSocket()
{
    if (stopped_)
        return nullptr;
    sockets_.erase(std::remove(sockets_.begin(), sockets_.end(), nullptr), sockets_.end());
    auto* s = new QTcpSocket(this);
    sockets_.emplace_back(s);
    return s;
}

QObject* ModuleServices::own(QObject* object)
{
    if (!object)
        return nullptr;
    if (stopped_) {
        // Too late to run anything: it goes at once.
        object->deleteLater();
        // The pointer stays valid only until the event loop handles the deferred delete.
        return object;
    }
    owned_.erase(std::remove(owned_.begin(), owned_.end(), nullptr), owned_.end());
    owned_.emplace_back(object);
    return object;
}

QString ModuleServices::storageFolder() const
{
    QString folder = setup_.storageFolder;
    if (folder.isEmpty())
        folder = Runtime::device().storageFolder() + QStringLiteral("/modules/") + setup_.name;
    QDir().mkpath(folder);
    return folder;
}

ModuleOptions ModuleServices::moduleOptions(const QString& name) const
{
    ModuleOptions o;
    o.name = name;
    o.clock = setup_.clock;
    o.network = setup_.network;
    o.displayParent = root_;
    o.log = setup_.log;
    o.onError = setup_.onError;
    // A parent folder "/data/a" and the name "b" give "/data/a/b". An empty one stays empty, so
    // the child falls back to the device folder under its own name.
    if (!setup_.storageFolder.isEmpty())
        o.storageFolder = setup_.storageFolder + QStringLiteral("/") + name;
    return o;
}

void ModuleServices::log(const QString& line) const
{
    const QString text = setup_.namedLog ? setup_.name + QStringLiteral(": ") + line : line;
    if (setup_.log)
        setup_.log(text);
    else
        qInfo().noquote() << text;
}

void ModuleServices::stop()
{
    if (stopped_)
        return;
    // Set before anything is cancelled, so module code that runs during the steps below can't
    // start new work.
    stopped_ = true;
    for (auto& [h, s] : slots_)
        h.cancel();
    for (auto& e : loads_) {
        e.handle.cancel();
        if (e.reply) {
            // abort() emits finished at once; disconnected first, our handler doesn't run, and
            // free() deletes the reply.
            e.reply->disconnect(this);
            e.reply->abort();
        }
    }
    for (auto& s : sockets_) {
        if (s) {
            // Drops the module's connections before the abort can signal them.
            s->disconnect();
            s->abort();
        }
    }
    if (root_) {
        // The nodes live on until free(), so they are hidden and take no input in between.
        root_->setVisible(false);
        root_->setEnabled(false);
    }
}

void ModuleServices::free()
{
    stop();
    // Destroying the functions also destroys what they captured, which can run module code.
    slots_.clear();
    for (auto& e : loads_)
        delete e.reply.data();
    loads_.clear();
    for (auto& s : sockets_)
        delete s.data();
    sockets_.clear();
    // Last owned first: what a module made later may lean on what it made before
    // (a loader's child module logs through the loader).
    while (!owned_.empty()) {
        // A destructor may delete another owned object; its QPointer is then null and the delete
        // does nothing.
        QPointer<QObject> o = owned_.back();
        owned_.pop_back();
        delete o.data();
    }
    delete root_.data();
    root_ = nullptr;
}

int ModuleServices::liveTimers() const
{
    // Repeating timers and frame listeners count as well, since they share slots_.
    return int(std::count_if(slots_.begin(), slots_.end(), [](const auto& p) { return p.first.active(); }));
}

int ModuleServices::liveLoads() const
{
    return int(std::count_if(loads_.begin(), loads_.end(), [](const LoadEntry& e) { return e.reply && e.handle.active(); }));
}

int ModuleServices::liveSockets() const
{
    return int(std::count_if(sockets_.begin(), sockets_.end(), [](const QPointer<QTcpSocket>& s) {
        return s && s->state() != QAbstractSocket::UnconnectedState;
    }));
}
