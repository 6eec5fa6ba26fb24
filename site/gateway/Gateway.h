#pragma once
#include "gateway/GatewayLink.h"
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTcpSocket>
#include "common/SiteTimer.h"
#include <functional>

// The WebSocket gateway at "/ws": each WebSocket gets its own TCP
// connection to the game server. It speaks WebSocket itself on the socket
// the upgrade came on.
class Gateway : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 DEFAULT_BOUND = GatewayLimits().bound;

    // `timers`: what its sweep and close waits run on; null, real time.
    Gateway(QString host, quint16 port, std::function<qint64()> now, std::function<void(const QString&)> log,
            SiteScheduler* timers = nullptr, QObject* parent = nullptr);
    ~Gateway() override;

    // Takes an upgrade request's socket: its unread bytes start with the
    // request (`early` holds any of it already read). Past a cap it is
    // answered 503 and closed; everyone else keeps being served.
    void adopt(QTcpSocket* socket, const QByteArray& early = {});
    // Closes every link at once (site shutting down).
    void stop();
    // Ends the links whose current state has lasted too long; also runs every second.
    void checkDeadlines();

    int openLinks() const { return int(links_.size()); }
    int pausedLinks() const;
    qint64 bufferedBytes() const;
    void setBound(qint64 bytes) { limits_.bound = bytes; }
    void setLimits(const GatewayLimits& limits) { limits_ = limits; }
    const GatewayLimits& limits() const { return limits_; }
    void setTarget(const QString& host, quint16 port) { host_ = host, port_ = port; }

signals:
    void linkClosed();

private:
    void refuse(QTcpSocket* socket, const QString& why);

    QString host_;
    quint16 port_;
    std::function<qint64()> now_;
    std::function<void(const QString&)> log_;
    GatewayLimits limits_;
    QSet<GatewayLink*> links_;
    QHash<QString, int> perAddress_;
    SiteScheduler* timers_;
    SiteTimer sweep_;
    int counter_ = 0;
};
