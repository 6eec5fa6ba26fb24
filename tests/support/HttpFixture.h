#pragma once
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>
#include <functional>

// A tiny HTTP/1.1 server on 127.0.0.1 (port chosen by the system) that
// answers each request as the test says, including the broken ways.
class HttpFixture {
public:
    enum class Modo {
        Normal,     // status line, headers, body, then close
        Fechar,     // close as soon as the request is read
        Calar,      // keep the connection open and never answer
        Cortar,     // promise the whole body, send half of it, close
        Segurar,    // send the answer, then keep the connection open
    };
    static constexpr qint64 SEM_TAMANHO = -2;  // `declarado`: no Content-Length at all
    struct Resposta {
        int status = 200;
        QByteArray corpo;
        QByteArray tipo = "application/json";
        Modo modo = Modo::Normal;
        qint64 declarado = -1;  // the Content-Length sent; -1: the body's own size
    };
    struct Pedido {
        QByteArray metodo;
        QString caminho;
        QUrlQuery consulta;
        QMap<QByteArray, QByteArray> cabecalhos;  // names in lower case
        QByteArray corpo;
    };

    HttpFixture()
    {
        server_.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { ler(s); });
        });
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }
    // A port on which nothing listens.
    static quint16 portaFechada()
    {
        QTcpServer s;
        s.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        const quint16 p = s.serverPort();
        s.close();
        return p;
    }

    std::function<Resposta(const Pedido&)> responder = [](const Pedido&) { return Resposta(); };
    QList<Pedido> recebidos;

private:
    void ler(QTcpSocket* s)
    {
        QByteArray& buf = buffers_[s];
        buf += s->readAll();
        const int fim = buf.indexOf("\r\n\r\n");
        if (fim < 0)
            return;
        const QList<QByteArray> linhas = buf.left(fim).split('\n');
        Pedido p;
        const QList<QByteArray> primeira = linhas.value(0).trimmed().split(' ');
        p.metodo = primeira.value(0);
        const QByteArray alvo = primeira.value(1);
        const int q = alvo.indexOf('?');
        p.caminho = QString::fromUtf8(q < 0 ? alvo : alvo.left(q));
        if (q >= 0)
            p.consulta.setQuery(QString::fromUtf8(alvo.mid(q + 1)));
        for (int i = 1; i < linhas.size(); ++i) {
            const int c = linhas[i].indexOf(':');
            if (c > 0)
                p.cabecalhos.insert(linhas[i].left(c).trimmed().toLower(), linhas[i].mid(c + 1).trimmed());
        }
        const int tamanho = p.cabecalhos.value("content-length").toInt();
        if (buf.size() < fim + 4 + tamanho)
            return;
        p.corpo = buf.mid(fim + 4, tamanho);
        buffers_.remove(s);
        QObject::disconnect(s, &QTcpSocket::readyRead, nullptr, nullptr);
        recebidos.append(p);
        responderA(s, responder(p));
    }

    void responderA(QTcpSocket* s, const Resposta& r)
    {
        if (r.modo == Modo::Calar)
            return;
        if (r.modo != Modo::Fechar) {
            QByteArray out = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nContent-Type: " + r.tipo + "\r\n";
            if (r.declarado != SEM_TAMANHO)
                out += "Content-Length: " + QByteArray::number(r.declarado >= 0 ? r.declarado : r.corpo.size()) + "\r\n";
            out += "Connection: close\r\n\r\n";
            out += r.modo == Modo::Cortar ? r.corpo.left(r.corpo.size() / 2) : r.corpo;
            s->write(out);
        }
        if (r.modo != Modo::Segurar)
            s->disconnectFromHost();
    }

    QTcpServer server_;
    QMap<QTcpSocket*, QByteArray> buffers_;
};
