#pragma once
#include "core/ConnectionLimiter.h"
#include "core/HttpRequest.h"
#include "core/HttpResponder.h"
#include "core/SiteLimits.h"
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>
#include <functional>
#include <memory>

class HttpConnection;

// The HTTP/1.1 listener under the site's routes. It reads requests itself
// (Qt's HTTP server buffers a whole body before any check can run), caps
// connections per address and in all, and times every connection state.
// WebSocket upgrades are handed to a QWebSocketServer with their bytes unread.
class HttpServer : public QObject {
    Q_OBJECT
public:
    HttpServer(const SiteLimits& limits, std::function<qint64()> now, std::function<void(const QString&)> log,
               QObject* parent = nullptr);
    ~HttpServer() override;

    // The port listened on, 0 on failure.
    quint16 listen(const QHostAddress& address, quint16 port);
    void sslSetup(const QSslCertificate& certificate, const QSslKey& key, QSsl::SslProtocol protocol);
    // Closes the listener and every HTTP connection.
    void stop();

    bool hasPendingWebSocketConnections() const;
    std::unique_ptr<QWebSocket> nextPendingWebSocketConnection();
    int openConnections() const { return limiter_.open(); }
    // Each HTTP connection's state, in no particular order.
    QList<int> connectionStates() const;
    // Runs the deadline checks now (the timer does it every `sweepMs`).
    void sweep();

signals:
    void newWebSocketConnection();

protected:
    // True when answered (or, for an upgrade, when the socket is to become a WebSocket).
    virtual bool handleRequest(const HttpRequest& request, QTcpSocket* socket) = 0;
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
    QWebSocketServer websockets_;
    QHash<QTcpSocket*, HttpConnection*> connections_;
    QTimer sweeper_;
    QSslConfiguration ssl_;
    bool tls_ = false;
    int refusedBusy_ = 0;
};
