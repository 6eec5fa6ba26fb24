// Writing straight to the kernel while the socket's queue is empty: once the
// kernel is full the rest queues on the socket, and the peer still reads
// every byte once and in order.
#include "WaitFor.h"
#include "wire/DirectWrite.h"
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

class DirectWriteTest : public QObject {
    Q_OBJECT
private slots:
    void orderHoldsWhenTheKernelFills_data()
    {
        QTest::addColumn<bool>("asArray");
        QTest::newRow("array") << true;
        QTest::newRow("pointer") << false;
    }
    void orderHoldsWhenTheKernelFills()
    {
        QFETCH(bool, asArray);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QTcpSocket writer;
        writer.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(waitFor([&] { return writer.state() == QAbstractSocket::ConnectedState && server.hasPendingConnections(); },
                        10000));
        QTcpSocket* reader = server.nextPendingConnection();
        reader->setReadBufferSize(4096);  // the reader falls behind: the kernel fills up

        QByteArray expected;
        int block = 0;
        auto writeBlock = [&] {
            QByteArray b(65536, Qt::Uninitialized);
            for (int i = 0; i < b.size(); ++i)
                b[i] = char((i * 7 + block * 13) & 0xFF);
            ++block;
            expected += b;
            QVERIFY(asArray ? DirectWrite::write(writer, b) : DirectWrite::write(writer, b.constData(), b.size()));
        };
        // Until the kernel takes no more and the socket starts queueing, then a few more behind the queue.
        while (writer.bytesToWrite() == 0 && block < 2000)
            writeBlock();
        QVERIFY(writer.bytesToWrite() > 0);
        for (int i = 0; i < 4; ++i)
            writeBlock();

        reader->setReadBufferSize(0);
        QByteArray got;
        QVERIFY(waitFor([&] {
            got += reader->readAll();
            return got.size() >= expected.size();
        }, 20000));
        QCOMPARE(got.size(), expected.size());
        QVERIFY(got == expected);
        QCOMPARE(writer.bytesToWrite(), qint64(0));
    }
};

QTEST_GUILESS_MAIN(DirectWriteTest)
#include "tst_direct_write.moc"
