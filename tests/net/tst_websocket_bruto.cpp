// The client against a raw-TCP gateway stand-in that writes hand-made bytes.
#include "Observador.h"
#include "ServidorBruto.h"
#include "TestRuntime.h"
#include <QtTest>
#include <memory>

// Each test starts a ServidorBruto, hangs an Observador on the client and compares two sides: what
// the client reported (abertos, mensagens, fechados) and the frames the server got from it, as
// s.quadros() decodes them. Network steps are waited for with QTRY macros, while the client's own
// timeouts are reached by advancing the runtime's clock.
class TestWebSocketBruto : public QObject {
    Q_OBJECT
private slots:
    void init() { rt = std::make_unique<TestRuntime>(); }
    void cleanup() { rt.reset(); }

    void pedidoDeAbertura();
    void tamanhosNoFio_data();
    void tamanhosNoFio();
    void quadrosDefeituosos_data();
    void quadrosDefeituosos();
    void recusas_data();
    void recusas();
    void aceiteConfere_data();
    void aceiteConfere();
    void quadrosPicadosEJuntos();
    void pingEPong();
    void pongsSoDoUltimoPing();
    void gatewayCalado_data();
    void gatewayCalado();
    void gatewayFecha();
    void appFecha();
    void servidorCaiDepoisDeMandar_data();
    void servidorCaiDepoisDeMandar();
    void semRespostaAoPedido();

private:
    // Returns a client that is still connecting, owned by the caller. The observer is attached
    // before conectar() so that no event is missed. Callers declare s and o before the client, so
    // it is destroyed first and cannot report to a dead observer.
    std::unique_ptr<WebSocketCliente> conectar(ServidorBruto& s, Observador& o)
    {
        QString erro;
        auto c = WebSocketCliente::criar(QStringLiteral("ws://127.0.0.1:%1/ws").arg(s.porta()), erro);
        o.ligar(*c);
        c->conectar();
        return c;
    }
    // Holds the clock the tests advance by hand.
    std::unique_ptr<TestRuntime> rt;
};

void TestWebSocketBruto::pedidoDeAbertura()
{
    ServidorBruto s;
    Observador o;
    auto c = conectar(s, o);
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);
    QCOMPARE(o.abertos, 1);
    // Splitting at the line feed leaves the carriage return on the first line, hence the \r in the
    // expected text. The header checks start with \r\n so that they match a whole line and not the
    // tail of another.
    const QList<QByteArray> linhas = s.pedido.split('\n');
    QCOMPARE(linhas.value(0), QByteArray("GET /ws HTTP/1.1\r"));
    QVERIFY(s.pedido.contains("\r\nHost: 127.0.0.1:" + QByteArray::number(s.porta()) + "\r\n"));
    QVERIFY(s.pedido.contains("\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"));
    QVERIFY(s.pedido.contains("\r\nSec-WebSocket-Version: 13\r\n"));
    QVERIFY(s.pedido.contains("\r\nOrigin: http://127.0.0.1:" + QByteArray::number(s.porta()) + "\r\n"));
    QVERIFY(s.pedido.contains("\r\nUser-Agent: Tidewell-Android/"));
    // 16 bytes in base64 take 24 characters, padding included.
    QCOMPARE(s.chave.size(), 24);
    QCOMPARE(QByteArray::fromBase64(s.chave).size(), 16);

    // A second connection uses a fresh key.
    ServidorBruto s2;
    Observador o2;
    auto c2 = conectar(s2, o2);
    QTRY_COMPARE_WITH_TIMEOUT(o2.abertos, 1, 10000);
    QVERIFY(s2.chave != s.chave);
}

void TestWebSocketBruto::tamanhosNoFio_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<int>("forma");
    // The sizes sit on the edges of the three length forms: up to 125 fits the 7-bit field, 126 to
    // 65535 takes 16 bits, and 65536 is the first to need 64.
    QTest::newRow("125") << 125 << 7;
    QTest::newRow("126") << 126 << 16;
    QTest::newRow("65535") << 65535 << 16;
    QTest::newRow("65536") << 65536 << 64;
}

void TestWebSocketBruto::tamanhosNoFio()
{
    QFETCH(int, tamanho);
    QFETCH(int, forma);
    ServidorBruto s;
    Observador o;
    auto c = conectar(s, o);
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);
    QByteArray carga(tamanho, Qt::Uninitialized);
    // The pattern repeats every 251 bytes, so data shifted by a power of two would not match.
    for (int i = 0; i < tamanho; ++i)
        carga[i] = char(i % 251);
    c->enviar(carga);
    QTRY_COMPARE_WITH_TIMEOUT(s.quadros().size(), 1, 10000);
    const QuadroCliente q = s.quadros().first();
    QVERIFY(q.fin);
    QCOMPARE(q.opcode, 2);
    QVERIFY(q.mascarado);
    QCOMPARE(q.formaTamanho, forma);
    QCOMPARE(q.carga, carga);
    // The payload on the wire is not the plain payload.
    QVERIFY(!s.recebido.contains(carga.left(64)));
}

void TestWebSocketBruto::quadrosDefeituosos_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("maximo");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<int>("codigo");

    const qint64 padrao = WebSocketCliente::MAX_MENSAGEM;
    const QString p = QStringLiteral("erro de protocolo do gateway: ");
    // The second byte, 81, is the mask bit plus length 1. Only the client's frames may be masked.
    QTest::newRow("mascarado") << QByteArray::fromHex("8281010203047a") << padrao << p + "quadro do servidor mascarado" << 1002;
    // c2 is the final bit, the first reserved bit and opcode 2; 92 in the next row has the third
    // reserved bit instead.
    QTest::newRow("rsv1") << QByteArray::fromHex("c20161") << padrao << p + "bits reservados ligados" << 1002;
    QTest::newRow("rsv3") << QByteArray::fromHex("920161") << padrao << p + "bits reservados ligados" << 1002;
    QTest::newRow("opcode 3") << QByteArray::fromHex("8300") << padrao << p + "opcode desconhecido 3" << 1002;
    QTest::newRow("opcode 11") << QByteArray::fromHex("8b00") << padrao << p + "opcode desconhecido 11" << 1002;
    // 09 is a ping without the final bit: control frames may not be split.
    QTest::newRow("ping fragmentado") << QByteArray::fromHex("0900") << padrao << p + "quadro de controle fragmentado" << 1002;
    // The length 126 is well encoded, but a control frame may carry at most 125 bytes.
    QTest::newRow("ping de 126") << QByteArray::fromHex("897e007e") + QByteArray(126, 'x') << padrao
                                 << p + "quadro de controle maior que 125 B" << 1002;
    QTest::newRow("continuacao sem inicio") << QByteArray::fromHex("800161") << padrao << p + "continuacao sem mensagem"
                                            << 1002;
    // 02 opens a message without the final bit, and 82 then starts another where a continuation
    // was due.
    QTest::newRow("nova no meio") << QByteArray::fromHex("020161820162") << padrao
                                  << p + "mensagem nova antes do fim da anterior" << 1002;
    // The top bit of a 64-bit length must be 0, so this is a malformed frame (1002) and not just a
    // large one (1009).
    QTest::newRow("tamanho 2^63") << QByteArray::fromHex("827f8000000000000000") << padrao << p + "tamanho de quadro invalido"
                                  << 1002;
    // A legal length far over the limit. Only the header is sent, so the client has to refuse on
    // the announced size without waiting for the payload.
    QTest::newRow("tamanho 2^62") << QByteArray::fromHex("827f4000000000000000") << padrao
                                  << "mensagem grande demais do gateway (limite 16777216 B)" << 1009;
    // The low 32 bits are all zero: a length cut to 32 bits would pass as an empty frame.
    QTest::newRow("tamanho 2^32") << QByteArray::fromHex("827f0000000100000000") << padrao
                                  << "mensagem grande demais do gateway (limite 16777216 B)" << 1009;
    // 0258 is 600, so each fragment is under the limit of 1000 but the message reaches 1200. The
    // limit holds for the sum.
    QTest::newRow("fragmentos somam demais")
        << QByteArray::fromHex("027e0258") + QByteArray(600, 'a') + QByteArray::fromHex("807e0258") + QByteArray(600, 'b')
        << qint64(1000) << "mensagem grande demais do gateway (limite 1000 B)" << 1009;
}

void TestWebSocketBruto::quadrosDefeituosos()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, maximo);
    QFETCH(QString, motivo);
    QFETCH(int, codigo);

    ServidorBruto s;
    // A good message first: it is delivered before the fault ends everything.
    s.depoisDoAceite = QByteArray::fromHex("82026f6b") + bytes;
    Observador o;
    QString erro;
    auto c = WebSocketCliente::criar(QStringLiteral("ws://127.0.0.1:%1/").arg(s.porta()), erro);
    o.ligar(*c);
    // Set before connecting, because the faulty bytes follow the accept at once.
    c->definirMaximoMensagem(maximo);
    c->conectar();
    QTRY_COMPARE_WITH_TIMEOUT(o.fechados.size(), 1, 10000);
    QCOMPARE(o.fechados.first(), motivo);
    // Only the good message came through: nothing of the faulty frame is delivered.
    QCOMPARE(o.mensagens, QList<QByteArray>{QByteArray("ok")});
    QTRY_VERIFY_WITH_TIMEOUT(!s.quadros().isEmpty(), 10000);
    const QuadroCliente q = s.quadros().last();
    QCOMPARE(q.opcode, 8);
    QCOMPARE(q.carga.size(), 2);
    // The close code travels high byte first: 1002 is 03 EA. The casts matter where char is
    // signed, as EA would otherwise extend to a negative number and spoil the OR.
    QCOMPARE((quint8(q.carga[0]) << 8) | quint8(q.carga[1]), codigo);
    QVERIFY(c->fechado());
}

void TestWebSocketBruto::recusas_data()
{
    QTest::addColumn<QByteArray>("resposta");
    QTest::addColumn<QString>("motivo");
    // The reason quotes the gateway's first line as it came, even when it is not HTTP, as in the
    // next row.
    QTest::newRow("403") << QByteArray("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n")
                         << "o gateway recusou o WebSocket: HTTP/1.1 403 Forbidden";
    QTest::newRow("nao http") << QByteArray("SSH-2.0-x\r\n\r\n") << "o gateway recusou o WebSocket: SSH-2.0-x";
    QTest::newRow("101 sem aceite") << QByteArray("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n\r\n")
                                    << "o gateway respondeu sem o aceite certo do WebSocket";
    // Upgrade and Connection are missing as well, yet the reason names the accept value, so that
    // check comes before theirs.
    QTest::newRow("101 aceite errado")
        << QByteArray("HTTP/1.1 101 Switching Protocols\r\nSec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n")
        << "o gateway respondeu sem o aceite certo do WebSocket";
    // The blank line that ends a header never comes; the client must give up at some size instead
    // of collecting bytes without end.
    QTest::newRow("cabecalho sem fim") << QByteArray("HTTP/1.1 101 Switching Protocols\r\nX: ") + QByteArray(20000, 'a')
                                       << "o gateway mandou um cabecalho grande demais";
}

void TestWebSocketBruto::recusas()
{
    QFETCH(QByteArray, resposta);
    QFETCH(QString, motivo);
    ServidorBruto s(ServidorBruto::Resposta::FIXA);
    s.respostaFixa = resposta;
    Observador o;
    auto c = conectar(s, o);
    QTRY_COMPARE_WITH_TIMEOUT(o.fechados.size(), 1, 10000);
    QCOMPARE(o.fechados.first(), motivo);
    QCOMPARE(o.abertos, 0);
    // The address is ws, so no failure here may be put down to TLS.
    QVERIFY(!c->falhouNoTls());
}

void TestWebSocketBruto::aceiteConfere_data()
{
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("cabecalhos");
    QTest::addColumn<bool>("abre");
    const QByteArray ok = "HTTP/1.1 101 Switching Protocols";
    const QByteArray up = "Upgrade: websocket\r\n", con = "Connection: Upgrade\r\n";
    QTest::newRow("completo") << ok << up + con << true;
    // Header names and these values match whatever their case, and Connection may be a list with
    // upgrade among its items.
    QTest::newRow("maiusculas e lista") << ok << QByteArray("upgrade: WebSocket\r\nconnection: keep-alive, upgrade\r\n") << true;
    // Neither the HTTP version nor the missing reason phrase matters, just the code 101.
    QTest::newRow("http 1.0 so o codigo") << QByteArray("HTTP/1.0 101") << up + con << true;
    QTest::newRow("sem upgrade") << ok << con << false;
    QTest::newRow("upgrade de outra coisa") << ok << QByteArray("Upgrade: h2c\r\n") + con << false;
    QTest::newRow("sem connection") << ok << up << false;
    QTest::newRow("connection keep-alive") << ok << up + "Connection: keep-alive\r\n" << false;
    // Starts with 101 but is another code, so comparing only the first digits would wrongly accept
    // it.
    QTest::newRow("status 1010") << QByteArray("HTTP/1.1 1010 Switching") << up + con << false;
    // The client offers no extension or subprotocol, so a gateway that picks one has answered
    // something that was not asked.
    QTest::newRow("extensao nao pedida") << ok << up + con + "Sec-WebSocket-Extensions: permessage-deflate\r\n" << false;
    QTest::newRow("subprotocolo nao pedido") << ok << up + con + "Sec-WebSocket-Protocol: chat\r\n" << false;
}

void TestWebSocketBruto::aceiteConfere()
{
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, cabecalhos);
    QFETCH(bool, abre);
    ServidorBruto s;
    s.linhaStatus = status;
    s.cabecalhosAceite = cabecalhos;
    // A one-byte message right behind the answer: it must be delivered if the client opens and
    // dropped if it refuses.
    s.depoisDoAceite = QByteArray::fromHex("820161");
    Observador o;
    auto c = conectar(s, o);
    if (abre) {
        QTRY_COMPARE_WITH_TIMEOUT(o.mensagens.size(), 1, 10000);
        QCOMPARE(o.abertos, 1);
        QVERIFY(o.fechados.isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(o.fechados.size(), 1, 10000);
    // The status line is quoted even when it is a good 101 and a header was the cause.
    QCOMPARE(o.fechados.first(), QStringLiteral("o gateway recusou o WebSocket: ") + QString::fromLatin1(status));
    QCOMPARE(o.abertos, 0);
    QVERIFY(o.mensagens.isEmpty());
}

void TestWebSocketBruto::quadrosPicadosEJuntos()
{
    ServidorBruto s;
    Observador o;
    // Two frames in the same write as the 101, then one frame a byte at a time.
    s.depoisDoAceite = QByteArray::fromHex("820161") + QByteArray::fromHex("810262") + "c";
    auto c = conectar(s, o);
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(o.mensagens.size(), 2, 10000);
    // 0096 is 150: a first fragment without the final bit and a continuation with it, which must
    // come out as one message of 300 bytes.
    const QByteArray picado = QByteArray::fromHex("027e0096") + QByteArray(150, 'x') + QByteArray::fromHex("807e0096")
                              + QByteArray(150, 'y');
    for (char b : picado) {
        // Turning the event loop after each byte lets the client meet headers and payloads cut at
        // many points.
        s.enviar(QByteArray(1, b));
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE_WITH_TIMEOUT(o.mensagens.size(), 3, 10000);
    // The second message came in a text frame (81): text and binary are delivered alike.
    QCOMPARE(o.mensagens, (QList<QByteArray>{"a", "bc", QByteArray(150, 'x') + QByteArray(150, 'y')}));
    QVERIFY(o.fechados.isEmpty());
}

void TestWebSocketBruto::pingEPong()
{
    ServidorBruto s;
    Observador o;
    auto c = conectar(s, o);
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);
    // Counts the pongs that echo exactly this payload, since a pong must return what the ping
    // carried.
    auto pongsCom = [&](const QByteArray& carga) {
        int n = 0;
        for (const QuadroCliente& q : s.quadros())
            n += q.opcode == 10 && q.carga == carga;
        return n;
    };
    auto pings = [&] {
        int n = 0;
        for (const QuadroCliente& q : s.quadros())
            n += q.opcode == 9;
        return n;
    };
    s.enviar(QByteArray::fromHex("8903") + "abc");
    QTRY_COMPARE_WITH_TIMEOUT(pongsCom("abc"), 1, 10000);

    // One millisecond short of the interval, so no ping may be due yet.
    rt->clock.advance(WebSocketCliente::INTERVALO_PING_MS - 1);
    // A ping sent now would reach the server before this pong.
    s.enviar(QByteArray::fromHex("8901") + "z");
    QTRY_COMPARE_WITH_TIMEOUT(pongsCom("z"), 1, 10000);
    QCOMPARE(pings(), 0);

    rt->clock.advance(1);
    QTRY_COMPARE_WITH_TIMEOUT(pings(), 1, 10000);
    QVERIFY(s.quadros().last().carga.isEmpty());
    // The z above was the last thing this test sent, so the gateway has now been silent for one
    // interval and 1 ms, less than the two that end the link in gatewayCalado.
    rt->clock.advance(WebSocketCliente::INTERVALO_PING_MS);
    QTRY_COMPARE_WITH_TIMEOUT(pings(), 2, 10000);

    // No pings once closed.
    c->fechar();
    // Several intervals at once, so a timer left running after the close would add pings to the 2
    // already counted.
    rt->clock.advance(3 * WebSocketCliente::INTERVALO_PING_MS);
    QCoreApplication::processEvents();
    QCOMPARE(pings(), 2);
}

void TestWebSocketBruto::pongsSoDoUltimoPing()
{
    ServidorBruto s;
    Observador o;
    auto c = conectar(s, o);
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);
    // The gateway stops reading; a large message fills every buffer on the way.
    s.pausarLeitura(true);
    const QByteArray grande(16 * 1024 * 1024, 'g');
    c->enviar(grande);
    // The test needs a backlog: if the large message had left at once, the pongs would not have to
    // wait.
    QVERIFY(c->bytesParaEnviar() > 0);
    QByteArray pings;
    const int n = 1000;
    for (int i = 0; i < n; ++i)
        pings += QByteArray::fromHex("8904") + QByteArray::number(1000 + i);
    s.enviar(pings);
    // The client has read every ping once it answers a later frame: a text message.
    s.enviar(QByteArray::fromHex("8101") + "f");
    QTRY_COMPARE_WITH_TIMEOUT(o.mensagens.size(), 1, 10000);
    // The large frame takes 14 bytes of header (2, 8 of length, 4 of mask). A pong takes 2 + 4 + 4
    // = 10, so no more than two may be waiting, however many pings came.
    QVERIFY(c->bytesParaEnviar() <= grande.size() + 14 + 2 * 10);

    s.pausarLeitura(false);
    // Everything the client sends from the opening request on: the request, the large frame and
    // two pongs. Waiting for the exact total means quadros() below sees whole frames.
    const qsizetype total = s.corpo + grande.size() + 14 + 2 * (6 + 4);
    QTRY_COMPARE_WITH_TIMEOUT(s.recebido.size(), total, 20000);
    QStringList pongs;
    for (const QuadroCliente& q : s.quadros()) {
        if (q.opcode == 10)
            pongs << QString::fromLatin1(q.carga);
    }
    // The first pong was already queued when the other pings came; after that a newer ping
    // replaces the one still waiting, so of 1000 to 1999 only the two ends are answered.
    QCOMPARE(pongs, (QStringList{"1000", QString::number(1000 + n - 1)}));
    QVERIFY(o.fechados.isEmpty());
}

void TestWebSocketBruto::gatewayCalado_data()
{
    QTest::addColumn<bool>("responde");
    QTest::addColumn<bool>("pausado");
    QTest::addColumn<bool>("fecha");
    // Two intervals with nothing from the gateway end the link.
    QTest::newRow("calado") << false << false << true;
    QTest::newRow("responde") << true << false << false;
    // While the app holds reading back, the silence is its own doing and must not be blamed on the
    // gateway.
    QTest::newRow("calado com o app retendo") << false << true << false;
}

void TestWebSocketBruto::gatewayCalado()
{
    QFETCH(bool, responde);
    QFETCH(bool, pausado);
    QFETCH(bool, fecha);
    ServidorBruto s;
    Observador o;
    auto c = conectar(s, o);
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);
    c->pausar(pausado);
    auto pongs = [&] {
        int k = 0;
        for (const QuadroCliente& q : s.quadros())
            k += q.opcode == 10;
        return k;
    };
    for (int periodo = 1; periodo <= 2; ++periodo) {
        if (responde) {
            // A ping from the gateway: its pong shows the client has read it.
            s.enviar(QByteArray::fromHex("8900"));
            // The clock moves only after the pong is seen; otherwise the client might not have
            // read the ping within this interval and would take the gateway for silent.
            QTRY_COMPARE_WITH_TIMEOUT(pongs(), periodo, 10000);
        }
        rt->clock.advance(WebSocketCliente::INTERVALO_PING_MS);
    }
    if (fecha) {
        // Checked without waiting: the report comes from within the clock's advance. Only the
        // socket's close needs the event loop.
        QCOMPARE(o.fechados, QStringList{"o gateway parou de responder"});
        QTRY_VERIFY_WITH_TIMEOUT(s.socket->state() == QAbstractSocket::UnconnectedState, 10000);
    } else {
        QVERIFY(o.fechados.isEmpty());
        QVERIFY(c->aberto());
    }
}

void TestWebSocketBruto::gatewayFecha()
{
    ServidorBruto s;
    Observador o;
    auto c = conectar(s, o);
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);
    // A close frame with code 03e8, which is 1000, a normal end.
    s.enviar(QByteArray::fromHex("880203e8"));
    QTRY_COMPARE_WITH_TIMEOUT(o.fechados.size(), 1, 10000);
    QCOMPARE(o.fechados.first(), QStringLiteral("o gateway encerrou a ponte"));
    QTRY_VERIFY_WITH_TIMEOUT(!s.quadros().isEmpty(), 10000);
    QCOMPARE(s.quadros().size(), 1);
    QCOMPARE(s.quadros().first().opcode, 8);
    // The client answers with one close frame of its own, without a code, and then the connection
    // goes down.
    QVERIFY(s.quadros().first().carga.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(s.socket->state() == QAbstractSocket::UnconnectedState, 10000);
}

void TestWebSocketBruto::appFecha()
{
    ServidorBruto s;
    Observador o;
    auto c = conectar(s, o);
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);
    c->fechar();
    // fechar() reports before it returns, so no wait is needed.
    QCOMPARE(o.fechados, QStringList{"fechado pelo app"});
    // Once closed, a second close and a send do nothing: the first reason stands, and the server
    // sees just the close frame counted below.
    c->fechar(QStringLiteral("de novo"));
    c->enviar("depois");
    QCOMPARE(o.fechados.size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(s.socket->state() == QAbstractSocket::UnconnectedState, 10000);
    QCOMPARE(s.quadros().size(), 1);
    QCOMPARE(s.quadros().first().opcode, 8);
    QCOMPARE(s.quadros().first().carga, QByteArray::fromHex("03e8"));
}

void TestWebSocketBruto::servidorCaiDepoisDeMandar_data()
{
    QTest::addColumn<QByteArray>("depois");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<QList<QByteArray>>("mensagens");
    const QList<QByteArray> uma{QByteArray::fromHex("75c3b86c")};
    QTest::newRow("quadro inteiro") << QByteArray::fromHex("820475c3b86c") << QStringLiteral("o servidor fechou a conexao") << uma;
    // The second frame announces 0a, 10 bytes, but 2 arrive. The cut counts its header too: 2 + 2
    // = 4.
    QTest::newRow("quadro cortado") << QByteArray::fromHex("820475c3b86c820a7576")
                                    << QStringLiteral("o servidor fechou a conexao no meio de um quadro (4 bytes cortados)") << uma;
    // The frame is whole but the final bit is missing, so the message never ends. Here only the
    // payload held so far is counted, 3 bytes, and it is not delivered.
    QTest::newRow("mensagem sem o fim") << QByteArray::fromHex("020375c3b8")
                                        << QStringLiteral("o servidor fechou a conexao no meio de uma mensagem (3 bytes cortados)")
                                        << QList<QByteArray>();
}

void TestWebSocketBruto::servidorCaiDepoisDeMandar()
{
    QFETCH(QByteArray, depois);
    QFETCH(QString, motivo);
    QFETCH(QList<QByteArray>, mensagens);
    // Qt complains when a write reaches a socket it is tearing down.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QSocketNotifier")));
    ServidorBruto s;
    s.depoisDoAceite = depois;
    Observador o;
    QString erro;
    auto c = WebSocketCliente::criar(QStringLiteral("ws://127.0.0.1:%1").arg(s.porta()), erro);
    o.ligar(*c);
    c->enviar("antes de abrir");  // dropped: not open yet
    c->conectar();
    QTRY_VERIFY_WITH_TIMEOUT(s.socket, 10000);
    // The request has to be in before the server hangs up, or the client would see a failed
    // opening instead of a lost connection.
    QTRY_VERIFY_WITH_TIMEOUT(s.corpo >= 0, 10000);
    s.socket->disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(o.fechados.size(), 1, 10000);
    QCOMPARE(o.fechados.first(), motivo);
    QCOMPARE(o.mensagens, mensagens);
    // No frames at all: the early message was dropped, and no close frame went to a server that
    // had already left.
    QVERIFY(s.quadros().isEmpty());
}

void TestWebSocketBruto::semRespostaAoPedido()
{
    ServidorBruto s(ServidorBruto::Resposta::NADA);
    Observador o;
    auto c = conectar(s, o);
    // Once the request has arrived, the connection itself is up and only the answer is missing,
    // which is the case being timed.
    QTRY_VERIFY_WITH_TIMEOUT(s.corpo >= 0, 10000);
    rt->clock.advance(WebSocketCliente::TEMPO_CONEXAO_MS - 1);
    QCoreApplication::processEvents();
    QVERIFY(o.fechados.isEmpty());
    rt->clock.advance(1);
    // The last millisecond fires the limit, and the report is there as soon as advance() returns.
    QCOMPARE(o.fechados, QStringList{"o gateway nao respondeu ao pedido de WebSocket"});
    QVERIFY(!c->falhouNoTls());
}

QTEST_GUILESS_MAIN(TestWebSocketBruto)
#include "tst_websocket_bruto.moc"
