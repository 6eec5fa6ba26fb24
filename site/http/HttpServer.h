#pragma once
#include "http/ConnectionLimiter.h"
#include "http/HttpRequest.h"
#include "http/HttpResponder.h"
#include "common/SiteLimits.h"
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>
#include "common/SiteTimer.h"
#include <functional>
#include <memory>

class HttpConnection;

// The HTTP/1.1 listener under the site's routes. It reads requests itself
// (Qt's HTTP server buffers a whole body before any check can run), caps
// connections per address and in all, and times every connection state.
// A WebSocket upgrade is handed on, socket and all, with its request unread.
class HttpServer : public QObject {
    Q_OBJECT
public:
    // `timers`: what its sweep runs on; null, real time.
    HttpServer(const SiteLimits& limits, std::function<qint64()> now, std::function<void(const QString&)> log,
               SiteScheduler* timers = nullptr, QObject* parent = nullptr);
    ~HttpServer() override;

    // The port listened on, 0 on failure (then listenError() says why).
    quint16 listen(const QHostAddress& address, quint16 port);
    QString listenError() const { return listenError_; }
    void sslSetup(const QSslCertificate& certificate, const QSslKey& key, QSsl::SslProtocol protocol);
    // Closes the listener and every HTTP connection.
    void stop();

    // Where an accepted WebSocket upgrade goes, socket and all, request unread.
    void setUpgradeHandler(std::function<void(QTcpSocket*)> handler) { onUpgrade_ = std::move(handler); }
    int openConnections() const { return limiter_.open(); }
    // Each HTTP connection's state, in no particular order.
    QList<int> connectionStates() const;
    // Runs the deadline checks now (the timer does it every `sweepMs`).
    void sweep();

protected:
    // True when answered.
    virtual bool handleRequest(const HttpRequest& request, QTcpSocket* socket) = 0;
    // A WebSocket upgrade (a GET without a body) that the upgrade handler takes.
    virtual bool acceptsUpgrade(const HttpRequest&) { return false; }
    virtual void missingHandler(const HttpRequest& request, QTcpSocket* socket) = 0;
    HttpResponder makeResponder(const HttpRequest& request, QTcpSocket* socket);

private:
    void acceptPending();
    void refuseBusy(QTcpSocket* socket);
    SiteLimits limits_;
    std::function<qint64()> now_;
    std::function<void(const QString&)> log_;
    ConnectionLimiter limiter_;
    QPointer<QTcpServer> listener_;
    QString listenError_;
    std::function<void(QTcpSocket*)> onUpgrade_;
    QHash<QTcpSocket*, HttpConnection*> connections_;
    SiteScheduler* timers_;
    SiteTimer sweeper_;
    QSslConfiguration ssl_;
    bool tls_ = false;
    int refusedBusy_ = 0;
};
