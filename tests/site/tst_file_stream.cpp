/*
 * Checks how FileStream sends a head and a file into a connection, using an in-memory device
 * instead of a socket. The device records each write and can pretend to have a backlog, which
 * drain() releases by emitting bytesWritten. The tests compare the recorded writes with the
 * expected bytes and watch a QPointer to see that the stream deletes itself.
 */
#include "http/FileStream.h"
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A connection that keeps each write apart and holds what it was given until
// told to drain, as a socket whose peer is slow to read.
class RecordingDevice : public QIODevice {
public:
    RecordingDevice() { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesToWrite() const override { return pending; }
    void drain()
    {
        // The backlog is cleared before the signal because a slot may write again during the emit.
        // With 300 pending and 50 written by the slot, 50 must remain; clearing afterwards would
        // lose them.
        const qint64 n = pending;
        pending = 0;
        emit bytesWritten(n);
    }
    QList<QByteArray> writes;
    qint64 pending = 0;
    bool holds = false;  // without it every write is taken at once

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override
    {
        writes.append(QByteArray(data, int(size)));
        if (holds)
            pending += size;
        return size;
    }
};

// Letters repeat every 23 bytes, so byte 23 is 'a' again. A piece lost or repeated shifts the
// pattern unless its size is a multiple of 23.
QByteArray content(qint64 size)
{
    QByteArray b(int(size), Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        b[int(i)] = char('a' + i % 23);
    return b;
}

const QByteArray HEAD = "HTTP/1.1 200 OK\r\nContent-Length: n\r\n\r\n";
}

class FileStreamTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Files are named by size, and a second call with the same size overwrites the first. Closing
    // the writer flushes it before the file is reopened; the caller owns the result.
    std::unique_ptr<QFile> fileOf(const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::number(bytes.size()));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
        out.close();
        auto in = std::make_unique<QFile>(path);
        if (!in->open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        return in;
    }

private slots:
    // The head never leaves alone: it goes in one write with the first chunk.
    void headLeavesWithTheFirstChunk_data()
    {
        const qint64 c = FileStream::CHUNK;
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QList<qint64>>("writes");  // body bytes per write
        // Even an empty file needs one write, which carries the head alone and so counts 0 body
        // bytes.
        QTest::newRow("empty file") << qint64(0) << QList<qint64>{0};
        QTest::newRow("small file") << qint64(47950) << QList<qint64>{47950};
        QTest::newRow("one chunk") << c << QList<qint64>{c};
        QTest::newRow("one byte past a chunk") << c + 1 << QList<qint64>{c, 1};
        QTest::newRow("three chunks and a bit") << 3 * c + 5 << QList<qint64>{c, c, c, 5};
    }
    void headLeavesWithTheFirstChunk()
    {
        QFETCH(qint64, size);
        QFETCH(QList<qint64>, writes);
        const QByteArray body = content(size);
        RecordingDevice device;
        QPointer<FileStream> stream = FileStream::start(HEAD, fileOf(body), &device);
        QList<qint64> sizes;
        for (const QByteArray& w : std::as_const(device.writes))
            sizes.append(w.size());
        // The first write also holds the head, so its length is taken off to leave body bytes
        // only.
        sizes[0] -= HEAD.size();
        QCOMPARE(sizes, writes);
        QVERIFY(device.writes.first().startsWith(HEAD));
        QCOMPARE(device.writes.join(), HEAD + body);
        // No event loop runs here, so a deleteLater() takes effect only when its event is
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(stream.isNull());
    }

    // A peer that does not read holds the stream near its high-water mark.
    void topsUpOnlyAsTheConnectionDrains()
    {
        const QByteArray body = content(2 * 1024 * 1024 + 7);
        RecordingDevice device;
        device.holds = true;
        QPointer<FileStream> stream = FileStream::start(HEAD, fileOf(body), &device);
        QVERIFY(device.pending >= FileStream::HIGH_WATER);
        // A write may begin just below the mark: HIGH_WATER - 1 plus a full chunk stays under this
        // limit. The head counts only here, as later writes no longer carry it.
        QVERIFY(device.pending < FileStream::HIGH_WATER + FileStream::CHUNK + HEAD.size());
        // The cap of 100 rounds makes a stalled stream fail the test instead of looping forever.
        for (int i = 0; i < 100 && stream; ++i) {
            device.drain();
            QVERIFY(device.pending < FileStream::HIGH_WATER + FileStream::CHUNK);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QVERIFY(stream.isNull());
        QCOMPARE(device.writes.join(), HEAD + body);
    }

    // A connection closed halfway ends the stream; nothing more is written.
    void closedConnectionEndsTheStream()
    {
        RecordingDevice device;
        device.holds = true;
        QPointer<FileStream> stream = FileStream::start(HEAD, fileOf(content(1024 * 1024)), &device);
        const int writes = int(device.writes.size());
        // Closing emits aboutToClose but no bytesWritten, so the stream has to end on the close
        // itself, with part of the file unsent.
        device.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(stream.isNull());
        QCOMPARE(device.writes.size(), writes);
    }
};

QTEST_GUILESS_MAIN(FileStreamTest)
#include "tst_file_stream.moc"
