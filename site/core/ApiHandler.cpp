#include "core/ApiHandler.h"
#include "core/JsonBody.h"
#include "core/SiteContext.h"
#include <QJsonArray>
#include <QRegularExpression>

namespace {
ApiReply fail(int status, const QString& error)
{
    return {status, QJsonObject{{QStringLiteral("error"), error}}};
}

ApiReply expired()
{
    return fail(401, QStringLiteral("A sua sessão expirou. Entre de novo."));
}

// Numeric area ids go out as numbers, the form the app sends back.
QJsonValue areaValue(const QString& area)
{
    bool numeric = false;
    const int n = area.toInt(&numeric);
    // The round trip guards ids that would change as numbers: "7" goes out as 7, but "007" would
    // come back as "7" and so stays text.
    return numeric && QString::number(n) == area ? QJsonValue(n) : QJsonValue(area);
}

int letters(const QString& s)
{
    return int(s.toUcs4().size());
}

bool hasControl(const QString& s)
{
    for (const QChar c : s) {
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return true;
    }
    return false;
}
}

// The limiters count in milliseconds, like ctx_.now(), so a window of 60 s becomes 60000. Having
// two keeps login attempts from using up the registrations of the same address.
ApiHandler::ApiHandler(SiteContext& ctx)
    : ctx_(ctx),
      loginLimit_(ctx.config.attempts, qint64(ctx.config.windowSeconds) * 1000),
      registerLimit_(ctx.config.attempts, qint64(ctx.config.windowSeconds) * 1000)
{
}

ApiReply ApiHandler::handle(const QString& route, bool isPost, const QByteArray& body, const QString& address)
{
    using Route = ApiReply (ApiHandler::*)(JsonBody&);
    Route fn = nullptr;
    RateLimiter* limit = nullptr;
    if (route == QLatin1String("server"))
        fn = &ApiHandler::server;
    else if (route == QLatin1String("login"))
        fn = &ApiHandler::login, limit = &loginLimit_;
    else if (route == QLatin1String("registerMB"))
        fn = &ApiHandler::registerAccount, limit = &registerLimit_;
    else if (route == QLatin1String("createKey"))
        fn = &ApiHandler::createKey;
    else if (route == QLatin1String("createCharacter"))
        fn = &ApiHandler::createCharacter;
    if (!fn)
        return fail(404, QStringLiteral("Endereço desconhecido."));
    if (!isPost)
        return fail(405, QStringLiteral("Use POST neste endereço."));
    if (limit && !limit->allow(address, ctx_.now())) {
        ctx_.log(QStringLiteral("api %1: limite de tentativas para %2").arg(route, address));
        return fail(429, QStringLiteral("Muitas tentativas. Espere um minuto e tente de novo."));
    }
    JsonBody b(body);
    const ApiReply r = b.ok() ? (this->*fn)(b) : fail(400, b.error());
    ctx_.log(QStringLiteral("api %1: HTTP %2").arg(route).arg(r.status));
    return r;
}

ApiReply ApiHandler::server(JsonBody& b)
{
    // A version that could not be read is answered with 400 and never compared. With a minimum of
    // 12, version 11 gets the 426 and its download address, while 12 gets the list.
    const qint64 version = b.integer("version");
    if (!b.ok())
        return fail(400, b.error());
    if (version < ctx_.config.minVersion) {
        ApiReply r = fail(426, QStringLiteral("Saiu uma versão nova do app. Atualize para continuar."));
        r.body.insert(QStringLiteral("url"), ctx_.downloadUrl());
        r.body.insert(QStringLiteral("minVersion"), ctx_.config.minVersion);
        return r;
    }
    QJsonArray list;
    // Closed servers are listed as well; createKey() is where they are turned down.
    for (const SiteServer& s : ctx_.config.servers) {
        list.append(QJsonObject{{QStringLiteral("serverName"), s.serverName},
                                {QStringLiteral("requestUrl"), ctx_.requestUrl(s)},
                                {QStringLiteral("areaId"), areaValue(s.areaId)}});
    }
    return {200, QJsonObject{{QStringLiteral("servers"), list}, {QStringLiteral("minVersion"), ctx_.config.minVersion}}};
}

ApiReply ApiHandler::login(JsonBody& b)
{
    const QString who = b.text("email").trimmed();
    const QString password = b.text("password");
    if (!b.ok())
        return fail(400, b.error());
    const auto user = who.isEmpty() ? std::nullopt : ctx_.db.userByLogin(who);
    // Unknown users cost the same work, so timing does not tell which names exist.
    if (!user) {
        ctx_.secrets->verifyDummy(password);
        return fail(422, QStringLiteral("Usuário ou senha incorretos."));
    }
    if (!ctx_.secrets->verifyPassword(user->passHash, password))
        return fail(422, QStringLiteral("Usuário ou senha incorretos."));
    const QString token = Secrets::randomToken();
    const qint64 now = ctx_.now();
    ctx_.db.addToken(user->id, Secrets::digest(token), now + qint64(ctx_.config.tokenSeconds) * 1000, now);
    return {200, QJsonObject{{QStringLiteral("token"), token},
                             {QStringLiteral("user"), QJsonObject{{QStringLiteral("u_hash"), user->uhash},
                                                                  {QStringLiteral("name"), user->username}}}}};
}

ApiReply ApiHandler::registerAccount(JsonBody& b)
{
    const QString name = b.text("username").trimmed();
    const QString email = b.text("email").trimmed();
    const QString password = b.text("password");
    if (!b.ok())
        return fail(400, b.error());
    static const QRegularExpression emailForm(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]{2,}$"));
    if (letters(name) < 3 || letters(name) > 20)
        return fail(422, QStringLiteral("O nome de usuário precisa ter de 3 a 20 letras."));
    if (name.contains(QLatin1Char('<')) || name.contains(QLatin1Char('>')) || name.contains(QLatin1Char('@'))
        || hasControl(name))
        return fail(422, QStringLiteral("O nome de usuário não pode ter os sinais <, > e @."));
    if (email.size() > 120 || !emailForm.match(email).hasMatch())
        return fail(422, QStringLiteral("E-mail inválido. Exemplo: jogador@exemplo.com"));
    if (letters(password) < 8)
        return fail(422, QStringLiteral("A senha precisa ter pelo menos 8 caracteres."));
    if (password.toUtf8().size() > 128)
        return fail(422, QStringLiteral("A senha pode ter no máximo 128 caracteres."));
    if (ctx_.db.usernameTaken(name))
        return fail(422, QStringLiteral("Este nome de usuário já está sendo utilizado."));
    if (ctx_.db.emailTaken(email))
        return fail(422, QStringLiteral("Este e-mail já está sendo utilizado."));
    UserRow u;
    u.username = name;
    u.email = email;
    u.passHash = ctx_.secrets->hashPassword(password);
    u.uhash = Secrets::randomId();
    if (u.passHash.isEmpty() || !ctx_.db.addUser(u, ctx_.now()))
        return fail(500, QStringLiteral("Não deu para criar a conta agora. Tente de novo em instantes."));
    ctx_.log(QStringLiteral("api registerMB: conta nova %1").arg(name));
    return {200, QJsonObject{{QStringLiteral("code"), QStringLiteral("0")},
                             {QStringLiteral("message"), QStringLiteral("Conta criada.")}}};
}

std::optional<UserRow> ApiHandler::authorised(const QString& uhash, const QString& token)
{
    const auto user = ctx_.db.userByHash(uhash);
    if (!user || token.isEmpty())
        return std::nullopt;
    const QByteArray d = Secrets::digest(token);
    bool match = false;
    for (const QByteArray& live : ctx_.db.liveTokens(user->id, ctx_.now()))
        match = Secrets::sameDigest(live, d) || match;
    return match ? user : std::nullopt;
}

ApiReply ApiHandler::createKey(JsonBody& b)
{
    const QString uhash = b.text("username");
    const QString area = b.area("areaId");
    const QString token = b.text("token");
    if (!b.ok())
        return fail(400, b.error());
    const auto user = authorised(uhash, token);
    if (!user)
        return expired();
    const SiteServer* s = ctx_.server(area);
    if (!s)
        return fail(422, QStringLiteral("Servidor desconhecido."));
    if (!s->up)
        return fail(422, QStringLiteral("Este servidor está fechado agora. Escolha outro."));
    const QString key = Secrets::randomToken();
    const qint64 now = ctx_.now();
    ctx_.db.addKey(user->id, area, Secrets::digest(key), now + qint64(ctx_.config.keySeconds) * 1000, now);
    return {200, QJsonObject{{QStringLiteral("code"), QStringLiteral("0")}, {QStringLiteral("key"), key}}};
}

ApiReply ApiHandler::createCharacter(JsonBody& b)
{
    const QString uhash = b.text("user");
    const QString nick = b.text("nickname").trimmed();
    const bool boy = b.flag("sex");
    const QString area = b.area("areaId");
    const QString token = b.text("token");
    if (!b.ok())
        return fail(400, b.error());
    const auto user = authorised(uhash, token);
    if (!user)
        return expired();
    if (!ctx_.server(area))
        return fail(422, QStringLiteral("Servidor desconhecido."));
    if (nick.isEmpty())
        return fail(422, QStringLiteral("Digite um apelido."));
    if (letters(nick) > 14)
        return fail(422, QStringLiteral("O apelido pode ter no máximo 14 letras."));
    if (nick.contains(QLatin1Char('<')) || nick.contains(QLatin1Char('>')) || hasControl(nick))
        return fail(422, QStringLiteral("O apelido não pode ter os sinais < e >."));
    if (!ctx_.db.characters(user->id, area).isEmpty())
        return fail(422, QStringLiteral("Você já tem um personagem neste servidor."));
    if (ctx_.db.nicknameTaken(area, nick))
        return fail(422, QStringLiteral("Este apelido já está sendo usado. Escolha outro."));
    if (!ctx_.db.addCharacter(user->id, area, CharacterRow{nick, 1, boy}, ctx_.now()))
        return fail(422, QStringLiteral("Este apelido já está sendo usado. Escolha outro."));
    return {200, QJsonObject{{QStringLiteral("code"), QStringLiteral("0")}}};
}
