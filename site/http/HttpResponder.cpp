/*
 * Collects the status line and headers as text, then passes them to the connection together with
 * the body. The status line must come first, because writing it replaces any text collected. The
 * first writeBody() or sendFile() ends the answer; later calls do nothing, as do calls after the
 * connection is gone.
 */
#include "http/HttpResponder.h"
#include "http/HttpStatus.h"
#include "http/HttpConnection.h"
#include <QFile>

HttpResponder::HttpResponder(HttpConnection* connection) : connection_(connection) {}

QTcpSocket* HttpResponder::socket() const
{
    return connection_ ? connection_->socket() : nullptr;
}

void HttpResponder::writeStatusLine(int status)
{
    head_ = "HTTP/1.1 " + QByteArray::number(status) + ' ' + HttpStatus::reason(status) + "\r\n";
}

void HttpResponder::writeHeader(const QByteArray& name, const QByteArray& value)
{
    head_ += name + ": " + value + "\r\n";
}

void HttpResponder::writeBody(const QByteArray& body)
{
    if (!connection_ || bodyWritten_)
        return;
    bodyWritten_ = true;
    connection_->answerStarted(head_, body);
    head_.clear();
}

void HttpResponder::sendFile(std::unique_ptr<QFile> file)
{
    if (!connection_ || bodyWritten_)
        return;
    bodyWritten_ = true;
    connection_->answerWithFile(head_, std::move(file));
    head_.clear();
}
