// The client against Qt's own WebSocket server, plain and TLS.
#include "Certificado.h"
#include "GatewayEco.h"
#include "Observador.h"
#include "TestRuntime.h"
#include "runtime/Random.h"
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>
#include <memory>

// Each test pairs one client with a gateway or plain TCP server on this machine, and the observer
// records openings, messages and close reasons. Server and client share one thread, so results are
// waited for with the QTRY macros, which keep the event loop turning.
class TestWebSocket : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init() { rt = std::make_unique<TestRuntime>(); }
    void cleanup()
    {
        // The default TLS settings belong to the whole process and tlsConfiavel() changes them.
        // Without this, a later test would trust the test certificate as well.
        QSslConfiguration::setDefaultConfiguration(padraoSsl);
        rt.reset();
    }

    void umMegaNosDoisSentidos();
    void textoChegaComoBytes();
    void gatewayFecha();
    void appFecha();
    void semGateway();
    void tlsComLixo();
    void tlsAutoassinado();
    void tlsConfiavel();

private:
    std::unique_ptr<WebSocketCliente> cliente(const QString& url, Observador& o)
    {
        QString erro;
        auto c = WebSocketCliente::criar(url, erro);
        if (!c)
            return nullptr;
        // The observer is attached before connecting, so even an early failure is recorded. An
        // address that criar() rejects gives a null client.
        o.ligar(*c);
        c->conectar();
        return c;
    }
    QSslConfiguration sslServidor() const
    {
        QSslConfiguration s = QSslConfiguration::defaultConfiguration();
        s.setLocalCertificate(cert.certificado);
        s.setPrivateKey(cert.chave);
        // The server asks for no client certificate; only the client checks the other side.
        s.setPeerVerifyMode(QSslSocket::VerifyNone);
        return s;
    }
    std::unique_ptr<TestRuntime> rt;
    Certificado cert;
    QSslConfiguration padraoSsl;
};

void TestWebSocket::initTestCase()
{
    // Saved before any test runs, since cleanup() puts this copy back after each one.
    padraoSsl = QSslConfiguration::defaultConfiguration();
    QVERIFY2(QSslSocket::supportsSsl(), "no TLS backend");
    QVERIFY2(cert.gerar(), "openssl could not make a test certificate");
}

void TestWebSocket::umMegaNosDoisSentidos()
{
    GatewayEco g;
    g.tamanhoQuadro = 4000;  // the echo comes back in hundreds of fragments
    Observador o;
    auto c = cliente(g.url(), o);
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);
    const QByteArray mega = Random::bytes(1 << 20);
    // The small messages on either side of the large one show that order holds and that the
    // fragments do not mix with their neighbours.
    c->enviar("primeira");
    c->enviar(mega);
    c->enviar("ultima");
    QTRY_COMPARE_WITH_TIMEOUT(o.mensagens.size(), 3, 20000);
    QCOMPARE(g.recebidas.size(), 3);
    QVERIFY(g.recebidas[1] == mega);
    QCOMPARE(o.mensagens[0], QByteArray("primeira"));
    QVERIFY(o.mensagens[1] == mega);
    QCOMPARE(o.mensagens[2], QByteArray("ultima"));
    QVERIFY(o.fechados.isEmpty());
}

void TestWebSocket::textoChegaComoBytes()
{
    GatewayEco g;
    Observador o;
    auto c = cliente(g.url(), o);
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);
    // The client may be open before the server has listed its socket, and first() needs a list
    // that is not empty.
    QTRY_COMPARE_WITH_TIMEOUT(g.socketes.size(), 1, 10000);
    g.socketes.first()->sendTextMessage(QStringLiteral("olá"));
    QTRY_COMPARE_WITH_TIMEOUT(o.mensagens.size(), 1, 10000);
    // The text arrives as its UTF-8 bytes: three letters, but four bytes, because the accented one
    // takes two.
    QCOMPARE(o.mensagens.first(), QStringLiteral("olá").toUtf8());
}

void TestWebSocket::gatewayFecha()
{
    GatewayEco g;
    Observador o;
    auto c = cliente(g.url(), o);
    QTRY_COMPARE_WITH_TIMEOUT(g.socketes.size(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);
    g.socketes.first()->close(QWebSocketProtocol::CloseCodeGoingAway);
    // The whole list is compared, so a second close report would fail as well.
    QTRY_COMPARE_WITH_TIMEOUT(o.fechados, QStringList{"o gateway encerrou a ponte"}, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(g.codigosFim.size(), 1, 10000);
}

void TestWebSocket::appFecha()
{
    GatewayEco g;
    Observador o;
    auto c = cliente(g.url(), o);
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);
    c->fechar();
    // No waiting here: the client reports its own close before fechar() returns. Only the server's
    // view, code 1000 for a normal close, needs the event loop.
    QCOMPARE(o.fechados, QStringList{"fechado pelo app"});
    QTRY_COMPARE_WITH_TIMEOUT(g.codigosFim, QList<int>{1000}, 10000);
}

void TestWebSocket::semGateway()
{
    // Listening and closing at once gives a port number on which nothing answers, so the
    // connection is refused.
    QTcpServer livre;
    QVERIFY(livre.listen(QHostAddress::LocalHost, 0));
    const quint16 porta = livre.serverPort();
    livre.close();
    Observador o;
    auto c = cliente(QStringLiteral("ws://127.0.0.1:%1/ws").arg(porta), o);
    QTRY_COMPARE_WITH_TIMEOUT(o.fechados.size(), 1, 10000);
    QVERIFY2(o.fechados.first().startsWith("erro de rede: "), qPrintable(o.fechados.first()));
    QVERIFY(!o.fechados.first().contains("certificado"));
    QVERIFY(!c->falhouNoTls());
}

void TestWebSocket::tlsComLixo()
{
    // Answers a TLS hello with a plain-text error, as a plain HTTP server would.
    QTcpServer lixo;
    QVERIFY(lixo.listen(QHostAddress::LocalHost, 0));
    connect(&lixo, &QTcpServer::newConnection, this, [&] {
        QTcpSocket* s = lixo.nextPendingConnection();
        // The socket is also the context object, so the handler goes away together with it.
        connect(s, &QIODevice::readyRead, s, [s] {
            s->readAll();
            s->write("HTTP/1.1 400 Bad Request\r\n\r\n");
            s->disconnectFromHost();
        });
    });
    Observador o;
    auto c = cliente(QStringLiteral("wss://127.0.0.1:%1/ws").arg(lixo.serverPort()), o);
    QTRY_COMPARE_WITH_TIMEOUT(o.fechados.size(), 1, 10000);
    const QString m = o.fechados.first();
    // The reason must end with a word in brackets after "certificado", which semGateway() requires
    // to be absent from a plain network error.
    QVERIFY2(m.startsWith("erro de rede: ") && m.contains(QRegularExpression(" \\(certificado: \\w+\\)$")), qPrintable(m));
    QVERIFY(c->falhouNoTls());
    QCOMPARE(o.abertos, 0);
}

void TestWebSocket::tlsAutoassinado()
{
    GatewayEco g(QWebSocketServer::SecureMode, sslServidor());
    Observador o;
    auto c = cliente(g.url("wss"), o);
    QTRY_COMPARE_WITH_TIMEOUT(o.fechados.size(), 1, 10000);
    QVERIFY2(o.fechados.first().startsWith("erro de seguranca: "), qPrintable(o.fechados.first()));
    // A rejected certificate has its own reason and does not count as a failed TLS handshake,
    // unlike the garbage answer in tlsComLixo().
    QVERIFY(!c->falhouNoTls());
    QCOMPARE(o.abertos, 0);
}

void TestWebSocket::tlsConfiavel()
{
    QSslConfiguration confia = QSslConfiguration::defaultConfiguration();
    confia.addCaCertificate(cert.certificado);
    // New sockets copy the default settings when they are created, so the certificate must be
    // added before the client exists.
    QSslConfiguration::setDefaultConfiguration(confia);

    GatewayEco g(QWebSocketServer::SecureMode, sslServidor());
    Observador o;
    auto c = cliente(g.url("wss"), o);
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);
    c->enviar("por tls");
    QTRY_COMPARE_WITH_TIMEOUT(o.mensagens, QList<QByteArray>{"por tls"}, 10000);
    // A failure after TLS was made is not a TLS failure.
    g.socketes.first()->abort();
    QTRY_COMPARE_WITH_TIMEOUT(o.fechados.size(), 1, 10000);
    QVERIFY(!c->falhouNoTls());
}

QTEST_GUILESS_MAIN(TestWebSocket)
#include "tst_websocket.moc"
