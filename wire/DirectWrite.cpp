/*
 * Sends bytes over a socket by offering them to the kernel first and leaving the remainder to Qt.
 * Both overloads ask sendNow how much was taken, where 0 also means that the direct path does not
 * apply, then queue and flush the rest.
 */
#include "wire/DirectWrite.h"
#include <QAbstractSocket>
#include <cerrno>
#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

namespace {
qint64 sendNow(QAbstractSocket& socket, const char* data, qint64 size)
{
#if defined(Q_OS_UNIX) && defined(MSG_NOSIGNAL)
    // A TLS socket's descriptor carries ciphertext: never written behind its back.
    if (size <= 0 || socket.bytesToWrite() > 0 || socket.state() != QAbstractSocket::ConnectedState
        || socket.socketType() != QAbstractSocket::TcpSocket || socket.inherits("QSslSocket"))
        return 0;
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return 0;
    qint64 sent = 0;
    while (sent < size) {
        // MSG_DONTWAIT keeps a full kernel buffer from blocking the thread, and MSG_NOSIGNAL turns
        // a closed peer into an error instead of a SIGPIPE.
        const ssize_t r = ::send(int(fd), data + sent, size_t(size - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (r > 0)
            sent += r;
        else if (!(r < 0 && errno == EINTR))
            break;  // full, or an error the socket reports on its own write
    }
    return sent;
#else
    Q_UNUSED(socket);
    Q_UNUSED(data);
    Q_UNUSED(size);
    return 0;
#endif
}
}  // namespace

bool DirectWrite::write(QAbstractSocket& socket, const char* data, qint64 size)
{
    const qint64 sent = sendNow(socket, data, size);
    if (sent == size)
        return true;
    // If 600 of 1000 bytes went out, the last 400 are queued. A false answer therefore does not
    // mean that nothing was sent.
    if (socket.write(data + sent, size - sent) != size - sent)
        return false;
    socket.flush();
    return true;
}

bool DirectWrite::write(QAbstractSocket& socket, const QByteArray& bytes)
{
    const qint64 sent = sendNow(socket, bytes.constData(), bytes.size());
    if (sent == bytes.size())
        return true;
    // Untouched, the array is queued shared rather than copied.
    const qint64 rest = bytes.size() - sent;
    if ((sent == 0 ? socket.write(bytes) : socket.write(bytes.constData() + sent, rest)) != rest)
        return false;
    socket.flush();
    return true;
}
