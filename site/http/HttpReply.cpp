/*
 * Sends a complete answer through an HttpResponder in the order it needs: status line, headers,
 * body. The date helpers write and compare the dates used for conditional requests.
 */
#include "http/HttpReply.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

void HttpReply::send(HttpResponder& r, int status, const QByteArray& type, const QByteArray& body,
                     const Headers& extra, bool headOnly)
{
    r.writeStatusLine(status);
    if (!type.isEmpty())
        r.writeHeader("Content-Type", type);
    // A 304 carries no body, so no length is given. A head-only answer still states the full
    // body's length.
    if (status != 304)
        r.writeHeader("Content-Length", QByteArray::number(body.size()));
    for (const auto& h : extra)
        r.writeHeader(h.first, h.second);
    r.writeBody(headOnly || status == 304 ? QByteArray() : body);
}

void HttpReply::sendJson(HttpResponder& r, int status, const QJsonObject& body)
{
    send(r, status, "application/json; charset=utf-8", QJsonDocument(body).toJson(QJsonDocument::Compact),
         {{"Cache-Control", "no-store"}});
}

QByteArray HttpReply::httpDate(const QDateTime& t)
{
    return QLocale::c().toString(t.toUTC(), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'")).toLatin1();
}

bool HttpReply::sameDate(const QByteArray& ifModifiedSince, const QDateTime& t)
{
    const QByteArray v = ifModifiedSince.trimmed();
    if (v.isEmpty())
        return false;
    if (v == httpDate(t))
        return true;
    // Other spellings of the date are parsed and compared in whole seconds, since the header has
    // no milliseconds.
    const QDateTime parsed = QDateTime::fromString(QString::fromLatin1(v), Qt::RFC2822Date);
    return parsed.isValid() && parsed.toSecsSinceEpoch() == t.toSecsSinceEpoch();
}
