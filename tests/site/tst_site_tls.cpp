#include "SiteFixture.h"
#include "WaitFor.h"
#include "gateway/Gateway.h"
#include "common/TlsCertificate.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketHeader.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"
#include <QFile>
#include <QJsonArray>
#include <QSslKey>
#include <QTcpSocket>
#include <QWebSocket>
#include <QtEndian>

class SiteTlsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;

    QString certFile() const { return TlsCertificate::path(f->rt.path(QStringLiteral("site"))); }
    // The data folder stays in place between the two calls, so the new start meets the certificate
    // file as the test left it.
    void restart()
    {
        f->site->stop();
        f->start(SiteFixture::testConfig());
    }

private slots:
    void init() { f = std::make_unique<SiteFixture>(SiteFixture::testConfig(), true); }
    void cleanup() { f.reset(); }

    void apiOverHttpsWithThePinnedCertificate()
    {
        QVERIFY(f->site->baseUrl().startsWith("https://127.0.0.1:"));
        QNetworkRequest req = f->request("/api/server");
        req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // The reply is handled directly here because the test needs its SSL configuration to see
        // which certificate the server presented.
        QNetworkReply* reply = f->nam.post(req, QByteArray(R"({"version":8})"));
        QSignalSpy done(reply, &QNetworkReply::finished);
        QVERIFY(done.wait(15000));
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->sslConfiguration().peerCertificate(), f->site->certificate());
        const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        const QJsonObject first = json.value("servers").toArray().first().toObject();
        // Addresses that the site hands out must carry the secure scheme as well, https for pages
        // and wss for the gateway, or clients would be sent to a plain connection.
        QCOMPARE(first.value("requestUrl").toString(), f->url("/servidores/1"));
        QCOMPARE(f->site->context().gatewayUrl(), f->url("/ws").replace("https://", "wss://"));

        // Pages and files take the same road.
        QCOMPARE(f->get("/servidores/1/ServerList.ashx").status, 200);
        QCOMPARE(f->get("/config-navegador.xml").status, 200);
    }

    void withoutThePinTheCertificateIsRefused()
    {
        // Built without f->request, so this request doesn't carry the pinned certificate and falls
        // back on the default trust rules.
        QNetworkRequest req(QUrl(f->url("/api/server")));
        req.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const HttpResult r = f->wait(f->nam.post(req, QByteArray(R"({"version":8})")));
        QCOMPARE(r.error, QNetworkReply::SslHandshakeFailedError);
        // The handshake ends before any HTTP is exchanged, so there is no status to report.
        QCOMPARE(r.status, 0);
    }

    void certificateFileHoldsTheKeyForTheOwnerOnly()
    {
        QFile file(certFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pem = file.readAll();
        QCOMPARE(QSslCertificate::fromData(pem).value(0), f->site->certificate());
        // The same PEM bytes are parsed twice, first as a certificate and now as an elliptic-curve
        // key, since one file holds both.
        QVERIFY(!QSslKey(pem, QSsl::Ec).isNull());
        QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        // Clients connect by IP address, and host checking matches that against the IP entries of
        // the certificate, not its DNS names.
        const auto alt = f->site->certificate().subjectAlternativeNames();
        QVERIFY(alt.values(QSsl::IpAddressEntry).contains("127.0.0.1"));
        QVERIFY(f->site->certificate().expiryDate() > QDateTime::currentDateTimeUtc().addDays(300));
    }

    void certificateIsReusedUnlessUnusable_data()
    {
        QTest::addColumn<QByteArray>("replacement");
        QTest::addColumn<bool>("kept");
        QTest::newRow("untouched") << QByteArray() << true;
        QTest::newRow("garbage") << QByteArray("isto nao e um PEM\n") << false;
        QTest::newRow("empty") << QByteArray("") << false;
    }
    void certificateIsReusedUnlessUnusable()
    {
        QFETCH(QByteArray, replacement);
        QFETCH(bool, kept);
        const QSslCertificate before = f->site->certificate();
        // The row is told apart by its tag, because the "empty" row's replacement compares equal
        // to the untouched row's QByteArray().
        const bool untouched = QTest::currentDataTag() == QByteArray("untouched");
        if (!untouched) {
            // The inner scope closes the file, which flushes the replacement to disk before
            // restart reads it.
            QFile file(certFile());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(replacement);
        }
        f->logLines.clear();
        restart();
        QCOMPARE(f->site->certificate() == before, kept);
        // A null certificate also differs from the earlier one and would satisfy the rows that
        // expect a new one, so it is ruled out separately.
        QVERIFY(!f->site->certificate().isNull());
        const QString log = f->logLines.join('\n');
        QCOMPARE(log.contains("certificado TLS reaproveitado"), kept);
        QCOMPARE(log.contains("certificado TLS refeito (arquivo ilegivel)"), !kept);
        QCOMPARE(f->post("server", QJsonObject{{"version", 8}}).status, 200);
    }

    void gatewayOverWss()
    {
        // Sends a heartbeat frame holding 31 once the socket is connected and expects the same
        // code and number back. Incoming messages are appended to one buffer, so it doesn't matter
        // how the frame is split.
        QWebSocket ws;
        ws.setSslConfiguration(f->pinned());
        QByteArray down;
        connect(&ws, &QWebSocket::binaryMessageReceived, this, [&](const QByteArray& m) { down += m; });
        connect(&ws, &QWebSocket::connected, this, [&] {
            ws.sendBinaryMessage(PacketHeader::frame(PacketCode::HEARTBEAT, PacketWriter().writeInt(31).body()));
        });
        ws.open(QUrl(f->site->context().gatewayUrl()));
        // The size test has to come first: the total length is read from bytes 4 to 7, which exist
        // only once a whole header has arrived. The wait then lasts until that many bytes are
        // there.
        QTRY_VERIFY_WITH_TIMEOUT(down.size() >= PacketHeader::SIZE
                                     && down.size() >= qFromBigEndian<quint32>(down.constData() + 4),
                                 15000);
        QCOMPARE(qFromBigEndian<quint16>(down.constData() + 8), PacketCode::HEARTBEAT);
        QCOMPARE(PacketReader(down, PacketHeader::SIZE).readInt(), 31);
        ws.close();
        // Closing is asynchronous, so the count of open links is polled until the server has
        // noticed the client leaving.
        QTRY_COMPARE_WITH_TIMEOUT(f->site->gateway().openLinks(), 0, 15000);
    }

    void plainHttpToTheTlsPortFailsCleanly()
    {
        // A plain client gets no answer it could mistake for one: the connection just ends.
        QTcpSocket raw;
        raw.connectToHost(QHostAddress::LocalHost, f->site->port());
        QVERIFY(raw.waitForConnected(10000));
        raw.write("GET /api/server HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray got;
        // Bytes are gathered on each pass because the server may send something, such as a TLS
        // alert, before it closes. Only an HTTP reply is ruled out afterwards.
        QVERIFY(waitFor([&] {
            got += raw.readAll();
            return raw.state() == QAbstractSocket::UnconnectedState;
        }, 15000));
        QVERIFY(!got.startsWith("HTTP/"));

        QNetworkRequest plain(QUrl(f->url("/api/server").replace("https://", "http://")));
        const HttpResult r = f->wait(f->nam.get(plain));
        QVERIFY(r.error != QNetworkReply::NoError);
        QCOMPARE(r.status, 0);

        QWebSocket ws;
        // The spy is attached before open, so that a quick disconnect isn't missed.
        QSignalSpy gone(&ws, &QWebSocket::disconnected);
        ws.open(QUrl(f->site->context().gatewayUrl().replace("wss://", "ws://")));
        QVERIFY(gone.wait(15000));
        // A handshake that never completed must not leave a link counted as open.
        QCOMPARE(f->site->gateway().openLinks(), 0);

        // The site keeps serving TLS clients.
        QCOMPARE(f->post("server", QJsonObject{{"version", 8}}).status, 200);
    }
};

QTEST_MAIN(SiteTlsTest)
#include "tst_site_tls.moc"
