#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

// One entry of the site's server list, completed by the status sweep.
struct Servidor {
    QString serverName;
    QString requestUrl;   // base of the server's own pages
    QJsonValue areaId;    // number or text, sent back unchanged
    bool consultado = false;
    bool noAr = false;
    int jogadores = 0;
    QJsonObject outras;   // the entry as the site sent it

    // The entries of a "servers" value; anything but an object is skipped.
    static QList<Servidor> lista(const QJsonValue& servers);
    static Servidor deJson(const QJsonObject& o);
    // requestUrl without its trailing "/" characters.
    QString raiz() const;
};
