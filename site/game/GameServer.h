#pragma once
#include <QObject>
#include <QSet>
#include <QTcpServer>
#include "common/SiteTimer.h"

struct SiteContext;
class GameConnection;

// What the game server allows each connection and all of them together.
// It listens on loopback only, where every client shares one address: the
// gateway caps by the player's own address before dialing it.
struct GameLimits {
    int maxConnections = 512;
    quint32 maxPacket = 64 * 1024;  // a client's packets are small; the protocol allows 1 MiB
    int packetsPerSecond = 200;     // and as many at once
    qint64 sendBound = 256 * 1024;  // replies waiting to be taken before the client stops being read
    qint64 loginMs = 30000;         // a connection must log in by then
};

// The demo game server on its own loopback port.
class GameServer : public QObject {
    Q_OBJECT
public:
    explicit GameServer(SiteContext& ctx, QObject* parent = nullptr);
    ~GameServer() override;

    bool listen(quint16 port, QString& error);
    quint16 port() const { return server_.serverPort(); }
    int connections() const { return int(connections_.size()); }
    int pausedConnections() const;
    int battles() const;  // battles running now, over every connection
    qint64 bufferedBytes() const;
    void setLimits(const GameLimits& limits) { limits_ = limits; }
    const GameLimits& limits() const { return limits_; }
    // Closes the connections that did not log in in time; also runs every second.
    void checkDeadlines();
    void stop();

private:
    void acceptPending();
    SiteContext& ctx_;
    QTcpServer server_;
    QSet<GameConnection*> connections_;
    GameLimits limits_;
    SiteTimer sweep_;
    int counter_ = 0;
};
