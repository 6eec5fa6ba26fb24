#include "common/SiteConfig.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {
QString areaText(const QJsonValue& v)
{
    if (v.isString())
        return v.toString().trimmed();
    if (v.isDouble())
        return QString::number(qint64(v.toDouble()));
    return {};
}

struct Reader {
    const QJsonObject& o;
    QString& error;
    bool integer(const char* key, int& out, int min, int max)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isDouble() || v.toDouble() < min || v.toDouble() > max) {
            error = QStringLiteral("\"%1\" precisa ser um numero de %2 a %3").arg(key).arg(min).arg(max);
            return false;
        }
        out = int(v.toDouble());
        return true;
    }
    bool text(const char* key, QString& out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isString()) {
            error = QStringLiteral("\"%1\" precisa ser um texto").arg(key);
            return false;
        }
        out = v.toString();
        return true;
    }
    bool boolean(const char* key, bool& out)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isBool()) {
            error = QStringLiteral("\"%1\" precisa ser true ou false").arg(key);
            return false;
        }
        out = v.toBool();
        return true;
    }
};
}

SiteConfig SiteConfig::defaults()
{
    SiteConfig c;
    c.servers = {
        {QStringLiteral("1"), QStringLiteral("Vornak Brasil 1"), true, 148},
        {QStringLiteral("2"), QStringLiteral("Vornak Brasil 2"), true, 62},
        {QStringLiteral("3"), QStringLiteral("Vornak Clássico"), false, 0},
    };
    return c;
}

bool SiteConfig::fromJson(const QByteArray& json, SiteConfig& out, QString& error)
{
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        error = QStringLiteral("configuracao nao e um objeto JSON (%1)").arg(pe.errorString());
        return false;
    }
    SiteConfig c = defaults();
    const QJsonObject o = doc.object();
    Reader r{o, error};
    if (!r.integer("minVersion", c.minVersion, 0, 1000000) || !r.text("downloadUrl", c.downloadUrl)
        || !r.text("gameFolder", c.gameFolder) || !r.integer("attempts", c.attempts, 1, 1000000)
        || !r.integer("windowSeconds", c.windowSeconds, 1, 86400)
        || !r.integer("tokenSeconds", c.tokenSeconds, 1, 365 * 86400)
        || !r.integer("keySeconds", c.keySeconds, 1, 86400) || !r.boolean("cheapHashing", c.cheapHashing)
        || !r.text("demoUser", c.demoUser) || !r.text("demoEmail", c.demoEmail)
        || !r.text("demoPassword", c.demoPassword) || !r.text("publicUrl", c.publicUrl)
        || !r.text("gameTarget", c.gameTarget) || !r.integer("gamePort", c.gamePort, 0, 65535)
        // Behind a proxy every client has the proxy's address: raise "maxPerAddress" then.
        || !r.integer("maxConnections", c.limits.maxConnections, 1, 1000000)
        || !r.integer("maxPerAddress", c.limits.maxPerAddress, 1, 1000000)
        || !r.integer("hashWorkers", c.limits.hashWorkers, 1, 64) || !r.integer("hashQueue", c.limits.hashQueue, 1, 100000))
        return false;
    // The folder is one path segment: nothing that could climb out of the data folder.
    static const QRegularExpression segment(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!segment.match(c.gameFolder).hasMatch()) {
        error = QStringLiteral("\"gameFolder\" precisa ser um nome simples de pasta");
        return false;
    }
    if (o.contains(QLatin1String("servers"))) {
        if (!o.value(QLatin1String("servers")).isArray()) {
            error = QStringLiteral("\"servers\" precisa ser uma lista");
            return false;
        }
        c.servers.clear();
        for (const QJsonValue& v : o.value(QLatin1String("servers")).toArray()) {
            const QJsonObject s = v.toObject();
            SiteServer srv;
            srv.areaId = areaText(s.value(QLatin1String("areaId")));
            srv.serverName = s.value(QLatin1String("serverName")).toString();
            srv.up = s.value(QLatin1String("up")).toBool(true);
            srv.online = qMax(0, s.value(QLatin1String("online")).toInt(0));
            if (!segment.match(srv.areaId).hasMatch() || srv.serverName.isEmpty()) {
                error = QStringLiteral("cada servidor precisa de \"areaId\" simples e \"serverName\"");
                return false;
            }
            for (const SiteServer& other : c.servers) {
                if (other.areaId == srv.areaId) {
                    error = QStringLiteral("areaId repetido: %1").arg(srv.areaId);
                    return false;
                }
            }
            c.servers.append(srv);
        }
    }
    out = c;
    return true;
}
