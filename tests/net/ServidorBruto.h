#pragma once
#include <QCryptographicHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>

// A frame as the client put it on the wire, unmasked by the fixture itself.
struct QuadroCliente {
    bool fin = false;
    int opcode = -1;
    bool mascarado = false;
    int formaTamanho = 0;  // 7, 16 or 64: which length encoding was used
    QByteArray carga;
};

// Raw-TCP stand-in for a gateway: records every byte the client sends,
// answers the handshake (or not, or wrongly) and writes hand-made bytes.
class ServidorBruto : public QObject {
public:
    enum class Resposta { ACEITAR, NADA, FIXA };

    explicit ServidorBruto(Resposta modo = Resposta::ACEITAR) : modo(modo)
    {
        QObject::connect(&servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor.nextPendingConnection()) {
                ++conexoes;
                socket = s;
                recebido.clear();
                pedido.clear();
                chave.clear();
                corpo = -1;
                QObject::connect(s, &QIODevice::readyRead, this, [this, s] { if (s == socket && lendo) ler(); });
            }
        });
        servidor.listen(QHostAddress::LocalHost, 0);
    }
    quint16 porta() const { return servidor.serverPort(); }

    QByteArray aceite() const
    {
        return QCryptographicHash::hash(chave + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
    }
    void responderAceite()
    {
        enviar(linhaStatus + "\r\n" + cabecalhosAceite + "Sec-WebSocket-Accept: " + aceite() + "\r\n\r\n" + depoisDoAceite);
    }
    void enviar(const QByteArray& bytes)
    {
        if (socket) {
            socket->write(bytes);
            socket->flush();
        }
    }
    // Stops or resumes reading, so the client's sends back up (back-pressure tests).
    void pausarLeitura(bool pausar)
    {
        lendo = !pausar;
        if (socket)
            socket->setReadBufferSize(pausar ? 4096 : 0);
        if (!pausar)
            ler();
    }

    // Client frames received after the request header.
    QList<QuadroCliente> quadros() const
    {
        QList<QuadroCliente> lista;
        qsizetype p = corpo;
        const auto* b = reinterpret_cast<const unsigned char*>(recebido.constData());
        while (corpo >= 0 && recebido.size() - p >= 2) {
            QuadroCliente q;
            q.fin = b[p] & 0x80;
            q.opcode = b[p] & 0x0F;
            q.mascarado = b[p + 1] & 0x80;
            quint64 n = b[p + 1] & 0x7F;
            qsizetype h = 2;
            q.formaTamanho = 7;
            if (n == 126) {
                if (recebido.size() - p < 4) break;
                n = qFromBigEndian<quint16>(b + p + 2);
                h = 4;
                q.formaTamanho = 16;
            } else if (n == 127) {
                if (recebido.size() - p < 10) break;
                n = qFromBigEndian<quint64>(b + p + 2);
                h = 10;
                q.formaTamanho = 64;
            }
            const qsizetype m = q.mascarado ? 4 : 0;
            if (quint64(recebido.size() - p - h - m) < n) break;
            q.carga = recebido.mid(p + h + m, qsizetype(n));
            for (qsizetype i = 0; q.mascarado && i < q.carga.size(); ++i)
                q.carga[i] = char(q.carga[i] ^ b[p + h + (i % 4)]);
            lista << q;
            p += h + m + qsizetype(n);
        }
        return lista;
    }
    QByteArray mensagens() const
    {
        QByteArray tudo;
        for (const QuadroCliente& q : quadros())
            if (q.opcode == 2 || q.opcode == 0)
                tudo += q.carga;
        return tudo;
    }

    QTcpServer servidor;
    QPointer<QTcpSocket> socket;
    Resposta modo;
    QByteArray respostaFixa;    // sent instead of a 101 in FIXA mode
    QByteArray depoisDoAceite;  // written right behind the 101
    QByteArray linhaStatus = "HTTP/1.1 101 Switching Protocols";
    QByteArray cabecalhosAceite = "Upgrade: websocket\r\nConnection: Upgrade\r\n";  // each line ends in CR LF
    QByteArray recebido;
    QByteArray pedido;
    QByteArray chave;
    qsizetype corpo = -1;  // where frames start in `recebido`
    int conexoes = 0;
    bool lendo = true;
    bool recusarTls = false;
    int hellosTls = 0;

private:
    void ler()
    {
        recebido += socket->readAll();
        if (corpo >= 0)
            return;
        if (recusarTls && recebido.startsWith('\x16')) {
            // A TLS hello to a plain server: answer as plain HTTP would.
            ++hellosTls;
            socket->write("HTTP/1.1 400 Bad Request\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        const qsizetype fim = recebido.indexOf("\r\n\r\n");
        if (fim < 0)
            return;
        corpo = fim + 4;
        pedido = recebido.left(fim);
        for (const QByteArray& linha : pedido.split('\n')) {
            if (linha.toLower().startsWith("sec-websocket-key:"))
                chave = linha.mid(18).trimmed();
        }
        if (modo == Resposta::ACEITAR)
            responderAceite();
        else if (modo == Resposta::FIXA)
            enviar(respostaFixa);
    }
};
