/*
 * Checks that the frame reader gives the same payloads wherever the stream is cut in two. Three
 * server frames are joined, and for each cut the reader runs on the first part and again once the
 * rest is added, going on from the same position.
 */
#include "net/QuadroWebSocket.h"
#include <QtTest>

class TestQuadroWebSocket : public QObject {
    Q_OBJECT
private slots:
    void lerEmQualquerCorte();
};

namespace {
const char CHAVE[4] = {char(0x37), char(0xFA), char(0x21), char(0x3D)};

QByteArray padrao(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 131 + 7) & 0xFF);
    return b;
}

QByteArray servidor(quint8 primeiro, const QByteArray& carga)
{
    QByteArray q;
    q += char(primeiro);
    if (carga.size() < 126) {
        q += char(carga.size());
    } else {
        // 126 announces a two-byte length, high byte first: 300 goes out as 01 2C. This helper is
        // good up to 65535 bytes.
        q += char(126);
        q += char(carga.size() >> 8);
        q += char(carga.size() & 0xFF);
    }
    return q + carga;
}
}  // namespace

void TestQuadroWebSocket::lerEmQualquerCorte()
{
    const QList<QByteArray> cargas = {QByteArray("a"), padrao(300), QByteArray()};
    QByteArray fluxo;
    for (const QByteArray& c : cargas)
        fluxo += servidor(0x82, c);

    // The frames take 3 + 304 + 2 = 309 bytes, so 310 cuts, both ends included.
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
                if (r == QuadroWebSocket::Leitura::INCOMPLETO)
                    return;
                QVERIFY(q.fin);
                QCOMPARE(int(q.opcode), 2);
                lidas << q.carga;
                // Moves only past whole frames; an incomplete one is read again from its start.
                pos += t;
            }
        };
        lerTudo();
        buffer += fluxo.mid(corte);
        lerTudo();
        // A failed check inside the lambda leaves only the lambda, so the test has to stop here
        // itself.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(lidas, cargas);
        QCOMPARE(pos, fluxo.size());
    }
}

QTEST_GUILESS_MAIN(TestQuadroWebSocket)
#include "tst_quadro_websocket.moc"
