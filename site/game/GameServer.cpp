/*
 * Takes sockets from the listening server, wraps each in a connection object and keeps those in
 * one set, which the counters, the sweep and the shutdown walk. A connection leaves the set when
 * it signals that it has finished. The sweep timer starts only after a successful listen and then
 * runs the login deadline check over the set.
 */
#include "game/GameServer.h"
#include "game/GameConnection.h"
#include "common/DescriptorBudget.h"
#include "store/SiteContext.h"

namespace {
constexpr int SWEEP_MS = 1000;
constexpr int BACKLOG = 1024;
constexpr int ACCEPT_RETRY_MS = 1000;
}

GameServer::GameServer(SiteContext& ctx, QObject* parent) : QObject(parent), ctx_(ctx), sweep_(ctx.timers)
{
    connect(&server_, &QTcpServer::newConnection, this, &GameServer::acceptPending);
    connect(&sweep_, &SiteTimer::timeout, this, &GameServer::checkDeadlines);
    // Out of descriptors, Qt stops accepting for good: try again shortly.
    connect(&server_, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        ctx_.log(QStringLiteral("jogo: erro ao aceitar conexao (%1); tentando de novo").arg(server_.errorString()));
        SiteTimer::singleShot(ctx_.timers, ACCEPT_RETRY_MS, this, [this] { server_.resumeAccepting(); });
    });
    // The cap can only go down here: with a share of 300, the default of 512 becomes 300.
    limits_.maxConnections = qMin(limits_.maxConnections, DescriptorBudget::share(3));
}

GameServer::~GameServer()
{
    stop();
}

bool GameServer::listen(quint16 port, QString& error)
{
    server_.setListenBacklogSize(BACKLOG);
    if (!server_.listen(QHostAddress::LocalHost, port)) {
        error = server_.errorString();
        return false;
    }
    sweep_.start(SWEEP_MS);
    return true;
}

void GameServer::acceptPending()
{
    // Drains the queue, since one signal may find several sockets waiting. Refused ones are taken
    // out too, or they would stay pending.
    while (QTcpSocket* s = server_.nextPendingConnection()) {
        if (int(connections_.size()) >= limits_.maxConnections) {
            ctx_.log(QStringLiteral("jogo: conexao recusada (limite de %1 atingido)").arg(limits_.maxConnections));
            s->abort();
            s->deleteLater();
            continue;
        }
        auto* c = new GameConnection(s, ++counter_, ctx_, limits_, this);
        connections_.insert(c);
        connect(c, &GameConnection::finished, this, [this, c] {
            // remove() is false once stop() has emptied the set, so a connection being deleted
            // there is not scheduled for deletion again. Deletion is deferred because the signal
            // comes from the connection itself.
            if (connections_.remove(c))
                c->deleteLater();
        });
    }
}

int GameServer::pausedConnections() const
{
    return int(std::count_if(connections_.begin(), connections_.end(), [](GameConnection* c) { return c->readingPaused(); }));
}

int GameServer::battles() const
{
    return int(std::count_if(connections_.begin(), connections_.end(), [](GameConnection* c) { return c->inBattle(); }));
}

qint64 GameServer::bufferedBytes() const
{
    qint64 sum = 0;
    for (GameConnection* c : connections_)
        sum += c->buffered();
    return sum;
}

void GameServer::checkDeadlines()
{
    const qint64 now = ctx_.now();
    // Walks a copy, because a deadline that closes a connection can remove it from the set during
    // the loop. The contains() test then skips the entries already gone.
    const QSet<GameConnection*> all = connections_;
    for (GameConnection* c : all) {
        if (connections_.contains(c))
            c->checkDeadline(now);
    }
}

void GameServer::stop()
{
    sweep_.stop();
    server_.close();
    const QSet<GameConnection*> all = connections_;
    // Emptied before the deletes, so a finished signal raised on the way finds nothing to remove.
    connections_.clear();
    for (GameConnection* c : all)
        delete c;
}
