// The client's frame reading from one reused buffer: streams cut at any
// byte, many frames in one read, control frames between fragments, messages
// kept or let go by the consumer, and the message cap at its exact edge.
#include "Observador.h"
#include "ServidorBruto.h"
#include "TestRuntime.h"
#include <QtTest>
#include <memory>

namespace {
// An unmasked server frame, in whichever length form its size needs.
QByteArray quadro(quint8 primeiro, const QByteArray& carga)
{
    // The first byte goes out as given, so the caller picks the final bit and the opcode together:
    // 0x82 is a whole binary message, 0x02 opens a fragmented one, 0x00 continues it, 0x80 ends it
    // and 0x89 is a ping.
    QByteArray q(1, char(primeiro));
    const quint64 n = quint64(carga.size());
    // A length up to 125 sits in the second byte itself; 126 or 127 there announces a 16-bit or
    // 64-bit length, high byte first. 200 becomes 126, 0, 200, and the eight length bytes of 70000
    // end in 01 11 70.
    if (n < 126) {
        q += char(n);
    } else if (n < 65536) {
        q += char(126);
        q += char(n >> 8);
        q += char(n & 0xFF);
    } else {
        q += char(127);
        for (int s = 56; s >= 0; s -= 8)
            q += char((n >> s) & 0xFF);
    }
    return q + carga;
}

QByteArray padrao(int n, int semente)
{
    // The first term repeats after 256 bytes, but i >> 8 has then grown by one, so a block
    // misplaced by 256 shows up: with seed 1, byte 0 is 17 and byte 256 is 18.
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 131 + semente * 17 + (i >> 8)) & 0xFF);
    return b;
}
}  // namespace

class TestWebSocketPicado : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init before and cleanup after each data row, so no runtime is shared between
    // rows. Server, observer and client are locals of the test, gone before cleanup resets it.
    void init() { rt = std::make_unique<TestRuntime>(); }
    void cleanup() { rt.reset(); }

    void fluxoEmPedacos_data();
    void fluxoEmPedacos();
    void consumidorGuardaOuSolta_data();
    void consumidorGuardaOuSolta();
    void limiteExato_data();
    void limiteExato();

private:
    std::unique_ptr<WebSocketCliente> conectar(ServidorBruto& s, Observador& o, qint64 maximo = 0)
    {
        QString erro;
        auto c = WebSocketCliente::criar(QStringLiteral("ws://127.0.0.1:%1/ws").arg(s.porta()), erro);
        // The observer and the cap are in place before the connection starts. A maximo of 0 leaves
        // the client's own cap, and callers must wait for o.abertos before they send.
        o.ligar(*c);
        if (maximo > 0)
            c->definirMaximoMensagem(maximo);
        c->conectar();
        return c;
    }
    std::unique_ptr<TestRuntime> rt;
};

void TestWebSocketPicado::fluxoEmPedacos_data()
{
    QTest::addColumn<int>("pedaco");  // bytes per write; 0: the whole stream in one write
    QTest::newRow("um byte") << 1;
    QTest::newRow("dois bytes") << 2;
    QTest::newRow("tres bytes") << 3;
    QTest::newRow("sete bytes") << 7;
    QTest::newRow("1000 bytes") << 1000;
    QTest::newRow("tudo junto") << 0;
}

void TestWebSocketPicado::fluxoEmPedacos()
{
    QFETCH(int, pedaco);
    ServidorBruto s;
    Observador o;
    auto c = conectar(s, o);
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);

    const QByteArray medio = padrao(200, 1), grande = padrao(70000, 2);
    // Every length form, and a ping between the fragments of one message.
    const QByteArray fluxo = quadro(0x81, "a") + quadro(0x82, medio) + quadro(0x02, "frag-") + quadro(0x89, "eco")
                             + quadro(0x00, "meio-") + quadro(0x80, "fim") + quadro(0x82, grande) + quadro(0x82, "z");
    if (pedaco == 0) {
        s.enviar(fluxo);
    } else {
        for (qsizetype i = 0; i < fluxo.size(); i += pedaco) {
            s.enviar(fluxo.mid(i, pedaco));
            // Runs pending socket events between the writes, so the client has the chance to read
            // the pieces apart.
            QCoreApplication::processEvents();
        }
    }
    // Eight frames make five messages: the three fragments join into one, and the ping is answered
    // but not delivered.
    QTRY_COMPARE_WITH_TIMEOUT(o.mensagens.size(), 5, 20000);
    QCOMPARE(o.mensagens, (QList<QByteArray>{"a", medio, "frag-meio-fim", grande, "z"}));
    QVERIFY(o.fechados.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!s.quadros().isEmpty(), 10000);
    // Opcode 10 is a pong, which has to carry the ping's payload back.
    QCOMPARE(s.quadros().first().opcode, 10);
    QCOMPARE(s.quadros().first().carga, QByteArray("eco"));
}

void TestWebSocketPicado::consumidorGuardaOuSolta_data()
{
    QTest::addColumn<bool>("guarda");
    QTest::newRow("guarda cada mensagem") << true;
    QTest::newRow("copia e solta") << false;
}

void TestWebSocketPicado::consumidorGuardaOuSolta()
{
    QFETCH(bool, guarda);
    ServidorBruto s;
    Observador o;
    auto c = conectar(s, o);
    QByteArray copiado;
    int vistas = 0;
    // With guarda false the test's own handler takes the messages, so the waits below count vistas
    // instead of o.mensagens. It is set before the first frame is sent.
    if (!guarda) {
        // Like the bridge: the bytes go on and the message is not kept.
        c->onMensagem = [&](const QByteArray& m) {
            copiado.append(m.constData(), m.size());
            ++vistas;
        };
    }
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);

    QList<QByteArray> esperadas;
    // One at a time, each frame ending where the read ends; then many in one write.
    for (int i = 0; i < 6; ++i) {
        esperadas << padrao(3000 + i * 7919, i);
        s.enviar(quadro(0x82, esperadas.last()));
        // Waiting here keeps two frames from sharing a read.
        QTRY_COMPARE_WITH_TIMEOUT(guarda ? int(o.mensagens.size()) : vistas, i + 1, 10000);
    }
    QByteArray juntos;
    for (int i = 6; i < 16; ++i) {
        // Sizes run from 25094 to 61985 bytes, about 435 KB in one write, so frames are bound to
        // straddle reads.
        esperadas << padrao(500 + i * 4099, i);
        juntos += quadro(0x82, esperadas.last());
    }
    s.enviar(juntos);
    QTRY_COMPARE_WITH_TIMEOUT(guarda ? int(o.mensagens.size()) : vistas, 16, 10000);
    if (guarda) {
        // What the consumer kept is untouched by the reads that followed.
        QCOMPARE(o.mensagens, esperadas);
    } else {
        QCOMPARE(copiado, esperadas.join());
    }
    QVERIFY(o.fechados.isEmpty());
}

void TestWebSocketPicado::limiteExato_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("aceito");
    QTest::newRow("quadro no limite") << quadro(0x82, QByteArray(1000, 'a')) << true;
    QTest::newRow("quadro um byte acima") << quadro(0x82, QByteArray(1001, 'a')) << false;
    // The cap is the 1000 that limiteExato passes to conectar. Each fragment is below it, so only
    // the running sum can decide: 600 + 400 fits and 600 + 401 does not.
    QTest::newRow("fragmentos no limite") << quadro(0x02, QByteArray(600, 'b')) + quadro(0x80, QByteArray(400, 'c')) << true;
    QTest::newRow("fragmentos um byte acima")
        << quadro(0x02, QByteArray(600, 'b')) + quadro(0x80, QByteArray(401, 'c')) << false;
}

void TestWebSocketPicado::limiteExato()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, aceito);
    ServidorBruto s;
    Observador o;
    auto c = conectar(s, o, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(o.abertos, 1, 10000);
    // The extra frame shows what happens next: after an accepted message the client goes on
    // reading, after a refused one it delivers nothing more.
    s.enviar(bytes + quadro(0x82, "depois"));
    if (aceito) {
        QTRY_COMPARE_WITH_TIMEOUT(o.mensagens.size(), 2, 10000);
        QCOMPARE(o.mensagens.first().size(), 1000);
        QCOMPARE(o.mensagens.last(), QByteArray("depois"));
        QVERIFY(o.fechados.isEmpty());
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(o.fechados.size(), 1, 10000);
    QCOMPARE(o.fechados.first(), QStringLiteral("mensagem grande demais do gateway (limite 1000 B)"));
    QVERIFY(o.mensagens.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!s.quadros().isEmpty(), 10000);
    const QuadroCliente q = s.quadros().last();
    QCOMPARE(q.opcode, 8);
    // A close payload opens with its code, high byte first: 0x03 0xF1 is 1009, message too big.
    // The quint8 casts keep 0xF1 from turning negative.
    QCOMPARE((quint8(q.carga[0]) << 8) | quint8(q.carga[1]), 1009);
}

QTEST_GUILESS_MAIN(TestWebSocketPicado)
#include "tst_websocket_picado.moc"
