#pragma once
#include "runtime/SecureStore.h"
#include <QMap>
#include <QObject>
#include <QTimer>
#include <memory>

// In-memory secure store for tests, with switches for the ways a real one
// fails. It answers at once unless `later` is set: then each answer comes
// on a later turn of the event loop, as a real keychain's does.
class MemorySecureStore : public SecureStore {
public:
    MemorySecureStore() = default;
    MemorySecureStore& operator=(const MemorySecureStore& other)
    {
        items = other.items;
        usable = other.usable;
        failReads = other.failReads;
        failWrites = other.failWrites;
        later = other.later;
        jobs = 0;
        alive_ = std::make_shared<bool>(true);  // answers still due to the old state are dropped
        return *this;
    }

    bool available() override { return usable; }
    void read(const QString& name, ReadDone done) override
    {
        answer([this, name, done] {
            ++jobs;
            if (!usable || failReads)
                done(Read::Failed, QByteArray());
            else if (!items.contains(name))
                done(Read::Missing, QByteArray());
            else
                done(Read::Found, items.value(name));
        });
    }
    void write(const QString& name, const QByteArray& data, Done done) override
    {
        answer([this, name, data, done] {
            ++jobs;
            if (!usable || failWrites) {
                done(false);
                return;
            }
            items.insert(name, data);
            done(true);
        });
    }
    void remove(const QString& name, Done done) override
    {
        answer([this, name, done] {
            ++jobs;
            if (!usable) {
                done(false);
                return;
            }
            items.remove(name);
            done(true);
        });
    }

    QMap<QString, QByteArray> items;
    bool usable = true;
    bool failReads = false;
    bool failWrites = false;
    bool later = false;
    int jobs = 0;  // jobs answered

private:
    template <class F>
    void answer(F f)
    {
        if (!later) {
            f();
            return;
        }
        std::weak_ptr<bool> alive = alive_;
        QTimer::singleShot(0, [alive, f] {
            if (!alive.expired())
                f();
        });
    }
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
