// The local bridge: game sockets on one side, a real WebSocket peer or a raw
// stand-in on the other.
#include "GatewayEco.h"
#include "ServidorBruto.h"
#include "TestRuntime.h"
#include "net/Ponte.h"
#include "net/PonteConexao.h"
#include "runtime/Random.h"
#include <QtTest>
#include <memory>

// Drives a Ponte from outside, with plain TCP sockets as the game and GatewayEco or ServidorBruto
// as the far end. Much of what the bridge does inside is observed through its log, so the wording
// of those log lines is part of what these tests fix: changing a message in the bridge means
// changing it here too.
class TestPonte : public QObject {
    Q_OBJECT
private slots:
    // The tests expect exact counts of log lines, and connection numbers that start at #1, so each
    // one must begin without the lines of the test before it.
    void init() { rt = std::make_unique<TestRuntime>(); }
    void cleanup() { rt.reset(); }

    void mascarar_data();
    void mascarar();
    void portaPreferidaOcupada();
    void variasConexoesAoMesmoTempo();
    void bytesAntesDeAbrirVaoJuntos();
    void jogoFecha();
    void gatewayFechaDepoisDeMandar();
    void tlsFalhaTentaSemTlsUmaVez();
    void wsNuncaTentaDeNovo();
    void enderecoInvalido();
    void contraPressaoJogoParaGateway();
    void contraPressaoGatewayParaJogo();

private:
    // Counts lines, not occurrences: contains gives 0 or 1 for each line. The match is a
    // case-sensitive substring, so a short text such as "fechada" covers the closing lines of all
    // connections.
    int linhasCom(const QString& trecho) const
    {
        int n = 0;
        for (const QString& l : Log::ultimas())
            n += l.contains(trecho);
        return n;
    }
    // Returns while the connection is still being made. Callers may write at once, because
    // QTcpSocket queues the bytes until it is connected. The caller owns the socket, and dropping
    // it closes the connection.
    std::unique_ptr<QTcpSocket> jogo(const Ponte& p)
    {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, quint16(p.porta()));
        return s;
    }
    std::unique_ptr<TestRuntime> rt;
};

void TestPonte::mascarar_data()
{
    QTest::addColumn<QString>("endereco");
    QTest::addColumn<QString>("mascarado");
    QTest::newRow("meio") << "wss://h/ws?acesso=abc&x=1" << "wss://h/ws?acesso=***&x=1";
    // The key is matched in any letter case but written back as it came.
    QTest::newRow("fim") << "ws://h/ws?x=1&ACESSO=abc" << "ws://h/ws?x=1&ACESSO=***";
    QTest::newRow("nada") << "ws://h/ws?x=1" << "ws://h/ws?x=1";
    // A space does not end the value; masking runs up to the next & or the end, otherwise "cd"
    // would stay readable.
    QTest::newRow("espaco no valor") << "ws://h/ws?acesso=ab cd&x=1" << "ws://h/ws?acesso=***&x=1";
}

void TestPonte::mascarar()
{
    QFETCH(QString, endereco);
    QTEST(Ponte::mascarar(endereco), "mascarado");
}

void TestPonte::portaPreferidaOcupada()
{
    QVERIFY(Ponte::suportada());
    QTcpServer ocupante;
    QVERIFY(ocupante.listen(QHostAddress::LocalHost, 0));
    // Nothing needs to listen at this address, since no game connects while the bridge is up. It
    // is there for its acesso value, which must not reach the log.
    Ponte p(QStringLiteral("ws://127.0.0.1:1/ws?acesso=segredo"));
    // The preferred port is held by ocupante, so the bridge has to fall back to another one and
    // return the port it really got.
    const int porta = p.iniciar(ocupante.serverPort());
    QVERIFY(porta > 0);
    QVERIFY(porta != ocupante.serverPort());
    QCOMPARE(p.porta(), porta);
    QCOMPARE(linhasCom(QStringLiteral("ponte: porta %1 indisponivel (").arg(ocupante.serverPort())), 1);
    QCOMPARE(linhasCom(QStringLiteral("ponte: ouvindo 127.0.0.1:%1 -> ws://127.0.0.1:1/ws?acesso=***").arg(porta)), 1);
    QCOMPARE(linhasCom("segredo"), 0);
    QCOMPARE(p.iniciar(0), porta);  // already listening
    p.parar();
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, quint16(porta));
    // After parar the port must be closed, so this connection attempt has to end unconnected.
    QTRY_VERIFY_WITH_TIMEOUT(s.state() == QAbstractSocket::UnconnectedState, 10000);
}

void TestPonte::variasConexoesAoMesmoTempo()
{
    GatewayEco g;
    Ponte p(g.url());
    QVERIFY(p.iniciar(0) > 0);
    // The sizes mix single-chunk streams with longer ones: 1 << 20 takes 16 chunks of 64 KiB, and
    // 70000 takes two, 65536 and 4464 bytes.
    const QList<int> tamanhos = {1, 1000, 1 << 20, 70000, 5};
    std::vector<std::unique_ptr<QTcpSocket>> jogos;
    QList<QByteArray> enviados, voltas;
    for (int i = 0; i < tamanhos.size(); ++i) {
        jogos.push_back(jogo(p));
        enviados << Random::bytes(tamanhos[i]);
        voltas << QByteArray();
    }
    // Interleave writes on all sockets in chunks, so the bridge handles them together.
    for (qsizetype off = 0; off < (1 << 20); off += 64 * 1024) {
        for (int i = 0; i < tamanhos.size(); ++i) {
            // Shorter streams run out early; the 1000-byte one is written in the first round and
            // skipped in the other 15.
            if (off < enviados[i].size())
                jogos[i]->write(enviados[i].mid(off, 64 * 1024));
        }
        QCoreApplication::processEvents();
    }
    // Called again and again by the wait below, and each call adds what has arrived. All sockets
    // are drained before the sizes are compared, so the early return cannot leave one unread.
    // Surplus bytes pass here and are caught by the comparison afterwards.
    auto completo = [&] {
        for (int i = 0; i < tamanhos.size(); ++i)
            voltas[i] += jogos[i]->readAll();
        for (int i = 0; i < tamanhos.size(); ++i)
            if (voltas[i].size() < enviados[i].size())
                return false;
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(completo(), 30000);
    for (int i = 0; i < tamanhos.size(); ++i)
        QVERIFY2(voltas[i] == enviados[i], qPrintable(QString::number(i)));
    QCOMPARE(g.socketes.size(), tamanhos.size());
    QCOMPARE(p.contador(), tamanhos.size());
    for (int n = 1; n <= tamanhos.size(); ++n)
        QCOMPARE(linhasCom(QStringLiteral("ponte #%1: jogo conectou").arg(n)), 1);

    p.encerrar();
    for (auto& j : jogos)
        QTRY_VERIFY_WITH_TIMEOUT(j->state() == QAbstractSocket::UnconnectedState, 10000);
    // Each open connection logs its own closing with this reason, so five connections give five
    // lines.
    QCOMPARE(linhasCom(QStringLiteral("fechada (ponte encerrada)")), tamanhos.size());
}

void TestPonte::bytesAntesDeAbrirVaoJuntos()
{
    // With NADA the server holds back its handshake answer, which keeps the WebSocket unopened
    // until responderAceite is called.
    ServidorBruto s(ServidorBruto::Resposta::NADA);
    Ponte p(QStringLiteral("ws://127.0.0.1:%1/ws").arg(s.porta()));
    p.iniciar(0);
    auto j = jogo(p);
    j->write("abc");
    // Waiting for this line before the next write makes the bridge read twice. Written back to
    // back, the two pieces could arrive as one and be logged as a single message.
    QTRY_COMPARE_WITH_TIMEOUT(linhasCom("ponte #1: jogo->servidor 3 B (msg 1) [aguardando WebSocket]"), 1, 10000);
    j->write("defg");
    QTRY_COMPARE_WITH_TIMEOUT(linhasCom("ponte #1: jogo->servidor 4 B (msg 2) [aguardando WebSocket]"), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(s.corpo >= 0, 10000);
    s.responderAceite();
    QTRY_COMPARE_WITH_TIMEOUT(s.quadros().size(), 1, 10000);
    // The 3 and 4 bytes that waited leave as one frame of 7, in order, although they were logged
    // as messages 1 and 2. Once open, "h" gets a frame of its own and the count goes on with 3.
    QCOMPARE(s.quadros().first().carga, QByteArray("abcdefg"));
    QCOMPARE(linhasCom("ponte #1: WebSocket aberto"), 1);
    j->write("h");
    QTRY_COMPARE_WITH_TIMEOUT(s.quadros().size(), 2, 10000);
    QCOMPARE(s.quadros().last().carga, QByteArray("h"));
    QCOMPARE(linhasCom("ponte #1: jogo->servidor 1 B (msg 3)"), 1);
}

void TestPonte::jogoFecha()
{
    GatewayEco g;
    Ponte p(g.url());
    p.iniciar(0);
    auto j = jogo(p);
    j->write("12345");
    QByteArray volta;
    // The macro evaluates its expression repeatedly, so the += gathers an echo that arrives in
    // pieces.
    QTRY_COMPARE_WITH_TIMEOUT((volta += j->readAll()), QByteArray("12345"), 10000);
    j->disconnectFromHost();
    // 1000 is the WebSocket code for a normal closure.
    QTRY_COMPARE_WITH_TIMEOUT(g.codigosFim, QList<int>{1000}, 10000);
    QCOMPARE(linhasCom("ponte #1 fechada (o jogo fechou o socket); jogo->servidor 5 B, servidor->jogo 5 B"), 1);
    // Closing the game's side also closes the WebSocket, and that second ending must not log
    // another closing line.
    QCOMPARE(linhasCom("fechada"), 1);
    QCOMPARE(p.conexoesAbertas(), 0);
}

void TestPonte::gatewayFechaDepoisDeMandar()
{
    GatewayEco g;
    Ponte p(g.url());
    p.iniciar(0);
    auto j = jogo(p);
    QTRY_COMPARE_WITH_TIMEOUT(g.socketes.size(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(linhasCom("ponte #1: WebSocket aberto"), 1, 10000);
    // The message and the close are sent back to back; the bridge has to deliver the five bytes to
    // the game before it closes that socket.
    g.socketes.first()->sendBinaryMessage("tchau");
    g.socketes.first()->close();
    QByteArray recebido;
    // The comma operator reads first and then tests the state, so data is collected on each poll.
    // The read after the loop picks up anything that came with the disconnection.
    QTRY_VERIFY_WITH_TIMEOUT((recebido += j->readAll(), j->state() == QAbstractSocket::UnconnectedState), 10000);
    recebido += j->readAll();
    QCOMPARE(recebido, QByteArray("tchau"));
    QCOMPARE(linhasCom("ponte #1: servidor->jogo 5 B (msg 1)"), 1);
    QCOMPARE(linhasCom("ponte #1 fechada (WebSocket: o gateway encerrou a ponte); jogo->servidor 0 B, servidor->jogo 5 B"), 1);
}

void TestPonte::tlsFalhaTentaSemTlsUmaVez()
{
    ServidorBruto s;
    s.recusarTls = true;
    const QString plano = QStringLiteral("ws://127.0.0.1:%1/ws").arg(s.porta());
    Ponte p(QStringLiteral("wss://127.0.0.1:%1/ws").arg(s.porta()));
    p.iniciar(0);
    auto j1 = jogo(p);
    // These bytes are written before any WebSocket is open and must survive the change from the
    // failed TLS attempt to the plain one.
    j1->write("antes");
    QTRY_COMPARE_WITH_TIMEOUT(s.mensagens(), QByteArray("antes"), 10000);
    QCOMPARE(s.hellosTls, 1);
    QVERIFY(p.semTls());
    QCOMPARE(linhasCom("ponte #1: TLS falhou (erro de rede: "), 1);
    QCOMPARE(linhasCom("; tentando ws:// sem TLS"), 1);
    QCOMPARE(linhasCom("ponte #1: abrindo " + plano), 1);
    QCOMPARE(linhasCom("ponte #1: WebSocket aberto (ws:// sem TLS)"), 1);

    auto j2 = jogo(p);
    j2->write("depois");
    QTRY_COMPARE_WITH_TIMEOUT(s.mensagens(), QByteArray("depois"), 10000);
    QCOMPARE(s.hellosTls, 1);
    QCOMPARE(linhasCom("ponte #2: abrindo " + plano), 1);
    QCOMPARE(linhasCom("ponte #2: WebSocket aberto (ws:// sem TLS)"), 1);
    QCOMPARE(linhasCom("TLS falhou"), 1);
}

void TestPonte::wsNuncaTentaDeNovo()
{
    // Listening on port 0 makes the system pick a free port; closing again leaves a port where the
    // connection is refused.
    QTcpServer livre;
    QVERIFY(livre.listen(QHostAddress::LocalHost, 0));
    const quint16 porta = livre.serverPort();
    livre.close();
    Ponte p(QStringLiteral("ws://127.0.0.1:%1/ws").arg(porta));
    p.iniciar(0);
    auto j = jogo(p);
    QTRY_VERIFY_WITH_TIMEOUT(j->state() == QAbstractSocket::UnconnectedState, 10000);
    QCOMPARE(linhasCom("ponte #1 fechada (WebSocket: erro de rede: "), 1);
    QCOMPARE(linhasCom("TLS falhou"), 0);
    // A single "abrindo" line in the whole log shows that there was one attempt and no retry.
    QCOMPARE(linhasCom("abrindo"), 1);
    QVERIFY(!p.semTls());
}

void TestPonte::enderecoInvalido()
{
    // A wrong scheme does not stop the bridge from listening. It shows when a game connects, and
    // that connection is then closed with the reason in the log.
    Ponte p(QStringLiteral("http://127.0.0.1/ws"));
    p.iniciar(0);
    auto j = jogo(p);
    QTRY_VERIFY_WITH_TIMEOUT(j->state() == QAbstractSocket::UnconnectedState, 10000);
    QCOMPARE(linhasCom("ponte #1 fechada (URL de WebSocket invalida: http://127.0.0.1/ws); jogo->servidor 0 B"), 1);
}

void TestPonte::contraPressaoJogoParaGateway()
{
    ServidorBruto s;
    Ponte p(QStringLiteral("ws://127.0.0.1:%1/ws").arg(s.porta()));
    p.iniciar(0);
    auto j = jogo(p);
    QTRY_COMPARE_WITH_TIMEOUT(linhasCom("ponte #1: WebSocket aberto"), 1, 10000);
    s.pausarLeitura(true);

    // 64 MiB has to be more than the kernel buffers and the bridge's queue hold together;
    // otherwise everything would fit and retendoJogo would never become true.
    const qint64 total = 64 << 20;
    QByteArray dados(total, Qt::Uninitialized);
    // i * 7 alone repeats every 256 bytes, so the shifted term changes the pattern every 4096:
    // byte 0 is 0 and byte 4096 is 1. A lost or repeated block then shows in the comparison.
    for (qint64 i = 0; i < total; ++i)
        dados[i] = char((i * 7) ^ (i >> 12));
    j->write(dados);
    PonteConexao* c = p.conexao(1);
    QVERIFY(c);
    QTRY_VERIFY_WITH_TIMEOUT(c->retendoJogo(), 30000);
    // Held back: the bridge keeps at most its bound plus one read.
    QVERIFY2(c->filaParaGateway() <= PonteConexao::LIMITE_FILA + PonteConexao::LIMITE_LEITURA + 64,
             qPrintable(QString::number(c->filaParaGateway())));
    QVERIFY(c->subiu() < total);

    s.pausarLeitura(false);
    QTRY_VERIFY_WITH_TIMEOUT(s.recebido.size() - s.corpo >= total, 60000);
    QVERIFY(s.mensagens() == dados);
}

void TestPonte::contraPressaoGatewayParaJogo()
{
    GatewayEco g;
    g.ecoar = false;
    Ponte p(g.url());
    p.iniciar(0);
    auto j = jogo(p);
    // With a full 4 KiB buffer Qt stops reading from the kernel, so the bridge's writes to the
    // game back up and it has to hold back the gateway.
    j->setReadBufferSize(4096);  // the game reads nothing for now
    QTRY_COMPARE_WITH_TIMEOUT(g.socketes.size(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(linhasCom("ponte #1: WebSocket aberto"), 1, 10000);

    const int mensagens = 1024, tamanho = 64 * 1024;
    QByteArray esperado;
    for (int m = 0; m < mensagens; ++m) {
        // Each message is filled with one value that differs from its neighbours', so a lost or
        // swapped message shows. The values run from 0 to 250, and message 251 starts again at 0.
        const QByteArray msg(tamanho, char(m % 251));
        esperado += msg;
        g.socketes.first()->sendBinaryMessage(msg);
    }
    PonteConexao* c = p.conexao(1);
    QVERIFY(c);
    QTRY_VERIFY_WITH_TIMEOUT(c->retendoGateway(), 30000);
    // The queue may pass the limit by one whole message of 64 KiB, so the bound allows for that.
    QVERIFY2(c->filaParaJogo() <= PonteConexao::LIMITE_FILA + tamanho, qPrintable(QString::number(c->filaParaJogo())));
    QVERIFY(c->desceu() < esperado.size());

    // 0 means no limit, so the game reads again. After all 64 MiB have arrived the hold on the
    // gateway must be released, on a connection that is still open.
    j->setReadBufferSize(0);
    QByteArray recebido;
    QTRY_VERIFY_WITH_TIMEOUT((recebido += j->readAll()).size() >= esperado.size(), 60000);
    QVERIFY(recebido == esperado);
    QVERIFY(!c->retendoGateway());
}

QTEST_GUILESS_MAIN(TestPonte)
#include "tst_ponte.moc"
