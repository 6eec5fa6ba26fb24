#pragma once
#include <QByteArray>
#include <QtGlobal>

class QAbstractSocket;

// Writes to a plain TCP socket straight into the kernel while the socket's
// own queue is empty: no copy into that queue and no turn of the event loop
// for its write notifier. What the kernel does not take at once goes through
// the socket's queue as usual, after what was sent, so the order holds.
class EscritaDireta {
public:
    // False when the socket refused the bytes, as a short QIODevice::write.
    static bool escrever(QAbstractSocket& socket, const QByteArray& dados);
    static bool escrever(QAbstractSocket& socket, const char* dados, qint64 n);

private:
    static qint64 enviarJa(QAbstractSocket& socket, const char* dados, qint64 n);
};
