/*
 * Accepts sockets, admits them through a limiter and gives each admitted one an HttpConnection,
 * which calls back with a request or an upgrade. `connections_` maps sockets to these objects, so
 * that makeResponder() can find them and sweep() can check their deadlines. A connection's onGone
 * removes its entry and returns its limiter slot. For TLS, sslSetup() must run before listen(),
 * which picks the server type.
 */
#include "http/HttpServer.h"
#include "common/DescriptorBudget.h"
#include "http/HttpConnection.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslServer>

HttpServer::HttpServer(const SiteLimits& limits, std::function<qint64()> now,
                       std::function<void(const QString&)> log, SiteScheduler* timers, QObject* parent)
    : QObject(parent),
      limits_(limits),
      now_(std::move(now)),
      log_(std::move(log)),
      limiter_(qMin(limits.maxConnections, DescriptorBudget::share(3)), limits.maxPerAddress),
      timers_(timers),
      sweeper_(timers)
{
    sweeper_.setInterval(limits_.sweepMs);
    connect(&sweeper_, &SiteTimer::timeout, this, &HttpServer::sweep);
}

HttpServer::~HttpServer()
{
    stop();
}

void HttpServer::stop()
{
    sweeper_.stop();
    // The callbacks are dropped first, since deleting the listener destroys the connections, and
    // onGone would then change the map and the limiter during teardown.
    for (HttpConnection* c : std::as_const(connections_))
        c->onGone = nullptr;
    connections_.clear();
    delete listener_.data();  // its sockets, and their connections, go with it
}

void HttpServer::sslSetup(const QSslCertificate& certificate, const QSslKey& key, QSsl::SslProtocol protocol)
{
    ssl_ = QSslConfiguration::defaultConfiguration();
    ssl_.setLocalCertificate(certificate);
    ssl_.setPrivateKey(key);
    ssl_.setProtocol(protocol);
    tls_ = true;
}

quint16 HttpServer::listen(const QHostAddress& address, quint16 port)
{
    QTcpServer* server = nullptr;
    if (tls_) {
        auto* s = new QSslServer(this);
        s->setSslConfiguration(ssl_);
        // A client that never finishes its handshake is dropped like one that never finishes its headers.
        s->setHandshakeTimeout(int(limits_.headMs));
        server = s;
    } else {
        server = new QTcpServer(this);
    }
    // A crowd arriving at once waits in the kernel, not in refused connects.
    server->setListenBacklogSize(1024);
    if (!server->listen(address, port)) {
        listenError_ = server->errorString();
        log_(QStringLiteral("http: nao deu para ouvir: %1").arg(listenError_));
        delete server;
        return 0;
    }
    // Set only after listen() succeeded, so a failed attempt leaves no pointer to the deleted
    // server.
    listener_ = server;
    connect(server, &QTcpServer::pendingConnectionAvailable, this, &HttpServer::acceptPending);
    sweeper_.start();
    return server->serverPort();
}

void HttpServer::acceptPending()
{
    // One signal may stand for several waiting sockets, so the queue is emptied. `listener_` is a
    // QPointer and ends the loop if the server is deleted meanwhile.
    while (listener_ && listener_->hasPendingConnections()) {
        QTcpSocket* socket = listener_->nextPendingConnection();
        if (!socket)
            return;
        // Answers go out as soon as they are written, not after the peer acknowledges the last one.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // Kept as text for onGone: a disconnected socket no longer reports its peer, and release()
        // must get the same key as admit().
        const QString address = socket->peerAddress().toString();
        if (!limiter_.admit(address)) {
            refuseBusy(socket);
            continue;
        }
        auto* c = new HttpConnection(
            socket, limits_, now_, [this](const HttpRequest& r, HttpConnection* c) {
                if (!handleRequest(r, c->socket()))
                    missingHandler(r, c->socket());
            },
            [this](const HttpRequest& r, HttpConnection* c) {
                // Declining here leaves the connection untouched. On acceptance, detach() comes
                // before the handler, so two readers never compete for the socket's bytes.
                if (!onUpgrade_ || !acceptsUpgrade(r))
                    return false;
                QTcpSocket* s = c->socket();
                c->detach();
                onUpgrade_(s);
                return true;
            });
        c->log = log_;
        c->onGone = [this, address](HttpConnection* gone) {
            // Looked up by connection, not by socket, so nothing here needs the socket to be alive
            // still.
            connections_.remove(connections_.key(gone));
            limiter_.release(address);
        };
        // The connection deletes the socket when it closes; after an upgrade its new owner does.
        connections_.insert(socket, c);
    }
}

// Answers 503 without creating an HttpConnection. The socket is in neither the map nor the
// limiter, so sweep() does not see it and it needs its own time limit.
void HttpServer::refuseBusy(QTcpSocket* socket)
{
    // Logged the first time and then every hundredth, so a flood does not flood the log.
    if (refusedBusy_++ % 100 == 0)
        log_(QStringLiteral("http: conexoes demais (%1 abertas, %2 de %3); recusadas ate agora: %4")
                 .arg(limiter_.open())
                 .arg(limiter_.openFrom(socket->peerAddress().toString()))
                 .arg(socket->peerAddress().toString())
                 .arg(refusedBusy_));
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("error"),
                                   QStringLiteral("O servidor está ocupado. Tente de novo em instantes.")}})
            .toJson(QJsonDocument::Compact);
    // Qt's read buffer is unlimited by default; this keeps a refused client's upload out of
    // memory.
    socket->setReadBufferSize(1);
    socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json; charset=utf-8\r\n"
                  "Retry-After: 5\r\nConnection: close\r\nContent-Length: "
                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    // Connected before the disconnect starts, so the signal cannot be missed. disconnectFromHost()
    // waits for the written answer to leave, and the abort after 5000 ms bounds that wait if the
    // peer does not read.
    connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    socket->disconnectFromHost();
    SiteTimer::singleShot(timers_, 5000, socket, [socket] { socket->abort(); });
}

void HttpServer::sweep()
{
    const qint64 now = now_();
    // check() may close a connection, and its onGone then edits `connections_`. Walking a copy
    // keeps the iteration valid, and QPointer skips entries deleted along the way.
    const QList<QPointer<HttpConnection>> all = [this] {
        QList<QPointer<HttpConnection>> l;
        for (HttpConnection* c : std::as_const(connections_))
            l.append(c);
        return l;
    }();
    for (const QPointer<HttpConnection>& c : all) {
        if (c)
            c->check(now);
    }
}

HttpResponder HttpServer::makeResponder(const HttpRequest&, QTcpSocket* socket)
{
    // An unknown socket yields a null connection, and the responder then writes nothing.
    return HttpResponder(connections_.value(socket));
}

QList<int> HttpServer::connectionStates() const
{
    QList<int> out;
    for (const HttpConnection* c : connections_)
        out.append(int(c->state()));
    return out;
}
