#pragma once
#include "runtime/SecureStore.h"
#include <QMap>

// In-memory secure store for tests, with switches for the ways a real one fails.
class MemorySecureStore : public SecureStore {
public:
    bool available() override { return usable; }
    Read read(const QString& name, QByteArray* data) override
    {
        if (!usable || failReads)
            return Read::Failed;
        if (!items.contains(name))
            return Read::Missing;
        *data = items.value(name);
        return Read::Found;
    }
    bool write(const QString& name, const QByteArray& data) override
    {
        if (!usable || failWrites)
            return false;
        items.insert(name, data);
        return true;
    }
    bool remove(const QString& name) override
    {
        if (!usable)
            return false;
        items.remove(name);
        return true;
    }

    QMap<QString, QByteArray> items;
    bool usable = true;
    bool failReads = false;
    bool failWrites = false;
};
