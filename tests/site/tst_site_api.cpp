/*
 * Runs a real site through SiteFixture and checks the JSON API over HTTP: the version check,
 * login, registration, play keys, character creation, malformed bodies, attempt limits and what
 * ends up on disk. Most tests pair a table of rows in a _data slot with a slot of the same name
 * that sends one request per row and compares status and body. Calls that need a session first use
 * f->login(), whose token and user hash are then sent back in the next body. Time moves only when
 * a test advances f->rt.clock, so expiry and attempt windows are exact to the millisecond.
 */
#include "SiteFixture.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>

// Qt Test calls init() and cleanup() around each data row, so each one starts with a new fixture.
// The tables rely on that: createCharacter, for instance, registers the same rival in each row and
// would fail on the second one if accounts carried over.
class SiteApiTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;

    // The field called username carries the user hash from the login answer, not the name typed by
    // the player. The area is a QJsonValue so that rows can send it as a number or as text.
    QJsonObject keyBody(const QString& uhash, const QJsonValue& area, const QString& token)
    {
        return {{"username", uhash}, {"areaId", area}, {"token", token}};
    }

private slots:
    void init() { f = std::make_unique<SiteFixture>(); }
    void cleanup() { f.reset(); }

    // The rows sit around the lowest accepted version, 8: the same or a higher number passes,
    // while 7 and 0 get 426, which tells the client to upgrade.
    void server_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("status");
        QTest::newRow("current") << 8 << 200;
        QTest::newRow("newer") << 9 << 200;
        QTest::newRow("older") << 7 << 426;
        QTest::newRow("zero") << 0 << 426;
    }
    void server()
    {
        QFETCH(int, version);
        QFETCH(int, status);
        const HttpResult r = f->post("server", QJsonObject{{"version", version}});
        QCOMPARE(r.status, status);
        if (status == 426) {
            // An outdated client gets the download address and a message but no server list, so it
            // cannot go on to play.
            QCOMPARE(r.json.value("url").toString(), f->url("/downloads"));
            QVERIFY(!r.json.value("error").toString().isEmpty());
            QVERIFY(!r.json.contains("servers"));
            return;
        }
        const QJsonArray list = r.json.value("servers").toArray();
        QCOMPARE(list.size(), 3);
        const QJsonObject first = list.first().toObject();
        QCOMPARE(first.value("areaId").toInt(), 1);
        // The address handed to the client must lead back to this same site, so it is compared
        // with the fixture's own base address.
        QCOMPARE(first.value("requestUrl").toString(), f->url("/servidores/1"));
        QVERIFY(!first.value("serverName").toString().isEmpty());
    }

    // Names and e-mails are matched after trimming and without regard to case, while the password
    // must match exactly. Empty text is still a well-formed body, so it counts as a failed login
    // with 422 and not as a malformed request with 400.
    void login_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::newRow("by name") << "demo" << "demo1234" << 200;
        QTest::newRow("name in other case, blanks around") << " DEMO " << "demo1234" << 200;
        QTest::newRow("by e-mail") << "demo@vornak.local" << "demo1234" << 200;
        QTest::newRow("wrong password") << "demo" << "demo12345" << 422;
        QTest::newRow("password in other case") << "demo" << "DEMO1234" << 422;
        QTest::newRow("unknown user") << "ninguem" << "demo1234" << 422;
        QTest::newRow("empty") << "" << "" << 422;
    }
    void login()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(int, status);
        const HttpResult r = f->post("login", QJsonObject{{"email", user}, {"password", password}});
        QCOMPARE(r.status, status);
        if (status != 200) {
            // An unknown user and a wrong password get the same sentence, so the answer does not
            // tell whether an account exists.
            QCOMPARE(r.json.value("error").toString(), QString("Usuário ou senha incorretos."));
            QVERIFY(!r.json.contains("token"));
            return;
        }
        // 32 random bytes give 32 * 8 / 6 = 42.67, rounded up to 43 characters when the padding is
        // left out.
        QCOMPARE(r.json.value("token").toString().size(), 43);  // 256 bits, URL-safe Base64
        const QJsonObject u = r.json.value("user").toObject();
        // The stored spelling comes back whatever was typed, so " DEMO " and the e-mail address
        // both answer "demo".
        QCOMPARE(u.value("name").toString(), QString("demo"));
        QCOMPARE(u.value("u_hash").toString().size(), 32);
        QVERIFY(f->login().first != r.json.value("token").toString());  // fresh token per login
    }

    // Each refused row breaks a single rule and keeps the other fields valid, so the expected
    // message can come only from that rule. Uniqueness of names and e-mails ignores case.
    void registerAccount_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("valid") << " novato " << "novato@exemplo.com" << "segredo123" << 200 << "";
        QTest::newRow("name too short") << "ab" << "ab@exemplo.com" << "segredo123" << 422
                                        << "O nome de usuário precisa ter de 3 a 20 letras.";
        QTest::newRow("name with <") << "<b>nome" << "b@exemplo.com" << "segredo123" << 422
                                     << "O nome de usuário não pode ter os sinais <, > e @.";
        QTest::newRow("e-mail without dot") << "novato" << "novato@exemplo" << "segredo123" << 422
                                            << "E-mail inválido. Exemplo: jogador@exemplo.com";
        QTest::newRow("e-mail one letter after dot") << "novato" << "n@exemplo.c" << "segredo123" << 422
                                                     << "E-mail inválido. Exemplo: jogador@exemplo.com";
        // Seven characters is one below the minimum of eight, so this row pins the boundary.
        QTest::newRow("password of 7") << "novato" << "novato@exemplo.com" << "1234567" << 422
                                       << "A senha precisa ter pelo menos 8 caracteres.";
        QTest::newRow("name taken, other case") << "DEMO" << "outro@exemplo.com" << "segredo123" << 422
                                                << "Este nome de usuário já está sendo utilizado.";
        QTest::newRow("e-mail taken, other case") << "outro" << "Demo@Vornak.Local" << "segredo123" << 422
                                                  << "Este e-mail já está sendo utilizado.";
    }
    void registerAccount()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(int, status);
        QFETCH(QString, error);
        const HttpResult r =
            f->post("registerMB", QJsonObject{{"username", name}, {"email", email}, {"password", password}});
        QCOMPARE(r.status, status);
        // On success the key may be missing altogether: toString() on a missing value gives an
        // empty string, which equals the empty text in the valid row.
        QCOMPARE(r.json.value("error").toString(), error);
        // Only the valid form creates an account that can log in.
        QCOMPARE(!f->login(name.trimmed(), password).first.isEmpty(), status == 200);
    }

    void createKey_data()
    {
        QTest::addColumn<QString>("token");  // "good", "other user's", or a literal
        // A QJsonValue column keeps the JSON type of each row, so the number 1 and the text "2"
        // reach the site as they are.
        QTest::addColumn<QJsonValue>("area");
        QTest::addColumn<int>("status");
        QTest::newRow("number area") << "good" << QJsonValue(1) << 200;
        QTest::newRow("text area") << "good" << QJsonValue("2") << 200;
        QTest::newRow("wrong token") << "AAAA" << QJsonValue(1) << 401;
        QTest::newRow("empty token") << "" << QJsonValue(1) << 401;
        // This token is genuine but belongs to someone else. It must be refused because the body
        // names demo's hash, so a token counts only together with its owner.
        QTest::newRow("another user's token") << "other user's" << QJsonValue(1) << 401;
        QTest::newRow("unknown area") << "good" << QJsonValue(99) << 422;
        // Area 3 exists but is closed. It gets the same status as the unknown area 99, since both
        // requests are well formed and only the choice is wrong.
        QTest::newRow("area closed") << "good" << QJsonValue(3) << 422;
    }
    void createKey()
    {
        QFETCH(QString, token);
        QFETCH(QJsonValue, area);
        QFETCH(int, status);
        // The login runs in each row, even where its token goes unused, because the hash is needed
        // for the body.
        const auto [demoToken, demoHash] = f->login();
        QString used = token;
        if (token == "good")
            used = demoToken;
        if (token == "other user's") {
            // The second account has to be registered before it can log in; only its token is
            // taken, and the request below still names demo.
            f->post("registerMB", QJsonObject{{"username", "outro"}, {"email", "o@exemplo.com"}, {"password", "segredo123"}});
            used = f->login("outro", "segredo123").first;
        }
        const HttpResult r = f->post("createKey", keyBody(demoHash, area, used));
        QCOMPARE(r.status, status);
        if (status == 200) {
            // The code is the text "0", not a number, and clients compare it as text.
            QCOMPARE(r.json.value("code").toString(), QString("0"));
            QCOMPARE(r.json.value("key").toString().size(), 43);
        } else {
            QVERIFY(!r.json.value("error").toString().isEmpty());
            QVERIFY(!r.json.contains("key"));
        }
        // A wrong, empty or foreign token gives one and the same message, so the cause of the
        // refusal is not revealed.
        if (status == 401)
            QCOMPARE(r.json.value("error").toString(), QString("A sua sessão expirou. Entre de novo."));
    }

    void expiredTokenIsRefused()
    {
        const auto [token, uhash] = f->login();
        QCOMPARE(f->post("createKey", keyBody(uhash, 1, token)).status, 200);
        // The clock counts milliseconds. The cast comes before the multiplication because a 32-bit
        // product would overflow from 2,147,484 seconds on, about 24.9 days. The step is exactly
        // one token life, so a token is already refused at the very instant it expires.
        f->rt.clock.advance(qint64(SiteConfig::defaults().tokenSeconds) * 1000);
        QCOMPARE(f->post("createKey", keyBody(uhash, 1, token)).status, 401);
        // A new login gives a token that works again.
        QCOMPARE(f->post("createKey", keyBody(uhash, 1, f->login().first)).status, 200);
    }

    // The rows cover the nickname rules, the accepted forms of sex and the limit of one character
    // per player on a server. Sex comes as the text "true" for a boy and "false" for a girl, and a
    // plain JSON boolean works as well.
    void createCharacter_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QJsonValue>("sex");
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("boy") << "Tanqueiro" << QJsonValue("true") << 2 << 200 << "";
        QTest::newRow("girl, blanks trimmed") << "  Ana  " << QJsonValue("false") << 2 << 200 << "";
        QTest::newRow("boolean sex") << "Bia" << QJsonValue(false) << 2 << 200 << "";
        // The limit counts letters, not bytes: these 14 letters take 28 bytes in UTF-8 and must
        // still pass. The next row, with 15 plain letters, is one over.
        QTest::newRow("14 accented letters") << "ÃéíóúçãõâêôàüÑ" << QJsonValue("true") << 2 << 200 << "";
        QTest::newRow("15 letters") << "abcdefghijklmno" << QJsonValue("true") << 2 << 422
                                    << "O apelido pode ter no máximo 14 letras.";
        // Blanks are trimmed before the check for an empty name, so this gets the message for a
        // missing nickname.
        QTest::newRow("only blanks") << "   " << QJsonValue("true") << 2 << 422 << "Digite um apelido.";
        QTest::newRow("markup") << "<b>x" << QJsonValue("true") << 2 << 422 << "O apelido não pode ter os sinais < e >.";
        QTest::newRow("second on same server") << "Outro" << QJsonValue("true") << 1 << 422
                                               << "Você já tem um personagem neste servidor.";
        QTest::newRow("nickname taken, other case") << "RIVAL" << QJsonValue("true") << 2 << 422
                                                    << "Este apelido já está sendo usado. Escolha outro.";
        QTest::newRow("unknown server") << "Zeca" << QJsonValue("true") << 77 << 422 << "Servidor desconhecido.";
    }
    void createCharacter()
    {
        QFETCH(QString, nickname);
        QFETCH(QJsonValue, sex);
        QFETCH(int, area);
        QFETCH(int, status);
        QFETCH(QString, error);
        // Another player already holds "Rival" on server 2; demo has its character on server 1.
        f->post("registerMB", QJsonObject{{"username", "rival"}, {"email", "r@exemplo.com"}, {"password", "segredo123"}});
        const auto [rivalToken, rivalHash] = f->login("rival", "segredo123");
        // The setup is checked too: if the rival's character were not created, the row with the
        // taken nickname would fail for a reason that is hard to see.
        QCOMPARE(f->post("createCharacter", QJsonObject{{"user", rivalHash}, {"nickname", "Rival"}, {"sex", "true"},
                                                        {"areaId", 2}, {"token", rivalToken}})
                     .status,
                 200);
        const auto [token, uhash] = f->login();
        const HttpResult r = f->post("createCharacter", QJsonObject{{"user", uhash}, {"nickname", nickname},
                                                                    {"sex", sex}, {"areaId", area}, {"token", token}});
        QCOMPARE(r.status, status);
        QCOMPARE(r.json.value("error").toString(), error);
        if (status == 200)
            QCOMPARE(r.json.value("code").toString(), QString("0"));
        // Reads the result back through the character list of server 2. An accepted name must be
        // stored there in trimmed form, so "  Ana  " is looked up as NickName="Ana", and a refused
        // one must not show up in demo's list.
        const QByteArray list = f->get(QString("/servidores/2/LoginSelectList.ashx?username=%1").arg(uhash)).body;
        QCOMPARE(list.contains("NickName=\"" + nickname.trimmed().toUtf8() + "\""), status == 200);
    }

    // A character is not created when the token is wrong: the list is read again after the 401,
    // since the status alone would not prove that nothing was written.
    void createCharacterWithBadToken()
    {
        const auto [token, uhash] = f->login();
        const HttpResult r = f->post("createCharacter", QJsonObject{{"user", uhash}, {"nickname", "Zeca"},
                                                                    {"sex", "true"}, {"areaId", 2}, {"token", "x" + token}});
        QCOMPARE(r.status, 401);
        QVERIFY(!f->get(QString("/servidores/2/LoginSelectList.ashx?username=%1").arg(uhash)).body.contains("Zeca"));
    }

    // These bodies have the wrong shape and get 400, while well-formed bodies with unacceptable
    // values get 422 in the tests above. They are sent as raw bytes because several of them are
    // not JSON at all.
    void malformedBody_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << "login" << QByteArray("email=demo&password=demo1234");
        QTest::newRow("empty") << "login" << QByteArray();
        QTest::newRow("array") << "login" << QByteArray("[\"demo\",\"demo1234\"]");
        QTest::newRow("null") << "server" << QByteArray("null");
        QTest::newRow("truncated") << "login" << QByteArray("{\"email\":\"demo\",\"pass");
        QTest::newRow("missing key") << "login" << QByteArray("{\"email\":\"demo\"}");
        QTest::newRow("null value") << "login" << QByteArray("{\"email\":null,\"password\":\"x\"}");
        // Numbers are not converted to text: a 5 in place of an e-mail is an error of type, not an
        // unknown user.
        QTest::newRow("number for text") << "login" << QByteArray("{\"email\":5,\"password\":\"demo1234\"}");
        QTest::newRow("text version") << "server" << QByteArray("{\"version\":\"8\"}");
        // A fractional version is refused rather than cut down to 8, which would have passed.
        QTest::newRow("fractional version") << "server" << QByteArray("{\"version\":8.5}");
        QTest::newRow("list for name") << "registerMB"
                                       << QByteArray("{\"username\":[\"a\"],\"email\":\"a@b.com\",\"password\":\"12345678\"}");
        QTest::newRow("object area") << "createKey" << QByteArray("{\"username\":\"u\",\"areaId\":{},\"token\":\"t\"}");
        // An area may come as text, but only if that text is a number; a path must not get through
        // to the server lookup.
        QTest::newRow("path in area") << "createKey" << QByteArray("{\"username\":\"u\",\"areaId\":\"../1\",\"token\":\"t\"}");
        QTest::newRow("number sex") << "createCharacter"
                                    << QByteArray("{\"user\":\"u\",\"nickname\":\"n\",\"sex\":1,\"areaId\":1,\"token\":\"t\"}");
    }
    void malformedBody()
    {
        QFETCH(QString, route);
        QFETCH(QByteArray, body);
        const HttpResult r = f->post(route, body);
        QCOMPARE(r.status, 400);
        // The answer's body is printed on failure, as the row name alone does not show what the
        // site said.
        QVERIFY2(r.json.value("error").toString().startsWith("Pedido inválido"), r.body.constData());
        QCOMPARE(f->post("server", QJsonObject{{"version", 8}}).status, 200);  // still serving
    }

    // A route that does not exist gives 404, while an existing one called with the wrong method
    // gives 405. post() takes the bare route name and get() the whole path.
    void unknownRouteAndWrongMethod()
    {
        QCOMPARE(f->post("nada", QJsonObject{}).status, 404);
        const HttpResult r = f->get("/api/login");
        QCOMPARE(r.status, 405);
        QVERIFY(!r.json.value("error").toString().isEmpty());
    }

    void loginAndRegistrationAreRateLimited()
    {
        // The first site is destroyed before the second is built. Without this, the assignment
        // below would construct the new fixture while the old one is still running.
        f.reset();
        SiteConfig c = SiteFixture::testConfig();
        c.attempts = 3;
        c.windowSeconds = 60;
        f = std::make_unique<SiteFixture>(c);
        // Three failures use up the allowance of three attempts, and each still gets the ordinary
        // 422.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f->post("login", QJsonObject{{"email", "demo"}, {"password", "errada"}}).status, 422);
        // The fourth attempt has the right password and is refused all the same, so the count
        // takes effect whatever the credentials are.
        const HttpResult limited = f->post("login", QJsonObject{{"email", "demo"}, {"password", "demo1234"}});
        QCOMPARE(limited.status, 429);
        QVERIFY(limited.json.value("error").toString().contains("tentativas"));
        // Registration has its own count.
        QCOMPARE(f->post("registerMB", QJsonObject{{"username", "novato"}, {"email", "n@exemplo.com"},
                                                   {"password", "segredo123"}})
                     .status,
                 200);
        // The window is 60 * 1000 = 60000 ms. At 59999 the login is still refused, and one
        // millisecond later it works, which also shows that refused calls do not prolong the wait.
        f->rt.clock.advance(59999);
        QCOMPARE(f->post("login", QJsonObject{{"email", "demo"}, {"password", "demo1234"}}).status, 429);
        f->rt.clock.advance(1);
        QCOMPARE(f->post("login", QJsonObject{{"email", "demo"}, {"password", "demo1234"}}).status, 200);
    }

    // Collects a password, a token and a key from real calls, then searches the database files and
    // the log for each of them as plain text.
    void passwordsAndTokensAreNeverStoredOrLoggedInClear()
    {
        const QString password = "Senha-Secreta-42";
        QCOMPARE(f->post("registerMB", QJsonObject{{"username", "novato"}, {"email", "n@exemplo.com"},
                                                   {"password", password}})
                     .status,
                 200);
        const auto [token, uhash] = f->login("novato", password);
        const QString key = f->post("createKey", keyBody(uhash, 1, token)).json.value("key").toString();
        // An empty token or key would make the searches below meaningless, since any text contains
        // the empty string.
        QVERIFY(!token.isEmpty() && !key.isEmpty());
        const QString dbPath = f->site->databasePath();
        // The site is stopped before its files are read, so that it is no longer writing to them.
        f->site->stop();
        QByteArray stored;
        // SQLite may keep recent writes in the -wal file instead of the main one, so all three are
        // searched. The side files can be gone after a normal close, and a file that does not open
        // is passed over.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            QFile file(dbPath + suffix);
            if (file.open(QIODevice::ReadOnly))
                stored += file.readAll();
        }
        // Guards against an empty pass: had nothing been read, none of the secrets would be found
        // either.
        QVERIFY(stored.size() > 0);
        for (const QString& secret : {password, token, key}) {
            QVERIFY2(!stored.contains(secret.toUtf8()), qPrintable(secret));
            QVERIFY(!f->logLines.join('\n').contains(secret));
        }
        {
            // The connection has its own name to keep it apart from others in the process. The
            // inner block makes the query and the handle go out of scope before removeDatabase(),
            // which Qt requires if the connection is not to be reported as still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
            db.setDatabaseName(dbPath);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // A fresh query stands before its first row, so next() has to succeed before value(0)
            // can be read.
            QVERIFY(q.exec("SELECT pass_hash FROM users WHERE username = 'novato'") && q.next());
            // The prefix names the Argon2id algorithm in the usual encoded form, where parameters
            // and salt stand beside the hash in one text.
            QVERIFY(q.value(0).toString().startsWith("$argon2id$"));
        }
        QSqlDatabase::removeDatabase("peek");
    }

    void accountsSurviveARestart()
    {
        QCOMPARE(f->post("registerMB", QJsonObject{{"username", "novato"}, {"email", "n@exemplo.com"},
                                                   {"password", "segredo123"}})
                     .status,
                 200);
        // The hash is taken before the stop because it is compared after the restart: a demo
        // account created anew could be given a different one.
        const QString demoHash = f->login().second;
        f->site->stop();
        f->start(SiteFixture::testConfig());
        QVERIFY(!f->login("novato", "segredo123").first.isEmpty());
        QCOMPARE(f->login().second, demoHash);  // the demo account is not created twice
    }

    // A file under the database's name that is not a database must make the start fail with an
    // error naming it, and must keep its content instead of being replaced.
    void foreignDatabaseFileIsRefusedAndKept()
    {
        f.reset();
        TestRuntime rt;
        const QString dir = rt.path("dados");
        QDir().mkpath(dir);
        // The text is 29 bytes long and is written 100 times, so the file holds 2900 bytes and
        // does not begin with an SQLite header.
        const QByteArray junk("isto nao e um banco de dados\n", 29);
        {
            // The block closes the file, and so flushes it, before the site tries to open it.
            QFile file(dir + "/site.sqlite");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(junk.repeated(100));
        }
        SiteOptions o;
        // Port 0 lets the system choose a free port, so the test cannot collide with another
        // listener.
        o.port = 0;
        o.dataDir = dir;
        o.config = SiteFixture::testConfig();
        o.log = [](const QString&) {};
        Site site;
        QString error;
        QVERIFY(!site.start(o, error));
        QVERIFY(error.contains("site.sqlite"));
        QFile file(dir + "/site.sqlite");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), junk.repeated(100));
    }
};

QTEST_MAIN(SiteApiTest)
#include "tst_site_api.moc"
