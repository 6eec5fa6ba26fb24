#include "http/FileStream.h"

FileStream* FileStream::start(std::unique_ptr<QFile> file, QTcpSocket* socket)
{
    auto* s = new FileStream(std::move(file), socket);
    s->pump();
    return s;
}

FileStream::FileStream(std::unique_ptr<QFile> file, QTcpSocket* socket)
    : QObject(socket), file_(std::move(file)), socket_(socket)
{
    connect(socket, &QIODevice::bytesWritten, this, &FileStream::pump);
    connect(socket, &QAbstractSocket::disconnected, this, &QObject::deleteLater);
}

void FileStream::pump()
{
    if (!socket_)
        return;
    while (socket_->bytesToWrite() < HIGH_WATER) {
        const QByteArray chunk = file_->read(CHUNK);
        if (chunk.isEmpty()) {
            // Done, or a read error: a short body tells the client the transfer failed.
            if (!file_->atEnd())
                socket_->disconnectFromHost();
            deleteLater();
            disconnect(socket_, nullptr, this, nullptr);
            return;
        }
        socket_->write(chunk);
    }
}
