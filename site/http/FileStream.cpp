/*
 * Feeds a file to a device in chunks: the first pump runs at once, and later ones run whenever the
 * device reports bytes written, until a read returns nothing.
 */
#include "http/FileStream.h"
#include <QAbstractSocket>

FileStream* FileStream::start(QByteArray head, std::unique_ptr<QFile> file, QIODevice* device)
{
    auto* s = new FileStream(std::move(head), std::move(file), device);
    s->pump();
    return s;
}

FileStream::FileStream(QByteArray head, std::unique_ptr<QFile> file, QIODevice* device)
    : QObject(device), head_(std::move(head)), file_(std::move(file)), device_(device)
{
    connect(device, &QIODevice::bytesWritten, this, &FileStream::pump);
    connect(device, &QIODevice::aboutToClose, this, &QObject::deleteLater);
    if (auto* socket = qobject_cast<QAbstractSocket*>(device))
        connect(socket, &QAbstractSocket::disconnected, this, &QObject::deleteLater);
}

void FileStream::pump()
{
    if (!device_)
        return;
    // Tested before each chunk, so the queue can pass HIGH_WATER by up to one chunk plus the head.
    while (device_->bytesToWrite() < HIGH_WATER) {
        QByteArray chunk = file_->read(CHUNK);
        const bool done = chunk.isEmpty();
        // Done, or a read error: a short body tells the client the transfer failed.
        const bool failed = done && !file_->atEnd();
        // `done` is already settled, so an empty file still gets its head sent.
        if (!head_.isEmpty()) {
            chunk.prepend(head_);
            head_.clear();
        }
        if (!chunk.isEmpty() && !failed)
            device_->write(chunk);
        if (done) {
            // Deletion is deferred, so the signals are cut first; otherwise a later bytesWritten
            // would pump a finished stream.
            disconnect(device_, nullptr, this, nullptr);
            deleteLater();
            if (failed)
                cut();
            return;
        }
    }
}

void FileStream::cut()
{
    if (auto* socket = qobject_cast<QAbstractSocket*>(device_.data()))
        socket->disconnectFromHost();
    else
        device_->close();
}
