/*
 * Turns the site's JSON server list into Servidor values, keeping each original object whole in
 * outras and leaving the status fields at their defaults.
 */
#include "net/Servidor.h"
#include <QJsonArray>

QList<Servidor> Servidor::lista(const QJsonValue& servers)
{
    QList<Servidor> out;
    for (const QJsonValue& v : servers.toArray()) {
        if (v.isObject())
            out.append(deJson(v.toObject()));
    }
    return out;
}

Servidor Servidor::deJson(const QJsonObject& o)
{
    Servidor s;
    s.serverName = o.value(QLatin1String("serverName")).toString();
    s.requestUrl = o.value(QLatin1String("requestUrl")).toString();
    s.areaId = o.value(QLatin1String("areaId"));
    s.outras = o;
    return s;
}

QString Servidor::raiz() const
{
    // Works on a copy, so requestUrl stays as received: "a//" gives "a", and an empty text stays
    // empty.
    QString r = requestUrl;
    while (r.endsWith(QLatin1Char('/')))
        r.chop(1);
    return r;
}
