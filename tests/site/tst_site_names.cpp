#include "SiteFixture.h"
#include "common/NameRules.h"
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
const QString SIGNS = QStringLiteral("O nome de usuário não pode ter os sinais <, > e @.");
const QString TAKEN = QStringLiteral("Este nome de usuário já está sendo utilizado.");
const QString NICK_SIGNS = QStringLiteral("O apelido não pode ter os sinais < e >.");
const QString NICK_TAKEN = QStringLiteral("Este apelido já está sendo usado. Escolha outro.");
}

class SiteNamesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;

    // Raw JSON, so escapes such as a lone surrogate reach the site as sent.
    HttpResult registerRaw(const QByteArray& nameJson, const QByteArray& emailJson = "\"x@exemplo.com\"")
    {
        return f->post("registerMB", "{\"username\":\"" + nameJson + "\",\"email\":" + emailJson
                                         + ",\"password\":\"segredo123\"}");
    }

private slots:
    void init()
    {
        f = std::make_unique<SiteFixture>();
        for (const char* name : {"Marta", "José"}) {
            QCOMPARE(f->post("registerMB", QJsonObject{{"username", QString::fromUtf8(name)},
                                                       {"email", QString::fromUtf8(name).toLower() + "@exemplo.com"},
                                                       {"password", "segredo123"}})
                         .status,
                     200);
        }
    }
    void cleanup() { f.reset(); }

    void registration_data()
    {
        QTest::addColumn<QByteArray>("name");  // JSON string contents
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("full-width Latin") << QByteArray("\\uff2d\\uff41\\uff52\\uff54\\uff41") << 422 << TAKEN;
        QTest::newRow("Cyrillic a") << QByteArray("M\\u0430rt\\u0430") << 422 << TAKEN;
        QTest::newRow("Cyrillic capitals") << QByteArray("\\u041c\\u0410RT\\u0410") << 422 << TAKEN;
        QTest::newRow("Greek capitals") << QByteArray("\\u039c\\u0391RT\\u0391") << 422 << TAKEN;
        QTest::newRow("NFD of a stored NFC name") << QByteArray("Jose\\u0301") << 422 << TAKEN;
        QTest::newRow("format char outside the basic plane") << QByteArray("demo\\udb40\\udc20") << 422 << SIGNS;
        QTest::newRow("zero-width joiner") << QByteArray("de\\u200dmo") << 422 << SIGNS;
        QTest::newRow("lone high surrogate") << QByteArray("nov\\ud800ato") << 422 << SIGNS;
        QTest::newRow("lone low surrogate") << QByteArray("nov\\udc00ato") << 422 << SIGNS;
        QTest::newRow("U+FFFE") << QByteArray("novato\\ufffe") << 422 << SIGNS;
        QTest::newRow("U+FFFF") << QByteArray("novato\\uffff") << 422 << SIGNS;
        QTest::newRow("line separator inside") << QByteArray("nov\\u2028ato") << 422 << SIGNS;
        QTest::newRow("paragraph separator inside") << QByteArray("nov\\u2029ato") << 422 << SIGNS;
        QTest::newRow("private use") << QByteArray("novato\\ue000") << 422 << SIGNS;
        QTest::newRow("unassigned") << QByteArray("novato\\u0378") << 422 << SIGNS;
        QTest::newRow("control") << QByteArray("novato\\u0007") << 422 << SIGNS;
        QTest::newRow("accented letters") << QByteArray("Jo\\u00e3ozinho") << 200 << "";
        QTest::newRow("a Cyrillic name of its own") << QByteArray("\\u0414\\u043c\\u0438\\u0442\\u0440\\u0438\\u0439")
                                                     << 200 << "";
        QTest::newRow("20 letters outside the basic plane") << QByteArray("\\ud83d\\ude00").repeated(20) << 200 << "";
        QTest::newRow("21 letters outside the basic plane") << QByteArray("\\ud83d\\ude00").repeated(21) << 422
                                                             << "O nome de usuário precisa ter de 3 a 20 letras.";
        QTest::newRow("3 letters as NFD, 6 code points") << QByteArray("a\\u0301e\\u0301o\\u0301") << 200 << "";
    }
    void registration()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, status);
        QFETCH(QString, error);
        const HttpResult r = registerRaw(name);
        QCOMPARE(r.status, status);
        QCOMPARE(r.json.value("error").toString(), error);
    }

    void storedInNfcAndFoundEitherWay()
    {
        const QString nfd = QString::fromUtf8("Cafe\xcc\x81");
        QCOMPARE(f->post("registerMB", QJsonObject{{"username", nfd}, {"email", "cafe@exemplo.com"},
                                                   {"password", "segredo123"}})
                     .status,
                 200);
        const QString name = f->post("login", QJsonObject{{"email", nfd}, {"password", "segredo123"}})
                                 .json.value("user").toObject().value("name").toString();
        QCOMPARE(name, nfd.normalized(QString::NormalizationForm_C));
        QVERIFY(!f->login(nfd.normalized(QString::NormalizationForm_C), "segredo123").first.isEmpty());
    }

    void emailWithNulIsRefused()
    {
        const HttpResult r = registerRaw("novato", "\"nov\\u0000ato@exemplo.com\"");
        QCOMPARE(r.status, 422);
        QCOMPARE(r.json.value("error").toString(), QString("E-mail inválido. Exemplo: jogador@exemplo.com"));
    }

    void characters_data()
    {
        QTest::addColumn<QByteArray>("nickname");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("Cyrillic i") << QByteArray("R\\u0456val") << 422 << NICK_TAKEN;
        QTest::newRow("full-width") << QByteArray("\\uff32\\uff49\\uff56\\uff41\\uff4c") << 422 << NICK_TAKEN;
        QTest::newRow("zero-width space") << QByteArray("Ri\\u200bval") << 422 << NICK_SIGNS;
        QTest::newRow("tag char outside the basic plane") << QByteArray("Rival\\udb40\\udc20") << 422 << NICK_SIGNS;
        QTest::newRow("lone surrogate") << QByteArray("Ri\\ud800val") << 422 << NICK_SIGNS;
        QTest::newRow("14 letters as NFD") << QByteArray("A\\u0303").repeated(14) << 200 << "";
        QTest::newRow("15 letters as NFD") << QByteArray("A\\u0303").repeated(15) << 422
                                           << "O apelido pode ter no máximo 14 letras.";
    }
    void characters()
    {
        QFETCH(QByteArray, nickname);
        QFETCH(int, status);
        QFETCH(QString, error);
        const auto [martaToken, martaHash] = f->login("Marta", "segredo123");
        QCOMPARE(f->post("createCharacter", QJsonObject{{"user", martaHash}, {"nickname", "Rival"}, {"sex", "true"},
                                                        {"areaId", 2}, {"token", martaToken}})
                     .status,
                 200);
        const auto [token, uhash] = f->login();
        const HttpResult r = f->post("createCharacter", "{\"user\":\"" + uhash.toUtf8() + "\",\"nickname\":\"" + nickname
                                                            + "\",\"sex\":\"true\",\"areaId\":2,\"token\":\""
                                                            + token.toUtf8() + "\"}");
        QCOMPARE(r.status, status);
        QCOMPARE(r.json.value("error").toString(), error);
    }

    void accountsStoredBeforeKeepWorking()
    {
        // A file from before the look-alike keys: an NFD name, no key, and a
        // look-alike pair that both stay usable.
        const QString dbPath = f->site->databasePath();
        const QString nfd = QString::fromUtf8("Andre\xcc\x81");
        QCOMPARE(f->post("registerMB", QJsonObject{{"username", "Velho"}, {"email", "v@exemplo.com"},
                                                   {"password", "segredo123"}})
                     .status,
                 200);
        f->site->stop();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
            db.setDatabaseName(dbPath);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("UPDATE users SET name_key = NULL"));
            q.prepare("UPDATE users SET username = ? WHERE username = 'Velho'");
            q.addBindValue(nfd);
            QVERIFY(q.exec());
            q.prepare("INSERT INTO users (username, email, pass_hash, u_hash, created) SELECT ?, 'w@exemplo.com',"
                      " pass_hash, 'abcd', created FROM users WHERE email = 'v@exemplo.com'");
            q.addBindValue(QString::fromUtf8("M\xd0\xb0rta"));  // Cyrillic a beside the Latin "Marta"
            QVERIFY(q.exec());
        }
        QSqlDatabase::removeDatabase("old");
        f->start(SiteFixture::testConfig());
        QVERIFY(!f->login(nfd, "segredo123").first.isEmpty());
        QVERIFY(!f->login(QString::fromUtf8("M\xd0\xb0rta"), "segredo123").first.isEmpty());
        QVERIFY(!f->login("Marta", "segredo123").first.isEmpty());
        QCOMPARE(f->post("registerMB", QJsonObject{{"username", nfd.normalized(QString::NormalizationForm_C)},
                                                   {"email", "novo@exemplo.com"}, {"password", "segredo123"}})
                     .json.value("error").toString(),
                 TAKEN);
    }
};

QTEST_MAIN(SiteNamesTest)
#include "tst_site_names.moc"
