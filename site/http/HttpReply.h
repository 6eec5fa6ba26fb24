#pragma once
#include <QByteArray>
#include <QDateTime>
#include "http/HttpResponder.h"
#include <QList>
#include <QPair>

// Writing an answer whose header set is only known at run time.
class HttpReply {
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    static void send(HttpResponder& r, int status, const QByteArray& type, const QByteArray& body,
                     const Headers& extra = {}, bool headOnly = false);
    static void sendJson(HttpResponder& r, int status, const QJsonObject& body);

    // RFC 7231 form: "Sun, 06 Nov 1994 08:49:37 GMT".
    static QByteArray httpDate(const QDateTime& t);
    // True when an If-Modified-Since value names the same second as `t`.
    static bool sameDate(const QByteArray& ifModifiedSince, const QDateTime& t);
};
