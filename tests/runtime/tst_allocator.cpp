// Memory a worker thread frees goes back to the system at the next trim once
// the app has started: it used to stay resident in the thread's own arena,
// and the app grew with every game entry.
#include "runtime/Application.h"
#include <QFile>
#include <QThread>
#include <QtTest>
#include <cstring>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {
// Resident anonymous memory after a full trim, in bytes.
qint64 anonymousAfterTrim()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/smaps_rollup"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("Anonymous:"))
            return l.mid(10).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Allocates `count` blocks of `size` bytes, writes them, frees them.
void churn(int count, qint64 size)
{
    std::vector<char*> blocks;
    for (int i = 0; i < count; ++i) {
        char* p = static_cast<char*>(std::malloc(size_t(size)));
        if (p)
            std::memset(p, 1, size_t(size));
        blocks.push_back(p);
    }
    for (char* p : blocks)
        std::free(p);
}
}  // namespace

class TstAllocator : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(anonymousAfterTrim() > 0); }

    void freedMemoryLeavesAtTrim_data()
    {
        QTest::addColumn<bool>("onWorker");
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("size");
        // A large block freed first: glibc then serves large blocks from the arena, not a mapping.
        QTest::newRow("worker thread, a decompressed module") << true << 1 << qint64(6 << 20);
        QTest::newRow("worker thread, many small buffers") << true << 3000 << qint64(3000);
        QTest::newRow("main thread, a decompressed module") << false << 1 << qint64(6 << 20);
    }
    void freedMemoryLeavesAtTrim()
    {
        QFETCH(bool, onWorker);
        QFETCH(int, count);
        QFETCH(qint64, size);
        const qint64 before = anonymousAfterTrim();
        auto work = [&] {
            churn(1, qint64(16) << 20);
            churn(count, size);
        };
        if (onWorker) {
            std::unique_ptr<QThread> t(QThread::create(work));
            t->start();
            QVERIFY(t->wait(QDeadlineTimer(60000)));
        } else {
            work();
        }
        const qint64 kept = anonymousAfterTrim() - before;
        QVERIFY2(kept < (qint64(1) << 20), qPrintable(QStringLiteral("%1 kB still resident").arg(kept / 1024)));
    }
};

// The application first, as in the app's main: before the test's own threads start.
int main(int argc, char** argv)
{
    Application app(argc, argv);
    TstAllocator test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_allocator.moc"
