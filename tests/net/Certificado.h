/*
 * Runs the openssl program to write a key and a certificate into a temporary directory, then loads
 * both into the two fields; gerar must return true before they are used.
 */
#pragma once
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>

// A throw-away self-signed certificate for 127.0.0.1, made with openssl.
struct Certificado {
    QSslCertificate certificado;
    QSslKey chave;

    bool gerar()
    {
        QTemporaryDir dir;
        QProcess p;
        p.start(QStringLiteral("openssl"),
                {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
                 "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", dir.filePath("k.pem"),
                 "-out", dir.filePath("c.pem")});
        if (!p.waitForFinished(60000) || p.exitCode() != 0)
            return false;
        QFile c(dir.filePath("c.pem")), k(dir.filePath("k.pem"));
        if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly))
            return false;
        // Both files are read into memory here, as the directory and its files vanish when dir
        // goes out of scope.
        certificado = QSslCertificate(c.readAll());
        chave = QSslKey(k.readAll(), QSsl::Ec);
        return !certificado.isNull() && !chave.isNull();
    }
};
