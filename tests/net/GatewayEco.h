/*
 * Listens on a loopback port picked by the system and, for each connection, records what arrives
 * and sends it back while ecoar is true. The constructor wires everything up, so a test connects
 * to url() and then reads the public lists.
 */
#pragma once
#include <QList>
#include <QPointer>
#include <QSslConfiguration>
#include <QWebSocket>
#include <QWebSocketServer>

// An independent WebSocket peer: Qt's own server, echoing every binary
// message back, optionally in many small frames.
class GatewayEco : public QObject {
public:
    explicit GatewayEco(QWebSocketServer::SslMode modo = QWebSocketServer::NonSecureMode,
                        const QSslConfiguration& ssl = QSslConfiguration())
        : servidor(QStringLiteral("eco"), modo)
    {
        if (modo == QWebSocketServer::SecureMode)
            servidor.setSslConfiguration(ssl);
        QObject::connect(&servidor, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket* s = servidor.nextPendingConnection()) {
                // Reparenting ties the socket's life to this object rather than to the server.
                s->setParent(this);
                // Read once per connection: set tamanhoQuadro before the client connects. Zero
                // keeps Qt's own frame size.
                if (tamanhoQuadro > 0)
                    s->setOutgoingFrameSize(quint64(tamanhoQuadro));
                socketes << s;
                QObject::connect(s, &QWebSocket::binaryMessageReceived, this, [this, s](const QByteArray& m) {
                    recebidas << m;
                    if (ecoar)
                        s->sendBinaryMessage(m);
                });
                QObject::connect(s, &QWebSocket::disconnected, this, [this, s] { codigosFim << int(s->closeCode()); });
            }
        });
        servidor.listen(QHostAddress::LocalHost, 0);
    }
    QString url(const char* esquema = "ws") const
    {
        return QStringLiteral("%1://127.0.0.1:%2/ws").arg(QLatin1String(esquema)).arg(servidor.serverPort());
    }
    // Joins the messages in arrival order, so a test can compare bytes whatever the message
    // boundaries.
    QByteArray tudoRecebido() const
    {
        QByteArray t;
        for (const QByteArray& m : recebidas)
            t += m;
        return t;
    }

    QWebSocketServer servidor;
    QList<QPointer<QWebSocket>> socketes;
    QList<QByteArray> recebidas;
    QList<int> codigosFim;
    int tamanhoQuadro = 0;
    bool ecoar = true;
};
