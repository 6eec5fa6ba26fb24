#include "runtime/Module.h"
#include "runtime/ClassSpace.h"
#include "runtime/ModuleContainer.h"
#include "runtime/ModuleEntry.h"
#include "runtime/ModuleSignature.h"
#include "ModuleKey.h"
#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsScene>
#include <QLoggingCategory>
#include <QMetaType>
#include <QThreadPool>
#include <dlfcn.h>
#include <exception>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

// Work handed to the pool: the container and the signature, no Qt objects.
// `owner` is touched only on the main thread; null means nobody waits.
struct Module::Job {
    QByteArray file;
    QByteArray key;
    qint64 maxBytes = 0;
    QStringList steps;
    QByteArray library;
    QByteArray signature;
    QString error;
    Module* owner = nullptr;

    void run()
    {
        steps << QStringLiteral("container") << QStringLiteral("inflate");
        ModuleContainer::Opened o = ModuleContainer::open(file, maxBytes);
        file.clear();
        if (!o.ok) {
            error = o.error;
            return;
        }
        steps << QStringLiteral("signature");
        if (!ModuleSignature::verify(o.library, o.signature, key)) {
            error = QStringLiteral("signature does not match this build's key");
            return;
        }
        library = std::move(o.library);
        signature = std::move(o.signature);
    }
};

namespace {
// Qt keeps a pointer to every type it has been asked about (a property of
// a module's own type read once is enough), and a module's types live in
// its library. QMetaType::unregisterMetaType drops such an entry but is
// private; an explicit instantiation may name a private member, so this
// takes its address the one way the language allows.
using Unregister = void (*)(QMetaType);
Unregister unregisterMetaType();
template<Unregister F>
struct Access {
    friend Unregister unregisterMetaType() { return F; }
};
template struct Access<&QMetaType::unregisterMetaType>;

// Takes every type whose description lies in the library holding `anchor`
// out of Qt's type table; answers how many.
int forgetTypesOf(const void* anchor)
{
    Dl_info home;
    if (!anchor || !dladdr(anchor, &home))
        return 0;
    int forgotten = 0;
    // Looking up an id nobody holds warns; the scan expects many of those.
    QLoggingCategory* plain = QLoggingCategory::defaultCategory();
    const bool warned = plain && plain->isWarningEnabled();
    if (plain)
        plain->setEnabled(QtWarningMsg, false);
    // Custom ids are handed out one after another from User + 1, holes
    // refilled first; a long gap means the table has ended.
    for (int id = QMetaType::User + 1, gap = 0; gap < 1024; ++id) {
        const QMetaType t(id);
        if (!t.isValid()) {
            ++gap;
            continue;
        }
        gap = 0;
        Dl_info where;
        // A description that does not carry its own id is an earlier library's, left at an
        // address this one now occupies: unregistering it would index the table by garbage.
        if (dladdr(t.iface(), &where) && where.dli_fbase == home.dli_fbase
            && t.iface()->typeId.loadRelaxed() == id) {
            unregisterMetaType()(t);
            ++forgotten;
        }
    }
    if (plain)
        plain->setEnabled(QtWarningMsg, warned);
    return forgotten;
}
}  // namespace

QByteArray Module::builtInKey()
{
    return QByteArray(reinterpret_cast<const char*>(kModulePublicKey), int(sizeof kModulePublicKey));
}

Module::Module(ClassSpace* space, Options options, QObject* parent)
    : QObject(parent), space_(space), options_(std::move(options)), displayParent_(options_.displayParent)
{
}

Module::~Module()
{
    if (job_)
        job_->owner = nullptr;
    if (library_ || services_) {
        // No later turn of the loop for us: free everything now.
        if (services_)
            services_->stop();
        teardown();
    }
}

void Module::log(const QString& line) const
{
    const QString text = QStringLiteral("module ") + options_.name + QStringLiteral(": ") + line;
    if (options_.log)
        options_.log(text);
    else
        qInfo().noquote() << text;
}

void Module::load(const QByteArray& file)
{
    if (state_ != State::Idle) {
        log(QStringLiteral("second load refused"));
        return;
    }
    state_ = State::Loading;
    auto job = std::make_shared<Job>();
    job->file = file;
    job->key = options_.publicKey.isEmpty() ? builtInKey() : options_.publicKey;
    job->maxBytes = options_.maxBytes;
    job->owner = this;
    job_ = job;
    QThreadPool::globalInstance()->start([job] {
        job->run();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [job] {
                if (job->owner)
                    job->owner->verified(job->library, job->signature, job->error);
            },
            Qt::QueuedConnection);
    });
}

void Module::verified(const QByteArray& library, const QByteArray& signature, const QString& error)
{
    steps_ += job_->steps;
    job_->owner = nullptr;
    job_.reset();
    if (!error.isEmpty()) {
        finish(false, error);
        return;
    }
    if (!space_) {
        finish(false, QStringLiteral("its class space is gone"));
        return;
    }
    QString why;
    if (!allowed(signature, &why)) {
        finish(false, why);
        return;
    }
    if (!open(library, &why)) {
        teardown();
        finish(false, why);
        return;
    }
    finish(true, QString());
}

bool Module::allowed(const QByteArray& signature, QString* why)
{
    const ClassSpace::ModuleGuard guard = space_->moduleGuard();
    if (!guard)
        return true;
    const ModuleCheck check{options_.name, options_.file.isEmpty() ? options_.name : options_.file, signature};
    bool ok = false;
    try {
        ok = guard(check, why);
    } catch (...) {
        ok = false;
    }
    if (!ok && why->isEmpty())
        *why = QStringLiteral("refused by its class space");
    if (ok && !space_) {
        *why = QStringLiteral("its class space is gone");
        return false;
    }
    return ok;
}

bool Module::open(const QByteArray& library, QString* why)
{
    steps_ << QStringLiteral("dlopen");
    fd_ = memfd_create(("vornak-" + options_.name.toUtf8()).constData(), MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd_ < 0) {
        *why = QStringLiteral("no memory file for the library");
        return false;
    }
    for (qint64 done = 0; done < library.size();) {
        const ssize_t n = ::write(fd_, library.constData() + done, size_t(library.size() - done));
        if (n <= 0) {
            *why = QStringLiteral("could not write the library to memory");
            return false;
        }
        done += n;
    }
    // Sealed, the bytes that passed the signature check are the bytes that run.
    if (fcntl(fd_, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        *why = QStringLiteral("could not seal the library in memory");
        return false;
    }
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd_);
    library_ = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        *why = QStringLiteral("the library does not load: ") + QString::fromLocal8Bit(dlerror());
        return false;
    }
    auto entry = reinterpret_cast<ModuleEntryFn>(dlsym(library_, VORNAK_MODULE_ENTRY_SYMBOL));
    anchor_ = reinterpret_cast<const void*>(entry);
    if (!entry) {
        *why = QStringLiteral("the library has no entry " VORNAK_MODULE_ENTRY_SYMBOL);
        return false;
    }
    ModuleServices::Setup setup;
    setup.name = options_.name;
    setup.space = space_;
    setup.clock = options_.clock;
    setup.displayParent = options_.displayParent;
    setup.network = options_.network;
    setup.storageFolder = options_.storageFolder;
    setup.log = options_.log;
    setup.namedLog = options_.namedLog;
    setup.onError = options_.onError;
    services_ = std::make_unique<ModuleServices>(std::move(setup));
    steps_ << QStringLiteral("entry");
    try {
        ClassSpace::OwnerScope scope(space_, services_->owner());
        entry(*space_, *services_);
    } catch (const std::exception& e) {
        *why = QStringLiteral("the entry failed: ") + QString::fromUtf8(e.what());
        return false;
    } catch (...) {
        *why = QStringLiteral("the entry failed");
        return false;
    }
    return true;
}

void Module::finish(bool ok, const QString& reason)
{
    if (finished_) {
        log(QStringLiteral("second finish refused (%1)").arg(ok ? QStringLiteral("ok") : reason));
        return;
    }
    finished_ = true;
    if (ok) {
        state_ = State::Loaded;
        log(QStringLiteral("loaded"));
        emit loaded();
    } else {
        if (state_ == State::Loading)
            state_ = State::Failed;
        error_ = reason;
        log(QStringLiteral("failed: ") + reason);
        emit failed(reason);
    }
}

void Module::unload()
{
    switch (state_) {
    case State::Unloading:
    case State::Unloaded:
        return;
    case State::Idle:
    case State::Failed:
        state_ = State::Unloaded;
        gone_ = true;
        QMetaObject::invokeMethod(this, [this] { emit unloaded(true); }, Qt::QueuedConnection);
        return;
    case State::Loading:
        if (job_)
            job_->owner = nullptr;
        job_.reset();
        state_ = State::Unloaded;
        gone_ = true;
        QMetaObject::invokeMethod(this, [this] {
            finish(false, QStringLiteral("unloaded before it finished loading"));
            emit unloaded(true);
        }, Qt::QueuedConnection);
        return;
    case State::Loaded:
        break;
    }
    state_ = State::Unloading;
    log(QStringLiteral("unloading"));
    services_->stop();
    // The module may be on the stack right now (it asked to leave): free
    // its code only from a fresh turn of the loop.
    QMetaObject::invokeMethod(this, [this] {
        teardown();
        state_ = State::Unloaded;
        log(gone_ ? QStringLiteral("unloaded") : QStringLiteral("unloaded, but the library is still mapped"));
        emit unloaded(gone_);
    }, Qt::QueuedConnection);
}

bool Module::inLibrary(const void* address) const
{
    Dl_info home, where;
    return anchor_ && address && dladdr(anchor_, &home) && dladdr(address, &where) && where.dli_fbase == home.dli_fbase;
}

// Nodes of the module's own classes that it hung outside its display()
// would be drawn by unmapped code: find them in the tree (or the scene)
// around the display parent.
void Module::removeStrayNodes()
{
    Node* parent = displayParent_ ? displayParent_.data() : nullptr;
    if (!parent)
        return;
    QList<QGraphicsItem*> items;
    if (QGraphicsScene* scene = parent->scene()) {
        items = scene->items();
    } else {
        QList<QGraphicsItem*> todo{parent};
        while (!todo.isEmpty()) {
            QGraphicsItem* it = todo.takeLast();
            items << it;
            todo << it->childItems();
        }
    }
    std::vector<QPointer<QGraphicsObject>> stray;
    for (QGraphicsItem* it : items) {
        QGraphicsObject* o = it->toGraphicsObject();
        if (o && inLibrary(o->metaObject()))
            stray.emplace_back(o);
    }
    int n = 0;
    for (auto& o : stray) {
        if (o) {
            delete o.data();
            ++n;
        }
    }
    if (n)
        log(QStringLiteral("%1 of its nodes were outside its display; removed").arg(n));
}

void Module::teardown()
{
    if (space_ && services_)
        space_->dropOwner(services_->owner());
    if (anchor_)
        removeStrayNodes();
    if (space_ && anchor_) {
        // Classes of the module defined without its tag (after the entry,
        // or in another space of the tree) would outlive its code.
        ClassSpace* root = space_;
        while (root->parentSpace())
            root = root->parentSpace();
        const int n = root->dropMatching([this](const QMetaObject* meta) { return inLibrary(meta); });
        if (n)
            log(QStringLiteral("%1 of its classes were defined without its tag; dropped too").arg(n));
    }
    if (services_)
        services_->free();
    services_.reset();
    // A node the module destroy()ed is still waiting to be deleted; its
    // destructor is module code.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gone_ = true;
    if (library_) {
        if (const int n = forgetTypesOf(anchor_))
            log(QStringLiteral("%1 of its types taken out of Qt's type table").arg(n));
        anchor_ = nullptr;
        dlclose(library_);
        library_ = nullptr;
        const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd_);
        if (void* still = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
            dlclose(still);
            gone_ = false;
        }
    }
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}
