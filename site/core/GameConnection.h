#pragma once
#include <QByteArray>
#include <QObject>
#include <QTcpSocket>

struct SiteContext;
struct PacketHeader;
class PacketReader;

// One player's connection to the demo game server: login with a session
// key, heartbeat, hall greeting, battle pass. Unknown packets are logged and skipped; a
// malformed header closes this connection alone.
class GameConnection : public QObject {
    Q_OBJECT
public:
    GameConnection(QTcpSocket* socket, int clientId, SiteContext& ctx, QObject* parent = nullptr);

    void close(const QString& reason);
    int clientId() const { return clientId_; }
    bool loggedIn() const { return loggedIn_; }

signals:
    void finished();

private:
    void finish();
    void readAvailable();
    void handle(const PacketHeader& h, const QByteArray& packet);
    void login(PacketReader& in);
    void heartbeat(PacketReader& in);
    void pass(PacketReader& in);
    void send(quint16 code, const QByteArray& body);

    QTcpSocket* socket_;
    int clientId_;
    SiteContext& ctx_;
    QByteArray buffer_;
    bool loggedIn_ = false;
    bool closed_ = false;
    bool finished_ = false;
    QString nickname_;
    QString areaId_;
    qint64 characterId_ = 0;
};
