#pragma once
#include <QByteArray>
#include <QPointer>
#include <QTcpSocket>
#include <memory>

class HttpConnection;
class QFile;

// Writes one answer on a connection: status line, headers, then the body,
// whole or streamed from a file. The connection learns when it is complete.
class HttpResponder {
public:
    explicit HttpResponder(HttpConnection* connection);

    void writeStatusLine(int status);
    void writeHeader(const QByteArray& name, const QByteArray& value);
    // Ends the headers and sends `body`; without a stream to follow, the answer is complete.
    void writeBody(const QByteArray& body);
    // Ends the headers and sends `file` as the body, a chunk at a time.
    void sendFile(std::unique_ptr<QFile> file);
    QTcpSocket* socket() const;

private:
    QPointer<HttpConnection> connection_;
    QByteArray head_;
    bool bodyWritten_ = false;
};
