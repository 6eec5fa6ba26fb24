#include "core/GameServer.h"
#include "core/GameConnection.h"
#include "core/SiteContext.h"

GameServer::GameServer(SiteContext& ctx, QObject* parent) : QObject(parent), ctx_(ctx)
{
    connect(&server_, &QTcpServer::newConnection, this, &GameServer::acceptPending);
}

GameServer::~GameServer()
{
    stop();
}

bool GameServer::listen(quint16 port, QString& error)
{
    if (!server_.listen(QHostAddress::LocalHost, port)) {
        error = server_.errorString();
        return false;
    }
    return true;
}

void GameServer::acceptPending()
{
    while (QTcpSocket* s = server_.nextPendingConnection()) {
        auto* c = new GameConnection(s, ++counter_, ctx_, this);
        connections_.insert(c);
        connect(c, &GameConnection::finished, this, [this, c] {
            connections_.remove(c);
            c->deleteLater();
        });
    }
}

void GameServer::stop()
{
    server_.close();
    const QSet<GameConnection*> all = connections_;
    connections_.clear();
    for (GameConnection* c : all)
        delete c;
}
