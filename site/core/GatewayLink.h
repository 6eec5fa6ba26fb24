#pragma once
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QWebSocket>
#include <functional>
#include <memory>

// One WebSocket of the gateway and its own TCP connection to the game
// server. Bytes go across unchanged; either side closing closes the other.
// A side whose peer has more than `bound` bytes waiting to be written stops
// being read until that peer drains, so memory stays bounded.
class GatewayLink : public QObject {
    Q_OBJECT
public:
    // `raw` is the socket the WebSocket runs on, when known: holding its
    // signals is how reading from the app is paused.
    GatewayLink(std::unique_ptr<QWebSocket> ws, QTcpSocket* raw, const QString& host, quint16 port, int number,
                qint64 bound, std::function<void(const QString&)> log, QObject* parent = nullptr);
    ~GatewayLink() override;

    // Closes both sides once; `finished` follows when both are gone.
    void end(const QString& reason);
    int number() const { return number_; }
    // Bytes this link holds in user space, both ways.
    qint64 buffered() const;
    bool readingPaused() const { return serverPaused_ || clientPaused_; }

signals:
    void finished();

private:
    void fromClient(const QByteArray& bytes);
    void fromServer();
    void serverDrained();
    void clientDrained();
    void pauseClient(bool pause);
    void serverClosed();
    void maybeFinish();

    std::unique_ptr<QWebSocket> ws_;
    QTcpSocket tcp_;
    QPointer<QTcpSocket> raw_;  // the WebSocket's own socket, when reachable
    QByteArray pending_;        // client bytes before the game server answered
    int number_;
    qint64 bound_;
    std::function<void(const QString&)> log_;
    qint64 up_ = 0, down_ = 0;
    bool ended_ = false, wsGone_ = false, tcpGone_ = false, finished_ = false;
    bool serverPaused_ = false, clientPaused_ = false;
};
