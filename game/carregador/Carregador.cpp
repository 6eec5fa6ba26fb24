#include "carregador/Carregador.h"
#include "protocol/HallCodes.h"
#include "protocol/PacketCodes.h"
#include "runtime/ClassSpace.h"
#include "runtime/Module.h"
#include "runtime/ModuleServices.h"
#include "runtime/Node.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QDateTime>
#include <QUrl>

namespace {
const char* const CONFIG_FAILED = "Não foi possível ler a configuração do jogo.";
const char* const DOWNLOAD_FAILED = "Não foi possível baixar o jogo. Verifique a conexão e tente de novo.";
const char* const MODULE_FAILED = "O arquivo do jogo veio com erro. Tente de novo.";
const char* const CONNECT_FAILED = "Não foi possível conectar ao servidor do jogo.";
const char* const DROPPED = "Desculpe, você está desconectado do servidor.";
const char* const NO_ANSWER = "O servidor do jogo não respondeu a tempo. Tente de novo.";
// The messages hold accented UTF-8 text, which fromLatin1 would turn into two wrong characters per
// accent.
QString pt(const char* s)
{
    return QString::fromUtf8(s);
}
}

Carregador::Carregador(ClassSpace& space, ModuleServices& services) : space_(space), services_(services)
{
    // The game's scenes go beneath the loading view.
    gameLayer_ = new Node(services_.display());
    gameLayer_->setName(QStringLiteral("jogo"));
    watch_ = services_.onFrame([this] { watchRoot(); });
}

// The frame watch, the deadline and the download callbacks capture this, so they are cancelled
// before the members go.
Carregador::~Carregador()
{
    load_.cancel();
    watch_.cancel();
    deadline_.cancel();
}

QObject* Carregador::classObject(const char* name) const
{
    return space_.classObject(QString::fromLatin1(name));
}

// Looked up on each use instead of kept. The result can be null, for example when leave() runs
// before the main module has loaded, so callers that can run that early test it.
QObject* Carregador::instance(const char* name) const
{
    return GameSpace::instance(&space_, name);
}

// Runs on each frame until the root is on stage and carries a configuration address. The watch is
// cancelled before start(), so the run begins once. The credentials are read at that moment, so
// they must be set no later than _configURL.
void Carregador::watchRoot()
{
    Node* root = services_.display();
    if (!root || !root->onStage() || root->property("_configURL").toString().isEmpty())
        return;
    watch_.cancel();
    start();
}

void Carregador::start()
{
    Node* root = services_.display();
    user_ = root->property("_user").toString();
    key_ = root->property("_pass").toString();
    configUrl_ = root->property("_configURL").toString();
    step_ = Step::Config;
    QObject* view = space_.create(QString::fromLatin1(GameName::MainLoading));
    // A Node gets the root as its display parent. Another kind of object has no such parent, so
    // the services take ownership of it. If the class could not be created, loading_ stays null
    // and progress() does nothing.
    if (Node* n = qobject_cast<Node*>(view)) {
        root->addChild(n);
        loading_ = n;
    } else if (view) {
        services_.own(view);
        loading_ = view;
    }
    GameSpace::invoke(loading_.data(), "show");
    progress(1);
    services_.log(QStringLiteral("carregador: configuracao de ") + configUrl_);
    services_.get(QUrl(configUrl_), [this](const ModuleServices::Reply& r) {
        if (!r.ok) {
            services_.log(QStringLiteral("carregador: configuracao: ") + r.error);
            leave(pt(CONFIG_FAILED));
            return;
        }
        configRead(r.body);
    });
}

void Carregador::configRead(const QByteArray& xml)
{
    QString why;
    if (!GameConfig::parse(xml, config_, why)) {
        services_.log(QStringLiteral("carregador: configuracao: ") + why);
        leave(pt(CONFIG_FAILED));
        return;
    }
    progress(5);
    step_ = Step::Download;
    // parse() leaves clientUrl ending in "/", so the file name can be appended directly. The
    // module download owns the range from 5 to 55 on the bar, the art from 55 to 75.
    fetch(config_.clientUrl + QLatin1String(MAIN_MODULE), MAIN_MAX, 5, 55, &Carregador::mainFetched);
}

// The handle goes into load_, which holds one download at a time, so the two files are fetched one
// after the other. The next step is passed as a member pointer and runs only for a successful,
// non-empty reply.
void Carregador::fetch(const QString& url, qint64 max, int from, int to, void (Carregador::*then)(const QByteArray&))
{
    const QString name = QUrl(url).fileName();
    load_ = services_.get(
        QUrl(url),
        [this, name, then](const ModuleServices::Reply& r) {
            // leave() may already have ended the run; without this test a late reply would restart
            // the chain.
            if (step_ == Step::Left)
                return;
            if (!r.ok || r.body.isEmpty()) {
                services_.log(QStringLiteral("carregador: %1: HTTP %2 %3").arg(name).arg(r.status).arg(r.error));
                leave(pt(DOWNLOAD_FAILED));
                return;
            }
            (this->*then)(r.body);
        },
        [this, name, max, from, to](qint64 got, qint64 total) {
            // Both numbers are checked: an announced total over the limit stops the download
            // early, and the received count catches a transfer whose total is unknown or too low.
            if (got > max || total > max) {
                load_.cancel();
                services_.log(QStringLiteral("carregador: %1 passa de %2 bytes").arg(name).arg(max));
                leave(pt(DOWNLOAD_FAILED));
                return;
            }
            // Without a positive total there is no fraction to show, and the division would fail
            // on zero. Multiplying first keeps the precision: from 5 to 55 with 3 of 8 MiB
            // received, 50 * 3 / 8 gives 18, so the bar shows 23.
            if (total > 0)
                progress(from + int((to - from) * qBound<qint64>(0, got, total) / total));
        });
}

void Carregador::mainFetched(const QByteArray& bytes)
{
    // Held until the art has arrived too, because the module is loaded only when both files are
    // here.
    mainBytes_ = bytes;
    progress(55);
    step_ = Step::Art;
    fetch(config_.clientUrl + QLatin1String(ART), ART_MAX, 55, 75, &Carregador::artFetched);
}

void Carregador::artFetched(const QByteArray& bytes)
{
    art_ = bytes;
    progress(75);
    step_ = Step::Loading;
    Module::Options o;
    o.name = QStringLiteral("cliente");
    o.file = QLatin1String(MAIN_MODULE);
    o.displayParent = gameLayer_;
    // The services outlive every module they own; this loader may not.
    ModuleServices* services = &services_;
    o.log = [services](const QString& line) { services->log(line); };
    auto* m = services_.own(new Module(&space_, o));
    main_ = m;
    connect(m, &Module::loaded, this, &Carregador::mainLoaded);
    connect(m, &Module::failed, this, [this](const QString& why) {
        services_.log(QStringLiteral("carregador: cliente nao carregou: ") + why);
        leave(pt(MODULE_FAILED));
    });
    m->load(mainBytes_);
    mainBytes_.clear();
}

void Carregador::mainLoaded()
{
    if (step_ == Step::Left)
        return;
    progress(80);
    // The fallback -1 covers a factory that is absent or cannot answer. Missing art is only logged
    // and the run goes on.
    const int pictures = GameSpace::call<int>(instance(GameName::ComponentFactory), "addArt", -1, art_);
    art_.clear();
    if (pictures <= 0)
        services_.log(QStringLiteral("carregador: a arte do jogo nao veio inteira"));
    if (QObject* volo = classObject(GameName::VOLO))
        volo->setProperty("siteUrl", config_.siteUrl);
    setState(QStringLiteral("login"));

    QObject* sm = instance(GameName::SocketManager);
    QObject* socket = sm ? sm->property("socket").value<QObject*>() : nullptr;
    if (!sm || !socket) {
        services_.log(QStringLiteral("carregador: o cliente nao tem SocketManager"));
        leave(pt(MODULE_FAILED));
        return;
    }
    // The socket and manager come from the loaded module and are known here only as QObject, so
    // the connections go by signature text. A changed signature shows up at run time, not when
    // building.
    connect(socket, SIGNAL(connectedToServer()), this, SLOT(onConnected()));
    connect(socket, SIGNAL(closedByServer()), this, SLOT(onClosed()));
    connect(socket, SIGNAL(error(QString)), this, SLOT(onSocketError(QString)));
    connect(sm, SIGNAL(packet(QObject*)), this, SLOT(onPacket(QObject*)));
    // parse() refuses an empty list, so there is a first entry. The loader joins that one and does
    // not try the others.
    const GameConfig::Server& s = config_.servers.first();
    step_ = Step::Connecting;
    // One timer spans connecting and logging in: if the connection takes 15 of the 20 seconds, 5
    // are left for the login answer. The step and the timer are set before connectTo(), because
    // onConnected() ignores a connection in any other step.
    deadline_ = services_.after(LOGIN_DEADLINE_MS, [this] {
        if (step_ == Step::Connecting || step_ == Step::LoggingIn)
            leave(pt(NO_ANSWER));
    });
    if (!GameSpace::call<bool>(sm, "connectTo", false, s.ip, s.port))
        leave(pt(CONNECT_FAILED));
}

void Carregador::onConnected()
{
    if (step_ != Step::Connecting)
        return;
    progress(90);
    QObject* out = instance(GameName::SocketManager)->property("out").value<QObject*>();
    QObject* p = space_.create(QString::fromLatin1(GameName::PackageOut));
    bool sent = false;
    if (p) {
        // The write order is the packet's layout: the login code, then the user, then the key.
        GameSpace::invoke(p, "init", int(PacketCode::LOGIN));
        GameSpace::invoke(p, "writeUTF", user_);
        GameSpace::invoke(p, "writeUTF", key_);
        sent = GameSpace::call<bool>(out, "sendPackage", false, p);
        delete p;
    }
    key_.clear();  // handed to the server; nothing keeps it
    if (!sent) {
        leave(pt(CONNECT_FAILED));
        return;
    }
    step_ = Step::LoggingIn;
    progress(95);
}

// Packets with other codes pass by here. A second login answer is ignored as well, since the first
// accepted one moves step_ to Hall.
void Carregador::onPacket(QObject* in)
{
    if (step_ == Step::LoggingIn && in->property("code").toInt() == PacketCode::LOGIN)
        loggedIn(in);
}

void Carregador::loggedIn(QObject* in)
{
    // Fields are read in sequence from this position: the verdict, the message, and the client id
    // only when accepted.
    in->setProperty("position", 20);
    const bool ok = GameSpace::call<bool>(in, "readBoolean", false);
    const QString message = GameSpace::call<QString>(in, "readUTF", QString());
    const int clientId = ok ? GameSpace::call<int>(in, "readInt", 0) : 0;
    // Tested before the verdict, because a failed read also leaves ok at its false fallback and
    // would be reported as a refusal by the server.
    if (!in->property("ok").toBool()) {
        services_.log(QStringLiteral("carregador: resposta de login ilegivel: ") + in->property("error").toString());
        leave(pt(CONNECT_FAILED));
        return;
    }
    if (!ok) {
        services_.log(QStringLiteral("carregador: login recusado: ") + message);
        // The server's own reason is shown when it gives one.
        leave(message.isEmpty() ? pt(CONNECT_FAILED) : message);
        return;
    }
    deadline_.cancel();
    QObject* sm = instance(GameName::SocketManager);
    GameSpace::invoke(sm, "setClientId", clientId);
    GameSpace::invoke(instance(GameName::PlayerManager), "setId", clientId);
    sm->setProperty("isLogin", true);
    progress(99);
    // Set before the requests go out, since onHallBuilt() drops signals in any other step.
    step_ = Step::Hall;
    // The hall's data gets the same bound as the login.
    deadline_ = services_.after(LOGIN_DEADLINE_MS, [this] {
        if (step_ == Step::Hall && !hall_)
            leave(pt(NO_ANSWER));
    });
    // The hall waits for the player, the configuration and the clock.
    for (const char* name : {GameName::PlayerManager, GameName::ServerConfigManager, GameName::TimeManager}) {
        // The managers announce their data under different signal names, so each is asked which of
        // the three it has. SIGNAL() puts a marker digit before the signature, and sig + 1 skips
        // it for the lookup. Connecting comes before the requests below, so an answer cannot slip
        // past.
        QObject* m = instance(name);
        if (!m)
            continue;
        for (const char* sig : {SIGNAL(readyChanged()), SIGNAL(changed()), SIGNAL(synced())}) {
            if (m->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(sig + 1)) >= 0)
                connect(m, sig, this, SLOT(onHallBuilt()));
        }
    }
    QObject* out = sm->property("out").value<QObject*>();
    for (int code : {int(HallCode::PLAYER), int(HallCode::SERVER_CONFIG), int(HallCode::SERVER_TIME)})
        GameSpace::invoke(out, "sendRequest", code);
}

// Runs on every piece of hall data that arrives, and once the hall is up.
void Carregador::onHallBuilt()
{
    if (step_ != Step::Hall)
        return;
    // The slot has two phases. While hall_ is null, a signal means data has arrived and leads to
    // checkHallData(). Afterwards it waits for the hall's ready property.
    if (hall_) {
        if (!hall_->property("ready").toBool())
            return;
        progress(100);
        if (loading_) {
            // Managers may signal again while the view is hiding, which brings control back here;
            // UniqueConnection keeps a single connection. If the view is already gone, no
            // complete() would come, so the run finishes directly.
            connect(loading_.data(), SIGNAL(complete()), this, SLOT(onLoadingComplete()), Qt::UniqueConnection);
            GameSpace::invoke(loading_.data(), "hide");
        } else {
            onLoadingComplete();
        }
        return;
    }
    checkHallData();
}

void Carregador::checkHallData()
{
    QObject* pm = instance(GameName::PlayerManager);
    QObject* cfg = instance(GameName::ServerConfigManager);
    QObject* time = instance(GameName::TimeManager);
    // The three answers may come in any order. Each arrival tests them all, and the last one
    // passes.
    if (!pm || !pm->property("ready").toBool() || !cfg || !cfg->property("ready").toBool() || !time
        || !time->property("serverDate").toDateTime().isValid())
        return;
    deadline_.cancel();
    setState(QStringLiteral("main"));
    QObject* hall = space_.create(QString::fromLatin1(GameName::HallView));
    if (!hall) {
        services_.log(QStringLiteral("carregador: sem o salao"));
        leave(pt(MODULE_FAILED));
        return;
    }
    if (!qobject_cast<Node*>(hall))
        services_.own(hall);
    // Stored before build(), because built() may fire during that call and onHallBuilt() needs
    // hall_ to recognise the second phase.
    hall_ = hall;
    connect(hall, SIGNAL(built()), this, SLOT(onHallBuilt()));
    GameSpace::invoke(hall, "build");
}

void Carregador::onLoadingComplete()
{
    if (step_ != Step::Hall)
        return;
    step_ = Step::Done;
    services_.log(QStringLiteral("carregador: no salao"));
    if (loading_)
        GameSpace::invoke(loading_.data(), "dispose");
}

// Applies in every step but Left, so a drop after the hall is reached also sends the player to the
// login.
void Carregador::onClosed()
{
    leave(pt(DROPPED));
}

void Carregador::onSocketError(const QString& why)
{
    services_.log(QStringLiteral("carregador: socket: ") + why);
    // After connecting, a socket error is only logged, and a drop reaches the player through
    // onClosed().
    if (step_ == Step::Connecting)
        leave(pt(CONNECT_FAILED));
}

void Carregador::progress(int pc)
{
    // The bar only moves forward; a smaller or equal value is ignored, including one from a late
    // download callback.
    if (pc <= lastProgress_ || !loading_)
        return;
    lastProgress_ = pc;
    loading_->setProperty("progress", pc);
}

void Carregador::setState(const QString& state)
{
    space_.setField(QString::fromLatin1(GameName::StateManager), "currentStateType", state);
}

void Carregador::leave(const QString& message)
{
    if (step_ == Step::Left)
        return;
    step_ = Step::Left;
    deadline_.cancel();
    load_.cancel();
    // The game is over for this connection: nothing more goes out on it.
    if (QObject* sm = instance(GameName::SocketManager))
        GameSpace::invoke(sm, "close");
    services_.log(QStringLiteral("carregador: forcado ao login: ") + message);
    if (!GameSpace::invoke(classObject(GameName::LeavePageManager), "forcedToLoginPath", message))
        services_.log(QStringLiteral("carregador: LeavePageManager ausente ou falhou"));
}
