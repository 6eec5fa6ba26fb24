#include "core/GatewayLink.h"
#include <QTimer>

namespace {
constexpr int CLOSE_WAIT_MS = 5000;  // a peer that never confirms the close is cut off
}

GatewayLink::GatewayLink(std::unique_ptr<QWebSocket> ws, QTcpSocket* raw, const QString& host, quint16 port,
                         int number, qint64 bound, std::function<void(const QString&)> log, QObject* parent)
    : QObject(parent), ws_(std::move(ws)), raw_(raw), number_(number), bound_(bound), log_(std::move(log))
{
    tcp_.setReadBufferSize(bound_);
    connect(ws_.get(), &QWebSocket::binaryMessageReceived, this, &GatewayLink::fromClient);
    connect(ws_.get(), &QWebSocket::textMessageReceived, this,
            [this](const QString& text) { fromClient(text.toUtf8()); });
    connect(ws_.get(), &QWebSocket::bytesWritten, this, &GatewayLink::clientDrained);
    connect(ws_.get(), &QWebSocket::disconnected, this, [this] {
        wsGone_ = true;
        end(QStringLiteral("o app fechou o WebSocket"));
        maybeFinish();
    });
    connect(&tcp_, &QTcpSocket::connected, this, [this] {
        tcp_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (!pending_.isEmpty()) {
            tcp_.write(pending_);
            pending_.clear();
        }
    });
    connect(&tcp_, &QTcpSocket::readyRead, this, &GatewayLink::fromServer);
    connect(&tcp_, &QTcpSocket::bytesWritten, this, &GatewayLink::serverDrained);
    connect(&tcp_, &QTcpSocket::disconnected, this, &GatewayLink::serverClosed);
    connect(&tcp_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError)
            return;  // the disconnected notice follows
        if (tcp_.state() == QAbstractSocket::UnconnectedState)
            serverClosed();
    });
    log_(QStringLiteral("gateway #%1: aberto, ligando a %2:%3").arg(number_).arg(host).arg(port));
    tcp_.connectToHost(host, port);
}

GatewayLink::~GatewayLink()
{
    if (raw_)
        raw_->blockSignals(false);
}

qint64 GatewayLink::buffered() const
{
    return pending_.size() + tcp_.bytesToWrite() + tcp_.bytesAvailable() + ws_->bytesToWrite()
           + (raw_ ? raw_->bytesAvailable() : 0);
}

void GatewayLink::fromClient(const QByteArray& bytes)
{
    if (ended_)
        return;
    up_ += bytes.size();
    if (tcp_.state() != QAbstractSocket::ConnectedState) {
        pending_.append(bytes);
        if (pending_.size() > bound_)
            end(QStringLiteral("o app mandou demais antes do servidor do jogo atender"));
        return;
    }
    tcp_.write(bytes);
    if (tcp_.bytesToWrite() > bound_)
        pauseClient(true);
    // No way to stop reading this WebSocket: a client that keeps flooding is cut off instead.
    if (!raw_ && tcp_.bytesToWrite() > 8 * bound_)
        end(QStringLiteral("o app mandou mais do que o servidor do jogo le"));
}

void GatewayLink::fromServer()
{
    if (ws_->bytesToWrite() > bound_) {
        serverPaused_ = true;  // left in the socket's bounded buffer until the app drains
        return;
    }
    serverPaused_ = false;
    // Unlike readAll(), reading exactly what is buffered hands over the
    // socket's own block without a copy when it holds a single one.
    const QByteArray bytes = tcp_.read(tcp_.bytesAvailable());
    if (bytes.isEmpty())
        return;
    down_ += bytes.size();
    ws_->sendBinaryMessage(bytes);
}

void GatewayLink::clientDrained()
{
    if (serverPaused_ && ws_->bytesToWrite() <= bound_ / 2)
        fromServer();
}

void GatewayLink::serverDrained()
{
    if (clientPaused_ && tcp_.bytesToWrite() <= bound_ / 2)
        pauseClient(false);
}

void GatewayLink::pauseClient(bool pause)
{
    if (clientPaused_ == pause)
        return;
    clientPaused_ = pause;
    if (!raw_)
        return;
    // While its signals are held the WebSocket reads nothing more; the socket's
    // bounded buffer fills and TCP flow control slows the sender.
    raw_->blockSignals(pause);
    // The WebSocket reads whole frames only, so its socket's buffer is bounded
    // only while paused; an unbounded one re-arms reading on resume.
    raw_->setReadBufferSize(pause ? bound_ : 0);
    if (!pause) {
        if (raw_->bytesAvailable() > 0)
            QMetaObject::invokeMethod(raw_.data(), "readyRead", Qt::QueuedConnection);
        if (raw_->state() != QAbstractSocket::ConnectedState)
            QMetaObject::invokeMethod(raw_.data(), "disconnected", Qt::QueuedConnection);
    }
}

void GatewayLink::serverClosed()
{
    if (tcpGone_)
        return;
    tcpGone_ = true;
    // What the game server sent last still reaches the app before the close.
    const QByteArray rest = tcp_.read(tcp_.bytesAvailable());
    if (!rest.isEmpty() && !wsGone_) {
        down_ += rest.size();
        ws_->sendBinaryMessage(rest);
    }
    end(tcp_.error() == QAbstractSocket::RemoteHostClosedError || tcp_.error() == QAbstractSocket::UnknownSocketError
            ? QStringLiteral("o servidor do jogo fechou")
            : QStringLiteral("servidor do jogo: ") + tcp_.errorString());
    maybeFinish();
}

void GatewayLink::end(const QString& reason)
{
    if (ended_)
        return;
    ended_ = true;
    log_(QStringLiteral("gateway #%1 fechado (%2); app->jogo %3 B, jogo->app %4 B")
             .arg(number_)
             .arg(reason)
             .arg(up_)
             .arg(down_));
    if (raw_) {
        raw_->blockSignals(false);
        raw_->setReadBufferSize(0);
    }
    if (!wsGone_) {
        const bool serverSide = tcpGone_;
        ws_->close(serverSide ? QWebSocketProtocol::CloseCodeNormal : QWebSocketProtocol::CloseCodeGoingAway,
                   serverSide ? QStringLiteral("o servidor do jogo fechou") : QString());
    }
    if (!tcpGone_) {
        if (tcp_.state() == QAbstractSocket::ConnectedState)
            tcp_.disconnectFromHost();  // writes what is queued first
        else
            tcp_.abort();
        if (tcp_.state() == QAbstractSocket::UnconnectedState)
            tcpGone_ = true;
    }
    QTimer::singleShot(CLOSE_WAIT_MS, this, [this] {
        ws_->abort();
        tcp_.abort();
        wsGone_ = tcpGone_ = true;
        maybeFinish();
    });
    maybeFinish();
}

void GatewayLink::maybeFinish()
{
    if (finished_ || !ended_ || !wsGone_ || !tcpGone_)
        return;
    finished_ = true;
    emit finished();
}
