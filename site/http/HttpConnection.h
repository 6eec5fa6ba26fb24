#pragma once
#include "http/HttpRequest.h"
#include "common/SiteLimits.h"
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <functional>
#include <memory>

class QFile;

// One client connection of the HTTP server: reads one request at a time
// under the size caps, holds it to its deadlines, and refuses conflicting
// framing. Bytes are taken from the socket only while a request is being
// read, so a client cannot make it buffer more than one capped request.
// A child of its socket.
class HttpConnection : public QObject {
    Q_OBJECT
public:
    // Idle: no byte of the next request yet. Head: part of the request line or headers.
    enum class State { Idle, Head, Body, Answering, Upgraded, Closing };
    using Dispatch = std::function<void(const HttpRequest&, HttpConnection*)>;
    // True when the socket was taken over (a WebSocket); its bytes are still unread.
    using Upgrade = std::function<bool(const HttpRequest&, HttpConnection*)>;

    HttpConnection(QTcpSocket* socket, const SiteLimits& limits, std::function<qint64()> now, Dispatch dispatch,
                   Upgrade upgrade);
    ~HttpConnection() override;

    QTcpSocket* socket() const { return socket_; }
    State state() const { return state_; }
    QString address() const { return address_; }
    // Closes a connection whose current state has run past its deadline.
    void check(qint64 now);
    // Before the socket is handed over (WebSocket): nothing more is read or timed here.
    void detach();
    // Called once when this object goes away.
    std::function<void(HttpConnection*)> onGone;
    std::function<void(const QString&)> log;

    // The responder's side: `head` is the status line and headers, without the blank line.
    void answerStarted(const QByteArray& head, const QByteArray& body);
    // The body is `file`, streamed; the head leaves with its first chunk.
    void answerWithFile(const QByteArray& head, std::unique_ptr<QFile> file);

private:
    void readMore();
    bool readHead();
    void readBody();
    void deliver();
    void finishAnswer();
    // Starts the answer; the head with this connection's own headers and the blank line.
    bool beginAnswer(const QByteArray& head, QByteArray& out);
    // A raw error answer, then the connection closes without reading further.
    void refuse(int status, const QString& text);
    void close();
    void linger();
    void gone();

    QPointer<QTcpSocket> socket_;
    SiteLimits limits_;
    std::function<qint64()> now_;
    Dispatch dispatch_;
    Upgrade upgrade_;
    QString address_;
    State state_ = State::Idle;
    HttpRequest request_;
    qint64 bodyLeft_ = 0;
    qint64 deadline_ = 0;
    qint64 lastWrite_ = 0;
    qint64 discarded_ = 0;  // bytes dropped after a refusal
    bool dispatching_ = false;
    bool answered_ = false;
    bool streaming_ = false;
    bool closeAfter_ = false;
    bool upgradeRefused_ = false;
};
