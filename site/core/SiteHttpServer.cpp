/*
 * Answers the site's HTTP requests by path, testing the routes from top to bottom so that the
 * first match wins. handleRequest() returns true once a request is answered or its socket given
 * away; false passes it on to missingHandler(), which sends the 404. The JSON, files and pages
 * come from objects held by reference, which must outlive the server. clientConfig() adds its own
 * caching by date.
 */
#include "core/SiteHttpServer.h"
#include "core/ApiHandler.h"
#include "core/HttpReply.h"
#include "core/ServerPages.h"
#include "core/SiteContext.h"
#include "core/StaticFiles.h"
#include "core/UpgradeHandoff.h"
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonObject>

SiteHttpServer::SiteHttpServer(SiteContext& ctx, ApiHandler& api, ServerPages& pages, StaticFiles& files,
                               QObject* parent)
    : QAbstractHttpServer(parent), ctx_(ctx), api_(api), pages_(pages), files_(files)
{
}

bool SiteHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    const QString path = request.url().path();
    // An upgrade to "/ws" goes to the gateway, which checks it and answers it
    // itself; anywhere else it falls to the 404 handler, and one Qt did not
    // parse as an upgrade gets the 400 below.
    if (request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0) {
        if (path != QLatin1String("/ws"))
            return false;
        if (onUpgrade_ && UpgradeHandoff::canTake(socket)) {
            // The handoff is only queued here. True tells Qt the request is dealt with, and
            // leaving before makeResponder() means no HTTP responder is made for this socket.
            UpgradeHandoff::take(this, socket, onUpgrade_);
            return true;
        }
    }
    QHttpServerResponder r = makeResponder(request, socket);
    const bool get = request.method() == QHttpServerRequest::Method::Get
                     || request.method() == QHttpServerRequest::Method::Head;
    if (path.startsWith(QLatin1String("/api/"))) {
        // mid(5) drops "/api/", so "/api/login" arrives as "login". No method is turned away here;
        // the handler is told whether it was a POST.
        const ApiReply a = api_.handle(path.mid(5), request.method() == QHttpServerRequest::Method::Post,
                                       request.body(), request.remoteAddress().toString());
        HttpReply::sendJson(r, a.status, a.body);
        return true;
    }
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
        // Exactly two parts are wanted: "/servidores/a/b" gives "a" and "b", while "/servidores/a"
        // gives one and falls through to the 404. A trailing slash, as in "/servidores/a/", still
        // makes two, the second empty.
        const QStringList parts = path.mid(serversPrefix.size()).split(QLatin1Char('/'));
        if (parts.size() == 2) {
            const PageReply p = pages_.page(parts[0], parts[1], request.query());
            HttpReply::send(r, p.status, "application/xml; charset=utf-8", p.xml, {{"Cache-Control", "no-store"}},
                            request.method() == QHttpServerRequest::Method::Head);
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

void SiteHttpServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QHttpServerResponder r = makeResponder(request, socket);
    HttpReply::send(r, 404, "text/plain; charset=utf-8", "Endereço não encontrado.\n");
}

void SiteHttpServer::clientConfig(const QHttpServerRequest& request, QHttpServerResponder& r)
{
    // Generated from the running settings, so it changes only when the site restarts.
    const QDateTime since = QDateTime::fromMSecsSinceEpoch(ctx_.startedAt, Qt::UTC);
    const QByteArray lastModified = HttpReply::httpDate(since);
    // The start time serves as the modification date, so a client whose copy dates from this run
    // gets a 304 without a body. "no-cache" lets it keep the copy but makes it ask each time, so a
    // restart is noticed at the next request.
    if (HttpReply::sameDate(request.value("if-modified-since"), since)) {
        HttpReply::send(r, 304, {}, {}, {{"Last-Modified", lastModified}, {"Cache-Control", "no-cache"}});
        return;
    }
    HttpReply::send(r, 200, "application/xml; charset=utf-8", pages_.clientConfig(),
                    {{"Last-Modified", lastModified}, {"Cache-Control", "no-cache"}},
                    request.method() == QHttpServerRequest::Method::Head);
}
