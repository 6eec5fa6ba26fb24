#pragma once
#include <QAbstractHttpServer>
#include <QList>
#include <QPointer>
#include <QTcpSocket>
#include <functional>

struct SiteContext;
class ApiHandler;
class ServerPages;
class StaticFiles;

// Every HTTP path of the site: the API, the server pages, the client's
// configuration, the game files and a small download page.
class SiteHttpServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    SiteHttpServer(SiteContext& ctx, ApiHandler& api, ServerPages& pages, StaticFiles& files,
                   QObject* parent = nullptr);

    // Where a WebSocket upgrade to "/ws" goes, socket and all, request unread.
    void setUpgradeHandler(std::function<void(QTcpSocket*)> handler) { onUpgrade_ = std::move(handler); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    void clientConfig(const QHttpServerRequest& request, QHttpServerResponder& r);
    SiteContext& ctx_;
    ApiHandler& api_;
    ServerPages& pages_;
    StaticFiles& files_;
    std::function<void(QTcpSocket*)> onUpgrade_;
};
