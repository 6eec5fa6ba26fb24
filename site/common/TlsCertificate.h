#pragma once
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <functional>

// The site's self-signed certificate and key, kept together in one PEM file
// of the data folder. Made with the openssl command on the first TLS start
// and reused while it stays readable, unexpired and names the listen address.
class TlsCertificate {
public:
    static constexpr const char* FILE_NAME = "site-tls.pem";

    // Loads the file or makes a new one; false with `error` when neither works.
    bool prepare(const QString& dataDir, const QHostAddress& address, const std::function<void(const QString&)>& log,
                 QString& error);

    const QSslCertificate& certificate() const { return cert_; }
    const QSslKey& key() const { return key_; }
    static QString path(const QString& dataDir);

private:
    // Empty when the file holds a usable pair for `address`, else why not.
    QString load(const QString& file, const QHostAddress& address);
    bool generate(const QString& dataDir, const QHostAddress& address, QString& error);

    QSslCertificate cert_;
    QSslKey key_;
};
