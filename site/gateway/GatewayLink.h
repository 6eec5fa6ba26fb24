#pragma once
#include "wire/WebSocketFrame.h"
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include "common/SiteTimer.h"
#include <functional>

// What the gateway allows each WebSocket and how long each state may last.
struct GatewayLimits {
    qint64 bound = 256 * 1024;          // bytes queued toward a side before the other stops being read
    qint64 maxFrame = 16 * 1024 * 1024;  // a frame's declared payload
    qint64 maxText = 1024 * 1024;        // a text message, held whole to check its UTF-8
    int maxLinks = 256;
    int maxPerAddress = 128;
    qint64 handshakeMs = 10000;  // the upgrade request must be complete by then
    qint64 connectMs = 10000;    // the game server must answer by then
    qint64 idleMs = 90000;       // an open WebSocket that sends nothing, not even a ping
};

// One WebSocket of the gateway, spoken by the gateway itself on the socket
// the upgrade came on, and its own TCP connection to the game server.
// Payload goes across unchanged; either side closing closes the other. A
// side whose peer has more than `bound` bytes waiting to be written stops
// being read until that peer drains, so memory stays bounded.
class GatewayLink : public QObject {
    Q_OBJECT
public:
    // Takes `socket`, whose unread bytes start with the upgrade request
    // (`early` holds any of it already read).
    GatewayLink(QTcpSocket* socket, const QByteArray& early, const QString& host, quint16 port, int number,
                const GatewayLimits& limits, std::function<qint64()> now, std::function<void(const QString&)> log,
                SiteScheduler* timers = nullptr, QObject* parent = nullptr);
    ~GatewayLink() override;

    int number() const { return number_; }
    QString address() const { return address_; }
    // Bytes this link holds in user space, both ways.
    qint64 buffered() const;
    bool readingPaused() const { return serverPaused_ || clientPaused_; }
    // Ends the link when the state it is in has lasted too long at `now`.
    void checkDeadline(qint64 now);
    // Closes both sides once; `finished` follows when both are gone.
    void shutdown(const QString& reason);

signals:
    void finished();

private:
    enum class Close { Wait, Now };

    void readClient();
    bool handshake();
    void parseFrames();
    bool controlFrame(const WebSocketFrame& f, QByteArray payload);
    void upstream(const char* data, qsizetype n);
    void upstream(const QByteArray& bytes);
    qint64 upstreamQueued() const;
    void readServer();
    void clientWritten();
    void serverWritten();
    void serverClosed();
    void clientGone();
    void sendToClient(const QByteArray& bytes);
    void end(const QString& reason, quint16 code, const QString& text, Close how);
    void fail(quint16 code, const QString& why);
    void maybeFinish();

    QPointer<QTcpSocket> ws_;  // the app's side: its own socket, ours since the upgrade
    QTcpSocket tcp_;           // the game server's side
    SiteTimer closeWait_;
    GatewayLimits limits_;
    std::function<qint64()> now_;
    std::function<void(const QString&)> log_;
    QString host_;
    quint16 port_;
    QString address_;
    int number_;

    QByteArray in_;       // client bytes read and not yet taken
    QByteArray out_;      // the last frame built for the app, reused once written
    QByteArray pending_;  // payload before the game server answered
    QByteArray text_;     // a text message being gathered
    WebSocketFrame frame_;  // the data frame whose payload is arriving
    qint64 frameDone_ = 0;
    bool inFrame_ = false, inMessage_ = false, textMessage_ = false;

    bool open_ = false, ended_ = false, closeSent_ = false, awaitingClose_ = false, finished_ = false;
    bool wsGone_ = false, tcpGone_ = false;
    bool serverPaused_ = false, clientPaused_ = false;
    qint64 started_ = 0, lastHeard_ = 0;
    qint64 up_ = 0, down_ = 0;
};
