/*
 * Sends bytes with a direct system call where that is possible and leaves the remainder to the
 * socket's own write. Both escrever overloads first ask enviarJa how much went out, then queue
 * from that offset and flush. A result of 0 from enviarJa simply means that the whole buffer takes
 * the ordinary path.
 */
#include "net/EscritaDireta.h"
#include <QAbstractSocket>
#include <cerrno>
#ifdef Q_OS_UNIX
#include <sys/socket.h>
#endif

qint64 EscritaDireta::enviarJa(QAbstractSocket& socket, const char* dados, qint64 n)
{
#if defined(Q_OS_UNIX) && defined(MSG_NOSIGNAL)
    // A TLS socket's descriptor carries ciphertext: never written behind its back.
    if (n <= 0 || socket.bytesToWrite() > 0 || socket.state() != QAbstractSocket::ConnectedState
        || socket.socketType() != QAbstractSocket::TcpSocket || socket.inherits("QSslSocket"))
        return 0;
    const qintptr fd = socket.socketDescriptor();
    if (fd < 0)
        return 0;
    qint64 enviados = 0;
    while (enviados < n) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE that could end the
        // process, and MSG_DONTWAIT keeps a full kernel buffer from blocking the thread. The call
        // may take only part, hence the loop.
        const ssize_t r = ::send(int(fd), dados + enviados, size_t(n - enviados), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (r > 0)
            enviados += r;
        else if (!(r < 0 && errno == EINTR))
            break;  // full, or an error the socket reports on its own write
    }
    return enviados;
#else
    Q_UNUSED(socket);
    Q_UNUSED(dados);
    Q_UNUSED(n);
    return 0;
#endif
}

bool EscritaDireta::escrever(QAbstractSocket& socket, const QByteArray& dados)
{
    const qint64 enviados = enviarJa(socket, dados.constData(), dados.size());
    if (enviados == dados.size())
        return true;
    const qint64 resto = dados.size() - enviados;
    // Untouched, the array is queued shared rather than copied.
    const qint64 aceitos = enviados == 0 ? socket.write(dados) : socket.write(dados.constData() + enviados, resto);
    // On false, the first enviados bytes may already be on their way, so the caller must not send
    // the same array again.
    if (aceitos != resto)
        return false;
    socket.flush();
    return true;
}

bool EscritaDireta::escrever(QAbstractSocket& socket, const char* dados, qint64 n)
{
    const qint64 enviados = enviarJa(socket, dados, n);
    if (enviados == n)
        return true;
    const qint64 resto = n - enviados;
    if (socket.write(dados + enviados, resto) != resto)
        return false;
    socket.flush();
    return true;
}
