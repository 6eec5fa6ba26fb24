#pragma once
#include "common/SiteConfig.h"
#include "common/SiteTimer.h"
#include "common/TlsCertificate.h"
#include <QHostAddress>
#include <QObject>
#include <functional>
#include <memory>

struct SiteContext;
class ApiHandler;
class Gateway;
class GameServer;
class ServerPages;
class SiteHttpServer;
class StaticFiles;

struct SiteOptions {
    QHostAddress address = QHostAddress::LocalHost;
    quint16 port = 8787;  // 0 picks a free one
    QString dataDir;
    QString gameFiles;                 // folder served as the game files; empty: dataDir + "/" + gameFolder
    QString builtGameFiles;            // served instead when gameFiles is empty and that folder holds no file
    QString configFile;                // empty: `config`
    SiteConfig config = SiteConfig::defaults();
    bool tls = false;
    std::function<qint64()> now;                // default: the system clock
    quint32 battleSeed = 0;                     // every battle's terrain and wind; 0: from the clock
    std::function<void(const QString&)> log;    // default: standard error
    SiteScheduler* timers = nullptr;             // what the timers run on; default: real time
};

// One running demo site: HTTP (API, pages, files), the gateway and the game server.
class Site : public QObject {
    Q_OBJECT
public:
    explicit Site(QObject* parent = nullptr);
    ~Site() override;

    bool start(const SiteOptions& options, QString& error);
    void stop();

    quint16 port() const { return port_; }
    quint16 gamePort() const;
    QString baseUrl() const;
    QString databasePath() const;
    // The folder served as the game files.
    QString gameFilesFolder() const { return gameFiles_; }
    Gateway& gateway() { return *gateway_; }
    SiteHttpServer& http() { return *http_; }
    GameServer& gameServer() { return *game_; }
    SiteContext& context() { return *ctx_; }
    // The certificate served with `tls`; null otherwise.
    QSslCertificate certificate() const { return tls_.certificate(); }

private:
    bool seedDemo(QString& error);
    bool prepareTls(const QHostAddress& address, QString& error);
    bool tightenDataFolder(QString& error);
    std::unique_ptr<SiteContext> ctx_;
    std::unique_ptr<ApiHandler> api_;
    std::unique_ptr<ServerPages> pages_;
    std::unique_ptr<StaticFiles> files_;
    std::unique_ptr<GameServer> game_;
    std::unique_ptr<Gateway> gateway_;
    std::unique_ptr<SiteHttpServer> http_;
    TlsCertificate tls_;
    QString gameFiles_;
    quint16 port_ = 0;
};
