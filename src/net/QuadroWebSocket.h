#pragma once
#include <QByteArray>
#include <QString>
#include <QtGlobal>

// One WebSocket frame as read from the wire, and the pure byte work around
// frames: building masked client frames, reading server frames, masking.
class QuadroWebSocket {
public:
    enum Opcode : quint8 {
        CONTINUACAO = 0x0,
        TEXTO = 0x1,
        BINARIO = 0x2,
        FECHAMENTO = 0x8,
        PING = 0x9,
        PONG = 0xA,
    };

    // Close codes we send.
    static constexpr quint16 CODIGO_NORMAL = 1000;
    static constexpr quint16 CODIGO_PROTOCOLO = 1002;
    static constexpr quint16 CODIGO_GRANDE_DEMAIS = 1009;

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

    // A whole client frame (FIN set, masked with `chave`) ready for one write.
    static QByteArray montar(quint8 opcode, const QByteArray& carga, const char chave[4]);
    // The bytes a client frame's header takes for an `n`-byte payload (at most 14).
    static int cabecaCliente(quint64 n);
    // Writes that header (FIN set, the key included) at `para`; answers its size.
    static int escreverCabeca(char* para, quint8 opcode, quint64 n, const char chave[4]);

    // XORs `n` bytes of `dados` with the 4-byte key, starting at key byte 0.
    static void mascarar(char* dados, qsizetype n, const char chave[4]);
    // Copies `n` bytes from `de` to `para` masked with the key.
    static void copiarMascarado(char* para, const char* de, qsizetype n, const char chave[4]);

    static bool controle(quint8 opcode) { return opcode >= 0x8; }
};
