/*
 * Builds the XML documents that game clients read: a server's state, a user's characters on that
 * server, and the client's configuration. page() checks the server id and picks the builder by
 * page name. A refusal goes out through failure() as the same Result element with value "false",
 * so a client can read the outcome from the body as well as from the status. The data is read from
 * the shared SiteContext at each call; nothing is cached here.
 */
#include "web/ServerPages.h"
#include "store/SiteContext.h"
#include <QXmlStreamWriter>

namespace {
PageReply failure(int status, const QString& message)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Result"));
    w.writeAttribute(QStringLiteral("value"), QStringLiteral("false"));
    w.writeAttribute(QStringLiteral("message"), message);
    w.writeEndElement();
    w.writeEndDocument();
    return {status, out};
}
}

PageReply ServerPages::page(const QString& areaId, const QString& page, const QUrlQuery& query)
{
    // status() dereferences the looked-up server without a check, so this test has to come before
    // it.
    if (!ctx_.server(areaId))
        return failure(404, QStringLiteral("Servidor desconhecido."));
    if (page == QLatin1String("ServerList.ashx"))
        return status(areaId);
    if (page == QLatin1String("LoginSelectList.ashx"))
        return characters(areaId, query);
    return failure(404, QStringLiteral("Página desconhecida."));
}

PageReply ServerPages::status(const QString& areaId)
{
    const SiteServer& s = *ctx_.server(areaId);
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Result"));
    w.writeAttribute(QStringLiteral("value"), QStringLiteral("true"));
    w.writeStartElement(QStringLiteral("Item"));
    w.writeAttribute(QStringLiteral("Id"), s.areaId);
    w.writeAttribute(QStringLiteral("Name"), s.serverName);
    // 2 is "open"; 0 "closed for maintenance".
    w.writeAttribute(QStringLiteral("State"), s.up ? QStringLiteral("2") : QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("Online"), QString::number(ctx_.onlineNow(s)));
    w.writeAttribute(QStringLiteral("Ip"), QStringLiteral("127.0.0.1"));
    w.writeAttribute(QStringLiteral("Port"), QString::number(gamePort_));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return {200, out};
}

PageReply ServerPages::characters(const QString& areaId, const QUrlQuery& query)
{
    // Despite its name, "username" carries the user's uhash, the key userByHash looks up.
    const QString uhash = query.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded);
    if (uhash.isEmpty())
        return failure(400, QStringLiteral("Falta o usuário."));
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("Result"));
    w.writeAttribute(QStringLiteral("value"), QStringLiteral("true"));
    // An unknown uhash gives the same 200 reply as a user with no characters here: a Result with
    // value "true" and no Item.
    if (const auto user = ctx_.db.userByHash(uhash)) {
        for (const CharacterRow& c : ctx_.db.characters(user->id, areaId)) {
            w.writeStartElement(QStringLiteral("Item"));
            w.writeAttribute(QStringLiteral("NickName"), c.nickname);
            w.writeAttribute(QStringLiteral("Grade"), QString::number(c.grade));
            w.writeAttribute(QStringLiteral("Sex"), c.boy ? QStringLiteral("true") : QStringLiteral("false"));
            w.writeEndElement();
        }
    }
    w.writeEndElement();
    w.writeEndDocument();
    return {200, out};
}

QByteArray ServerPages::clientConfig() const
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("config"));
    // writeEmptyElement leaves the tag open for the attributes that follow; the next element
    // closes it, so it needs no writeEndElement. The two ends after the loop close "servidores"
    // and "config".
    w.writeEmptyElement(QStringLiteral("site"));
    // publicBase ends without a slash, as Site strips it, so one is added here.
    w.writeAttribute(QStringLiteral("url"), ctx_.publicBase + QLatin1Char('/'));
    w.writeEmptyElement(QStringLiteral("cliente"));
    w.writeAttribute(QStringLiteral("url"), ctx_.publicBase + QLatin1Char('/') + ctx_.config.gameFolder + QLatin1Char('/'));
    w.writeEmptyElement(QStringLiteral("gateway"));
    w.writeAttribute(QStringLiteral("url"), ctx_.gatewayUrl());
    w.writeStartElement(QStringLiteral("servidores"));
    // Servers that are down are listed too; their state comes from status().
    for (const SiteServer& s : ctx_.config.servers) {
        w.writeEmptyElement(QStringLiteral("servidor"));
        w.writeAttribute(QStringLiteral("areaId"), s.areaId);
        w.writeAttribute(QStringLiteral("nome"), s.serverName);
        w.writeAttribute(QStringLiteral("requestUrl"), ctx_.requestUrl(s));
        w.writeAttribute(QStringLiteral("ip"), QStringLiteral("127.0.0.1"));
        w.writeAttribute(QStringLiteral("porta"), QString::number(gamePort_));
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}
