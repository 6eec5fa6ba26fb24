#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QUrl>
#include <QUrlQuery>

// One parsed HTTP/1.x request, its body complete.
class HttpRequest {
public:
    enum class Method { Get, Head, Post, Other };

    Method method() const { return method_; }
    QByteArray methodName() const { return methodName_; }
    QUrl url() const { return url_; }
    QUrlQuery query() const { return QUrlQuery(url_); }
    // The first value of a header, by case-insensitive name; empty when absent.
    QByteArray value(const QByteArray& name) const;
    const QList<QPair<QByteArray, QByteArray>>& headers() const { return headers_; }
    QByteArray body() const { return body_; }
    QHostAddress remoteAddress() const { return remote_; }
    // HTTP/1.1 or later keeps the connection open unless told otherwise.
    bool keepAlive() const { return keepAlive_; }

private:
    friend class HttpConnection;
    friend struct HttpHead;
    Method method_ = Method::Other;
    QByteArray methodName_;
    QUrl url_;
    QList<QPair<QByteArray, QByteArray>> headers_;  // names in lower case
    QByteArray body_;
    QHostAddress remote_;
    bool keepAlive_ = true;
};
