#include "common/TlsCertificate.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QSslSocket>
#include <QTemporaryDir>

namespace {
constexpr int VALID_DAYS = 825;
constexpr int OPENSSL_WAIT_MS = 60000;

QSslKey parseKey(const QByteArray& pem)
{
    for (QSsl::KeyAlgorithm a : {QSsl::Ec, QSsl::Rsa}) {
        QSslKey k(pem, a, QSsl::Pem, QSsl::PrivateKey);
        if (!k.isNull())
            return k;
    }
    return {};
}

QStringList namesFor(const QHostAddress& address)
{
    QStringList names{QStringLiteral("IP:127.0.0.1"), QStringLiteral("IP:::1"), QStringLiteral("DNS:localhost")};
    const QString own = QStringLiteral("IP:") + address.toString();
    if (!address.isNull() && address != QHostAddress::Any && address != QHostAddress::AnyIPv6
        && address != QHostAddress::AnyIPv4 && !names.contains(own))
        names.append(own);
    return names;
}
}

QString TlsCertificate::path(const QString& dataDir)
{
    return QDir(dataDir).filePath(QLatin1String(FILE_NAME));
}

bool TlsCertificate::prepare(const QString& dataDir, const QHostAddress& address,
                             const std::function<void(const QString&)>& log, QString& error)
{
    if (!QSslSocket::supportsSsl()) {
        error = QStringLiteral("TLS: o Qt desta maquina nao tem suporte a TLS");
        return false;
    }
    const QString file = path(dataDir);
    if (QFile::exists(file)) {
        const QString why = load(file, address);
        if (why.isEmpty()) {
            log(QStringLiteral("site: certificado TLS reaproveitado de %1").arg(file));
            return true;
        }
        log(QStringLiteral("site: certificado TLS refeito (%1)").arg(why));
    }
    if (!generate(dataDir, address, error))
        return false;
    const QString why = load(file, address);
    if (!why.isEmpty()) {
        error = QStringLiteral("TLS: o certificado gerado nao serve (%1)").arg(why);
        return false;
    }
    log(QStringLiteral("site: certificado TLS novo em %1").arg(file));
    return true;
}

QString TlsCertificate::load(const QString& file, const QHostAddress& address)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return f.errorString();
    const QByteArray pem = f.readAll();
    const QList<QSslCertificate> certs = QSslCertificate::fromData(pem, QSsl::Pem);
    const QSslKey key = parseKey(pem);
    if (certs.isEmpty() || certs.first().isNull() || key.isNull())
        return QStringLiteral("arquivo ilegivel");
    // Peers check validity against their real clocks, so the real clock decides here too.
    if (certs.first().expiryDate() < QDateTime::currentDateTimeUtc().addDays(1))
        return QStringLiteral("vencido");
    const auto alt = certs.first().subjectAlternativeNames();
    for (const QString& name : namesFor(address)) {
        const bool ip = name.startsWith(QLatin1String("IP:"));
        const QString value = name.mid(ip ? 3 : 4);
        bool found = false;
        for (const QString& have : alt.values(ip ? QSsl::IpAddressEntry : QSsl::DnsEntry))
            found = found || (ip ? QHostAddress(have) == QHostAddress(value) : have == value);
        if (!found)
            return QStringLiteral("nao cobre %1").arg(value);
    }
    cert_ = certs.first();
    key_ = key;
    return {};
}

bool TlsCertificate::generate(const QString& dataDir, const QHostAddress& address, QString& error)
{
    // openssl writes into a private scratch folder; the pair reaches the data
    // folder in one atomic save, so a failed run leaves nothing half made.
    QTemporaryDir scratch(QDir(dataDir).filePath(QStringLiteral("tls-XXXXXX")));
    if (!scratch.isValid()) {
        error = QStringLiteral("TLS: nao deu para criar uma pasta temporaria em %1").arg(dataDir);
        return false;
    }
    const QString keyFile = scratch.filePath(QStringLiteral("key.pem"));
    const QString certFile = scratch.filePath(QStringLiteral("cert.pem"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
             QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
             QStringLiteral("-days"), QString::number(VALID_DAYS), QStringLiteral("-subj"),
             QStringLiteral("/CN=Vornak site de demonstracao"), QStringLiteral("-addext"),
             QStringLiteral("subjectAltName=") + namesFor(address).join(QLatin1Char(',')), QStringLiteral("-keyout"),
             keyFile, QStringLiteral("-out"), certFile});
    if (!p.waitForStarted(OPENSSL_WAIT_MS)) {
        error = QStringLiteral("TLS: nao deu para rodar o openssl (%1); rode scripts/setup").arg(p.errorString());
        return false;
    }
    if (!p.waitForFinished(OPENSSL_WAIT_MS) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        error = QStringLiteral("TLS: o openssl falhou: %1").arg(QString::fromLocal8Bit(p.readAll()).trimmed());
        return false;
    }
    QFile k(keyFile), c(certFile);
    if (!k.open(QIODevice::ReadOnly) || !c.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("TLS: o openssl nao deixou a chave e o certificado");
        return false;
    }
    QSaveFile out(path(dataDir));
    if (!out.open(QIODevice::WriteOnly)) {
        error = QStringLiteral("TLS: nao deu para gravar %1 (%2)").arg(path(dataDir), out.errorString());
        return false;
    }
    // The file holds the private key: owner only.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    out.write(k.readAll());
    out.write(c.readAll());
    if (!out.commit()) {
        error = QStringLiteral("TLS: nao deu para gravar %1 (%2)").arg(path(dataDir), out.errorString());
        return false;
    }
    return true;
}
