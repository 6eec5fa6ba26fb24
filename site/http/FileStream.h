#pragma once
#include <QFile>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <memory>

// Sends an open file down a connection a chunk at a time, topping up only as
// it drains, so a slow reader never makes the file sit in memory. The answer's
// head goes out in the same write as the first chunk: a head sent alone
// would leave the body waiting on the peer's delayed acknowledgement.
// Lives as a child of the device: a closed connection ends it.
class FileStream : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 CHUNK = 64 * 1024;
    static constexpr qint64 HIGH_WATER = 256 * 1024;

    // The stream, destroyed once `head` and the file are sent or the connection closes.
    static FileStream* start(QByteArray head, std::unique_ptr<QFile> file, QIODevice* device);

private:
    FileStream(QByteArray head, std::unique_ptr<QFile> file, QIODevice* device);
    void pump();
    void cut();
    QByteArray head_;
    std::unique_ptr<QFile> file_;
    QPointer<QIODevice> device_;
};
