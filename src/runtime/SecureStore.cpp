/*
 * Reads, writes and removes keychain items through asynchronous QtKeychain jobs. Each operation
 * first asks available(), then launch() starts the job beside a time limit from the runtime clock,
 * and the first of the two to finish settles it. The outcome passes through fatal(), which may
 * turn the whole store off, before the caller's callback hears the result. state_ goes from
 * unknown to usable or off, and never back from off.
 */
#include "runtime/SecureStore.h"
#include "runtime/Runtime.h"
#include <QCoreApplication>
#include <QtGlobal>
#include <qt6keychain/keychain.h>
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QLibrary>
#endif
#include <QDebug>

// A default Outcome stands for a timeout, and its error reads NoError, so answered has to be
// checked first.
struct KeychainSecureStore::Outcome {
    bool answered = false;  // false: the time limit passed first
    QKeychain::Error error = QKeychain::NoError;
    QString text;
    QByteArray data;
};

KeychainSecureStore::KeychainSecureStore(const QString& service, int limitMs)
    : service_(service), limitMs_(limitMs)
{
}

KeychainSecureStore::~KeychainSecureStore() { end(); }

void KeychainSecureStore::end()
{
    alive_ = std::make_shared<bool>(true);  // running jobs find the old one gone
    for (auto& [id, limit] : limits_)
        limit.cancel();
    limits_.clear();
    state_ = -1;
}

bool KeychainSecureStore::probe()
{
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    // Without a secret service a job could wait for bus activation or an
    // unlock prompt; a headless machine simply has none.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QStringList names = {QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.kde.kwalletd5"),
                               QStringLiteral("org.kde.kwalletd6")};
    for (const QString& n : names) {
        // Asks only for a current owner: a service the bus could start but has not started counts
        // as absent.
        if (bus.interface()->isServiceRegistered(n).value())
            return true;
    }
    return false;
#else
    return true;
#endif
}

bool KeychainSecureStore::available()
{
    // Probed once. Asking before the application object exists settles on off for the rest of the
    // run.
    if (state_ == 0)
        state_ = (QCoreApplication::instance() && probe()) ? 1 : -1;
    return state_ > 0;
}

void KeychainSecureStore::giveUp(const QString& why)
{
    if (state_ >= 0)
        qWarning().noquote() << "secure store off:" << why;
    state_ = -1;
}

void KeychainSecureStore::reconnect()
{
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
    // libsecret, which QtKeychain loads, keeps one connection and one
    // session per process; after the service restarts both stay stale and
    // every later job fails. Dropping them makes the next job start afresh.
    using Disconnect = void (*)();
    // Looked up at run time, so a process without libsecret gets null and skips the call.
    if (auto disconnect = reinterpret_cast<Disconnect>(QLibrary::resolve(QStringLiteral("secret-1"), 0, "secret_service_disconnect")))
        disconnect();
#endif
}

bool KeychainSecureStore::fatal(const Outcome& out)
{
    // A missing entry is a normal answer and needs no new connection. A denied access, say,
    // reconnects and then returns false: false means that the store stays on, not that the job
    // succeeded.
    if (out.answered && out.error != QKeychain::NoError && out.error != QKeychain::EntryNotFound)
        reconnect();
    if (!out.answered || out.error == QKeychain::NoBackendAvailable || out.error == QKeychain::NotImplemented) {
        giveUp(out.answered ? out.text : QStringLiteral("no answer in %1 ms").arg(limitMs_));
        return true;
    }
    return false;
}

void KeychainSecureStore::launch(QKeychain::Job* job, Finished finished)
{
    // Whichever comes first, the job's end or its time limit, settles it; a
    // job that answers after its limit deletes itself and is ignored.
    const quint64 id = nextJob_++;
    auto settled = std::make_shared<bool>(false);
    std::weak_ptr<bool> alive = alive_;
    auto settle = [this, id, settled, alive, finished](const Outcome& out) {
        if (*settled)
            return;
        *settled = true;
        // A job can outlive the store, so this check comes before the store's members are touched.
        if (alive.expired())
            return;
        auto it = limits_.find(id);
        if (it != limits_.end()) {
            it->second.cancel();
            limits_.erase(it);
        }
        // Runs last, with this job's limit already gone, so the callback may start another job.
        Runtime::guard([&] { finished(out); });
    };
    job->setAutoDelete(true);
    // Without a backend the job then fails; the fallback would keep the item in plain settings.
    job->setInsecureFallback(false);
    QObject::connect(job, &QKeychain::Job::finished, job, [settle](QKeychain::Job* j) {
        Outcome out;
        out.answered = true;
        out.error = j->error();
        out.text = j->errorString();
        if (auto* r = qobject_cast<QKeychain::ReadPasswordJob*>(j))
            out.data = r->binaryData();
        settle(out);
    });
    // Registered before start(), so a job that finishes at once finds its limit to cancel.
    limits_[id] = Runtime::clock().after(limitMs_, [settle] { settle(Outcome()); });
    job->start();
}

void KeychainSecureStore::read(const QString& name, ReadDone done)
{
    if (!available()) {
        done(Read::Failed, QByteArray());
        return;
    }
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(name);
    launch(job, [this, done](const Outcome& out) {
        // fatal() comes first: a timeout carries NoError and would otherwise be reported as Found
        // with empty data.
        if (fatal(out))
            done(Read::Failed, QByteArray());
        else if (out.error == QKeychain::EntryNotFound)
            done(Read::Missing, QByteArray());
        else if (out.error != QKeychain::NoError)
            done(Read::Failed, QByteArray());
        else
            done(Read::Found, out.data);
    });
}

void KeychainSecureStore::write(const QString& name, const QByteArray& data, Done done)
{
    if (!available()) {
        done(false);
        return;
    }
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(name);
    job->setBinaryData(data);
    // A job past its time limit is not stopped, so false does not prove that nothing was written.
    launch(job, [this, done](const Outcome& out) { done(!fatal(out) && out.error == QKeychain::NoError); });
}

void KeychainSecureStore::remove(const QString& name, Done done)
{
    if (!available()) {
        done(false);
        return;
    }
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(name);
    launch(job, [this, done](const Outcome& out) {
        done(!fatal(out) && (out.error == QKeychain::NoError || out.error == QKeychain::EntryNotFound));
    });
}
