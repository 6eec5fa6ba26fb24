#pragma once
#include <QByteArray>
#include <QList>
#include <QString>

// The site's client configuration (config-navegador.xml) as the loader
// reads it: where the game files are and which game server to join.
struct GameConfig {
    struct Server {
        QString areaId, name, ip;
        int port = 0;
    };
    QString siteUrl;
    QString clientUrl;  // folder of the game files, ends in "/"
    QList<Server> servers;

    // False (with a reason) unless the file names the game files and at
    // least one server with a usable address and port.
    static bool parse(const QByteArray& xml, GameConfig& out, QString& why);
};
