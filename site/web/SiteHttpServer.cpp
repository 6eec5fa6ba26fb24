/*
 * Routes each HTTP request by its path. handleRequest() tries the API, the game files, the
 * client's configuration, the server pages and the download page in turn, and hands the larger
 * jobs to the part that owns them. Returning true means the request is taken, even if its reply
 * comes later; false leaves it to missingHandler(), which sends the 404.
 */
#include "web/SiteHttpServer.h"
#include "web/ApiHandler.h"
#include "http/HttpReply.h"
#include "web/ServerPages.h"
#include "store/SiteContext.h"
#include "http/StaticFiles.h"
#include <QJsonObject>

SiteHttpServer::SiteHttpServer(SiteContext& ctx, ApiHandler& api, ServerPages& pages, StaticFiles& files,
                               QObject* parent)
    : HttpServer(ctx.config.limits, ctx.now, ctx.log, ctx.timers, parent), ctx_(ctx), api_(api), pages_(pages), files_(files)
{
}

bool SiteHttpServer::handleRequest(const HttpRequest& request, QTcpSocket* socket)
{
    const QString path = request.url().path();
    // An upgrade to "/ws" has gone to the gateway before this (acceptsUpgrade);
    // anywhere else it falls to the 404 handler, and one that cannot become a
    // WebSocket (not a GET, a body) gets the 400 below.
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0 && path != QLatin1String("/ws"))
        return false;
    HttpResponder r = makeResponder(request, socket);
    // HEAD is routed as GET. A POST to a path that asks for `get` matches nothing and ends in the
    // 404.
    const bool get = request.method() == HttpRequest::Method::Get
                     || request.method() == HttpRequest::Method::Head;
    if (path.startsWith(QLatin1String("/api/"))) {
        // mid(5) drops "/api/", so "/api/login" becomes "login". The callback keeps its own copy
        // of the responder, since a password route calls it after this method has returned.
        api_.handle(path.mid(5), request.method() == HttpRequest::Method::Post, request.body(),
                    request.remoteAddress().toString(),
                    [r](const ApiReply& a) mutable { HttpReply::sendJson(r, a.status, a.body); });
        return true;
    }
    // With gameFolder "jogo", "/jogo/a/b.png" asks files_ for "a/b.png". The method is not tested
    // here; serve() gets the whole request.
    const QString gamePrefix = QLatin1Char('/') + ctx_.config.gameFolder + QLatin1Char('/');
    if (path.startsWith(gamePrefix)) {
        files_.serve(request, r, path.mid(gamePrefix.size()));
        return true;
    }
    if (path == QLatin1String("/config-navegador.xml") && get) {
        clientConfig(request, r);
        return true;
    }
    static const QString serversPrefix = QStringLiteral("/servidores/");
    if (path.startsWith(serversPrefix) && get) {
        // Exactly two parts are needed: "/servidores/1/ServerList.ashx" gives "1" and
        // "ServerList.ashx". A further slash makes three, and the request falls through to the
        // 404.
        const QStringList parts = path.mid(serversPrefix.size()).split(QLatin1Char('/'));
        if (parts.size() == 2) {
            const PageReply p = pages_.page(parts[0], parts[1], request.query());
            HttpReply::send(r, p.status, "application/xml; charset=utf-8", p.xml, {{"Cache-Control", "no-store"}},
                            request.method() == HttpRequest::Method::Head);
            return true;
        }
    }
    if (path == QLatin1String("/downloads") && get) {
        HttpReply::send(r, 200, "text/plain; charset=utf-8",
                        QStringLiteral("Vornak: baixe a versão nova do app na loja do seu celular.\n").toUtf8());
        return true;
    }
    if (path == QLatin1String("/ws")) {
        HttpReply::send(r, 400, "text/plain; charset=utf-8", "Use WebSocket neste endereço.\n");
        return true;
    }
    return false;
}

bool SiteHttpServer::acceptsUpgrade(const HttpRequest& request)
{
    return request.url().path() == QLatin1String("/ws");
}

void SiteHttpServer::missingHandler(const HttpRequest& request, QTcpSocket* socket)
{
    HttpResponder r = makeResponder(request, socket);
    HttpReply::send(r, 404, "text/plain; charset=utf-8", "Endereço não encontrado.\n");
}

// The start time serves as the document's version: a client that sends it back in
// If-Modified-Since gets a 304 with no body. "no-cache" lets it keep a copy but makes it ask again
// before each use.
void SiteHttpServer::clientConfig(const HttpRequest& request, HttpResponder& r)
{
    // Generated from the running settings, so it changes only when the site restarts.
    const QDateTime since = QDateTime::fromMSecsSinceEpoch(ctx_.startedAt, Qt::UTC);
    const QByteArray lastModified = HttpReply::httpDate(since);
    if (HttpReply::sameDate(request.value("if-modified-since"), since)) {
        HttpReply::send(r, 304, {}, {}, {{"Last-Modified", lastModified}, {"Cache-Control", "no-cache"}});
        return;
    }
    HttpReply::send(r, 200, "application/xml; charset=utf-8", pages_.clientConfig(),
                    {{"Last-Modified", lastModified}, {"Cache-Control", "no-cache"}},
                    request.method() == HttpRequest::Method::Head);
}
