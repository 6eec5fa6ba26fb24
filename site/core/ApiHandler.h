#pragma once
#include "core/RateLimiter.h"
#include "core/SiteDatabase.h"
#include <QJsonObject>
#include <QString>
#include <optional>

struct SiteContext;
class JsonBody;

struct ApiReply {
    int status = 200;
    QJsonObject body;
};

// The JSON API under "/api/": one call per request, always one reply.
class ApiHandler {
public:
    explicit ApiHandler(SiteContext& ctx);

    ApiReply handle(const QString& route, bool isPost, const QByteArray& body, const QString& address);

private:
    ApiReply server(JsonBody& b);
    ApiReply login(JsonBody& b);
    ApiReply registerAccount(JsonBody& b);
    ApiReply createKey(JsonBody& b);
    ApiReply createCharacter(JsonBody& b);
    // The user `uhash` when `token` is one of its live tokens.
    std::optional<UserRow> authorised(const QString& uhash, const QString& token);
    SiteContext& ctx_;
    RateLimiter loginLimit_;
    RateLimiter registerLimit_;
};
