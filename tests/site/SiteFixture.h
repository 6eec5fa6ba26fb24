/*
 * Runs a complete site inside the test process and talks to it over real HTTP. Building the
 * fixture starts the site; post() and get() then take their request from request() and hand the
 * reply to wait(), which spins the event loop until the answer is in and copies it into an
 * HttpResult. login() and gameKey() chain such calls to obtain credentials. Time comes from the
 * manual clock, so the site's date moves only when a test moves that clock.
 */
#pragma once
#include "SiteTimers.h"
#include "TestRuntime.h"
#include "web/Site.h"
#include "store/SiteContext.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QTest>
#include <memory>

// A copy of one answer that stays valid after the reply is deleted. The status is 0 when no HTTP
// response arrived, and json is empty when the body is not a JSON object.
struct HttpResult {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
    QJsonObject json;
    QList<QNetworkReply::RawHeaderPair> headers;
    QByteArray header(const QByteArray& name) const
    {
        // The first match wins, so a repeated header yields only its first value. A missing header
        // and an empty one look the same to the caller.
        for (const auto& h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        }
        return {};
    }
};

// A whole site on 127.0.0.1 at a port of its own choosing, with its data in
// the test's temporary folder and its time on the manual clock.
class SiteFixture {
public:
    static constexpr qint64 EPOCH = 1767225600000;  // 2026-01-01, plus the manual clock

    static SiteConfig testConfig()
    {
        SiteConfig c = SiteConfig::defaults();
        c.cheapHashing = true;
        return c;
    }

    // `files`: the folder served as the game files (the game's tests); empty: the data folder's.
    explicit SiteFixture(const SiteConfig& config = testConfig(), bool withTls = false, QString files = {})
        : tls(withTls), gameFiles(std::move(files))
    {
        start(config);
    }

    // Can be called again to restart with another config: the assignment to `site` destroys the
    // previous one before the new one starts, and both use the same data folder.
    void start(const SiteConfig& config)
    {
        SiteOptions o;
        o.port = 0;
        o.dataDir = rt.path(QStringLiteral("site"));
        o.config = config;
        o.gameFiles = gameFiles;
        o.tls = tls;
        // Milliseconds: with the clock at 5000 the site sees 1767225605000. The lambdas hold
        // `this`, so the site must not outlive the fixture.
        o.now = [this] { return EPOCH + rt.clock.now(); };
        o.log = [this](const QString& line) { logLines.append(line); };
        o.timers = &timers;
        site = std::make_unique<Site>();
        QString error;
        if (!site->start(o, error))
            qFatal("site did not start: %s", qPrintable(error));
    }

    QString url(const QString& path) const { return site->baseUrl() + path; }

    // Trusts the site's own certificate and nothing else.
    QSslConfiguration pinned() const
    {
        QSslConfiguration c = QSslConfiguration::defaultConfiguration();
        c.setCaCertificates({site->certificate()});
        return c;
    }
    QNetworkRequest request(const QString& pathAndQuery) const
    {
        QNetworkRequest req(QUrl(url(pathAndQuery)));
        req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        if (tls)
            req.setSslConfiguration(pinned());
        return req;
    }

    HttpResult wait(QNetworkReply* reply)
    {
        // The spy is attached before the check, so a finish cannot slip between them. After 15
        // seconds the code carries on with whatever arrived; an unfinished reply still reports
        // NoError, so tests should look at the status too.
        QSignalSpy done(reply, &QNetworkReply::finished);
        if (!reply->isFinished())
            done.wait(15000);
        HttpResult r;
        r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        r.error = reply->error();
        r.body = reply->readAll();
        r.json = QJsonDocument::fromJson(r.body).object();
        r.headers = reply->rawHeaderPairs();
        reply->deleteLater();
        return r;
    }

    // Takes raw bytes, so a test can also send a body that is not valid JSON.
    HttpResult post(const QString& route, const QByteArray& body)
    {
        QNetworkRequest req = request(QStringLiteral("/api/") + route);
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json;charset=utf-8"));
        return wait(nam.post(req, body));
    }

    HttpResult post(const QString& route, const QJsonObject& body)
    {
        return post(route, QJsonDocument(body).toJson(QJsonDocument::Compact));
    }

    HttpResult get(const QString& pathAndQuery, const QList<QPair<QByteArray, QByteArray>>& headers = {})
    {
        QNetworkRequest req = request(pathAndQuery);
        for (const auto& h : headers)
            req.setRawHeader(h.first, h.second);
        return wait(nam.get(req));
    }

    // Logs in and answers {token, u_hash}.
    QPair<QString, QString> login(const QString& user = QStringLiteral("demo"),
                                  const QString& password = QStringLiteral("demo1234"))
    {
        const HttpResult r = post(QStringLiteral("login"),
                                  QJsonObject{{QStringLiteral("email"), user}, {QStringLiteral("password"), password}});
        // Missing fields turn into empty strings, so a refused login gives an empty pair.
        return {r.json.value(QStringLiteral("token")).toString(),
                r.json.value(QStringLiteral("user")).toObject().value(QStringLiteral("u_hash")).toString()};
    }

    // The demo account's user hash and a fresh session key for area 1, as the game logs in with.
    QPair<QString, QString> gameKey()
    {
        const auto [token, uhash] = login();
        const QString key = post(QStringLiteral("createKey"),
                                 QJsonObject{{QStringLiteral("username"), uhash}, {QStringLiteral("areaId"), 1},
                                             {QStringLiteral("token"), token}})
                                .json.value(QStringLiteral("key"))
                                .toString();
        return {uhash, key};
    }

    bool tls = false;
    QString gameFiles;
    // Order matters from here: the timers are bound to the clock inside `rt`, and members die in
    // reverse, so the site goes before the timers and clock it uses.
    TestRuntime rt;
    ClockSiteTimers timers{rt.clock};
    QStringList logLines;
    std::unique_ptr<Site> site;
    QNetworkAccessManager nam;
};
