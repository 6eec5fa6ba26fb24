#pragma once
#include "common/SiteLimits.h"
#include <QJsonObject>
#include <QList>
#include <QString>

// One game server of the list: its page answers and the demo online count.
struct SiteServer {
    QString areaId;  // canonical text form
    QString serverName;
    bool up = true;
    int online = 0;  // base count; the pages move it a little over time
};

// The site's settings, read from a JSON file or the built-in defaults.
struct SiteConfig {
    int minVersion = 8;
    QString downloadUrl;  // empty: public base + "/downloads"
    QString gameFolder = QStringLiteral("jogo");  // the app's game-files folder
    QList<SiteServer> servers;
    int attempts = 10;        // login or registration tries per address...
    int windowSeconds = 60;   // ...within this window
    int tokenSeconds = 86400;
    int keySeconds = 120;
    bool cheapHashing = false;  // minimum hashing cost: tests and benchmarks only
    QString demoUser = QStringLiteral("demo");
    QString demoEmail = QStringLiteral("demo@vornak.local");
    QString demoPassword = QStringLiteral("demo1234");
    QString publicUrl;    // empty: from the listen address and scheme
    QString gameTarget;   // "host:port" the gateway dials; empty: the built-in game server
    int gamePort = 0;     // built-in game server's port on loopback; 0 picks one
    SiteLimits limits;

    static SiteConfig defaults();
    // Keys missing from `json` keep their defaults; a wrong type is an error.
    static bool fromJson(const QByteArray& json, SiteConfig& out, QString& error);
};
