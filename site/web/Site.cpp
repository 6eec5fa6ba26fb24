/*
 * Builds the whole site from SiteOptions and takes it down again. start() works in dependency
 * order: settings and clock, data folder and database, stores and password hashing, demo account,
 * game server, gateway, page and file handlers, then the HTTP listener, whose port completes the
 * public URL. The game server, API, pages and HTTP server are given a reference to one
 * SiteContext, so it is made first and dropped last. On failure start() fills error, returns false
 * and leaves what it had built for stop() or the destructor to clear.
 */
#include "web/Site.h"
#include "web/ApiHandler.h"
#include "gateway/Gateway.h"
#include "game/GameServer.h"
#include "common/OwnerOnly.h"
#include "web/ServerPages.h"
#include "store/SiteContext.h"
#include "web/SiteHttpServer.h"
#include "http/StaticFiles.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

Site::Site(QObject* parent) : QObject(parent) {}

Site::~Site()
{
    stop();
}

// Call stop() before starting again: ctx_ is replaced at once, while the old parts would still
// refer to the old one.
bool Site::start(const SiteOptions& o, QString& error)
{
    ctx_ = std::make_unique<SiteContext>();
    ctx_->config = o.config;
    if (!o.configFile.isEmpty()) {
        QFile f(o.configFile);
        if (!f.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("nao deu para ler %1 (%2)").arg(o.configFile, f.errorString());
            return false;
        }
        if (!SiteConfig::fromJson(f.readAll(), ctx_->config, error))
            return false;
    }
    ctx_->now = o.now ? o.now : [] { return QDateTime::currentMSecsSinceEpoch(); };
    ctx_->battleSeed = o.battleSeed;
    ctx_->log = o.log ? o.log : [](const QString& line) {
        QTextStream(stderr) << QDateTime::currentDateTime().toString(QStringLiteral("[HH:mm:ss] ")) << line << '\n';
    };
    ctx_->timers = o.timers;
    // Rounded down to a whole second, because the HTTP date sent as Last-Modified has no smaller
    // unit: 1700000012345 becomes 1700000012000.
    ctx_->startedAt = ctx_->now() / 1000 * 1000;
    ctx_->dataDir = QDir(o.dataDir.isEmpty() ? QStringLiteral(".") : o.dataDir).absolutePath();
    if (!OwnerOnly::makeFolder(ctx_->dataDir) || !OwnerOnly::makeFolder(QDir(ctx_->dataDir).filePath(ctx_->config.gameFolder))
        || !OwnerOnly::makeFile(databasePath())) {
        error = QStringLiteral("nao deu para criar a pasta %1").arg(ctx_->dataDir);
        return false;
    }
    if (!ctx_->db.open(databasePath(), error)) {
        error = QStringLiteral("banco de dados %1: %2").arg(databasePath(), error);
        return false;
    }
    // After the open, which may have made the database and its -wal and -shm files.
    if (!tightenDataFolder(error))
        return false;
    // The pass and VIP stores work on the database's own connection, so they are made only once it
    // is open.
    ctx_->pass = std::make_unique<PassStore>(ctx_->db.connection());
    if (!ctx_->pass->open(error)) {
        error = QStringLiteral("banco de dados %1 (passe): %2").arg(databasePath(), error);
        return false;
    }
    ctx_->vip = std::make_unique<VipStore>(ctx_->db.connection());
    if (!ctx_->vip->open(error)) {
        error = QStringLiteral("banco de dados %1 (vip): %2").arg(databasePath(), error);
        return false;
    }
    ctx_->secrets = std::make_unique<Secrets>(ctx_->config.cheapHashing);
    ctx_->hashers = std::make_unique<PasswordWorkers>(ctx_->config.limits.hashWorkers, ctx_->config.limits.hashQueue);
    // Uses vip and secrets, so it has to follow both.
    if (!seedDemo(error))
        return false;

    game_ = std::make_unique<GameServer>(*ctx_);
    // Listens before the gateway and the pages are made, because they are given the port it
    // reports (the gateway only without a "gameTarget").
    if (!game_->listen(quint16(ctx_->config.gamePort), error)) {
        error = QStringLiteral("servidor do jogo: ") + error;
        return false;
    }
    QString host = QStringLiteral("127.0.0.1");
    quint16 target = game_->port();
    if (!ctx_->config.gameTarget.isEmpty()) {
        // Splits at the last colon: "host:9000" gives "host" and 9000. toUShort gives 0 for a
        // missing, non-numeric or too large port such as 70000, and a colon at the start or none
        // at all also fails the test below.
        const int colon = ctx_->config.gameTarget.lastIndexOf(QLatin1Char(':'));
        host = ctx_->config.gameTarget.left(colon);
        target = ctx_->config.gameTarget.mid(colon + 1).toUShort();
        if (colon <= 0 || target == 0) {
            error = QStringLiteral("\"gameTarget\" precisa ser host:porta");
            return false;
        }
    }
    gateway_ = std::make_unique<Gateway>(host, target, ctx_->now, ctx_->log, ctx_->timers);

    api_ = std::make_unique<ApiHandler>(*ctx_);
    pages_ = std::make_unique<ServerPages>(*ctx_, game_->port());
    gameFiles_ = o.gameFiles;
    if (gameFiles_.isEmpty()) {
        // A data folder without game files of its own serves the build's, so a site started by hand has a game.
        gameFiles_ = QDir(ctx_->dataDir).filePath(ctx_->config.gameFolder);
        // Only files directly in the folder count, so one with nothing but subfolders is also
        // passed over for the build's files.
        if (QDir(gameFiles_).isEmpty(QDir::Files) && !o.builtGameFiles.isEmpty())
            gameFiles_ = o.builtGameFiles;
    }
    gameFiles_ = QDir(gameFiles_).absolutePath();
    files_ = std::make_unique<StaticFiles>(gameFiles_, ctx_->log);
    http_ = std::make_unique<SiteHttpServer>(*ctx_, *api_, *pages_, *files_);
    http_->setUpgradeHandler([this](QTcpSocket* socket) { gateway_->adopt(socket); });
    // TLS has to be set up before listen(). The data folder is checked again because prepareTls()
    // works in it after the first check.
    if (o.tls && (!prepareTls(o.address, error) || !tightenDataFolder(error)))
        return false;
    // With port 0 in the options a free one is picked, so the URL below is built from the port
    // listen() returns; 0 back means failure.
    port_ = http_->listen(o.address, o.port);
    if (port_ == 0) {
        error = QStringLiteral("nao deu para ouvir em %1:%2 (%3); se outro programa usa a porta, escolha outra com "
                               "--listen")
                    .arg(o.address.toString())
                    .arg(o.port)
                    .arg(http_->listenError());
        return false;
    }
    const QString scheme = o.tls ? QStringLiteral("https://") : QStringLiteral("http://");
    // An IPv6 address goes in brackets so its colons stay apart from the port's: ::1 on 8787 shows
    // as [::1]:8787.
    const QString shownHost = o.address.protocol() == QAbstractSocket::IPv6Protocol
                                  ? QLatin1Char('[') + o.address.toString() + QLatin1Char(']')
                                  : o.address.toString();
    ctx_->publicBase = ctx_->config.publicUrl.isEmpty() ? scheme + shownHost + QLatin1Char(':') + QString::number(port_)
                                                        : ctx_->config.publicUrl;
    // Users of publicBase append their own slash, so all trailing ones go; a setting ending in
    // "//" loses both.
    while (ctx_->publicBase.endsWith(QLatin1Char('/')))
        ctx_->publicBase.chop(1);
    ctx_->log(QStringLiteral("site: ouvindo %1 (jogo em 127.0.0.1:%2, gateway para %3:%4, dados em %5, arquivos do "
                             "jogo em %6)")
                  .arg(ctx_->publicBase)
                  .arg(game_->port())
                  .arg(host)
                  .arg(target)
                  .arg(ctx_->dataDir, gameFiles_));
    return true;
}

// HTTP goes first, so no request or upgrade reaches a part already gone; its upgrade handler uses
// gateway_. Each step tolerates null, so a half-built, never started or already stopped site can
// be stopped too.
void Site::stop()
{
    http_.reset();
    if (gateway_)
        gateway_->stop();
    if (game_)
        game_->stop();
    gateway_.reset();
    game_.reset();
    pages_.reset();
    files_.reset();
    api_.reset();
    ctx_.reset();
    tls_ = TlsCertificate();
    gameFiles_.clear();
    port_ = 0;
}

quint16 Site::gamePort() const
{
    return game_ ? game_->port() : 0;
}

QString Site::baseUrl() const
{
    return ctx_ ? ctx_->publicBase : QString();
}

// Dereferences ctx_, so it may be called only between start() and stop().
QString Site::databasePath() const
{
    return QDir(ctx_->dataDir).filePath(QStringLiteral("site.sqlite"));
}

// Runs at each start but leaves an existing account alone, so a changed demo password in the
// settings has no effect once the user exists.
bool Site::seedDemo(QString& error)
{
    const SiteConfig& c = ctx_->config;
    if (c.demoUser.isEmpty() || ctx_->db.usernameTaken(c.demoUser))
        return true;
    UserRow u;
    u.username = c.demoUser;
    u.email = c.demoEmail;
    u.passHash = ctx_->secrets->hashPassword(c.demoPassword);
    u.uhash = Secrets::randomId();
    if (u.passHash.isEmpty() || !ctx_->db.addUser(u, ctx_->now())) {
        error = QStringLiteral("nao deu para criar a conta de demonstracao");
        return false;
    }
    // The demo has a character on the first server only, so the other servers show character creation.
    if (const auto row = ctx_->db.userByHash(u.uhash); row && !c.servers.isEmpty()) {
        const QString area = c.servers.first().areaId;
        ctx_->db.addCharacter(row->id, area, CharacterRow{QStringLiteral("Demo"), 12, true}, ctx_->now());
        // The demo character is a VIP of level 13, above the game's own badges.
        for (const CharacterRow& ch : ctx_->db.characters(row->id, area))
            ctx_->vip->seed(ch.id, VipPlayer{VipStore::DEMO_TOP_EXP, 1, ctx_->now() + VipStore::DEMO_DAYS * 86400000LL});
    }
    ctx_->log(QStringLiteral("site: conta de demonstracao \"%1\" criada").arg(c.demoUser));
    return true;
}

// Names what belongs in the data folder: the database, the side files SQLite keeps next to it, the
// certificate file and the game folder.
bool Site::tightenDataFolder(QString& error)
{
    const QString db = QFileInfo(databasePath()).fileName();
    return OwnerOnly::tighten(ctx_->dataDir,
                              {db, db + QStringLiteral("-wal"), db + QStringLiteral("-shm"),
                               db + QStringLiteral("-journal"), QFileInfo(TlsCertificate::path(ctx_->dataDir)).fileName(),
                               ctx_->config.gameFolder},
                              ctx_->log, error);
}

bool Site::prepareTls(const QHostAddress& address, QString& error)
{
    tls_ = TlsCertificate();
    if (!tls_.prepare(ctx_->dataDir, address, ctx_->log, error))
        return false;
    // Every HTTP path and the WebSocket upgrade then run over TLS on the one port.
    http_->sslSetup(tls_.certificate(), tls_.key(), QSsl::TlsV1_2OrLater);
    return true;
}

