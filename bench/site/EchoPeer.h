#pragma once
#include "gateway/Gateway.h"
#include "web/Site.h"
#include <QCoreApplication>
#include <QDir>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <memory>

// A TCP echo server on loopback: the baseline on its own, and the game
// server behind the gateway.
class EchoPeer {
public:
    EchoPeer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
                QObject::connect(s, &QTcpSocket::readyRead, s, [s] { s->write(s->readAll()); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QTcpServer server;
};

// A site whose gateway dials the echo peer.
struct EchoSite {
    EchoPeer peer;
    QTemporaryDir dir;
    Site site;
    EchoSite()
    {
        SiteOptions o;
        o.port = 0;
        o.dataDir = dir.path();
        o.config = SiteConfig::defaults();
        o.config.cheapHashing = true;
        // Every client of the load runs comes from 127.0.0.1.
        o.config.limits.maxPerAddress = o.config.limits.maxConnections;
        o.config.gameTarget = QStringLiteral("127.0.0.1:%1").arg(peer.server.serverPort());
        o.log = [](const QString&) {};
        QString error;
        if (!site.start(o, error))
            qFatal("site: %s", qPrintable(error));
        // Every client of a run comes from 127.0.0.1.
        GatewayLimits l = site.gateway().limits();
        l.maxLinks = l.maxPerAddress = 1000;
        site.gateway().setLimits(l);
    }
    QUrl wsUrl() const { return QUrl(site.baseUrl().replace(QLatin1String("http://"), QLatin1String("ws://")) + "/ws"); }
};

// Runs the event loop until `done` holds.
template <typename F>
inline void pumpUntil(F done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}
