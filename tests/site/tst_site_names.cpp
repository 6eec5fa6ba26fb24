/*
 * Posts user names, e-mails and nicknames to a running site and checks which it accepts and with
 * which message it refuses the others. Qt Test calls init before each table row, so a row starts
 * with Marta and José registered beside the fixture's demo account, and what one row registers is
 * gone for the next. The tables hold the inside of JSON strings, which the helpers paste into the
 * request unchanged. The last two tests stop the site, turn its SQLite file into an older form and
 * start it again, so logins and refusals must outlive that change.
 */
#include "SiteFixture.h"
#include "common/NameRules.h"
#include <QSqlDatabase>
#include <QSqlQuery>

namespace {
// Refusals of a name share status 422, so only the text tells which rule answered. The tests
// compare it whole: a change of wording on the site needs the same change here.
const QString SIGNS = QStringLiteral("O nome de usuário não pode ter os sinais <, > e @.");
const QString TAKEN = QStringLiteral("Este nome de usuário já está sendo utilizado.");
const QString NICK_SIGNS = QStringLiteral("O apelido não pode ter os sinais < e >.");
const QString NICK_TAKEN = QStringLiteral("Este apelido já está sendo usado. Escolha outro.");
const QString INVISIBLE = QStringLiteral("O nome não pode ter caracteres invisíveis.");
const QString UNUSABLE = QStringLiteral("O nome tem caracteres que não podem ser usados.");
const QString MIXED = QStringLiteral("O nome não pode misturar letras de alfabetos diferentes.");
const QString NICK_INVISIBLE = QStringLiteral("O apelido não pode ter caracteres invisíveis.");
const QString NICK_UNUSABLE = QStringLiteral("O apelido tem caracteres que não podem ser usados.");
const QString NICK_MIXED = QStringLiteral("O apelido não pode misturar letras de alfabetos diferentes.");
const QString EMAIL_TAKEN = QStringLiteral("Este e-mail já está sendo utilizado.");
}

// A failing QCOMPARE or QVERIFY returns only from the function it stands in. A failure inside init
// also makes Qt Test skip the row that init was preparing.
class SiteNamesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;

    // Raw JSON, so escapes such as a lone surrogate reach the site as sent.
    HttpResult registerRaw(const QByteArray& nameJson, const QByteArray& emailJson = "\"x@exemplo.com\"")
    {
        // The two arguments are quoted differently: the name gets its quotes here, while the
        // e-mail must bring its own. Nothing is escaped, so a bare quote or backslash in either
        // would change the JSON itself.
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

    // Where a name breaks two rules, the expected message also fixes which one answers. A Latin
    // name with Cyrillic letters that looks like Marta must get the mixing message, not the taken
    // one.
    void registration_data()
    {
        QTest::addColumn<QString>("existing");  // registered first, beside Marta, José and demo
        QTest::addColumn<QByteArray>("name");   // JSON string contents
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("lower case") << "" << QByteArray("marta") << 422 << TAKEN;
        QTest::newRow("capitals") << "" << QByteArray("MARTA") << 422 << TAKEN;
        // U+3000 is the ideographic space, so trimming has to know more than the ASCII space. What
        // remains is Marta, which is taken.
        QTest::newRow("spaces at the ends") << "" << QByteArray("  Marta \\u3000") << 422 << TAKEN;
        // These are the full-width forms of M, a, r, t and a. They match Marta only once
        // compatibility forms are folded to plain letters.
        QTest::newRow("full-width Latin") << "" << QByteArray("\\uff2d\\uff41\\uff52\\uff54\\uff41") << 422 << TAKEN;
        // An e followed by the combining acute U+0301 is the same text as the single letter é, so
        // this is José again in other code points.
        QTest::newRow("NFD of a stored NFC name") << "" << QByteArray("Jose\\u0301") << 422 << TAKEN;
        // Side by side, r and n read as m, so derno looks like demo. One letter is matched by two
        // here, so a comparison letter by letter would miss it.
        QTest::newRow("rn for m") << "" << QByteArray("derno") << 422 << TAKEN;
        QTest::newRow("0 for o") << "" << QByteArray("dem0") << 422 << TAKEN;
        // Needs a name with an l to collide with, so Lula is registered first. The next row uses
        // the same name for a capital I.
        QTest::newRow("1 for l") << "Lula" << QByteArray("1ula") << 422 << TAKEN;
        QTest::newRow("I for l") << "Lula" << QByteArray("Iula") << 422 << TAKEN;
        // All four letters are Cyrillic, so the rule against mixing has nothing to object to. Only
        // the comparison of look-alikes can refuse it, as a double of Pepe.
        QTest::newRow("Cyrillic word for a Latin one") << "Pepe" << QByteArray("\\u0420\\u0435\\u0440\\u0435") << 422
                                                       << TAKEN;
        QTest::newRow("Cyrillic a") << "" << QByteArray("M\\u0430rt\\u0430") << 422 << MIXED;
        QTest::newRow("Cyrillic capitals") << "" << QByteArray("\\u041c\\u0410RT\\u0410") << 422 << MIXED;
        QTest::newRow("Greek capitals") << "" << QByteArray("\\u039c\\u0391RT\\u0391") << 422 << MIXED;
        QTest::newRow("Armenian o") << "" << QByteArray("dem\\u0585") << 422 << MIXED;
        QTest::newRow("Armenian h") << "Hugo" << QByteArray("\\u0570ugo") << 422 << MIXED;
        // Small capitals that read as DEMO. They are Latin letters, so the mixing rule can't catch
        // them and they are refused as characters that can't be used.
        QTest::newRow("small capitals") << "" << QByteArray("\\u1d05\\u1d07\\u1d0d\\u1d0f") << 422 << UNUSABLE;
        QTest::newRow("Latin alpha") << "" << QByteArray("M\\u0251rt\\u0251") << 422 << UNUSABLE;
        // U+034F shows nothing but makes the string differ from demo. The answer must name the
        // invisible character, not say that the name is taken.
        QTest::newRow("combining grapheme joiner") << "" << QByteArray("de\\u034fmo") << 422 << INVISIBLE;
        QTest::newRow("variation selector") << "" << QByteArray("demo\\ufe00") << 422 << INVISIBLE;
        // Unicode classes the Hangul filler as a letter, and the Braille blank of the next row as
        // a symbol. A check that looks only for control, format and space categories would let
        // both through.
        QTest::newRow("Hangul filler") << "" << QByteArray("demo\\u3164") << 422 << INVISIBLE;
        QTest::newRow("Braille blank") << "" << QByteArray("demo\\u2800") << 422 << INVISIBLE;
        // Three blanks meet the minimum of three letters, so length alone would not refuse this
        // name.
        QTest::newRow("only Braille blanks") << "" << QByteArray("\\u2800\\u2800\\u2800") << 422 << INVISIBLE;
        // The surrogate pair stands for one code point: 0x10000 + (0x340 << 10) + 0x20 = U+E0020,
        // a tag character. Looking at the two halves one by one would show surrogates, not an
        // invisible character.
        QTest::newRow("format char outside the basic plane") << "" << QByteArray("demo\\udb40\\udc20") << 422
                                                             << INVISIBLE;
        QTest::newRow("zero-width joiner") << "" << QByteArray("de\\u200dmo") << 422 << INVISIBLE;
        QTest::newRow("right-to-left override") << "" << QByteArray("de\\u202emo") << 422 << INVISIBLE;
        // The separator stands between letters because one at an end could be trimmed away like
        // the spaces above, and the name would then pass.
        QTest::newRow("line separator inside") << "" << QByteArray("nov\\u2028ato") << 422 << INVISIBLE;
        QTest::newRow("paragraph separator inside") << "" << QByteArray("nov\\u2029ato") << 422 << INVISIBLE;
        QTest::newRow("control") << "" << QByteArray("novato\\u0007") << 422 << INVISIBLE;
        // A high surrogate with no low one after it is not a character. The next row has the
        // opposite half alone.
        QTest::newRow("lone high surrogate") << "" << QByteArray("nov\\ud800ato") << 422 << UNUSABLE;
        QTest::newRow("lone low surrogate") << "" << QByteArray("nov\\udc00ato") << 422 << UNUSABLE;
        // U+FFFE and U+FFFF are noncharacters: Unicode will never assign them, unlike U+0378
        // below, which is merely unassigned. That row holds as long as the Unicode tables in use
        // leave U+0378 free.
        QTest::newRow("U+FFFE") << "" << QByteArray("novato\\ufffe") << 422 << UNUSABLE;
        QTest::newRow("U+FFFF") << "" << QByteArray("novato\\uffff") << 422 << UNUSABLE;
        QTest::newRow("private use") << "" << QByteArray("novato\\ue000") << 422 << UNUSABLE;
        QTest::newRow("unassigned") << "" << QByteArray("novato\\u0378") << 422 << UNUSABLE;
        QTest::newRow("at sign") << "" << QByteArray("nov@to") << 422 << SIGNS;
        QTest::newRow("accented letters") << "" << QByteArray("Jo\\u00e3ozinho") << 200 << "";
        QTest::newRow("a space inside") << "" << QByteArray("Jo\\u00e3o Silva") << 200 << "";
        // Reads Дмитрий. A name wholly in one other alphabet is welcome; only mixing alphabets or
        // looking like a registered name is refused.
        QTest::newRow("a Cyrillic name of its own") << "" << QByteArray("\\u0414\\u043c\\u0438\\u0442\\u0440\\u0438\\u0439")
                                                     << 200 << "";
        // One letter away from demo, but n alone is not a look-alike of m. This row guards against
        // a comparison that folds too much.
        QTest::newRow("a letter apart") << "" << QByteArray("deno") << 200 << "";
        // Each pair is the one code point U+1F600, so twenty of them take 40 UTF-16 units. A limit
        // measured with QString::size() would refuse this row; the next one shows that the 21st
        // letter is the first too many.
        QTest::newRow("20 letters outside the basic plane") << "" << QByteArray("\\ud83d\\ude00").repeated(20) << 200 << "";
        QTest::newRow("21 letters outside the basic plane") << "" << QByteArray("\\ud83d\\ude00").repeated(21) << 422
                                                             << "O nome de usuário precisa ter de 3 a 20 letras.";
        // The six code points compose to á, é and ó, exactly the minimum of three letters.
        QTest::newRow("3 letters as NFD, 6 code points") << "" << QByteArray("a\\u0301e\\u0301o\\u0301") << 200 << "";
    }
    void registration()
    {
        QFETCH(QString, existing);
        QFETCH(QByteArray, name);
        QFETCH(int, status);
        QFETCH(QString, error);
        // The earlier account gets an e-mail of its own. With the default address of registerRaw
        // the second registration could be refused for the e-mail and hide the answer about the
        // name.
        if (!existing.isEmpty())
            QCOMPARE(registerRaw(existing.toUtf8(), "\"antes@exemplo.com\"").status, 200);
        const HttpResult r = registerRaw(name);
        // The message is compared before the status, so a failing row reports what the site said
        // and not just a number.
        QCOMPARE(r.json.value("error").toString(), error);
        QCOMPARE(r.status, status);
    }

    // There is no status column: emails() derives it, 422 where a message is expected and 200
    // where none is.
    void emails_data()
    {
        QTest::addColumn<QByteArray>("email");  // beside marta@exemplo.com
        QTest::addColumn<QString>("error");
        QTest::newRow("capitals") << QByteArray("MARTA@Exemplo.com") << EMAIL_TAKEN;
        QTest::newRow("rn for m") << QByteArray("rnarta@exemplo.com") << EMAIL_TAKEN;
        QTest::newRow("Cyrillic a") << QByteArray("m\\u0430rta@exemplo.com") << "O e-mail não pode misturar letras de alfabetos diferentes.";
        // The name before the @ is plain Latin here, so the domain has to be checked for mixed
        // alphabets as well.
        QTest::newRow("Cyrillic e in the domain") << QByteArray("nova@ex\\u0435mplo.com") << "O e-mail não pode misturar letras de alfabetos diferentes.";
        QTest::newRow("zero-width space") << QByteArray("marta\\u200b@exemplo.com") << "O e-mail não pode ter caracteres invisíveis.";
        // The doubled backslash keeps the escape as six plain characters in the C++ string, so the
        // QByteArray is not cut short. The NUL comes into being only when the site parses the
        // JSON.
        QTest::newRow("NUL") << QByteArray("nov\\u0000ato@exemplo.com") << "O e-mail não pode ter caracteres invisíveis.";
        // Latin before the @ and Cyrillic after it is accepted, so mixing is judged within the
        // parts of an address and not across the whole of it.
        QTest::newRow("a Cyrillic domain of its own") << QByteArray("marta@\\u043f\\u043e\\u0447\\u0442\\u0430.\\u0440\\u0444") << "";
    }
    void emails()
    {
        QFETCH(QByteArray, email);
        QFETCH(QString, error);
        // The name novata collides with none of the registered accounts, which leaves the e-mail
        // as the only reason for a refusal.
        const HttpResult r = registerRaw("novata", "\"" + email + "\"");
        QCOMPARE(r.json.value("error").toString(), error);
        QCOMPARE(r.status, error.isEmpty() ? 200 : 422);
    }

    void storedInNfcAndFoundEitherWay()
    {
        // The bytes CC 81 are U+0301 in UTF-8, so this is Cafe plus a combining accent: five code
        // points that compose to four.
        const QString nfd = QString::fromUtf8("Cafe\xcc\x81");
        QCOMPARE(f->post("registerMB", QJsonObject{{"username", nfd}, {"email", "cafe@exemplo.com"},
                                                   {"password", "segredo123"}})
                     .status,
                 200);
        // The login takes a user name in its email field. It is given the decomposed form, and the
        // name in the answer shows which form was stored.
        const QString name = f->post("login", QJsonObject{{"email", nfd}, {"password", "segredo123"}})
                                 .json.value("user").toObject().value("name").toString();
        QCOMPARE(name, nfd.normalized(QString::NormalizationForm_C));
        QVERIFY(!f->login(nfd.normalized(QString::NormalizationForm_C), "segredo123").first.isEmpty());
    }

    // The rules match those for user names, with messages of their own and an upper limit of 14
    // letters.
    void characters_data()
    {
        QTest::addColumn<QByteArray>("nickname");  // beside Rival on the same server
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("lower case") << QByteArray("rival") << 422 << NICK_TAKEN;
        QTest::newRow("full-width") << QByteArray("\\uff32\\uff49\\uff56\\uff41\\uff4c") << 422 << NICK_TAKEN;
        QTest::newRow("1 for l") << QByteArray("Riva1") << 422 << NICK_TAKEN;
        QTest::newRow("I for l") << QByteArray("RivaI") << 422 << NICK_TAKEN;
        QTest::newRow("Cyrillic i") << QByteArray("R\\u0456val") << 422 << NICK_MIXED;
        QTest::newRow("Armenian l") << QByteArray("Riva\\u056c") << 422 << NICK_MIXED;
        QTest::newRow("small capitals") << QByteArray("\\u0280\\u026a\\u1d20\\u1d00\\u029f") << 422 << NICK_UNUSABLE;
        QTest::newRow("Latin alpha") << QByteArray("Riv\\u0251l") << 422 << NICK_UNUSABLE;
        QTest::newRow("zero-width space") << QByteArray("Ri\\u200bval") << 422 << NICK_INVISIBLE;
        QTest::newRow("combining grapheme joiner") << QByteArray("Ri\\u034fval") << 422 << NICK_INVISIBLE;
        QTest::newRow("variation selector") << QByteArray("Rival\\ufe0f") << 422 << NICK_INVISIBLE;
        // The filler stands alone here, so the nickname would look completely empty.
        QTest::newRow("Hangul filler") << QByteArray("\\u3164") << 422 << NICK_INVISIBLE;
        QTest::newRow("Braille blank") << QByteArray("Rival\\u2800") << 422 << NICK_INVISIBLE;
        QTest::newRow("tag char outside the basic plane") << QByteArray("Rival\\udb40\\udc20") << 422 << NICK_INVISIBLE;
        QTest::newRow("lone surrogate") << QByteArray("Ri\\ud800val") << 422 << NICK_UNUSABLE;
        QTest::newRow("a letter apart") << QByteArray("Rivas") << 200 << "";
        // A with U+0303 composes to Ã, so 28 code points count as 14 letters and just fit. The
        // next row has 30, which make 15.
        QTest::newRow("14 letters as NFD") << QByteArray("A\\u0303").repeated(14) << 200 << "";
        QTest::newRow("15 letters as NFD") << QByteArray("A\\u0303").repeated(15) << 422
                                           << "O apelido pode ter no máximo 14 letras.";
    }
    void characters()
    {
        QFETCH(QByteArray, nickname);
        QFETCH(int, status);
        QFETCH(QString, error);
        // Rival belongs to Marta and the candidate is sent by the demo account, so nicknames are
        // compared across accounts.
        const auto [martaToken, martaHash] = f->login("Marta", "segredo123");
        QCOMPARE(f->post("createCharacter", QJsonObject{{"user", martaHash}, {"nickname", "Rival"}, {"sex", "true"},
                                                        {"areaId", 2}, {"token", martaToken}})
                     .status,
                 200);
        const auto [token, uhash] = f->login();
        // Built by hand because QJsonObject would escape the backslashes again, and the site would
        // then receive the text of an escape in place of the character.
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
        // The site is stopped before its database is edited, so the changes below don't compete
        // with its own connection. The path was read beforehand, while the site was running.
        f->site->stop();
        {
            // The inner block ends the life of db and q before removeDatabase is called. Qt warns
            // that a connection is still in use if a QSqlDatabase or QSqlQuery on it is alive at
            // that point.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
            db.setDatabaseName(dbPath);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("UPDATE users SET name_key = NULL"));
            // Writing straight to the table goes round the composing that registration does, so
            // the decomposed name is really what the file holds.
            q.prepare("UPDATE users SET username = ? WHERE username = 'Velho'");
            q.addBindValue(nfd);
            QVERIFY(q.exec());
            // The password hash is copied from Velho, so segredo123 opens this account too. It
            // needs its own e-mail and u_hash to stand as a separate user.
            q.prepare("INSERT INTO users (username, email, pass_hash, u_hash, created) SELECT ?, 'w@exemplo.com',"
                      " pass_hash, 'abcd', created FROM users WHERE email = 'v@exemplo.com'");
            q.addBindValue(QString::fromUtf8("M\xd0\xb0rta"));  // Cyrillic a beside the Latin "Marta"
            QVERIFY(q.exec());
        }
        QSqlDatabase::removeDatabase("old");
        f->start(SiteFixture::testConfig());
        QVERIFY(!f->login(nfd, "segredo123").first.isEmpty());
        // Registration would refuse this name for mixing alphabets, but an account that already
        // has it must still log in, and to the same extent as the Latin Marta beside it.
        QVERIFY(!f->login(QString::fromUtf8("M\xd0\xb0rta"), "segredo123").first.isEmpty());
        QVERIFY(!f->login("Marta", "segredo123").first.isEmpty());
        // The e-mail is new, so only the name can be refused. That takes a key for the stored
        // decomposed name, though the file was left without one.
        QCOMPARE(f->post("registerMB", QJsonObject{{"username", nfd.normalized(QString::NormalizationForm_C)},
                                                   {"email", "novo@exemplo.com"}, {"password", "segredo123"}})
                     .json.value("error").toString(),
                 TAKEN);
    }

    void keysOfAnOlderFileAreMadeAgain()
    {
        // A file from the site before: one key per name, made another way (the
        // plain folded name), and no record of how keys were made.
        const auto [token, uhash] = f->login("Marta", "segredo123");
        // Mimi is chosen for its two m's: rnirni, tried at the end, reads the same once each rn is
        // taken for an m.
        QCOMPARE(f->post("createCharacter", QJsonObject{{"user", uhash}, {"nickname", "Mimi"}, {"sex", "true"},
                                                        {"areaId", 2}, {"token", token}})
                     .status,
                 200);
        const QString dbPath = f->site->databasePath();
        f->site->stop();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "old");
            db.setDatabaseName(dbPath);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // The order matters: SQLite refuses to drop a column that an index still uses, so the
            // indexes go first. The key columns that stay are overwritten with plain lower-case
            // names, and a statement that fails is printed.
            for (const char* sql : {"DROP TABLE look_alike_keys", "DROP INDEX users_name_key_cased",
                                    "DROP INDEX users_email_key", "DROP INDEX characters_nick_key_cased",
                                    "ALTER TABLE users DROP COLUMN name_key_cased", "ALTER TABLE users DROP COLUMN email_key",
                                    "ALTER TABLE characters DROP COLUMN nick_key_cased",
                                    "UPDATE users SET name_key = lower(username)",
                                    "UPDATE characters SET nick_key = lower(nickname)"})
                QVERIFY2(q.exec(sql), sql);
        }
        QSqlDatabase::removeDatabase("old");
        f->start(SiteFixture::testConfig());
        QVERIFY(!f->login("Marta", "segredo123").first.isEmpty());
        // Three refusals follow, one for each kind of key: user name, e-mail and nickname. In the
        // first two the other field is new, so the message can only come from the key under test.
        QCOMPARE(registerRaw("rnarta", "\"outra@exemplo.com\"").json.value("error").toString(), TAKEN);
        QCOMPARE(registerRaw("nova", "\"rnarta@exemplo.com\"").json.value("error").toString(), EMAIL_TAKEN);
        const auto [demoToken, demoHash] = f->login();
        QCOMPARE(f->post("createCharacter", QJsonObject{{"user", demoHash}, {"nickname", "rnirni"}, {"sex", "true"},
                                                        {"areaId", 2}, {"token", demoToken}})
                     .json.value("error")
                     .toString(),
                 NICK_TAKEN);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included below
// it; without it the test does not link.
QTEST_MAIN(SiteNamesTest)
#include "tst_site_names.moc"
