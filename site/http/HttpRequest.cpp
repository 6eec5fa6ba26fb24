/*
 * Finds a header by lowering the asked name, as stored names are.
 */
#include "http/HttpRequest.h"

QByteArray HttpRequest::value(const QByteArray& name) const
{
    const QByteArray key = name.toLower();
    for (const auto& h : headers_) {
        if (h.first == key)
            return h.second;
    }
    return {};
}
