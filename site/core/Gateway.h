#pragma once
#include <QObject>
#include <QSet>
#include <QTcpSocket>
#include <QWebSocket>
#include <functional>
#include <memory>

class GatewayLink;

// The WebSocket gateway at "/ws": each WebSocket gets its own TCP
// connection to the game server.
class Gateway : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 DEFAULT_BOUND = 1 << 20;

    Gateway(QString host, quint16 port, std::function<void(const QString&)> log, QObject* parent = nullptr);
    ~Gateway() override;

    void accept(std::unique_ptr<QWebSocket> ws, QTcpSocket* raw = nullptr);
    // Closes every link at once (site shutting down).
    void stop();
    int openLinks() const { return int(links_.size()); }
    int pausedLinks() const;
    qint64 bufferedBytes() const;
    void setBound(qint64 bytes) { bound_ = bytes; }
    void setTarget(const QString& host, quint16 port) { host_ = host, port_ = port; }

signals:
    void linkClosed();

private:
    QString host_;
    quint16 port_;
    std::function<void(const QString&)> log_;
    QSet<GatewayLink*> links_;
    qint64 bound_ = DEFAULT_BOUND;
    int counter_ = 0;
};
