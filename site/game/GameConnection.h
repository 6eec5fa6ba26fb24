#pragma once
#include <functional>
#include <QByteArray>
#include <QObject>
#include <QTcpSocket>
#include "game/GameServer.h"
#include "game/BattleService.h"
#include <memory>

struct SiteContext;
struct PacketHeader;
class SalaService;
class PacketReader;

// One player's connection to the demo game server: login with a session
// key, heartbeat, hall greeting, battle pass. Unknown packets are logged and skipped; a
// malformed header closes this connection alone, and so does a packet over
// the size limit, a flood past the packet budget, or no login in time. A
// client that does not take its replies stops being read until it does.
class GameConnection : public QObject {
    Q_OBJECT
public:
    GameConnection(QTcpSocket* socket, int clientId, SiteContext& ctx, const GameLimits& limits,
                   QObject* parent = nullptr);
    ~GameConnection() override;

    void close(const QString& reason);
    int clientId() const { return clientId_; }
    bool loggedIn() const { return loggedIn_; }
    bool readingPaused() const { return paused_; }
    qint64 buffered() const;
    void checkDeadline(qint64 now);
    bool inBattle() const { return battle_ && battle_->running(); }

signals:
    void finished();

private:
    void finish();
    void readAvailable();
    void written();
    bool spend();
    void handle(const PacketHeader& h, const QByteArray& packet);
    void login(PacketReader& in);
    void heartbeat(PacketReader& in);
    void pass(PacketReader& in);
    // Runs an answer; when it changed the wallet, tells the client (MONEY).
    void followMoney(const std::function<void()>& answer);
    void send(quint16 code, const QByteArray& body);

    QTcpSocket* socket_;
    int clientId_;
    SiteContext& ctx_;
    QByteArray buffer_;
    GameLimits limits_;
    qint64 connectedAt_ = 0;
    double tokens_ = 0;  // packets the budget still allows
    qint64 refilledAt_ = 0;
    bool paused_ = false;
    bool loggedIn_ = false;
    bool closed_ = false;
    bool finished_ = false;
    QString nickname_;
    QString areaId_;
    qint64 characterId_ = 0;
    std::unique_ptr<SalaService> sala_;  // rooms and the treasure box, from the login
    std::unique_ptr<BattleService> battle_;  // made at the first battle packet
};
