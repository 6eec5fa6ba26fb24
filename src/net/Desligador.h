#pragma once
#include <QtGlobal>

class QAbstractSocket;

// Lets go of a socket without losing what is still queued for the peer:
// the socket is detached, closed gracefully and deletes itself once the
// close is done, or after a deadline when the peer never reads.
class Desligador {
public:
    static constexpr qint64 PRAZO_MS = 10000;
    static void desligar(QAbstractSocket* socket);
};
