/*
 * Collects the status line and headers in memory and hands them to the connection together with
 * the body, so nothing is sent before writeBody(). The calls must come in that order, with
 * streamFile() last. The connection is held by a QPointer: once it is deleted, the writing calls
 * have no effect on it.
 */
#include "core/HttpResponder.h"
#include "core/FileStream.h"
#include "core/HttpConnection.h"
#include <QFile>

HttpResponder::HttpResponder(HttpConnection* connection) : connection_(connection) {}

QTcpSocket* HttpResponder::socket() const
{
    return connection_ ? connection_->socket() : nullptr;
}

QByteArray HttpResponder::reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 422: return "Unprocessable Content";
    case 426: return "Upgrade Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    default: return "Unknown";
    }
}

void HttpResponder::writeStatusLine(int status)
{
    // Assigns rather than appends, so headers written before the status line are lost.
    head_ = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason(status) + "\r\n";
}

void HttpResponder::writeHeader(const QByteArray& name, const QByteArray& value)
{
    head_ += name + ": " + value + "\r\n";
}

void HttpResponder::writeBody(const QByteArray& body)
{
    if (!connection_ || bodyWritten_)
        return;
    // Set before the call out, so a second writeBody() reached from inside it is refused.
    bodyWritten_ = true;
    connection_->answerStarted(head_, body);
    head_.clear();
}

void HttpResponder::streamFile(std::unique_ptr<QFile> file)
{
    // The file continues a body whose headers are already out, hence the need for writeBody()
    // first.
    if (!connection_ || !bodyWritten_)
        return;
    connection_->answerStreams(FileStream::start(std::move(file), connection_->socket()));
}
