/*
 * Finds a configured server by its area id, builds the public addresses and makes up a steady but
 * varying player count.
 */
#include "store/SiteContext.h"
#include <QCryptographicHash>

const SiteServer* SiteContext::server(const QString& areaId) const
{
    for (const SiteServer& s : config.servers) {
        if (s.areaId == areaId)
            return &s;
    }
    return nullptr;
}

// publicBase must not end in a slash, since the appended parts begin with one.
QString SiteContext::requestUrl(const SiteServer& s) const
{
    return publicBase + QStringLiteral("/servidores/") + s.areaId;
}

QString SiteContext::downloadUrl() const
{
    return config.downloadUrl.isEmpty() ? publicBase + QStringLiteral("/downloads") : config.downloadUrl;
}

QString SiteContext::gatewayUrl() const
{
    // mid(8) and mid(7) cut off the scheme, so https leads to wss and http to ws.
    QString b = publicBase;
    if (b.startsWith(QLatin1String("https://")))
        return QStringLiteral("wss://") + b.mid(8) + QStringLiteral("/ws");
    if (b.startsWith(QLatin1String("http://")))
        return QStringLiteral("ws://") + b.mid(7) + QStringLiteral("/ws");
    return b + QStringLiteral("/ws");
}

int SiteContext::onlineNow(const SiteServer& s) const
{
    if (!s.up || s.online <= 0)
        return 0;
    const qint64 slot = now() / 30000;
    // The hash depends on area and slot alone, so repeated calls within a slot agree.
    const QByteArray seed = (s.areaId + QLatin1Char(':') + QString::number(slot)).toUtf8();
    const QByteArray h = QCryptographicHash::hash(seed, QCryptographicHash::Md5);
    // 50 online give a spread of 5, so 45 to 55 are shown.
    const int spread = qMax(1, s.online / 10);
    const int wobble = int(quint8(h.at(0)) % (2 * spread + 1)) - spread;
    return qMax(0, s.online + wobble);
}
