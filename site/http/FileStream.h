#pragma once
#include <QFile>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <memory>

// Sends an open file down a socket a chunk at a time, topping up only as
// the socket drains, so a slow reader never makes the file sit in memory.
// Lives as a child of the socket: a closed connection ends it.
class FileStream : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 CHUNK = 64 * 1024;
    static constexpr qint64 HIGH_WATER = 256 * 1024;

    // The stream, destroyed once the file is sent or the connection closes.
    static FileStream* start(std::unique_ptr<QFile> file, QTcpSocket* socket);

private:
    FileStream(std::unique_ptr<QFile> file, QTcpSocket* socket);
    void pump();
    std::unique_ptr<QFile> file_;
    QPointer<QTcpSocket> socket_;
};
