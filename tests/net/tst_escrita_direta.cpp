// Writing straight to the kernel while the socket's queue is empty: once the
// kernel is full the rest queues on the socket, and the peer still reads
// every byte once and in order.
#include "WaitFor.h"
#include "net/EscritaDireta.h"
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

class TestEscritaDireta : public QObject {
    Q_OBJECT
private slots:
    void ordemMantidaQuandoOKernelEnche_data()
    {
        QTest::addColumn<bool>("comoArray");
        QTest::newRow("array") << true;
        QTest::newRow("ponteiro") << false;
    }
    void ordemMantidaQuandoOKernelEnche()
    {
        QFETCH(bool, comoArray);
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost, 0));
        QTcpSocket escritor;
        escritor.connectToHost(QHostAddress::LocalHost, servidor.serverPort());
        QVERIFY(waitFor([&] { return escritor.state() == QAbstractSocket::ConnectedState && servidor.hasPendingConnections(); },
                        10000));
        QTcpSocket* leitor = servidor.nextPendingConnection();
        leitor->setReadBufferSize(4096);  // the reader falls behind: the kernel fills up

        QByteArray esperado;
        int bloco = 0;
        auto escrever = [&] {
            QByteArray b(65536, Qt::Uninitialized);
            for (int i = 0; i < b.size(); ++i)
                b[i] = char((i * 7 + bloco * 13) & 0xFF);
            ++bloco;
            esperado += b;
            QVERIFY(comoArray ? EscritaDireta::escrever(escritor, b) : EscritaDireta::escrever(escritor, b.constData(), b.size()));
        };
        // Until the kernel takes no more and the socket starts queueing, then a few more behind the queue.
        while (escritor.bytesToWrite() == 0 && bloco < 2000)
            escrever();
        QVERIFY(escritor.bytesToWrite() > 0);
        for (int i = 0; i < 4; ++i)
            escrever();

        leitor->setReadBufferSize(0);
        QByteArray lido;
        QVERIFY(waitFor([&] {
            lido += leitor->readAll();
            return lido.size() >= esperado.size();
        }, 20000));
        QCOMPARE(lido.size(), esperado.size());
        QVERIFY(lido == esperado);
        QCOMPARE(escritor.bytesToWrite(), qint64(0));
    }
};

QTEST_GUILESS_MAIN(TestEscritaDireta)
#include "tst_escrita_direta.moc"
