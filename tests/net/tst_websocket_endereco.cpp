/*
 * Checks how EnderecoWebSocket::analisar splits a ws or wss URL into its parts and which URLs it
 * turns down. Qt Test runs each test slot once per row of the table built by the slot of the same
 * name ending in _data, so a new case is a new row. The accepted rows also pin valorHost and
 * origem, which are worked out from the parsed parts.
 */
#include "net/EnderecoWebSocket.h"
#include <QtTest>

class TestEnderecoWebSocket : public QObject {
    Q_OBJECT
private slots:
    void analisar_data();
    void analisar();
    void invalidos_data();
    void invalidos();
};

void TestEnderecoWebSocket::analisar_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("seguro");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("porta");
    QTest::addColumn<QString>("caminho");
    QTest::addColumn<QString>("valorHost");
    QTest::addColumn<QString>("origem");

    QTest::newRow("wss sem porta") << "wss://h/x" << true << "h" << 443 << "/x" << "h" << "https://h";
    QTest::newRow("ws porta propria") << "ws://h:8080" << false << "h" << 8080 << "/" << "h:8080" << "http://h:8080";
    QTest::newRow("so consulta") << "ws://h?a=1" << false << "h" << 80 << "/?a=1" << "h" << "http://h";
    // The scheme matches in any case while the host keeps its capitals. 443 is the default port of
    // wss, so it drops out of valorHost and origem even though the URL spells it out.
    QTest::newRow("maiusculas") << "WSS://Gw.Exemplo:443/ws" << true << "Gw.Exemplo" << 443 << "/ws" << "Gw.Exemplo"
                                << "https://Gw.Exemplo";
    QTest::newRow("wss em 80 mostra porta") << "wss://h:80/ws?acesso=1" << true << "h" << 80 << "/ws?acesso=1" << "h:80"
                                            << "https://h:80";
}

void TestEnderecoWebSocket::analisar()
{
    QFETCH(QString, url);
    EnderecoWebSocket e;
    QString erro;
    QVERIFY(EnderecoWebSocket::analisar(url, e, erro));
    QTEST(e.seguro, "seguro");
    QTEST(e.host, "host");
    // QTEST looks the column up with the type of its first argument, so the port is converted to
    // the int the column was declared with.
    QTEST(int(e.porta), "porta");
    QTEST(e.caminho, "caminho");
    QTEST(e.valorHost(), "valorHost");
    QTEST(e.origem(), "origem");
}

void TestEnderecoWebSocket::invalidos_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("cerquilha") << "ws://h/x#frag";
    QTest::newRow("http") << "http://h/ws";
    QTest::newRow("sem host") << "ws:///ws";
    QTest::newRow("porta zero") << "ws://h:0/ws";
    QTest::newRow("porta grande") << "ws://h:70000/ws";
    QTest::newRow("porta com letras") << "ws://h:80x/ws";
    QTest::newRow("vazio") << "";
}

void TestEnderecoWebSocket::invalidos()
{
    QFETCH(QString, url);
    EnderecoWebSocket e;
    QString erro;
    QVERIFY(!EnderecoWebSocket::analisar(url, e, erro));
    QCOMPARE(erro, QStringLiteral("URL de WebSocket invalida: ") + url);
}

QTEST_GUILESS_MAIN(TestEnderecoWebSocket)
#include "tst_websocket_endereco.moc"
