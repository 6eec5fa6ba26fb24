#pragma once
#include <QByteArray>
#include <QUrlQuery>

struct SiteContext;

struct PageReply {
    int status = 200;
    QByteArray xml;
};

// The per-server XML pages under each server's requestUrl, and the game
// client's configuration file.
class ServerPages {
public:
    ServerPages(SiteContext& ctx, quint16 gamePort) : ctx_(ctx), gamePort_(gamePort) {}

    // `page` is "ServerList.ashx" or "LoginSelectList.ashx".
    PageReply page(const QString& areaId, const QString& page, const QUrlQuery& query);
    QByteArray clientConfig() const;

private:
    PageReply status(const QString& areaId);
    PageReply characters(const QString& areaId, const QUrlQuery& query);
    SiteContext& ctx_;
    quint16 gamePort_;
};
