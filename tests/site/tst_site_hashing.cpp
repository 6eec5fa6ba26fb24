/*
 * Drives the site's password hashing with its workers held, so that jobs pile up on demand.
 * Requests go in through the HTTP API, the tests wait until the workers count them as pending, and
 * only then do they probe a full queue or a shutdown. Holding before sending is what makes the
 * outcome independent of hashing speed.
 */
#include "SiteFixture.h"
#include "common/PasswordWorkers.h"

class SiteHashingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;

    // Returns without waiting, so several logins can be in flight at once; the caller collects
    // each with the fixture's wait().
    QNetworkReply* startLogin(const QString& password)
    {
        QNetworkRequest req = f->request("/api/login");
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        return f->nam.post(req, QJsonDocument(QJsonObject{{"email", "demo"}, {"password", password}}).toJson());
    }

private slots:
    void init()
    {
        SiteConfig c = SiteFixture::testConfig();
        c.limits.hashWorkers = 1;
        // Room for two, so two held logins fill it and the next password call must be turned away.
        c.limits.hashQueue = 2;
        f = std::make_unique<SiteFixture>(c);
    }
    void cleanup() { f.reset(); }

    void fullQueueAnswersBusyWhileTheRestIsServed_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("login") << "login" << QJsonObject{{"email", "demo"}, {"password", "demo1234"}};
        QTest::newRow("registration") << "registerMB"
                                      << QJsonObject{{"username", "novato"}, {"email", "n@exemplo.com"},
                                                     {"password", "segredo123"}};
    }
    void fullQueueAnswersBusyWhileTheRestIsServed()
    {
        QFETCH(QString, route);
        QFETCH(QJsonObject, body);
        PasswordWorkers& hashers = *f->site->context().hashers;
        hashers.hold(true);
        QNetworkReply* right = startLogin("demo1234");
        QNetworkReply* wrong = startLogin("errada99");
        // Both logins must be in before the next call, which could otherwise take one of the two
        // places.
        QTRY_COMPARE(hashers.pending(), 2);

        const HttpResult busy = f->post(route, body);
        QCOMPARE(busy.status, 503);
        QCOMPARE(busy.json.value("error").toString(), QString("O servidor está ocupado. Tente de novo em instantes."));
        // The event loop is free: the rest of the API and the pages answer meanwhile.
        QCOMPARE(f->post("server", QJsonObject{{"version", 8}}).status, 200);
        QCOMPARE(f->get("/servidores/1/ServerList.ashx").status, 200);

        hashers.hold(false);
        const HttpResult r1 = f->wait(right);
        const HttpResult r2 = f->wait(wrong);
        QCOMPARE(r1.status, 200);
        QCOMPARE(r1.json.value("token").toString().size(), 43);
        // A wrong password gets 422, not 503: this login was accepted, hashed and judged.
        QCOMPARE(r2.status, 422);
        // With room again, the refused call goes through.
        QCOMPARE(f->post(route, body).status, 200);
    }

    void stoppingWithJobsInFlightAnswersNothingLate()
    {
        PasswordWorkers& hashers = *f->site->context().hashers;
        hashers.hold(true);
        QNetworkReply* pending = startLogin("demo1234");
        QTRY_COMPARE(hashers.pending(), 1);
        f->site->stop();  // releases and waits for the worker; its result is dropped
        const HttpResult r = f->wait(pending);
        // Status 0 together with a network error means the connection ended without any HTTP
        // answer.
        QCOMPARE(r.status, 0);
        QVERIFY(r.error != QNetworkReply::NoError);
    }
};

QTEST_MAIN(SiteHashingTest)
#include "tst_site_hashing.moc"
