#include "core/UpgradeHandoff.h"
#include <QPointer>
#include <QTimer>

bool UpgradeHandoff::canTake(QTcpSocket* socket)
{
    return socket->isTransactionStarted();
}

void UpgradeHandoff::take(QObject* context, QTcpSocket* socket, std::function<void(QTcpSocket*)> to)
{
    // Signals held: the readyRead Qt emits for its WebSocket server goes nowhere.
    socket->blockSignals(true);
    QPointer<QTcpSocket> s(socket);
    QMetaObject::invokeMethod(
        context,
        [s, to = std::move(to)] {
            if (!s)
                return;
            s->disconnect();
            for (QTimer* t : s->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly))
                delete t;  // a handshake timer of Qt's, in versions that start one
            s->blockSignals(false);
            to(s);
        },
        Qt::QueuedConnection);
}
