/*
 * Wraps one TCP socket at a time and passes its events on as signals. connect() discards the
 * previous socket before asking the services for a new one, and closing_ separates a local close
 * from one by the far end.
 */
#include "JsSocket.h"
#include "runtime/ModuleServices.h"
#include <QTcpSocket>

JsSocket::JsSocket(ModuleServices* services, QObject* parent) : QObject(parent), services_(services) {}

JsSocket::~JsSocket()
{
    close();
}

bool JsSocket::isConnected() const
{
    return socket_ && socket_->state() == QAbstractSocket::ConnectedState;
}

void JsSocket::connect(const QString& host, int port)
{
    close();
    closing_ = false;
    if (!services_ || !(socket_ = services_->createSocket())) {
        emit ioError(QStringLiteral("sem socket"));
        return;
    }
    if (services_)
        services_->log(QStringLiteral("socket do jogo: %1:%2").arg(host).arg(port));
    QTcpSocket* s = socket_;
    QObject::connect(s, &QTcpSocket::connected, this, &JsSocket::connected);
    QObject::connect(s, &QTcpSocket::readyRead, this, &JsSocket::readyRead);
    QObject::connect(s, &QTcpSocket::disconnected, this, [this] {
        if (!closing_)
            emit closed();
    });
    QObject::connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError e) {
        // The far end closing is reported by closed(), not as an error.
        if (e != QAbstractSocket::RemoteHostClosedError && !closing_)
            emit ioError(s->errorString());
    });
    // Bounding before the cast stops wrap-around: 65616 would otherwise become port 80.
    s->connectToHost(host, quint16(qBound(0, port, 65535)));
}

void JsSocket::close()
{
    closing_ = true;
    if (QTcpSocket* s = socket_) {
        socket_ = nullptr;
        // Detached before abort(), so a local close emits nothing. Unsent data is dropped, and
        // deletion is deferred because close() may run inside one of the socket's own signals.
        s->disconnect(this);
        s->abort();
        s->deleteLater();
    }
}

void JsSocket::writeBytes(const QByteArray& bytes)
{
    // Bytes written before the connection is up are dropped, not queued.
    if (isConnected())
        socket_->write(bytes);
}

void JsSocket::flush()
{
    if (socket_)
        socket_->flush();
}

QByteArray JsSocket::readAll()
{
    return socket_ ? socket_->readAll() : QByteArray();
}
