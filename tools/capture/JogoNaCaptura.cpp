/*
 * Starts a local site with a demo account, signs in to it over HTTP, and runs the game's loader
 * until the hall stands. entrarNoSalao() is the whole path: postar() brings the token and then the
 * session key, baixar() the loader's bytes, and carregar() turns bytes into a module in the game's
 * space. All of them wait through esperar(), which runs the event loop and the manual clock, so
 * they read as blocking calls. The site, spaces and modules stay as members because the game goes
 * on using them afterwards.
 */
#include "JogoNaCaptura.h"
#include "base/Capturas.h"
#include "web/Site.h"
#include "runtime/ClassSpace.h"
#include "runtime/ManualClock.h"
#include "runtime/Module.h"
#include "runtime/Node.h"
#include "sdk/GameSpace.h"
#include "sdk/Names.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

JogoNaCaptura::JogoNaCaptura(CapturaContexto& ctx, Node* parent) : clock_(ctx.relogio), semente_(ctx.semente), parent_(parent) {}

// Defined here, where Site, Module and the other types are complete, as unique_ptr needs to delete
// them. Members go in reverse order: modules, then spaces, then the site, then its folder.
JogoNaCaptura::~JogoNaCaptura() = default;

std::unique_ptr<Module> JogoNaCaptura::carregar(const QString& nome, const QByteArray& bytes)
{
    Module::Options mo;
    mo.name = nome;
    mo.log = [](const QString&) {};
    auto m = std::make_unique<Module>(space_.get(), mo);
    bool fim = false, ok = false;
    connect(m.get(), &Module::loaded, this, [&] { fim = ok = true; });
    // A failure also sets fim, so the wait ends at once instead of running out its time; ok tells
    // the two endings apart.
    connect(m.get(), &Module::failed, this, [&](const QString& why) {
        QTextStream(stderr) << "jogo: o modulo " << nome << " falhou: " << why << "\n";
        fim = true;
    });
    m->load(bytes);
    if (!esperar([&] { return fim; }) || !ok)
        return nullptr;
    return m;
}

// `pronto` is tested before the time, so it runs at least once even with ms at 0. Each turn gives
// the game 5 ms, whatever the real time spent. The final step also applies after a timeout: a
// clock at 12345 ends at 13000, one already at 13000 stays.
bool JogoNaCaptura::esperar(const std::function<bool()>& pronto, int ms, bool avancar)
{
    QElapsedTimer t;
    t.start();
    bool ok = true;
    while (!(ok = pronto()) && t.elapsed() <= ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
        if (avancar)
            clock_.advance(5);
    }
    // How much the clock moved depends on the machine's speed: go on from the
    // next whole step, so what runs on the clock stands where it did last time.
    if (avancar && clock_.now() % PASSO_MS)
        clock_.advance(PASSO_MS - clock_.now() % PASSO_MS);
    return ok;
}

// `status` becomes 0 when no HTTP answer came. The game's clock moves during the transfer too,
// through esperar().
QByteArray JogoNaCaptura::baixar(const QString& caminho, int* status)
{
    QNetworkAccessManager nam;
    QNetworkRequest req(QUrl(site_->baseUrl() + caminho));
    QNetworkReply* r = nam.get(req);
    esperar([r] { return r->isFinished(); });
    if (status)
        *status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = r->readAll();
    delete r;
    return body;
}

// Gives no status: callers see a failure only through what the body holds.
QByteArray JogoNaCaptura::postar(const QString& rota, const QByteArray& json)
{
    QNetworkAccessManager nam;
    QNetworkRequest req(QUrl(site_->baseUrl() + QStringLiteral("/api/") + rota));
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    QNetworkReply* r = nam.post(req, json);
    esperar([r] { return r->isFinished(); });
    const QByteArray body = r->readAll();
    delete r;
    return body;
}

bool JogoNaCaptura::entrarNoSalao()
{
    QTextStream err(stderr);
    // A new folder for each run, so nothing carries over from the last one. It is a member because
    // the site uses it for as long as it runs.
    dados_ = std::make_unique<QTemporaryDir>();
    SiteOptions o;
    // Port 0 lets the system pick a free one, so the address can only be read from baseUrl() once
    // the site has started.
    o.port = 0;
    o.dataDir = dados_->path();
    o.gameFiles = QStringLiteral(VORNAK_GAME_FILES);
    o.config = SiteConfig::defaults();
    o.config.cheapHashing = true;
    o.log = [](const QString&) {};
    // The capture's clock and seed, so two captures of one view match.
    o.now = [this] { return clock_.wallTime(); };
    o.battleSeed = semente_;
    site_ = std::make_unique<Site>();
    QString erro;
    if (!site_->start(o, erro)) {
        err << "jogo: o site nao abriu: " << erro << "\n";
        return false;
    }
    const QJsonObject login = QJsonDocument::fromJson(postar(QStringLiteral("login"),
        QJsonDocument(QJsonObject{{"email", "demo"}, {"password", "demo1234"}}).toJson())).object();
    const QString token = login.value("token").toString();
    const QString uhash = login.value("user").toObject().value("u_hash").toString();
    const QString chave = QJsonDocument::fromJson(postar(QStringLiteral("createKey"),
        QJsonDocument(QJsonObject{{"username", uhash}, {"areaId", 1}, {"token", token}}).toJson()))
                              .object().value("key").toString();
    // A reply that is not a JSON object with a text key reads as an empty string, so this one test
    // covers a bad answer of any shape.
    if (chave.isEmpty()) {
        err << "jogo: sem chave de sessao\n";
        return false;
    }
    int status = 0;
    const QByteArray modulo = baixar(QStringLiteral("/jogo/carregador.vmod"), &status);
    if (status != 200) {
        err << "jogo: /jogo/carregador.vmod respondeu " << status << "\n";
        return false;
    }
    // A session's space is a child of the app's; the game's own stands alone.
    if (!injecaoBytes_.isEmpty())
        app_ = std::make_unique<ClassSpace>(nullptr, QStringLiteral("app"));
    space_ = std::make_unique<ClassSpace>(app_.get(), QStringLiteral("jogo"));
    space_->setLogSink([](const QString&) {});
    // Without injection bytes the load is skipped and injecao_ stays null, which is no error. With
    // them, it must finish before the loader comes in.
    if (!injecaoBytes_.isEmpty() && !(injecao_ = carregar(QStringLiteral("injecao"), injecaoBytes_)))
        return false;
    carregador_ = carregar(QStringLiteral("carregador"), modulo);
    if (!carregador_)
        return false;
    // The game signs in with the user's hash and the session key, not the e-mail and password.
    // They are set before the node joins the parent, so anything that starts on joining finds them
    // in place.
    Node* raiz = carregador_->services()->display();
    raiz->setProperty("_user", uhash);
    raiz->setProperty("_pass", chave);
    raiz->setProperty("_configURL", site_->baseUrl() + QStringLiteral("/config-navegador.xml"));
    parent_->addChild(raiz);
    // The hall is up once it says so and the loading view has left the root.
    const bool salao = esperar([this, raiz] {
        for (Node* n : raiz->childNodes())
            if (GameSpace::qualifiedName(n) == QLatin1String(GameName::MainLoading))
                return false;
        // A missing layer, or one with nothing ready yet, just means another turn of the wait.
        QObject* layers = GameSpace::instance(space_.get(), GameName::LayerManager);
        Node* l0 = qobject_cast<Node*>(GameSpace::call<QObject*>(layers, "getLayerByType", nullptr, 0));
        for (Node* n : l0 ? l0->childNodes() : QList<Node*>())
            if (n->property("ready").toBool())
                return true;
        return false;
    });
    if (!salao) {
        err << "jogo: o salao nao montou\n";
        return false;
    }
    // The load's time, on the game's clock, varies most: the hall starts at
    // the next whole 30 s, so its clock reads the same every time.
    clock_.advance(SALAO_MS - clock_.now() % SALAO_MS);
    // From 47000 the clock has gone on to 60000; from exactly 60000 it goes a full step, to 90000.
    return true;
}
