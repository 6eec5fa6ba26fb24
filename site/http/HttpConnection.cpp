#include "http/HttpConnection.h"
#include "http/FileStream.h"
#include "http/HttpHead.h"
#include "http/HttpStatus.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslSocket>
#include <sys/socket.h>

namespace {
// Kept small: a paused connection leaves the rest in the kernel.
constexpr qint64 READ_BUFFER = 64 * 1024;
// Answers waiting for a client that does not read: past this, its next request waits.
constexpr qint64 WRITE_HIGH = 256 * 1024;
constexpr qint64 CLOSING_MS = 5000;  // a refused client that never takes its answer
constexpr qint64 LINGER_BYTES = 1024 * 1024;  // dropped after a refusal before giving up on the answer
}

HttpConnection::HttpConnection(QTcpSocket* socket, const SiteLimits& limits, std::function<qint64()> now,
                               Dispatch dispatch, Upgrade upgrade)
    : QObject(socket),
      socket_(socket),
      limits_(limits),
      now_(std::move(now)),
      dispatch_(std::move(dispatch)),
      upgrade_(std::move(upgrade)),
      address_(socket->peerAddress().toString())
{
    request_.remote_ = socket->peerAddress();
    socket->setReadBufferSize(READ_BUFFER);
    deadline_ = now_() + limits_.headMs;
    lastWrite_ = now_();
    connect(socket, &QIODevice::readyRead, this, &HttpConnection::readMore);
    connect(socket, &QIODevice::bytesWritten, this, [this] {
        lastWrite_ = now_();
        if (state_ == State::Idle && socket_ && socket_->bytesAvailable() > 0 && socket_->bytesToWrite() <= WRITE_HIGH)
            QMetaObject::invokeMethod(this, &HttpConnection::readMore, Qt::QueuedConnection);
    });
    // A socket deleted while connected reports this from its own destructor, when it is no
    // longer a QTcpSocket: the base type is all the handler may use.
    QPointer<QAbstractSocket> base(socket);
    connect(socket, &QAbstractSocket::disconnected, this, [this, base] {
        state_ = State::Closing;
        if (base)
            base->deleteLater();
    });
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::readMore, Qt::QueuedConnection);
}

HttpConnection::~HttpConnection()
{
    gone();
}

void HttpConnection::gone()
{
    if (!onGone)
        return;
    const auto f = std::move(onGone);
    onGone = nullptr;
    f(this);
}

void HttpConnection::check(qint64 now)
{
    if (!socket_)
        return;
    switch (state_) {
    case State::Idle:
        // An idle kept-alive connection (or one that never spoke) just goes.
        if (now >= deadline_)
            close();
        return;
    case State::Head:
        if (now >= deadline_)
            refuse(408, QStringLiteral("Demorou demais para chegar o pedido."));
        return;
    case State::Body:
        if (now >= deadline_)
            refuse(408, QStringLiteral("O corpo do pedido chegou devagar demais."));
        return;
    case State::Answering:
        // An answer the client stops taking, or one that never comes.
        if ((socket_->bytesToWrite() > 0 || !answered_) && now - lastWrite_ >= limits_.writeStallMs)
            socket_->abort();
        return;
    case State::Closing:
        if (now - deadline_ >= CLOSING_MS)
            socket_->abort();
        return;
    case State::Upgraded:
        return;
    }
}

void HttpConnection::detach()
{
    if (!socket_ || state_ == State::Upgraded)
        return;
    disconnect(socket_, nullptr, this, nullptr);
    state_ = State::Upgraded;
    socket_->setReadBufferSize(0);
    // Counted until the WebSocket's connection ends, whoever owns the socket then.
    connect(socket_, &QAbstractSocket::disconnected, this, &HttpConnection::gone);
}

void HttpConnection::readMore()
{
    while (socket_ && (state_ == State::Idle || state_ == State::Head || state_ == State::Body)) {
        // Pipelined requests from a client that leaves its answers unread wait for it to read.
        if (state_ == State::Idle && socket_->bytesToWrite() > WRITE_HIGH)
            return;
        if (state_ != State::Body) {
            if (!readHead())
                return;
        } else {
            readBody();
            if (state_ == State::Body)
                return;
        }
    }
}

bool HttpConnection::readHead()
{
    // Blank lines before a request line are ignored (RFC 9112 §2.2).
    char c = 0;
    while (socket_->peek(&c, 1) == 1 && (c == '\r' || c == '\n'))
        socket_->read(&c, 1);
    const qint64 available = socket_->bytesAvailable();
    if (available <= 0)
        return false;
    if (state_ == State::Idle) {
        state_ = State::Head;
        deadline_ = now_() + limits_.headMs;
    }
    // Only looked at until complete: an upgrade leaves its bytes for the WebSocket.
    const HttpHead head =
        HttpHead::parse(socket_->peek(qMin<qint64>(available, limits_.maxHeadBytes)), limits_,
                        qobject_cast<QSslSocket*>(socket_.data()) != nullptr, request_.remoteAddress());
    if (head.status != 0) {
        refuse(head.status, head.error);
        return false;
    }
    if (head.incomplete)
        return false;
    request_ = head.request;
    // Taken: the taker has detached this connection already.
    if (head.upgrade && upgrade_ && upgrade_(request_, this))
        return false;
    // A client waiting for a WebSocket that will not come gets its answer, then the close.
    upgradeRefused_ = head.wantsUpgrade;
    const qint64 limit = request_.url().path().startsWith(QLatin1String("/api/")) ? limits_.maxApiBodyBytes
                                                                                 : limits_.maxOtherBodyBytes;
    if (head.bodyLength > limit) {
        // Refused on the declared size: not one byte of the body is read.
        refuse(413, QStringLiteral("O pedido é grande demais."));
        return false;
    }
    socket_->skip(head.size);
    if (head.bodyLength == 0) {
        deliver();
        return true;
    }
    if (request_.value("expect").compare("100-continue", Qt::CaseInsensitive) == 0)
        socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
    state_ = State::Body;
    bodyLeft_ = head.bodyLength;
    request_.body_.reserve(head.bodyLength);
    deadline_ = now_() + limits_.bodyMs + head.bodyLength * 1000 / qMax(1, limits_.minBodyRate);
    return true;
}

void HttpConnection::readBody()
{
    const qint64 n = qMin(bodyLeft_, socket_->bytesAvailable());
    if (n <= 0)
        return;
    request_.body_ += socket_->read(n);
    bodyLeft_ -= n;
    if (bodyLeft_ == 0)
        deliver();
}

void HttpConnection::deliver()
{
    state_ = State::Answering;
    answered_ = false;
    streaming_ = false;
    closeAfter_ = !request_.keepAlive() || upgradeRefused_;
    lastWrite_ = now_();
    const HttpRequest r = request_;
    QPointer<HttpConnection> alive(this);
    dispatching_ = true;
    dispatch_(r, this);
    if (!alive)
        return;
    dispatching_ = false;
    if (answered_ && !streaming_)
        finishAnswer();
    else if (!answered_ && upgradeRefused_)
        refuse(400, QStringLiteral("Pedido de WebSocket inválido."));
}

bool HttpConnection::beginAnswer(const QByteArray& head, QByteArray& out)
{
    if (!socket_ || state_ != State::Answering || answered_)
        return false;
    answered_ = true;
    out = head;
    if (closeAfter_)
        out += "Connection: close\r\n";
    out += "\r\n";
    return true;
}

void HttpConnection::answerStarted(const QByteArray& head, const QByteArray& body)
{
    QByteArray out;
    if (!beginAnswer(head, out))
        return;
    // One write for head and body, so neither waits on the peer's acknowledgement of the other.
    out += body;
    socket_->write(out);
    lastWrite_ = now_();
    if (!dispatching_)
        finishAnswer();
}

void HttpConnection::answerWithFile(const QByteArray& head, std::unique_ptr<QFile> file)
{
    QByteArray out;
    if (!file || !beginAnswer(head, out))
        return;
    streaming_ = true;
    FileStream* stream = FileStream::start(std::move(out), std::move(file), socket_);
    lastWrite_ = now_();
    connect(stream, &QObject::destroyed, this, [this] {
        streaming_ = false;
        if (!dispatching_ && state_ == State::Answering)
            finishAnswer();
    });
}

void HttpConnection::finishAnswer()
{
    if (!socket_ || state_ != State::Answering)
        return;
    if (closeAfter_) {
        // Nothing after a "Connection: close" request is served.
        close();
        return;
    }
    state_ = State::Idle;
    request_ = HttpRequest();
    request_.remote_ = socket_->peerAddress();
    deadline_ = now_() + limits_.idleMs;
    if (socket_->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &HttpConnection::readMore, Qt::QueuedConnection);
}

void HttpConnection::refuse(int status, const QString& text)
{
    if (!socket_)
        return;
    if (log)
        log(QStringLiteral("http: %1 para %2 (%3)").arg(status).arg(address_, text));
    const QByteArray body =
        QJsonDocument(QJsonObject{{QStringLiteral("error"), text}}).toJson(QJsonDocument::Compact);
    socket_->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + HttpStatus::reason(status)
                   + "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: "
                   + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    linger();
}

void HttpConnection::linger()
{
    // Closing with unread bytes would reset the connection and could lose the
    // answer, so whatever still comes is read and dropped, never kept, up to a
    // bound, while the answer drains; then our side is shut and the client
    // closes (or is cut off after CLOSING_MS).
    state_ = State::Closing;
    deadline_ = now_();
    disconnect(socket_, &QIODevice::readyRead, this, nullptr);
    if (qobject_cast<QSslSocket*>(socket_.data())) {
        socket_->disconnectFromHost();
        return;
    }
    auto drop = [this] {
        if (!socket_)
            return;
        discarded_ += socket_->skip(socket_->bytesAvailable());
        if (discarded_ > LINGER_BYTES)
            socket_->abort();
    };
    connect(socket_, &QIODevice::readyRead, this, drop);
    auto shut = [this] {
        if (socket_ && socket_->bytesToWrite() == 0 && socket_->state() == QAbstractSocket::ConnectedState)
            ::shutdown(int(socket_->socketDescriptor()), SHUT_WR);
    };
    connect(socket_, &QIODevice::bytesWritten, this, shut);
    drop();
    if (socket_)
        shut();
}

void HttpConnection::close()
{
    if (socket_)
        linger();
}
