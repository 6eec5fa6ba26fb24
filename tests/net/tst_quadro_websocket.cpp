/*
 * Checks the WebSocket frame code without a network, as pure work on byte arrays. Client frames
 * are built with a fixed key and compared with known header bytes, then unmasked by hand. The fast
 * masking is compared with a plain byte loop. Reading is tested on a stream of server frames cut
 * in two at every possible place, with a position that moves on only past whole frames.
 */
#include "net/QuadroWebSocket.h"
#include <QtTest>

class TestQuadroWebSocket : public QObject {
    Q_OBJECT
private slots:
    void montar_data();
    void montar();
    void mascararComoByteAByte();
    void lerEmQualquerCorte();
};

namespace {
const char CHAVE[4] = {char(0x37), char(0xFA), char(0x21), char(0x3D)};

QByteArray padrao(int n)
{
    // The bytes run 7, 138, 13 and so on, and repeat only after 256, so a shifted or swapped block
    // does not compare equal by chance.
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 131 + 7) & 0xFF);
    return b;
}

// Builds an unmasked frame as a server sends it, with the 7-bit or 16-bit length form only, so
// payloads must stay below 65536 bytes.
QByteArray servidor(quint8 primeiro, const QByteArray& carga)
{
    QByteArray q;
    q += char(primeiro);
    if (carga.size() < 126) {
        q += char(carga.size());
    } else {
        q += char(126);
        q += char(carga.size() >> 8);
        q += char(carga.size() & 0xFF);
    }
    return q + carga;
}
}  // namespace

void TestQuadroWebSocket::montar_data()
{
    QTest::addColumn<int>("tamanho");
    QTest::addColumn<QByteArray>("cabeca");  // before the key
    // 82 is the final-frame bit plus opcode 2, and fd is the mask bit 80 plus 125. From 126 bytes
    // the second byte becomes fe with a 16-bit length, and from 65536 it becomes ff with a 64-bit
    // one.
    QTest::newRow("125") << 125 << QByteArray::fromHex("82fd");
    QTest::newRow("126") << 126 << QByteArray::fromHex("82fe007e");
    QTest::newRow("65535") << 65535 << QByteArray::fromHex("82feffff");
    QTest::newRow("65536") << 65536 << QByteArray::fromHex("82ff0000000000010000");
    QTest::newRow("vazio") << 0 << QByteArray::fromHex("8280");
}

void TestQuadroWebSocket::montar()
{
    QFETCH(int, tamanho);
    QFETCH(QByteArray, cabeca);
    const QByteArray carga = padrao(tamanho);
    const QByteArray q = QuadroWebSocket::montar(QuadroWebSocket::BINARIO, carga, CHAVE);
    QCOMPARE(q.left(cabeca.size()), cabeca);
    QCOMPARE(q.mid(cabeca.size(), 4), QByteArray(CHAVE, 4));
    QByteArray corpo = q.mid(cabeca.size() + 4);
    QCOMPARE(corpo.size(), tamanho);
    for (int i = 0; i < corpo.size(); ++i)
        corpo[i] = char(corpo[i] ^ CHAVE[i % 4]);
    QCOMPARE(corpo, carga);
}

void TestQuadroWebSocket::mascararComoByteAByte()
{
    // Every length around the 8-byte steps, from aligned and unaligned starts.
    const QByteArray fonte = padrao(80);
    for (int inicio = 0; inicio < 8; ++inicio) {
        for (int n = 0; n <= 70; ++n) {
            QByteArray rapido = fonte;
            QuadroWebSocket::mascarar(rapido.data() + inicio, n, CHAVE);
            QByteArray lento = fonte;
            for (int i = 0; i < n; ++i)
                lento[inicio + i] = char(lento[inicio + i] ^ CHAVE[i % 4]);
            // The whole 80-byte array is compared, so a write before the start or past the end of
            // the range fails too.
            QVERIFY2(rapido == lento, qPrintable(QStringLiteral("inicio %1, n %2").arg(inicio).arg(n)));
        }
    }
}

void TestQuadroWebSocket::lerEmQualquerCorte()
{
    const QList<QByteArray> cargas = {QByteArray("a"), padrao(300), QByteArray()};
    QByteArray fluxo;
    for (const QByteArray& c : cargas)
        fluxo += servidor(0x82, c);

    // The cut at 0 and the cut at the full size are included, so one of the two reads also meets
    // an empty or already finished stream.
    for (int corte = 0; corte <= fluxo.size(); ++corte) {
        QByteArray buffer = fluxo.left(corte);
        QList<QByteArray> lidas;
        qsizetype pos = 0;
        auto lerTudo = [&] {
            for (;;) {
                QuadroWebSocket q;
                qsizetype t = 0;
                QString erro;
                const auto r = q.ler(buffer, pos, 1 << 20, t, erro);
                QVERIFY(r != QuadroWebSocket::Leitura::ERRO_PROTOCOLO && r != QuadroWebSocket::Leitura::GRANDE_DEMAIS);
                // An incomplete frame leaves the position where it was, so the second pass reads
                // that frame again from its first byte.
                if (r == QuadroWebSocket::Leitura::INCOMPLETO)
                    return;
                QVERIFY(q.fin);
                QCOMPARE(int(q.opcode), 2);
                lidas << q.carga;
                pos += t;
            }
        };
        lerTudo();
        buffer += fluxo.mid(corte);
        lerTudo();
        // A failed check inside the lambda returns only from the lambda, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(lidas, cargas);
        QCOMPARE(pos, fluxo.size());
    }
}

QTEST_GUILESS_MAIN(TestQuadroWebSocket)
#include "tst_quadro_websocket.moc"
