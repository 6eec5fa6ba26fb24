/*
 * Closes a socket on its own, apart from its former owner: an unconnected one is aborted at once,
 * a connected one gets up to PRAZO_MS to send what it has queued.
 */
#include "net/Desligador.h"
#include "runtime/Clock.h"
#include "runtime/Runtime.h"
#include <QAbstractSocket>
#include <QPointer>

void Desligador::desligar(QAbstractSocket* socket)
{
    if (!socket)
        return;
    socket->disconnect();
    socket->setParent(nullptr);
    if (socket->state() != QAbstractSocket::ConnectedState) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Connected before disconnectFromHost(), which can emit disconnected at once when nothing is
    // queued.
    QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    QPointer<QAbstractSocket> s(socket);
    Runtime::clock().after(PRAZO_MS, [s] {
        if (s) {
            s->abort();
            s->deleteLater();
        }
    });
    socket->disconnectFromHost();
}
