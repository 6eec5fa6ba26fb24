#include "core/HttpConnection.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslSocket>
#include <sys/socket.h>
#include "core/HttpResponder.h"

namespace {
// Kept small: a paused connection leaves the rest in the kernel.
constexpr qint64 READ_BUFFER = 64 * 1024;
constexpr qint64 CLOSING_MS = 5000;  // a refused client that never takes its answer
constexpr qint64 LINGER_BYTES = 1024 * 1024;  // dropped after a refusal before giving up on the answer

bool isToken(const QByteArray& s)
{
    if (s.isEmpty())
        return false;
    for (const char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                        || QByteArray("!#$%&'*+-.^_`|~").contains(c);
        if (!ok)
            return false;
    }
    return true;
}

bool digitsOnly(const QByteArray& s)
{
    if (s.isEmpty() || s.size() > 15)
        return false;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool hasToken(const QByteArray& list, const char* token)
{
    for (const QByteArray& part : list.split(',')) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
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
    connect(socket, &QIODevice::bytesWritten, this, [this] { lastWrite_ = now_(); });
    connect(socket, &QAbstractSocket::disconnected, this, [this] {
        state_ = State::Closing;
        if (socket_)
            socket_->deleteLater();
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
    if (!socket_)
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
    const QByteArray seen = socket_->peek(qMin<qint64>(available, limits_.maxHeadBytes));
    qsizetype end = -1;
    qsizetype headLength = 0;
    const qsizetype crlf = seen.indexOf("\r\n\r\n");
    const qsizetype lf = seen.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf < lf))
        end = crlf, headLength = crlf + 4;
    else if (lf >= 0)
        end = lf, headLength = lf + 2;
    const qsizetype lineEnd = seen.indexOf('\n');
    if ((lineEnd < 0 ? seen.size() : lineEnd) > limits_.maxRequestLineBytes) {
        refuse(414, QStringLiteral("O endereço pedido é longo demais."));
        return false;
    }
    if (end < 0) {
        if (seen.size() >= limits_.maxHeadBytes)
            refuse(431, QStringLiteral("Os cabeçalhos do pedido são grandes demais."));
        return false;
    }

    QList<QByteArray> lines = seen.left(end).split('\n');
    for (QByteArray& l : lines) {
        if (l.endsWith('\r'))
            l.chop(1);
    }
    const QList<QByteArray> parts = lines.first().split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0")) {
        refuse(400, QStringLiteral("Pedido inválido."));
        return false;
    }
    HttpRequest r;
    r.remote_ = request_.remote_;
    r.methodName_ = parts[0];
    r.method_ = parts[0] == "GET" ? HttpRequest::Method::Get
                : parts[0] == "HEAD" ? HttpRequest::Method::Head
                : parts[0] == "POST" ? HttpRequest::Method::Post
                                     : HttpRequest::Method::Other;
    const bool http10 = parts[2] == "HTTP/1.0";
    QList<QByteArray> lengths;
    int hosts = 0;
    bool transferEncoding = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& l = lines[i];
        const qsizetype colon = l.indexOf(':');
        // Folded lines, blanks before the colon and stray control bytes make the framing ambiguous.
        if (colon <= 0 || !isToken(l.left(colon)) || l.contains('\r') || l.contains('\0')) {
            refuse(400, QStringLiteral("Pedido inválido."));
            return false;
        }
        const QByteArray name = l.left(colon).toLower();
        const QByteArray value = l.mid(colon + 1).trimmed();
        if (name == "content-length")
            lengths.append(value);
        else if (name == "transfer-encoding")
            transferEncoding = true;
        else if (name == "host")
            ++hosts;
        r.headers_.append({name, value});
    }
    // RFC 9112 §6.3: one unambiguous length, or none.
    for (const QByteArray& v : lengths) {
        if (!digitsOnly(v) || v.toLongLong() != lengths.first().toLongLong()) {
            refuse(400, QStringLiteral("Pedido inválido: tamanho do corpo ambíguo."));
            return false;
        }
    }
    if (transferEncoding) {
        if (!lengths.isEmpty())
            refuse(400, QStringLiteral("Pedido inválido: tamanho do corpo ambíguo."));
        else
            refuse(411, QStringLiteral("Envie o corpo do pedido com Content-Length."));
        return false;
    }
    if (hosts > 1 || (hosts == 0 && !http10)) {
        refuse(400, QStringLiteral("Pedido inválido: falta o Host."));
        return false;
    }
    const QByteArray target = parts[1];
    QUrl url = QUrl::fromEncoded(target);
    if (!url.isValid() || (!target.startsWith('/') && url.scheme() != QLatin1String("http")
                           && url.scheme() != QLatin1String("https"))) {
        refuse(400, QStringLiteral("Pedido inválido: endereço malformado."));
        return false;
    }
    if (url.scheme().isEmpty()) {
        url.setScheme(qobject_cast<QSslSocket*>(socket_.data()) ? QStringLiteral("https") : QStringLiteral("http"));
        const QByteArray host = r.value("host");
        const QUrl hostUrl = QUrl::fromEncoded("//" + host);
        url.setHost(hostUrl.host());
        if (hostUrl.port() > 0)
            url.setPort(hostUrl.port());
    }
    r.url_ = url;
    const QByteArray connection = r.value("connection");
    r.keepAlive_ = http10 ? hasToken(connection, "keep-alive") : !hasToken(connection, "close");
    const qint64 length = lengths.isEmpty() ? 0 : lengths.first().toLongLong();
    request_ = r;

    upgradeRefused_ = false;
    if (hasToken(r.value("upgrade"), "websocket")) {
        if (r.method_ == HttpRequest::Method::Get && length == 0 && upgrade_ && upgrade_(request_, this)) {
            detach();
            return false;
        }
        // The client waits for a WebSocket that will not come: it gets its answer, then the close.
        upgradeRefused_ = true;
    }
    const qint64 limit = url.path().startsWith(QLatin1String("/api/")) ? limits_.maxApiBodyBytes
                                                                        : limits_.maxOtherBodyBytes;
    if (length > limit) {
        // Refused on the declared size: not one byte of the body is read.
        refuse(413, QStringLiteral("O pedido é grande demais."));
        return false;
    }
    socket_->skip(headLength);
    if (length == 0) {
        deliver();
        return true;
    }
    if (r.value("expect").compare("100-continue", Qt::CaseInsensitive) == 0)
        socket_->write("HTTP/1.1 100 Continue\r\n\r\n");
    state_ = State::Body;
    bodyLeft_ = length;
    request_.body_.reserve(length);
    deadline_ = now_() + limits_.bodyMs + length * 1000 / qMax(1, limits_.minBodyRate);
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
}

void HttpConnection::answerStarted(const QByteArray& head, const QByteArray& body)
{
    if (!socket_ || state_ != State::Answering || answered_)
        return;
    answered_ = true;
    QByteArray out = head;
    if (closeAfter_)
        out += "Connection: close\r\n";
    out += "\r\n";
    out += body;
    socket_->write(out);
    lastWrite_ = now_();
    if (!dispatching_ && !streaming_)
        finishAnswer();
}

void HttpConnection::answerStreams(QObject* stream)
{
    if (!stream || state_ != State::Answering)
        return;
    streaming_ = true;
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
    socket_->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + HttpResponder::reason(status)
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
