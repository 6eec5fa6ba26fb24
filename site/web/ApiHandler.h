#pragma once
#include "web/RateLimiter.h"
#include "store/SiteDatabase.h"
#include "names/NameCheck.h"
#include <QJsonObject>
#include <QString>
#include <functional>
#include <optional>

struct SiteContext;
class JsonBody;

struct ApiReply {
    int status = 200;
    QJsonObject body;
};

// The JSON API under "/api/": one call per request, always one reply.
// Routes that hash a password answer later, from the hashing workers.
class ApiHandler {
public:
    using Done = std::function<void(const ApiReply&)>;

    explicit ApiHandler(SiteContext& ctx);
    ~ApiHandler();

    void handle(const QString& route, bool isPost, const QByteArray& body, const QString& address, Done done);

private:
    // The caller of a signed-in route, when its token is live.
    using Signed = std::optional<UserRow>;
    ApiReply server(JsonBody& b);
    void login(JsonBody& b, Done done);
    void registerAccount(JsonBody& b, Done done);
    ApiReply createKey(JsonBody& b, const UserRow& user);
    ApiReply createCharacter(JsonBody& b, const UserRow& user);
    std::optional<UserRow> findLogin(const QString& who);
    // The user `uhash` when `token` is one of its live tokens.
    Signed authorised(const QString& uhash, const QString& token);
    SiteContext& ctx_;
    RateLimiter loginLimit_;
    RateLimiter registerLimit_;
    NameCheck names_;
};
