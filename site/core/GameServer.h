#pragma once
#include <QObject>
#include <QSet>
#include <QTcpServer>

struct SiteContext;
class GameConnection;

// The demo game server on its own loopback port.
class GameServer : public QObject {
    Q_OBJECT
public:
    explicit GameServer(SiteContext& ctx, QObject* parent = nullptr);
    ~GameServer() override;

    bool listen(quint16 port, QString& error);
    quint16 port() const { return server_.serverPort(); }
    int connections() const { return int(connections_.size()); }
    void stop();

private:
    void acceptPending();
    SiteContext& ctx_;
    QTcpServer server_;
    QSet<GameConnection*> connections_;
    int counter_ = 0;
};
