#include "net/Api.h"
#include "base/Log.h"
#include "data/Cofre.h"
#include "net/ApiPedido.h"
#include "runtime/Device.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <memory>

const char* const Api::PASTA_CLIENTE = "jogo";

namespace {
// The state shared by all of Api. The flag definido is kept apart from the address so that a base
// deliberately set to empty is not replaced by the default.
struct EstadoApi {
    QString servidor;
    bool definido = false;
    int limite = Api::LIMITE_MS;
    int enviados = 0;
    std::unique_ptr<QNetworkAccessManager> rede;
};

EstadoApi& interno()
{
    static EstadoApi e;
    return e;
}

// Created on first use, and again on the first request after reiniciar has given the old manager
// away.
QNetworkAccessManager* rede()
{
    EstadoApi& e = interno();
    if (!e.rede)
        e.rede = std::make_unique<QNetworkAccessManager>();
    return e.rede.get();
}

// Tells whether an address starts with http or https, in any letter case. It guards the addresses
// received from the site and decides how the base is parsed.
bool temEsquemaWeb(const QString& endereco)
{
    return endereco.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || endereco.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QNetworkRequest pedido(const QUrl& url)
{
    QNetworkRequest r(url);
    // Answers are neither taken from a local cache nor stored in one, and the header asks caches
    // along the way to revalidate.
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    r.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    r.setRawHeader("Cache-Control", "no-cache");
    // Qt applies this limit to time without transferred bytes, so a long download may exceed it
    // while data keeps arriving.
    r.setTransferTimeout(interno().limite);
    return r;
}

// The log name of a page request: the last segment of its path.
QString nomeDe(const QString& endereco) { return QUrl(endereco).fileName(); }

// Removes every trailing slash, not just one, so callers can append a path that starts with "/"
// without doubling it.
QString semBarraFinal(QString t)
{
    while (t.endsWith(QLatin1Char('/')))
        t.chop(1);
    return t;
}

// A null corpo makes a GET and any other a JSON POST. The body is only needed during this call, so
// a pointer to a caller's local is enough.
void enviar(const QString& nome, const QUrl& url, const QByteArray* corpo, bool json, qint64 limite, ApiPedido::Fim fim,
            ApiPedido::Progresso progresso = nullptr, const Api::Cabecalhos& extras = {})
{
    QNetworkAccessManager* nam = rede();
    // An unusable address never reaches the network and does not raise the count; it is reported
    // through the same callback as other failures.
    if (!url.isValid() || url.scheme().isEmpty()) {
        ApiPedido::recusar(nam, nome, QStringLiteral("endereco invalido"), json, std::move(fim));
        return;
    }
    QNetworkRequest r = pedido(url);
    for (const auto& h : extras)
        r.setRawHeader(h.first, h.second);
    ++interno().enviados;
    QNetworkReply* reply = nullptr;
    if (corpo) {
        r.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json;charset=utf-8"));
        reply = nam->post(r, *corpo);
    } else {
        reply = nam->get(r);
    }
    // The manager is passed along because reiniciar finds the running requests among its direct
    // children.
    new ApiPedido(nam, reply, nome, json, limite, std::move(fim), std::move(progresso));
}
}  // namespace

QString Api::servidor()
{
    EstadoApi& e = interno();
    // The default is taken on the first read, so a usarBase call made earlier takes precedence.
    if (!e.definido) {
        e.servidor = Cofre::SERVIDOR();
        e.definido = true;
    }
    return e.servidor;
}

void Api::usarBase(const QString& servidor)
{
    interno().servidor = servidor.trimmed();
    interno().definido = true;
}

void Api::usarArgumentos(const QStringList& argumentos)
{
    // Outside the desktop test build the arguments cannot change the server. A blank "site=" is
    // skipped and does not erase an earlier one.
    if (!Runtime::device().isDesktopTestBuild())
        return;
    for (const QString& a : argumentos) {
        if (a.startsWith(QLatin1String("site=")) && !a.mid(5).trimmed().isEmpty())
            usarBase(a.mid(5));
    }
}

QString Api::base() { return semBarraFinal(servidor()); }
QString Api::urlApi() { return base() + QStringLiteral("/api/"); }
QString Api::urlCliente() { return base() + QLatin1Char('/') + QLatin1String(PASTA_CLIENTE) + QLatin1Char('/'); }
QString Api::urlConfig() { return base() + QStringLiteral("/config-navegador.xml"); }

// Keeps only the host and port of the base: https with port 8443 and path "/x" becomes wss with
// port 8443 and path "/ws". Returns an empty string when the base has no web scheme or no host.
QString Api::urlWs()
{
    const QString b = base();
    if (!temEsquemaWeb(b))
        return QString();
    const QUrl url(b);
    if (!url.isValid() || url.host().isEmpty())
        return QString();
    QUrl ws;
    ws.setScheme(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? QStringLiteral("wss")
                                                                                         : QStringLiteral("ws"));
    ws.setHost(url.host());
    ws.setPort(url.port());
    ws.setPath(QStringLiteral("/ws"));
    return ws.toString(QUrl::FullyEncoded);
}

// A base without a web scheme is returned whole, since QUrl would not find a host in it.
QString Api::host()
{
    const QString b = base();
    if (!temEsquemaWeb(b))
        return b;
    return QUrl(b).host();
}

void Api::post(const QString& rota, const QJsonObject& corpo, Retorno fim)
{
    const QByteArray bytes = QJsonDocument(corpo).toJson(QJsonDocument::Compact);
    enviar(rota, QUrl(urlApi() + rota), &bytes, true, MAX_JSON, [fim](const ApiResultado& r) {
        if (fim)
            fim(r.ok, r.json, r.status, r.msg);
    });
}

void Api::get(const QString& endereco, const Parametros& parametros, RetornoTexto fim)
{
    QUrl url(endereco);
    // Names and values are encoded one by one and joined to any query already in the address:
    // "a=1" plus user "x&y" gives "a=1&user=x%26y". Strict mode then takes the text as already
    // encoded, so it is not altered again.
    if (!parametros.isEmpty()) {
        QStringList pares;
        for (const auto& p : parametros)
            pares << QString::fromLatin1(QUrl::toPercentEncoding(p.first) + '=' + QUrl::toPercentEncoding(p.second));
        QString q = url.query(QUrl::FullyEncoded);
        q += (q.isEmpty() ? QString() : QStringLiteral("&")) + pares.join(QLatin1Char('&'));
        url.setQuery(q, QUrl::StrictMode);
    }
    enviar(nomeDe(endereco), url, nullptr, false, MAX_PAGINA, [fim](const ApiResultado& r) {
        if (fim)
            fim(r.ok, QString::fromUtf8(r.corpo), r.status, r.msg);
    });
}

void Api::baixar(const QString& endereco, const Cabecalhos& cabecalhos, Progresso progresso, RetornoBaixado fim)
{
    enviar(nomeDe(endereco), QUrl(endereco), nullptr, false, MAX_MODULO, [fim](const ApiResultado& r) {
        if (fim)
            fim(r);
    }, std::move(progresso), cabecalhos);
}

void Api::servidores(Retorno fim) { post(QStringLiteral("server"), {{QStringLiteral("version"), VERSAO_APP}}, std::move(fim)); }

void Api::entrar(const QString& usuario, const QString& senha, Retorno fim)
{
    post(QStringLiteral("login"), {{QStringLiteral("email"), usuario}, {QStringLiteral("password"), senha}}, std::move(fim));
}

void Api::cadastrar(const QString& nome, const QString& email, const QString& senha, Retorno fim)
{
    post(QStringLiteral("registerMB"),
         {{QStringLiteral("username"), nome}, {QStringLiteral("email"), email}, {QStringLiteral("password"), senha}},
         std::move(fim));
}

void Api::criarChave(const QString& uhash, const QJsonValue& areaId, const QString& token, Retorno fim)
{
    post(QStringLiteral("createKey"),
         {{QStringLiteral("username"), uhash}, {QStringLiteral("areaId"), areaId}, {QStringLiteral("token"), token}},
         std::move(fim));
}

void Api::criarPersonagem(const QString& uhash, const QString& apelido, bool menino, const QJsonValue& areaId,
                          const QString& token, Retorno fim)
{
    // The sex travels as the text "true" or "false", not as a JSON boolean.
    post(QStringLiteral("createCharacter"),
         {{QStringLiteral("user"), uhash},
          {QStringLiteral("nickname"), apelido},
          {QStringLiteral("sex"), menino ? QStringLiteral("true") : QStringLiteral("false")},
          {QStringLiteral("areaId"), areaId},
          {QStringLiteral("token"), token}},
         std::move(fim));
}

void Api::personagens(const QString& requestUrl, const QString& uhash, RetornoPersonagens fim)
{
    const QString endereco = semBarraFinal(requestUrl) + QStringLiteral("/LoginSelectList.ashx");
    // Shared by the refused and the fetched path, so both report to the caller in the same way.
    auto lido = [fim](bool ok, const QString& texto, int status, const QString& msg) {
        if (!fim)
            return;
        if (!ok) {
            fim(false, {}, status, msg);
            return;
        }
        const ApiPaginas::Personagens p = ApiPaginas::lerPersonagens(texto);
        // A page that arrived but does not parse counts as a failure, though the HTTP status is
        // still passed on.
        if (!p.valido) {
            Log::info(QStringLiteral("api LoginSelectList.ashx: XML invalido (") + p.erro + QLatin1Char(')'));
            fim(false, {}, status, QStringLiteral("Resposta inválida do servidor."));
        } else {
            fim(true, p.lista, status, QString());
        }
    };
    // The address comes from the site's server list: only web addresses are fetched.
    if (!temEsquemaWeb(endereco)) {
        ApiPedido::recusar(rede(), nomeDe(endereco), QStringLiteral("endereco recusado"), false,
                           [lido](const ApiResultado& r) { lido(false, QString(), r.status, r.msg); });
        return;
    }
    get(endereco, {{QStringLiteral("username"), uhash}}, lido);
}

// Asks one server whether it is up and how many are playing. The random rnd parameter varies the
// address, which keeps caches along the way from answering with an old page.
void Api::estado(const QString& requestUrl, RetornoEstado fim)
{
    const QString endereco = semBarraFinal(requestUrl) + QStringLiteral("/ServerList.ashx");
    auto lido = [fim](bool ok, const QString& texto, int, const QString&) {
        if (!fim)
            return;
        if (!ok) {
            fim(false, 0, false);
            return;
        }
        const ApiPaginas::Estado e = ApiPaginas::lerEstado(texto);
        // Unlike in personagens, invalid XML is only logged: the callback still gets ok as true,
        // with the values lerEstado had gathered.
        if (!e.valido)
            Log::info(QStringLiteral("api ServerList.ashx: XML invalido (") + e.erro + QStringLiteral("); vale o contado antes"));
        fim(e.noAr, e.jogadores, true);
    };
    if (!temEsquemaWeb(endereco)) {
        ApiPedido::recusar(rede(), nomeDe(endereco), QStringLiteral("endereco recusado"), false,
                           [lido](const ApiResultado& r) { lido(false, QString(), r.status, r.msg); });
        return;
    }
    get(endereco, {{QStringLiteral("rnd"), QString::number(Random::below(1000000))}}, lido);
}

// Held to at least 1, because Qt takes a timeout of 0 as no limit at all.
void Api::usarLimite(int ms) { interno().limite = qMax(1, ms); }

int Api::enviados() { return interno().enviados; }

int Api::emAndamento()
{
    const EstadoApi& e = interno();
    if (!e.rede)
        return 0;
    int n = 0;
    for (const ApiPedido* p : e.rede->findChildren<ApiPedido*>(QString(), Qt::FindDirectChildrenOnly))
        n += p->acabou() ? 0 : 1;
    return n;
}

// Requests are ended before the manager goes, so none of them calls back. Releasing the pointer
// lets the next request create a new manager while the old one waits for the event loop to delete
// it.
void Api::reiniciar()
{
    EstadoApi& e = interno();
    if (e.rede) {
        for (ApiPedido* p : e.rede->findChildren<ApiPedido*>(QString(), Qt::FindDirectChildrenOnly))
            p->encerrar();
        // Later, not now: this may run inside a callback of one of its replies.
        e.rede.release()->deleteLater();
    }
    e.servidor.clear();
    // With the flag down, the next read of the address takes the built-in default again.
    e.definido = false;
    e.limite = LIMITE_MS;
    e.enviados = 0;
}
