/*
 * Builds masked client frames and parses the unmasked frames a server sends. On the way out,
 * montar sizes the header, writes it and copies the payload masked behind it; a caller that reads
 * straight into its own buffer can use the header and in-place masking steps separately. On the
 * way in, ler validates the header before it looks for the payload, and a caller repeats it from
 * the same offset once more bytes have come. Nothing here is shared between calls.
 */
#include "net/QuadroWebSocket.h"
#include <cstring>

namespace {
quint64 mascara64(const char chave[4])
{
    // The key repeats every 4 bytes, so two copies cover 8 bytes at any
    // offset that is a multiple of 4, whatever the byte order.
    unsigned char k[8];
    for (int i = 0; i < 8; ++i)
        k[i] = static_cast<unsigned char>(chave[i % 4]);
    quint64 m;
    std::memcpy(&m, k, 8);
    return m;
}
}  // namespace

// Each block is loaded whole before it is stored, so `para` may equal `de`, which mascarar relies
// on. memcpy lets both pointers have any alignment.
void QuadroWebSocket::copiarMascarado(char* para, const char* de, qsizetype n, const char chave[4])
{
    const quint64 m = mascara64(chave);
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 v;
        std::memcpy(&v, de + i, 8);
        v ^= m;
        std::memcpy(para + i, &v, 8);
    }
    // i is a multiple of 8 here, so i % 4 carries on at the right key byte. With n = 11, one block
    // is done and bytes 8, 9 and 10 use key bytes 0, 1 and 2.
    for (; i < n; ++i)
        para[i] = char(de[i] ^ chave[i % 4]);
}

void QuadroWebSocket::mascarar(char* dados, qsizetype n, const char chave[4])
{
    copiarMascarado(dados, dados, n, chave);
}

// Must agree with escreverCabeca, because montar places the payload by this number. A payload of
// 125 bytes gives 6, 126 gives 8 and 65536 gives 14.
int QuadroWebSocket::cabecaCliente(quint64 n) { return (n < 126 ? 2 : n < 65536 ? 4 : 10) + 4; }

int QuadroWebSocket::escreverCabeca(char* cabeca, quint8 opcode, quint64 n, const char chave[4])
{
    int c = 0;
    cabeca[c++] = char(0x80 | (opcode & 0x0F));
    if (n < 126) {
        cabeca[c++] = char(0x80 | n);
    } else if (n < 65536) {
        // The mask bit plus 126, which announces a 16-bit length, high byte first: n = 300 is
        // written as FE 01 2C.
        cabeca[c++] = char(0xFE);
        cabeca[c++] = char(n >> 8);
        cabeca[c++] = char(n);
    } else {
        cabeca[c++] = char(0xFF);
        for (int s = 56; s >= 0; s -= 8)
            cabeca[c++] = char(n >> s);
    }
    std::memcpy(cabeca + c, chave, 4);
    return c + 4;
}

QByteArray QuadroWebSocket::montar(quint8 opcode, const QByteArray& carga, const char chave[4])
{
    const int c = cabecaCliente(quint64(carga.size()));
    QByteArray quadro(c + carga.size(), Qt::Uninitialized);
    escreverCabeca(quadro.data(), opcode, quint64(carga.size()), chave);
    copiarMascarado(quadro.data() + c, carga.constData(), carga.size(), chave);
    return quadro;
}

QuadroWebSocket::Leitura QuadroWebSocket::ler(const QByteArray& buffer, qsizetype inicio, qint64 maximo,
                                              qsizetype& tamanho, QString& erro, bool copiarCarga)
{
    const qsizetype resto = buffer.size() - inicio;
    if (resto < 2)
        return Leitura::INCOMPLETO;
    const auto* b = reinterpret_cast<const unsigned char*>(buffer.constData() + inicio);
    const bool ehFin = b[0] & 0x80;
    const quint8 op = b[0] & 0x0F;
    const bool mascarado = b[1] & 0x80;
    quint64 n = b[1] & 0x7F;

    if (b[0] & 0x70) {
        erro = QStringLiteral("bits reservados ligados");
        return Leitura::ERRO_PROTOCOLO;
    }
    if ((op >= 0x3 && op <= 0x7) || op >= 0xB) {
        erro = QStringLiteral("opcode desconhecido ") + QString::number(op);
        return Leitura::ERRO_PROTOCOLO;
    }
    if (mascarado) {
        erro = QStringLiteral("quadro do servidor mascarado");
        return Leitura::ERRO_PROTOCOLO;
    }
    if (controle(op) && !ehFin) {
        erro = QStringLiteral("quadro de controle fragmentado");
        return Leitura::ERRO_PROTOCOLO;
    }
    // n is still the raw 7-bit field, so 126 and 127 are refused here too, before any extended
    // length is read.
    if (controle(op) && n > 125) {
        erro = QStringLiteral("quadro de controle maior que 125 B");
        return Leitura::ERRO_PROTOCOLO;
    }

    qsizetype cabeca = 2;
    if (n == 126) {
        if (resto < 4)
            return Leitura::INCOMPLETO;
        n = (quint64(b[2]) << 8) | b[3];
        cabeca = 4;
    } else if (n == 127) {
        if (resto < 10)
            return Leitura::INCOMPLETO;
        n = 0;
        for (int i = 2; i < 10; ++i)
            n = (n << 8) | b[i];
        cabeca = 10;
        if (n >> 63) {
            erro = QStringLiteral("tamanho de quadro invalido");
            return Leitura::ERRO_PROTOCOLO;
        }
    }
    if (n > quint64(maximo)) {
        erro = QString::number(n);
        return Leitura::GRANDE_DEMAIS;
    }
    // The branches above made sure that resto covers the header, so this subtraction cannot go
    // negative.
    if (quint64(resto - cabeca) < n)
        return Leitura::INCOMPLETO;

    // The frame's fields are written only from here on, so the earlier returns leave them as they
    // were.
    fin = ehFin;
    opcode = op;
    tamanhoCabeca = cabeca;
    carga = copiarCarga ? buffer.mid(inicio + cabeca, qsizetype(n)) : QByteArray();
    tamanho = cabeca + qsizetype(n);
    return Leitura::PRONTO;
}
