#pragma once
#include "http/HttpRequest.h"
#include "common/SiteLimits.h"
#include <QByteArray>
#include <QString>

// The request line and headers at the start of a connection's bytes, read
// under the size caps and the framing rules of RFC 9112: a result is either
// incomplete, a refusal (status and text), or a request and its body length.
struct HttpHead {
    bool incomplete = false;
    int status = 0;  // the refusal, 0 when none
    QString error;
    HttpRequest request;
    qsizetype size = 0;     // bytes of the head, blank line included
    qint64 bodyLength = 0;
    bool wantsUpgrade = false;  // asks for a WebSocket...
    bool upgrade = false;       // ...in a form that can become one (GET, no body)

    static HttpHead parse(const QByteArray& bytes, const SiteLimits& limits, bool tls, const QHostAddress& remote);
};
