#pragma once
#include "core/HttpServer.h"
#include <QList>
#include <QPointer>
#include <QTcpSocket>

struct SiteContext;
class ApiHandler;
class ServerPages;
class StaticFiles;

// Every HTTP path of the site: the API, the server pages, the client's
// configuration, the game files and a small download page.
class SiteHttpServer : public HttpServer {
    Q_OBJECT
public:
    SiteHttpServer(SiteContext& ctx, ApiHandler& api, ServerPages& pages, StaticFiles& files,
                   QObject* parent = nullptr);

    // The socket an accepted upgrade from `peerPort` runs on, once.
    QTcpSocket* takeUpgraded(quint16 peerPort);

protected:
    bool handleRequest(const HttpRequest& request, QTcpSocket* socket) override;
    void missingHandler(const HttpRequest& request, QTcpSocket* socket) override;

private:
    void clientConfig(const HttpRequest& request, HttpResponder& r);
    SiteContext& ctx_;
    ApiHandler& api_;
    ServerPages& pages_;
    StaticFiles& files_;
    QList<QPointer<QTcpSocket>> upgrading_;
};
