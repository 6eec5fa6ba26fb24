/*
 * Answers the app's JSON routes: server list, login, registration, session keys and characters.
 * handle() finds the route in a table, applies the method and rate checks, parses the body and
 * then calls one of three kinds of handler: open, later or signed-in. Login and registration pass
 * password hashing to the workers and reply from a callback, while the other routes reply before
 * handle() returns. Login issues the token that the signed-in routes present, and createKey turns
 * such a sign-in into a short-lived key for one area.
 */
#include "web/ApiHandler.h"
#include "http/JsonBody.h"
#include "common/NameRules.h"
#include "common/PasswordWorkers.h"
#include "store/SiteContext.h"
#include <QJsonArray>
#include <QRegularExpression>

namespace {
ApiReply fail(int status, const QString& error)
{
    return {status, QJsonObject{{QStringLiteral("error"), error}}};
}

// Used alike for an unknown user, an empty token and one that does not match, so the reply does
// not tell which it was.
ApiReply expired()
{
    return fail(401, QStringLiteral("A sua sessão expirou. Entre de novo."));
}

ApiReply busy()
{
    return fail(503, QStringLiteral("O servidor está ocupado. Tente de novo em instantes."));
}

// Numeric area ids go out as numbers, the form the app sends back.
QJsonValue areaValue(const QString& area)
{
    // Only text that survives the round trip becomes a number: "12" goes out as 12, but "007"
    // parses as 7, no longer equals its own text and stays a string.
    bool numeric = false;
    const int n = area.toInt(&numeric);
    return numeric && QString::number(n) == area ? QJsonValue(n) : QJsonValue(area);
}

int letters(const QString& s)
{
    return NameRules::length(s);
}

// A field a signed-in route reads, checked before the token so a malformed
// body is a 400 whatever the token.
struct Field {
    enum Kind { Text, Area, Flag } kind;
    const char* key;
};

// Exactly one of open, later and signedIn is set per route, and handle() picks the call by which
// one is not null. userKey and fields matter only for signed-in routes.
struct Route {
    const char* name;
    ApiReply (ApiHandler::*open)(JsonBody&);
    void (ApiHandler::*later)(JsonBody&, ApiHandler::Done);
    ApiReply (ApiHandler::*signedIn)(JsonBody&, const UserRow&);
    const char* userKey;  // signed-in routes: the field naming the user; the token is "token"
    QList<Field> fields;
};
}

// Login and registration have equal allowances but separate counters, so attempts at one do not
// use up the other. The window is widened to 64 bits before it is turned into milliseconds.
ApiHandler::ApiHandler(SiteContext& ctx)
    : ctx_(ctx),
      loginLimit_(ctx.config.attempts, qint64(ctx.config.windowSeconds) * 1000),
      registerLimit_(ctx.config.attempts, qint64(ctx.config.windowSeconds) * 1000)
{
}

ApiHandler::~ApiHandler()
{
    // No hashing result may come back to a handler that is gone.
    if (ctx_.hashers)
        ctx_.hashers->end();
}

// Checks run in a fixed order: unknown route 404, wrong method 405, too many attempts 429, bad
// body 400, bad sign-in 401. The rate limit comes before parsing, so malformed login attempts
// count as well.
void ApiHandler::handle(const QString& route, bool isPost, const QByteArray& body, const QString& address, Done done)
{
    static const Route routes[] = {
        {"server", &ApiHandler::server, nullptr, nullptr, nullptr, {}},
        {"login", nullptr, &ApiHandler::login, nullptr, nullptr, {}},
        {"registerMB", nullptr, &ApiHandler::registerAccount, nullptr, nullptr, {}},
        {"createKey", nullptr, nullptr, &ApiHandler::createKey, "username", {{Field::Area, "areaId"}}},
        {"createCharacter", nullptr, nullptr, &ApiHandler::createCharacter, "user",
         {{Field::Text, "nickname"}, {Field::Flag, "sex"}, {Field::Area, "areaId"}}},
    };
    const Route* r = nullptr;
    for (const Route& candidate : routes) {
        if (route == QLatin1String(candidate.name))
            r = &candidate;
    }
    if (!r)
        return done(fail(404, QStringLiteral("Endereço desconhecido.")));
    if (!isPost)
        return done(fail(405, QStringLiteral("Use POST neste endereço.")));
    // The limiter is chosen by comparing the handler pointer; routes without a later handler get
    // none.
    RateLimiter* limit = r->later == &ApiHandler::login           ? &loginLimit_
                         : r->later == &ApiHandler::registerAccount ? &registerLimit_
                                                                    : nullptr;
    if (limit && !limit->allow(address, ctx_.now())) {
        ctx_.log(QStringLiteral("api %1: limite de tentativas para %2").arg(route, address));
        return done(fail(429, QStringLiteral("Muitas tentativas. Espere um minuto e tente de novo.")));
    }
    // Wraps done so that each reply from here on is logged with its status. done has been moved
    // into the wrapper, so the code below must answer through logged.
    Done logged = [this, route, done = std::move(done)](const ApiReply& reply) {
        ctx_.log(QStringLiteral("api %1: HTTP %2").arg(route).arg(reply.status));
        done(reply);
    };
    JsonBody b(body);
    if (!b.ok())
        return logged(fail(400, b.error()));
    // The body object ends with this call, so a later handler has to read its fields before it
    // returns and give its callbacks copies.
    if (r->later)
        return (this->*r->later)(b, std::move(logged));
    if (r->open) {
        // Reading a field can put the body in error, so ok() is asked again after the handler and
        // a 400 replaces whatever it returned.
        const ApiReply reply = (this->*r->open)(b);
        return logged(b.ok() ? reply : fail(400, b.error()));
    }
    // Signed-in routes: every field is checked, then the token, in this one place.
    const QString uhash = b.text(r->userKey);
    // The values are thrown away here. The reads only make the body note a missing or malformed
    // field, which ok() reports below; the handler reads the same fields again.
    for (const Field& f : r->fields) {
        if (f.kind == Field::Text)
            b.text(f.key);
        else if (f.kind == Field::Area)
            b.area(f.key);
        else
            b.flag(f.key);
    }
    const QString token = b.text("token");
    if (!b.ok())
        return logged(fail(400, b.error()));
    const auto user = authorised(uhash, token);
    if (!user)
        return logged(expired());
    logged((this->*r->signedIn)(b, *user));
}

// With a minVersion of 5, version 4 gets a 426 with the download link and version 5 gets the list.
ApiReply ApiHandler::server(JsonBody& b)
{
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
    // Servers that are not up are listed too; createKey() is where they are refused.
    for (const SiteServer& s : ctx_.config.servers) {
        list.append(QJsonObject{{QStringLiteral("serverName"), s.serverName},
                                {QStringLiteral("requestUrl"), ctx_.requestUrl(s)},
                                {QStringLiteral("areaId"), areaValue(s.areaId)}});
    }
    return {200, QJsonObject{{QStringLiteral("servers"), list}, {QStringLiteral("minVersion"), ctx_.config.minVersion}}};
}

// The text is tried exactly as typed first, then once more in its stored form, but only if that
// form differs.
std::optional<UserRow> ApiHandler::findLogin(const QString& who)
{
    if (who.isEmpty())
        return std::nullopt;
    // Names are stored in NFC; an account stored before that keeps its own form.
    if (auto u = ctx_.db.userByLogin(who))
        return u;
    const QString nfc = NameRules::stored(who);
    return nfc != who ? ctx_.db.userByLogin(nfc) : std::nullopt;
}

// Looks the account up first, then leaves just the password check to a worker. The work lambda
// touches only copied strings and the secrets helper, because a Qt SQL connection may be used only
// from the thread that opened it; the result lambda writes to the database and so has to run on
// that thread.
void ApiHandler::login(JsonBody& b, Done done)
{
    const QString who = b.text("email").trimmed();
    const QString password = b.text("password");
    if (!b.ok())
        return done(fail(400, b.error()));
    const auto user = findLogin(who);
    const Secrets* secrets = ctx_.secrets.get();
    const QString stored = user ? user->passHash : QString();
    // Unknown users cost the same work, so timing does not tell which names exist.
    const bool queued = ctx_.hashers->submit(
        [secrets, stored, password] {
            if (stored.isEmpty()) {
                secrets->verifyDummy(password);
                return QString();
            }
            return secrets->verifyPassword(stored, password) ? QStringLiteral("ok") : QString();
        },
        [this, user, done](const QString& verified) {
            // A wrong password and an unknown user get the same reply.
            if (!user || verified.isEmpty())
                return done(fail(422, QStringLiteral("Usuário ou senha incorretos.")));
            // Only the digest is stored; the token itself exists just in this reply. The lifetime
            // is widened before multiplying, since 30 days in milliseconds (2,592,000,000) does
            // not fit a 32-bit int.
            const QString token = Secrets::randomToken();
            const qint64 now = ctx_.now();
            ctx_.db.addToken(user->id, Secrets::digest(token), now + qint64(ctx_.config.tokenSeconds) * 1000, now);
            done({200, QJsonObject{{QStringLiteral("token"), token},
                                   {QStringLiteral("user"), QJsonObject{{QStringLiteral("u_hash"), user->uhash},
                                                                        {QStringLiteral("name"), user->username}}}}});
        });
    // With no job queued there is no callback to answer, so the reply is sent here.
    if (!queued)
        done(busy());
}

// Name and e-mail are trimmed and brought to their stored form before any check, so what is
// checked is what gets saved. The password is taken exactly as sent. Hashing, the costly step,
// comes after all the checks.
void ApiHandler::registerAccount(JsonBody& b, Done done)
{
    const QString name = NameRules::stored(b.text("username").trimmed());
    const QString email = NameRules::stored(b.text("email").trimmed());
    const QString password = b.text("password");
    if (!b.ok())
        return done(fail(400, b.error()));
    static const QRegularExpression emailForm(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]{2,}$"));
    if (letters(name) < 3 || letters(name) > 20)
        return done(fail(422, QStringLiteral("O nome de usuário precisa ter de 3 a 20 letras.")));
    // Login tries usernames before e-mails, so a name holding an @ could stand in front of another
    // user's e-mail address.
    if (name.contains(QLatin1Char('<')) || name.contains(QLatin1Char('>')) || name.contains(QLatin1Char('@')))
        return done(fail(422, QStringLiteral("O nome de usuário não pode ter os sinais <, > e @.")));
    if (const auto f = names_.nameFault(name); f != NameCheck::Fault::None)
        return done(fail(422, NameCheck::message(f, NameCheck::Subject::Name)));
    if (const auto f = names_.emailFault(email); f != NameCheck::Fault::None)
        return done(fail(422, NameCheck::message(f, NameCheck::Subject::Email)));
    if (email.size() > 120 || !emailForm.match(email).hasMatch())
        return done(fail(422, QStringLiteral("E-mail inválido. Exemplo: jogador@exemplo.com")));
    if (letters(password) < 8)
        return done(fail(422, QStringLiteral("A senha precisa ter pelo menos 8 caracteres.")));
    if (password.toUtf8().size() > 128)
        return done(fail(422, QStringLiteral("A senha pode ter no máximo 128 caracteres.")));
    // Checked before the hashing and again after it: another registration may have come in between.
    auto clash = [this](const QString& name, const QString& email) -> std::optional<ApiReply> {
        if (ctx_.db.usernameTaken(name))
            return fail(422, QStringLiteral("Este nome de usuário já está sendo utilizado."));
        if (ctx_.db.emailTaken(email))
            return fail(422, QStringLiteral("Este e-mail já está sendo utilizado."));
        return std::nullopt;
    };
    if (const auto c = clash(name, email))
        return done(*c);
    const Secrets* secrets = ctx_.secrets.get();
    // Runs once the hash is ready, after registerAccount() has returned, so it holds copies of
    // everything but the handler. An empty hash is treated as a failure and no account is stored,
    // which matters because login() takes an empty stored hash for an unknown user.
    auto store = [this, name, email, clash, done](const QString& hash) {
        if (const auto c = clash(name, email))
            return done(*c);
        UserRow u;
        u.username = name;
        u.email = email;
        u.passHash = hash;
        u.uhash = Secrets::randomId();
        if (u.passHash.isEmpty() || !ctx_.db.addUser(u, ctx_.now()))
            return done(fail(500, QStringLiteral("Não deu para criar a conta agora. Tente de novo em instantes.")));
        ctx_.log(QStringLiteral("api registerMB: conta nova %1").arg(name));
        done({200, QJsonObject{{QStringLiteral("code"), QStringLiteral("0")},
                               {QStringLiteral("message"), QStringLiteral("Conta criada.")}}});
    };
    const bool queued = ctx_.hashers->submit([secrets, password] { return secrets->hashPassword(password); }, store);
    if (!queued)
        done(busy());
}

// Returns the user's row when the token's digest equals one of that user's live ones. An empty
// token is turned away before any digest is made.
ApiHandler::Signed ApiHandler::authorised(const QString& uhash, const QString& token)
{
    const auto user = ctx_.db.userByHash(uhash);
    if (!user || token.isEmpty())
        return std::nullopt;
    const QByteArray d = Secrets::digest(token);
    bool match = false;
    // sameDigest() stands left of the || so that it runs for each live token even after a match.
    for (const QByteArray& live : ctx_.db.liveTokens(user->id, ctx_.now()))
        match = Secrets::sameDigest(live, d) || match;
    return match ? user : std::nullopt;
}

// Reached only through handle(), which has already matched the user and the token. The key is tied
// to this user and area.
ApiReply ApiHandler::createKey(JsonBody& b, const UserRow& user)
{
    const QString area = b.area("areaId");
    const SiteServer* s = ctx_.server(area);
    if (!s)
        return fail(422, QStringLiteral("Servidor desconhecido."));
    if (!s->up)
        return fail(422, QStringLiteral("Este servidor está fechado agora. Escolha outro."));
    // As with tokens, the database gets the digest and the app gets the key;
    // SiteDatabase::takeKey() later accepts it once, until keySeconds have passed.
    const QString key = Secrets::randomToken();
    const qint64 now = ctx_.now();
    ctx_.db.addKey(user.id, area, Secrets::digest(key), now + qint64(ctx_.config.keySeconds) * 1000, now);
    return {200, QJsonObject{{QStringLiteral("code"), QStringLiteral("0")}, {QStringLiteral("key"), key}}};
}

// The cheap checks on the text come before the database lookups. The character starts at grade 1,
// and a true "sex" flag is stored as boy.
ApiReply ApiHandler::createCharacter(JsonBody& b, const UserRow& user)
{
    const QString nick = NameRules::stored(b.text("nickname").trimmed());
    const bool boy = b.flag("sex");
    const QString area = b.area("areaId");
    if (!ctx_.server(area))
        return fail(422, QStringLiteral("Servidor desconhecido."));
    if (nick.isEmpty())
        return fail(422, QStringLiteral("Digite um apelido."));
    if (letters(nick) > 14)
        return fail(422, QStringLiteral("O apelido pode ter no máximo 14 letras."));
    if (nick.contains(QLatin1Char('<')) || nick.contains(QLatin1Char('>')))
        return fail(422, QStringLiteral("O apelido não pode ter os sinais < e >."));
    if (const auto f = names_.nameFault(nick); f != NameCheck::Fault::None)
        return fail(422, NameCheck::message(f, NameCheck::Subject::Nickname));
    // Asked before the insert so that the user gets a fitting message; the table's UNIQUE(user_id,
    // area_id) would refuse a second character anyway.
    if (!ctx_.db.characters(user.id, area).isEmpty())
        return fail(422, QStringLiteral("Você já tem um personagem neste servidor."));
    if (ctx_.db.nicknameTaken(area, nick))
        return fail(422, QStringLiteral("Este apelido já está sendo usado. Escolha outro."));
    // The insert has the last word: a nickname that the table's own UNIQUE rule refuses gets the
    // same answer as one found by the check above.
    if (!ctx_.db.addCharacter(user.id, area, CharacterRow{nick, 1, boy}, ctx_.now()))
        return fail(422, QStringLiteral("Este apelido já está sendo usado. Escolha outro."));
    return {200, QJsonObject{{QStringLiteral("code"), QStringLiteral("0")}}};
}
