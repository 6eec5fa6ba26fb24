#pragma once
#include "http/HttpServer.h"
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

protected:
    bool acceptsUpgrade(const HttpRequest& request) override;
    bool handleRequest(const HttpRequest& request, QTcpSocket* socket) override;
    void missingHandler(const HttpRequest& request, QTcpSocket* socket) override;

private:
    void clientConfig(const HttpRequest& request, HttpResponder& r);
    SiteContext& ctx_;
    ApiHandler& api_;
    ServerPages& pages_;
    StaticFiles& files_;
};
