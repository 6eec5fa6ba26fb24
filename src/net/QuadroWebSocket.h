#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One whole frame from the gateway as the client reads it: the header read
// by the shared frame codec (wire/WebSocketFrame) and the payload, copied out
// of the buffer or left in it.
class QuadroWebSocket {
public:
    enum class Leitura { INCOMPLETO, PRONTO, ERRO_PROTOCOLO, GRANDE_DEMAIS };

    bool fin = false;
    quint8 opcode = 0;
    QByteArray carga;
    qsizetype tamanhoCabeca = 0;

    // Reads one server frame starting at `inicio`. On PRONTO fills this frame
    // and `tamanho` with the bytes it took; on INCOMPLETO nothing changes; on
    // an error `erro` says why. A payload over `maximo` is refused before any
    // allocation, whatever its length field claims.
    // Without `copiarCarga` the payload is left in the buffer, after
    // `tamanhoCabeca` bytes, for a caller that can take it without a copy.
    Leitura ler(const QByteArray& buffer, qsizetype inicio, qint64 maximo, qsizetype& tamanho, QString& erro,
                bool copiarCarga = true);
};
