/*
 * Turns the shared codec's header parse into one whole server frame, assigning its fields only
 * after the full payload is in the buffer, so a caller can retry from the same position when more
 * bytes arrive.
 */
#include "net/QuadroWebSocket.h"
#include "wire/WebSocketFrame.h"

QuadroWebSocket::Leitura QuadroWebSocket::ler(const QByteArray& buffer, qsizetype inicio, qint64 maximo,
                                              qsizetype& tamanho, QString& erro, bool copiarCarga)
{
    const qsizetype resto = buffer.size() - inicio;
    WebSocketFrame f;
    switch (f.readHeader(buffer.constData() + inicio, resto, maximo, erro, WebSocketFrame::From::Server)) {
    case WebSocketFrame::Parse::Incomplete:
        return Leitura::INCOMPLETO;
    case WebSocketFrame::Parse::ProtocolError:
        return Leitura::ERRO_PROTOCOLO;
    case WebSocketFrame::Parse::TooBig:
        return Leitura::GRANDE_DEMAIS;
    case WebSocketFrame::Parse::Ok:
        break;
    }
    if (!f.whole(resto))
        return Leitura::INCOMPLETO;
    fin = f.fin;
    opcode = f.opcode;
    tamanhoCabeca = f.headerSize;
    carga = copiarCarga ? buffer.mid(inicio + f.headerSize, qsizetype(f.length)) : QByteArray();
    // A 300-byte payload behind a 4-byte header takes 304 bytes.
    tamanho = f.headerSize + qsizetype(f.length);
    return Leitura::PRONTO;
}
