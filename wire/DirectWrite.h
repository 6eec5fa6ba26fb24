#pragma once
#include <QByteArray>
#include <QtGlobal>

class QAbstractSocket;

// Writes to a plain TCP socket straight into the kernel while the socket's
// own queue is empty, skipping the copy into that queue and the event-loop
// turns of its write notifier; what the kernel does not take at once is
// queued on the socket behind it, so the order holds.
namespace DirectWrite {
// False when the socket refused the bytes, as a short QIODevice::write.
bool write(QAbstractSocket& socket, const char* data, qint64 size);
bool write(QAbstractSocket& socket, const QByteArray& bytes);
}
