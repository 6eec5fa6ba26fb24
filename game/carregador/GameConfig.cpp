/*
 * Reads the configuration in one streaming pass into a local copy, then checks it as a whole. The
 * caller's object is written only on success, so a failed parse leaves it as it was.
 */
#include "GameConfig.h"
#include <QUrl>
#include <QXmlStreamReader>

bool GameConfig::parse(const QByteArray& xml, GameConfig& out, QString& why)
{
    GameConfig c;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        if (r.name() == QLatin1String("site")) {
            c.siteUrl = a.value(QLatin1String("url")).toString();
        } else if (r.name() == QLatin1String("cliente")) {
            c.clientUrl = a.value(QLatin1String("url")).toString();
        } else if (r.name() == QLatin1String("servidor") && c.servers.size() < 100) {
            // At most 100 usable servers are kept. An entry with an empty address or a port such
            // as 0 or 70000 is skipped without failing the file.
            Server s;
            s.areaId = a.value(QLatin1String("areaId")).toString();
            s.name = a.value(QLatin1String("nome")).toString();
            s.ip = a.value(QLatin1String("ip")).toString();
            bool ok = false;
            s.port = a.value(QLatin1String("porta")).toInt(&ok);
            if (ok && s.port > 0 && s.port < 65536 && !s.ip.isEmpty())
                c.servers.append(s);
        }
    }
    // Malformed XML also ends the loop, so it is told apart here.
    if (r.hasError()) {
        why = QStringLiteral("XML invalido: ") + r.errorString();
        return false;
    }
    const QUrl client(c.clientUrl);
    // A relative path such as "jogo/" has no scheme and is refused.
    if (!client.isValid() || client.scheme().isEmpty()) {
        why = QStringLiteral("sem o endereco dos arquivos do jogo");
        return false;
    }
    if (!c.clientUrl.endsWith(QLatin1Char('/')))
        c.clientUrl += QLatin1Char('/');
    if (c.servers.isEmpty()) {
        why = QStringLiteral("sem servidor do jogo");
        return false;
    }
    out = c;
    return true;
}
