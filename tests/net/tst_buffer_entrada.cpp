// The reused receive buffer: whatever the order of reads and takes, the
// unread bytes are exactly what came and was not taken, and nothing a
// consumer still holds is ever written over.
#include "net/BufferEntrada.h"
#include <QBuffer>
#include <QtTest>

namespace {
QByteArray padrao(int n, int semente)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 37 + semente * 101) & 0xFF);
    return b;
}

// Reads `bytes` into the buffer through a device, as a socket would hand them.
void ler(BufferEntrada& b, const QByteArray& bytes)
{
    QBuffer origem;
    origem.setData(bytes);
    origem.open(QIODevice::ReadOnly);
    QCOMPARE(b.lerDe(origem), qint64(bytes.size()));
}

QByteArray naoLido(const BufferEntrada& b) { return b.bytes().mid(b.inicio()); }
}  // namespace

class TestBufferEntrada : public QObject {
    Q_OBJECT
private slots:
    void leiturasETomadas_data()
    {
        // Pairs of (bytes read, bytes then taken), applied in turn.
        QTest::addColumn<QList<int>>("passos");
        QTest::newRow("tudo de uma vez") << QList<int>{5000, 5000, 300, 300};
        QTest::newRow("resto pequeno atras de muito tomado") << QList<int>{70000, 69990, 50, 40, 70000, 70020};
        QTest::newRow("resto grande") << QList<int>{70000, 1000, 70000, 100000, 10, 39010};
        QTest::newRow("pingos") << QList<int>{1, 0, 1, 1, 1, 0, 3, 2, 9, 10};
        QTest::newRow("leitura maior que a capacidade") << QList<int>{100, 99, 300000, 150000, 1, 150002};
    }
    void leiturasETomadas()
    {
        QFETCH(QList<int>, passos);
        BufferEntrada b;
        QByteArray modelo;
        for (int i = 0; i + 1 < passos.size(); i += 2) {
            const QByteArray chegou = padrao(passos[i], i);
            ler(b, chegou);
            modelo += chegou;
            QCOMPARE(naoLido(b), modelo);
            b.consumir(passos[i + 1]);
            modelo.remove(0, passos[i + 1]);
            QCOMPARE(naoLido(b), modelo);
            QCOMPARE(b.disponivel(), modelo.size());
        }
    }

    void oQueOConsumidorGuardaNaoMuda_data()
    {
        QTest::addColumn<bool>("guarda");
        QTest::newRow("guarda") << true;
        QTest::newRow("solta") << false;
    }
    void oQueOConsumidorGuardaNaoMuda()
    {
        QFETCH(bool, guarda);
        BufferEntrada b;
        ler(b, QByteArray("cab") + padrao(60000, 1));
        QByteArray carga = b.tomarAteOFim(3);
        QCOMPARE(carga, padrao(60000, 1));
        QVERIFY(b.vazio());
        const QByteArray guardada = guarda ? carga : QByteArray();
        b.devolver(std::move(carga));
        // The next reads land in the returned block only when nobody holds it.
        ler(b, padrao(60000, 2));
        QCOMPARE(naoLido(b), padrao(60000, 2));
        if (guarda)
            QCOMPARE(guardada, padrao(60000, 1));
    }

    void blocoEnormeESoltoAoEsvaziar()
    {
        BufferEntrada b;
        ler(b, padrao(int(BufferEntrada::RETIDO_MAXIMO) * 2, 3));
        b.consumir(b.disponivel());
        QVERIFY(b.vazio());
        QVERIFY(b.bytes().capacity() <= BufferEntrada::RETIDO_MAXIMO);
        ler(b, "depois");
        QCOMPARE(naoLido(b), QByteArray("depois"));
    }
};

QTEST_GUILESS_MAIN(TestBufferEntrada)
#include "tst_buffer_entrada.moc"
