#pragma once
#include <QObject>
#include <QPointer>

class GameContext;
class PacketSocket;

// "volo.comm.PackageSender": SocketManager's `out`. Frames any PackageOut
// (by its frame() member, so one from another module works) and writes it.
class PackageSender : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.comm.PackageSender")
public:
    PackageSender(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx) {}
    void setSocket(PacketSocket* s) { socket_ = s; }
    void setClientId(int id) { clientId_ = id; }

    Q_INVOKABLE bool sendPackage(QObject* packageOut);
    // Asks the server for one of the hall's packets (an empty request).
    Q_INVOKABLE bool sendRequest(int code);
    Q_INVOKABLE bool sendDailyAward(int kind);

private:
    GameContext* ctx_;
    QPointer<PacketSocket> socket_;
    int clientId_ = 0;
};
