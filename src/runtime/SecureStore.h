#pragma once
#include <QByteArray>
#include <QString>
#include <memory>

// The device's secure store of byte items, one item per name.
// Calls answer synchronously; an implementation must never hang on them.
class SecureStore {
public:
    enum class Read { Found, Missing, Failed };

    virtual ~SecureStore() = default;

    // False when the device offers no usable store (checked cheaply).
    virtual bool available() = 0;
    virtual Read read(const QString& name, QByteArray* data) = 0;
    virtual bool write(const QString& name, const QByteArray& data) = 0;
    // True also when there was no such item.
    virtual bool remove(const QString& name) = 0;
};

// The platform keychain through QtKeychain. On Linux the store is only
// tried when a secret service is on the session bus; any failure or a
// call that takes longer than the limit turns the store off for the run.
class KeychainSecureStore : public SecureStore {
public:
    explicit KeychainSecureStore(const QString& service = QStringLiteral("vornak"), int limitMs = 3000);
    ~KeychainSecureStore() override;

    bool available() override;
    Read read(const QString& name, QByteArray* data) override;
    bool write(const QString& name, const QByteArray& data) override;
    bool remove(const QString& name) override;

private:
    struct Outcome;
    bool probe();
    void giveUp(const QString& why);
    template <class J> std::shared_ptr<Outcome> run(J* job);

    QString service_;
    int limitMs_;
    int state_ = 0;  // 0 unknown, 1 usable, -1 off
};
