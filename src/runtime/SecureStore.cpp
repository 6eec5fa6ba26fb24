#include "runtime/SecureStore.h"
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QtGlobal>
#include <qt6keychain/keychain.h>
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#endif
#include <QDebug>

struct KeychainSecureStore::Outcome {
    bool done = false;
    QKeychain::Error error = QKeychain::NoError;
    QString text;
    QByteArray data;
};

KeychainSecureStore::KeychainSecureStore(const QString& service, int limitMs)
    : service_(service), limitMs_(limitMs)
{
}

KeychainSecureStore::~KeychainSecureStore() = default;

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
    if (state_ == 0)
        state_ = (QCoreApplication::instance() && probe()) ? 1 : -1;
    return state_ > 0;
}

void KeychainSecureStore::giveUp(const QString& why)
{
    qWarning().noquote() << "secure store off:" << why;
    state_ = -1;
}

template <class J>
std::shared_ptr<KeychainSecureStore::Outcome> KeychainSecureStore::run(J* job)
{
    // The job may outlive this call after a time-out; it then deletes itself
    // and writes only into the shared outcome.
    auto out = std::make_shared<Outcome>();
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [out, &loop](QKeychain::Job* j) {
        out->done = true;
        out->error = j->error();
        out->text = j->errorString();
        if (auto* r = qobject_cast<QKeychain::ReadPasswordJob*>(j))
            out->data = r->binaryData();
        loop.quit();
    });
    job->start();
    if (!out->done) {
        QTimer::singleShot(limitMs_, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!out->done)
        giveUp(QStringLiteral("no answer in %1 ms").arg(limitMs_));
    return out;
}

SecureStore::Read KeychainSecureStore::read(const QString& name, QByteArray* data)
{
    if (!available())
        return Read::Failed;
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setKey(name);
    auto out = run(job);
    if (!out->done)
        return Read::Failed;
    if (out->error == QKeychain::EntryNotFound)
        return Read::Missing;
    if (out->error != QKeychain::NoError) {
        if (out->error == QKeychain::NoBackendAvailable || out->error == QKeychain::NotImplemented)
            giveUp(out->text);
        return Read::Failed;
    }
    if (data)
        *data = out->data;
    return Read::Found;
}

bool KeychainSecureStore::write(const QString& name, const QByteArray& data)
{
    if (!available())
        return false;
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setKey(name);
    job->setBinaryData(data);
    auto out = run(job);
    if (out->done && (out->error == QKeychain::NoBackendAvailable || out->error == QKeychain::NotImplemented))
        giveUp(out->text);
    return out->done && out->error == QKeychain::NoError;
}

bool KeychainSecureStore::remove(const QString& name)
{
    if (!available())
        return false;
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setKey(name);
    auto out = run(job);
    if (out->done && (out->error == QKeychain::NoBackendAvailable || out->error == QKeychain::NotImplemented))
        giveUp(out->text);
    return out->done && (out->error == QKeychain::NoError || out->error == QKeychain::EntryNotFound);
}
