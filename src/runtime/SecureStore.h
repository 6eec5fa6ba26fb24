#pragma once
#include "runtime/Clock.h"
#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace QKeychain {
class Job;
}

// The device's secure store of byte items, one item per name. Each call
// starts a job that ends in exactly one call of its callback, on the app's
// thread; no call waits or runs an event loop. A store that knows the
// answer at once may call back before the call returns.
class SecureStore {
public:
    enum class Read { Found, Missing, Failed };
    using ReadDone = std::function<void(Read result, const QByteArray& data)>;
    using Done = std::function<void(bool ok)>;

    virtual ~SecureStore() = default;

    // False when the device offers no usable store (checked cheaply).
    virtual bool available() = 0;
    virtual void read(const QString& name, ReadDone done) = 0;
    virtual void write(const QString& name, const QByteArray& data, Done done) = 0;
    // Ok also when there was no such item.
    virtual void remove(const QString& name, Done done) = 0;
};

// The platform keychain through QtKeychain. On Linux the store is only
// tried when a secret service is on the session bus. A missing backend or
// a job with no answer within the limit turns the store off for the run;
// other failures fail that job only.
class KeychainSecureStore : public SecureStore {
public:
    explicit KeychainSecureStore(const QString& service = QStringLiteral("vornak"), int limitMs = 3000);
    ~KeychainSecureStore() override;

    bool available() override;
    void read(const QString& name, ReadDone done) override;
    void write(const QString& name, const QByteArray& data, Done done) override;
    void remove(const QString& name, Done done) override;

    // Drops the callbacks of jobs still running and turns the store off.
    void end();

private:
    struct Outcome;
    using Finished = std::function<void(const Outcome&)>;
    bool probe();
    void giveUp(const QString& why);
    void launch(QKeychain::Job* job, Finished finished);
    bool fatal(const Outcome& out);
    static void reconnect();

    QString service_;
    int limitMs_;
    int state_ = 0;  // 0 unknown, 1 usable, -1 off
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::map<quint64, Handle> limits_;  // running jobs' time limits
    quint64 nextJob_ = 0;
};
