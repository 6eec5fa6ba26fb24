#include "gateway/GatewayLink.h"
#include "wire/DirectWrite.h"
#include "gateway/WebSocketHandshake.h"
#include <QtEndian>
#include <cstring>

namespace {
constexpr int CLOSE_WAIT_MS = 5000;  // a peer that stops taking bytes or never confirms the close is cut off
constexpr qsizetype SHARE_AT = 4096;  // from this size a block is handed on whole rather than copied
constexpr qint64 WHOLE_FRAME = 128 * 1024;  // frames up to this size are forwarded only once complete
constexpr qsizetype KEPT_BUFFER = 1024 * 1024;  // a read buffer this large is let go once empty

// Appends what `from` holds to `to`, read straight into its spare room.
void appendAvailable(QByteArray& to, QIODevice& from)
{
    const qint64 n = from.bytesAvailable();
    if (n <= 0)
        return;
    const qsizetype had = to.size();
    to.resize(had + qsizetype(n));
    const qint64 got = from.read(to.data() + had, n);
    to.resize(had + qsizetype(qMax<qint64>(0, got)));
}
}

GatewayLink::GatewayLink(QTcpSocket* socket, const QByteArray& early, const QString& host, quint16 port, int number,
                         const GatewayLimits& limits, std::function<qint64()> now,
                         std::function<void(const QString&)> log, SiteScheduler* timers, QObject* parent)
    : QObject(parent), ws_(socket), closeWait_(timers), limits_(limits), now_(std::move(now)), log_(std::move(log)), host_(host),
      port_(port), number_(number), in_(early)
{
    ws_->setParent(this);
    address_ = ws_->peerAddress().toString();
    started_ = lastHeard_ = now_();
    // The socket holds at most this much unread: past it TCP slows the app.
    ws_->setReadBufferSize(limits_.bound);
    ws_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    tcp_.setReadBufferSize(limits_.bound);
    closeWait_.setSingleShot(true);
    closeWait_.setInterval(CLOSE_WAIT_MS);
    connect(&closeWait_, &SiteTimer::timeout, this, [this] {
        log_(QStringLiteral("gateway #%1: sem resposta ao fechar, cortado").arg(number_));
        if (ws_)
            ws_->abort();
        tcp_.abort();
        wsGone_ = tcpGone_ = true;
        maybeFinish();
    });

    connect(ws_, &QTcpSocket::readyRead, this, &GatewayLink::readClient);
    connect(ws_, &QTcpSocket::bytesWritten, this, &GatewayLink::clientWritten);
    connect(ws_, &QTcpSocket::disconnected, this, &GatewayLink::clientGone);
    connect(ws_, &QTcpSocket::errorOccurred, this, [this] {
        if (ws_ && ws_->state() == QAbstractSocket::UnconnectedState)
            clientGone();
    });
    connect(&tcp_, &QTcpSocket::connected, this, [this] {
        tcp_.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (!pending_.isEmpty()) {
            tcp_.write(pending_);
            pending_.clear();
            tcp_.flush();
        }
    });
    connect(&tcp_, &QTcpSocket::readyRead, this, &GatewayLink::readServer);
    connect(&tcp_, &QTcpSocket::bytesWritten, this, &GatewayLink::serverWritten);
    connect(&tcp_, &QTcpSocket::disconnected, this, &GatewayLink::serverClosed);
    connect(&tcp_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError e) {
        if (e == QAbstractSocket::RemoteHostClosedError)
            return;  // the disconnected notice follows
        if (tcp_.state() == QAbstractSocket::UnconnectedState)
            serverClosed();
    });
    // The first step waits a turn of the event loop, so that whoever made
    // this link hears even an immediate end.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!ws_ || ws_->state() != QAbstractSocket::ConnectedState) {
                wsGone_ = true;
                end(QStringLiteral("o app saiu antes do WebSocket abrir"), 0, {}, Close::Now);
                return;
            }
            readClient();
        },
        Qt::QueuedConnection);
}

GatewayLink::~GatewayLink()
{
    if (ws_)
        ws_->disconnect(this);
    tcp_.disconnect(this);
}

qint64 GatewayLink::buffered() const
{
    return in_.size() + pending_.size() + text_.size() + tcp_.bytesToWrite() + tcp_.bytesAvailable()
           + (ws_ ? ws_->bytesToWrite() + ws_->bytesAvailable() : 0);
}

void GatewayLink::readClient()
{
    if (!ws_ || finished_)
        return;
    if (ended_ && !awaitingClose_) {
        ws_->readAll();  // closing: nothing more is taken from the app
        return;
    }
    if (clientPaused_ && !ended_)
        return;  // left in the socket's bounded buffer until the game server drains
    // The same buffer serves read after read: no new memory per block.
    appendAvailable(in_, *ws_);
    if (in_.isEmpty())
        return;
    lastHeard_ = now_();
    if (!open_ && !ended_ && !handshake())
        return;
    parseFrames();
}

bool GatewayLink::handshake()
{
    WebSocketHandshake h;
    const WebSocketHandshake::State s = h.read(in_, QStringLiteral("/ws"));
    if (s == WebSocketHandshake::State::Incomplete)
        return false;
    in_.remove(0, h.headSize);
    sendToClient(h.reply);
    if (s == WebSocketHandshake::State::Refused) {
        in_.clear();
        end(QStringLiteral("pedido de WebSocket recusado: ") + h.why, 0, {}, Close::Now);
        return false;
    }
    open_ = true;
    started_ = now_();
    log_(QStringLiteral("gateway #%1: aberto para %2, ligando a %3:%4").arg(number_).arg(address_, host_).arg(port_));
    tcp_.connectToHost(host_, port_);
    return true;
}

void GatewayLink::parseFrames()
{
    qsizetype pos = 0;
    while (!finished_ && ws_) {
        if (ended_ && !awaitingClose_) {
            in_.clear();
            return;
        }
        if (clientPaused_ && !ended_)
            break;
        if (!inFrame_) {
            WebSocketFrame f;
            QString why;
            const auto r = f.readHeader(in_.constData() + pos, in_.size() - pos, limits_.maxFrame, why);
            if (r == WebSocketFrame::Parse::Incomplete)
                break;
            if (r != WebSocketFrame::Parse::Ok) {
                fail(r == WebSocketFrame::Parse::TooBig ? WebSocketFrame::CLOSE_TOO_BIG : WebSocketFrame::CLOSE_PROTOCOL, why);
                return;
            }
            if (f.control()) {
                if (in_.size() - pos < f.headerSize + f.length)
                    break;
                QByteArray payload = in_.mid(pos + f.headerSize, f.length);
                WebSocketFrame::mask(payload.data(), payload.size(), f.key, 0);
                pos += f.headerSize + f.length;
                if (!controlFrame(f, payload))
                    return;
                continue;
            }
            if (f.opcode == WebSocketFrame::CONTINUATION ? !inMessage_ : inMessage_) {
                fail(WebSocketFrame::CLOSE_PROTOCOL, inMessage_ ? QStringLiteral("mensagem nova antes do fim da anterior")
                                                                : QStringLiteral("continuacao sem mensagem"));
                return;
            }
            if (f.opcode != WebSocketFrame::CONTINUATION) {
                inMessage_ = true;
                textMessage_ = f.opcode == WebSocketFrame::TEXT;
            }
            frame_ = f;
            frameDone_ = 0;
            inFrame_ = true;
            pos += f.headerSize;
        }
        const qsizetype n = qsizetype(qMin<qint64>(frame_.length - frameDone_, qMax<qsizetype>(0, in_.size() - pos)));
        if (n == 0 && frameDone_ < frame_.length)
            break;
        // A frame of ordinary size goes on whole, as the app wrote it; a big one streams.
        if (frameDone_ + n < frame_.length && frame_.length <= WHOLE_FRAME && !ended_)
            break;
        if (n > 0) {
            WebSocketFrame::mask(in_.data() + pos, n, frame_.key, frameDone_);
            if (ended_) {
                // Closing: what still arrives is read and dropped.
            } else if (textMessage_) {
                if (text_.size() + n > limits_.maxText) {
                    fail(WebSocketFrame::CLOSE_TOO_BIG, QStringLiteral("mensagem de texto passa de %1 B").arg(limits_.maxText));
                    return;
                }
                text_.append(in_.constData() + pos, n);
            } else if (pos + n == in_.size() && n >= SHARE_AT) {
                // The payload runs to the end of the block: dropping what is in
                // front costs nothing, and the block goes on without a copy.
                in_.remove(0, pos);
                pos = 0;
                upstream(in_);
            } else {
                upstream(in_.constData() + pos, n);
            }
            frameDone_ += n;
            pos += n;
        }
        if (frameDone_ == frame_.length) {
            inFrame_ = false;
            if (frame_.fin) {
                inMessage_ = false;
                if (textMessage_ && !ended_) {
                    if (!text_.isValidUtf8()) {
                        fail(WebSocketFrame::CLOSE_BAD_DATA, QStringLiteral("texto que nao e UTF-8"));
                        return;
                    }
                    upstream(text_);
                    text_.clear();
                }
            }
        }
        if (!ended_ && upstreamQueued() > limits_.bound)
            clientPaused_ = true;
    }
    if (finished_ || !ws_ || (ended_ && !awaitingClose_))
        return;
    if (!ended_ && tcp_.state() == QAbstractSocket::ConnectedState)
        tcp_.flush();
    if (pos >= in_.size()) {
        // Kept for the next read unless the game socket still holds it or it grew huge.
        if (in_.isDetached() && in_.capacity() <= KEPT_BUFFER)
            in_.resize(0);
        else
            in_ = QByteArray();
    } else if (pos > 0) {
        // Only the start of a frame is left: it moves to the front of the same buffer.
        const qsizetype rest = in_.size() - pos;
        std::memmove(in_.data(), in_.constData() + pos, size_t(rest));
        in_.resize(rest);
    }
}

bool GatewayLink::controlFrame(const WebSocketFrame& f, QByteArray payload)
{
    if (f.opcode == WebSocketFrame::PING) {
        if (!ended_)
            sendToClient(WebSocketFrame::serverFrame(WebSocketFrame::PONG, payload));
        return true;
    }
    if (f.opcode == WebSocketFrame::PONG)
        return true;
    // A close: its code and reason must be well formed too.
    quint16 code = WebSocketFrame::CLOSE_NORMAL;
    if (payload.size() == 1) {
        fail(WebSocketFrame::CLOSE_PROTOCOL, QStringLiteral("fechamento com 1 byte"));
        return false;
    }
    if (payload.size() >= 2) {
        code = qFromBigEndian<quint16>(payload.constData());
        if (!WebSocketFrame::validCloseCode(code)) {
            fail(WebSocketFrame::CLOSE_PROTOCOL, QStringLiteral("codigo de fechamento %1").arg(code));
            return false;
        }
        if (!payload.mid(2).isValidUtf8()) {
            fail(WebSocketFrame::CLOSE_BAD_DATA, QStringLiteral("motivo de fechamento que nao e UTF-8"));
            return false;
        }
    }
    if (closeSent_) {
        // The answer to our own close: the handshake is over.
        awaitingClose_ = false;
        ws_->disconnectFromHost();
        maybeFinish();
        return false;
    }
    end(QStringLiteral("o app fechou o WebSocket"), code, {}, Close::Now);
    return false;
}

void GatewayLink::upstream(const char* data, qsizetype n)
{
    up_ += n;
    if (tcp_.state() == QAbstractSocket::ConnectedState)
        DirectWrite::write(tcp_, data, n);
    else
        pending_.append(data, n);
}

void GatewayLink::upstream(const QByteArray& bytes)
{
    up_ += bytes.size();
    if (tcp_.state() == QAbstractSocket::ConnectedState)
        DirectWrite::write(tcp_, bytes);
    else
        pending_.append(bytes);
}

qint64 GatewayLink::upstreamQueued() const
{
    return tcp_.bytesToWrite() + pending_.size();
}

void GatewayLink::readServer()
{
    if (ended_ || !ws_)
        return;
    if (ws_->bytesToWrite() > limits_.bound) {
        serverPaused_ = true;  // left in the socket's bounded buffer until the app drains
        return;
    }
    serverPaused_ = false;
    const qint64 n = tcp_.bytesAvailable();
    if (n <= 0)
        return;
    // Read straight in behind the frame's header: one buffer, one write, one
    // segment. The buffer is reused once the app's socket has let go of it.
    const QByteArray header = WebSocketFrame::serverHeader(WebSocketFrame::BINARY, n);
    if (!out_.isDetached())
        out_ = QByteArray();
    out_.resize(header.size() + qsizetype(n));
    std::memcpy(out_.data(), header.constData(), size_t(header.size()));
    const qint64 got = tcp_.read(out_.data() + header.size(), n);
    if (got != n) {
        fail(WebSocketFrame::CLOSE_GOING_AWAY, QStringLiteral("leitura do servidor do jogo falhou"));
        return;
    }
    down_ += n;
    DirectWrite::write(*ws_, out_);
}

void GatewayLink::clientWritten()
{
    if (ended_) {
        if (closeWait_.isActive())
            closeWait_.start();  // still taking bytes: not stuck
        return;
    }
    if (serverPaused_ && ws_->bytesToWrite() <= limits_.bound / 2)
        readServer();
}

void GatewayLink::serverWritten()
{
    if (clientPaused_ && !ended_ && upstreamQueued() <= limits_.bound / 2) {
        clientPaused_ = false;
        lastHeard_ = now_();
        parseFrames();
        readClient();
    }
}

void GatewayLink::serverClosed()
{
    if (tcpGone_)
        return;
    tcpGone_ = true;
    // What the game server sent last still reaches the app before the close.
    const QByteArray rest = tcp_.read(tcp_.bytesAvailable());
    if (!rest.isEmpty() && ws_ && !ended_) {
        down_ += rest.size();
        ws_->write(WebSocketFrame::serverFrame(WebSocketFrame::BINARY, rest));
    }
    const bool clean = tcp_.error() == QAbstractSocket::RemoteHostClosedError
                       || tcp_.error() == QAbstractSocket::UnknownSocketError;
    end(clean ? QStringLiteral("o servidor do jogo fechou") : QStringLiteral("servidor do jogo: ") + tcp_.errorString(),
        WebSocketFrame::CLOSE_NORMAL, QStringLiteral("o servidor do jogo fechou"), Close::Wait);
    maybeFinish();
}

void GatewayLink::clientGone()
{
    if (wsGone_)
        return;
    wsGone_ = true;
    end(QStringLiteral("o app fechou o WebSocket"), 0, {}, Close::Now);
    maybeFinish();
}

void GatewayLink::sendToClient(const QByteArray& bytes)
{
    if (!ws_ || wsGone_)
        return;
    ws_->write(bytes);
    ws_->flush();
}

void GatewayLink::fail(quint16 code, const QString& why)
{
    end(QStringLiteral("erro de protocolo do app: ") + why, code, why, Close::Now);
}

void GatewayLink::shutdown(const QString& reason)
{
    end(reason, WebSocketFrame::CLOSE_GOING_AWAY, reason, Close::Now);
}

void GatewayLink::checkDeadline(qint64 now)
{
    if (ended_)
        return;
    if (!open_ && now - started_ >= limits_.handshakeMs)
        end(QStringLiteral("pedido de WebSocket incompleto a tempo"), 0, {}, Close::Now);
    else if (open_ && tcp_.state() != QAbstractSocket::ConnectedState && now - started_ >= limits_.connectMs)
        end(QStringLiteral("o servidor do jogo nao atendeu a tempo"), WebSocketFrame::CLOSE_GOING_AWAY,
            QStringLiteral("o servidor do jogo nao atendeu"), Close::Now);
    else if (open_ && !clientPaused_ && now - lastHeard_ >= limits_.idleMs)
        end(QStringLiteral("o app ficou mudo"), WebSocketFrame::CLOSE_POLICY, QStringLiteral("sem trafego"), Close::Now);
}

void GatewayLink::end(const QString& reason, quint16 code, const QString& text, Close how)
{
    if (ended_)
        return;
    ended_ = true;
    log_(QStringLiteral("gateway #%1 fechado (%2); app->jogo %3 B, jogo->app %4 B")
             .arg(number_)
             .arg(reason)
             .arg(up_)
             .arg(down_));
    // What arrives from now on is read and dropped, whatever is queued.
    clientPaused_ = serverPaused_ = false;
    if (ws_ && !wsGone_) {
        if (open_ && code != 0) {
            // Server frames are never masked, the close included.
            ws_->write(WebSocketFrame::closeFrame(code, text));
            closeSent_ = true;
        }
        if (how == Close::Now || !closeSent_) {
            ws_->disconnectFromHost();  // writes what is queued first
        } else {
            // The app's answer to our close ends it; until then its bytes are read and dropped.
            awaitingClose_ = true;
            ws_->flush();
            QMetaObject::invokeMethod(this, &GatewayLink::readClient, Qt::QueuedConnection);
        }
        if (ws_->state() == QAbstractSocket::UnconnectedState)
            wsGone_ = true;
    }
    if (!tcpGone_) {
        if (tcp_.state() == QAbstractSocket::ConnectedState)
            tcp_.disconnectFromHost();  // writes what is queued first
        else
            tcp_.abort();
        if (tcp_.state() == QAbstractSocket::UnconnectedState)
            tcpGone_ = true;
    }
    pending_.clear();
    text_.clear();
    closeWait_.start();
    maybeFinish();
}

void GatewayLink::maybeFinish()
{
    if (!wsGone_ && ws_ && ws_->state() == QAbstractSocket::UnconnectedState)
        wsGone_ = true;
    if (!tcpGone_ && tcp_.state() == QAbstractSocket::UnconnectedState && ended_)
        tcpGone_ = true;
    if (finished_ || !ended_ || !wsGone_ || !tcpGone_)
        return;
    finished_ = true;
    closeWait_.stop();
    emit finished();
}
