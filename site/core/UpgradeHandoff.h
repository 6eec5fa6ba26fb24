#pragma once
#include <QObject>
#include <QTcpSocket>
#include <functional>

// Takes a WebSocket upgrade away from Qt's HTTP server. Called from
// handleRequest() on an upgrade it parsed as one (its read transaction still
// open), which then goes on to hand the socket to Qt's own WebSocket server;
// the socket is kept silent through that and, on the next turn of the event
// loop, freed of those connections and given to `to` with the whole request
// unread again.
namespace UpgradeHandoff {
bool canTake(QTcpSocket* socket);
void take(QObject* context, QTcpSocket* socket, std::function<void(QTcpSocket*)> to);
}
