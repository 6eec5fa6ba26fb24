/*
 * Exercises the site's HTTP server over raw sockets: size caps, request framing, deadlines and
 * connection limits. Most tests write exact bytes through RawHttp, then check the statuses that
 * come back and whether the connection closes. Deadline tests move the fixture's clock instead of
 * sleeping, and first wait until the server reports the expected connection state, since bytes
 * still in transit would be timed from the wrong moment. The site runs inside the test process,
 * which lets the tests inspect its sockets and memory through /proc.
 */
#include "RawHttp.h"
#include "SiteFixture.h"
#include "WaitFor.h"
#include "http/HttpConnection.h"
#include "web/SiteHttpServer.h"
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {
// Exactly 36 bytes long, a size the framing rows rely on.
const QByteArray GET = "GET /downloads HTTP/1.1\r\nHost: x\r\n\r\n";

// Resident memory of this process, or -1 when it cannot be read. The kernel gives it in kB, so a
// line with "1234 kB" becomes 1234 * 1024 = 1263616.
qint64 residentBytes()
{
    QFile f("/proc/self/status");
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

// This process's accepted TCP connections on `port`, as TCP_NODELAY flags.
QList<int> acceptedNoDelay(quint16 port)
{
    QList<int> out;
    // Sockets appear here as links whose targets are not real paths; QDir lists such entries only
    // with the System filter.
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System)) {
        const int fd = name.toInt();
        sockaddr_storage local{}, peer{};
        socklen_t n = sizeof local, m = sizeof peer;
        // The local port picks out the server's ends, since client sockets in this same process
        // have that port as their peer instead. The listening socket shares the port but has no
        // peer, so getpeername drops it. Descriptors that are not sockets fail the first call.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &n) != 0 || local.ss_family != AF_INET
            || ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port) != port
            || ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &m) != 0)
            continue;
        int on = -1;
        socklen_t size = sizeof on;
        if (::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &size) == 0)
            out.append(on);
    }
    return out;
}

// Content-Length describes the whole body, so chopping bytes off the result gives a request whose
// body is still owed. Lines passed in `extra` must each end in CRLF.
QByteArray post(const QByteArray& route, const QByteArray& body, const QByteArray& extra = {})
{
    return "POST /api/" + route + " HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n" + extra + "\r\n" + body;
}
}

class SiteHttpTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;

    static SiteConfig config()
    {
        SiteConfig c = SiteFixture::testConfig();
        // Frequent sweeps let a moved clock take effect quickly, which matters to the test that
        // never calls sweep() itself.
        c.limits.sweepMs = 10;
        return c;
    }
    quint16 port() const { return f->site->port(); }
    // Waits until the open connections are in exactly these states, in any order, because both
    // lists are sorted before comparing. An empty list waits until no connection is left.
    bool statesAre(const QList<HttpConnection::State>& wanted)
    {
        QList<int> w;
        for (const auto s : wanted)
            w.append(int(s));
        return QTest::qWaitFor(
            [&] {
                QList<int> now = f->site->http().connectionStates();
                std::sort(now.begin(), now.end());
                std::sort(w.begin(), w.end());
                return now == w;
            },
            10000);
    }

private slots:
    void init() { f = std::make_unique<SiteFixture>(config()); }
    void cleanup() { f.reset(); }

    // Written answers leave at once instead of waiting for the client to acknowledge the last one.
    void acceptedConnectionsSendWithoutDelay_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::newRow("http") << false;
        QTest::newRow("https") << true;
    }
    void acceptedConnectionsSendWithoutDelay()
    {
        QFETCH(bool, tls);
        f = std::make_unique<SiteFixture>(config(), tls);
        QCOMPARE(f->get("/downloads").status, 200);
        const QList<int> flags = acceptedNoDelay(port());
        // Without this, finding no connection at all would pass the next check, as an empty list
        // contains no 0.
        QVERIFY(!flags.isEmpty());
        QVERIFY2(!flags.contains(0), "an accepted connection delays small writes");
    }

    // A port another program holds fails the start with a reason, and nothing is left listening.
    void takenPortFailsTheStart()
    {
        // Listening on port 0 lets the system pick a free port, and the holder keeps it taken
        // while the site tries to start.
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost, 0));
        SiteOptions o;
        o.port = holder.serverPort();
        o.dataDir = f->rt.path("outro");
        o.config = config();
        o.log = [](const QString&) {};
        Site site;
        QString error;
        QVERIFY(!site.start(o, error));
        QVERIFY2(error.contains(QStringLiteral("127.0.0.1:%1").arg(o.port)), qPrintable(error));
        QVERIFY2(error.contains("--listen"), qPrintable(error));
        QCOMPARE(site.port(), quint16(0));
    }

    void bodyOverTheCapIsRefusedBeforeItArrives()
    {
        const qint64 before = residentBytes();
        // A failed reading is -1 and would make the growth figure meaningless.
        QVERIFY(before > 0);
        const qint64 declared = 256LL * 1024 * 1024;
        RawHttp c(port());
        QVERIFY(c.connected);
        c.send("POST /api/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\nContent-Length: "
               + QByteArray::number(declared) + "\r\n\r\n");
        // Keep pushing body while the site lets us; it must neither hold it nor wait for it.
        const QByteArray chunk(1024 * 1024, 'a');
        qint64 pushed = 0;
        auto open = [&] { return c.socket->state() == QAbstractSocket::ConnectedState && c.answers() == 0; };
        // Pushing ends at 64 MB even if the site keeps reading, well short of the 256 MB declared,
        // so an answer cannot be explained by the body being complete.
        while (pushed < 64 * 1024 * 1024 && open()) {
            // The client's own buffer counts towards the memory measured below. Writing only while
            // less than 1 MB is queued keeps that buffer under 2 MB.
            if (c.socket->bytesToWrite() < chunk.size()) {
                c.socket->write(chunk);
                pushed += chunk.size();
            }
            // Until the kernel takes more, or the site answers or hangs up.
            (void)waitFor([&] { return c.socket->bytesToWrite() < chunk.size() || !open(); }, 10000);
        }
        QVERIFY(c.waitAnswers(1));
        QCOMPARE(c.status(), 413);
        // The unread body still stands between this request and the next, so the connection cannot
        // be reused.
        QVERIFY(c.received.contains("Connection: close"));
        QVERIFY(c.waitClosed());
        const qint64 growth = residentBytes() - before;
        // Holding the pushed body would add up to 64 MB; the 16 MB allowance leaves room for the
        // client's buffer and ordinary allocation.
        QVERIFY2(growth < 16 * 1024 * 1024, qPrintable(QString::number(growth)));
        QVERIFY(f->logLines.join('\n').contains("http: 413"));
        QCOMPARE(f->post("server", QJsonObject{{"version", 8}}).status, 200);
    }

    void bodyCaps_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        const QByteArray big = "{\"email\":\"demo\",\"password\":\"" + QByteArray(20000, 'a') + "\"}";
        // The JSON is 13 bytes, so 16384 - 13 trailing blanks make a body of exactly 16384, and
        // blanks after the value keep it valid. The next row has one blank more, 16385 bytes, and
        // is refused.
        QTest::newRow("API body of 16 KB") << post("server", "{\"version\":8}" + QByteArray(16384 - 13, ' ')) << 200;
        QTest::newRow("API body one past 16 KB") << post("server", "{\"version\":8}" + QByteArray(16384 - 12, ' '))
                                                 << 413;
        QTest::newRow("login of 20 KB") << post("login", big) << 413;
        // Only the header is sent; the declared 5000 bytes are enough for the refusal.
        QTest::newRow("page with a body past its cap")
            << QByteArray("GET /downloads HTTP/1.1\r\nHost: x\r\nContent-Length: 5000\r\n\r\n") << 413;
        // The head takes 114 bytes, so 120 keeps it whole plus the first 6 bytes of the body. The
        // first answer must be the 413, not an invitation to go on sending.
        QTest::newRow("waiting to send a body past the cap") << post("login", big, "Expect: 100-continue\r\n").left(120)
                                                             << 413;
        // The chunk size "d" is hexadecimal for 13, so the chunking itself is valid; the 411 says
        // that this server wants a Content-Length.
        QTest::newRow("chunked body") << QByteArray("POST /api/server HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"
                                                    "d\r\n{\"version\":8}\r\n0\r\n\r\n")
                                      << 411;
    }
    void bodyCaps()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        RawHttp c(port());
        c.send(request);
        QVERIFY(c.waitAnswers(1));
        QCOMPARE(c.status(), status);
        if (status != 200)
            QVERIFY(c.waitClosed());
    }

    void headCaps_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        // Request line, Host, padding and line ends add up to 16045 bytes, below 16384.
        QTest::newRow("headers just under 16 KB")
            << "GET /downloads HTTP/1.1\r\nHost: x\r\nX-Pad: " + QByteArray(16000, 'p') + "\r\n\r\n" << 200;
        // The header never ends, so the refusal must come while it is still arriving. Waiting for
        // the blank line would hang.
        QTest::newRow("10 MB header") << "GET /downloads HTTP/1.1\r\nHost: x\r\nX-Pad: " + QByteArray(10 << 20, 'p') << 431;
        // 3000 lines of 8 bytes are 24000 in all: no single line is long, so the cap has to count
        // the headers together.
        QTest::newRow("many small headers") << "GET /downloads HTTP/1.1\r\nHost: x\r\n" + QByteArray("X-A: b\r\n").repeated(3000)
                                            << 431;
        QTest::newRow("10 MB address") << "GET /" + QByteArray(10 << 20, 'a') << 414;
        // This request is complete and smaller than 16 KB, so the 414 shows that the address has a
        // lower limit of its own.
        QTest::newRow("address of 9 KB") << "GET /" + QByteArray(9000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n" << 414;
        QTest::newRow("no version") << QByteArray("GET /downloads\r\nHost: x\r\n\r\n") << 400;
        QTest::newRow("HTTP/2 in text") << QByteArray("GET /downloads HTTP/2.0\r\nHost: x\r\n\r\n") << 400;
        QTest::newRow("no Host") << QByteArray("GET /downloads HTTP/1.1\r\n\r\n") << 400;
        QTest::newRow("two Hosts") << QByteArray("GET /downloads HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n") << 400;
        QTest::newRow("blank before colon") << QByteArray("GET /downloads HTTP/1.1\r\nHost : x\r\n\r\n") << 400;
        QTest::newRow("folded header") << QByteArray("GET /downloads HTTP/1.1\r\nHost: x\r\nX-A: b\r\n c\r\n\r\n") << 400;
        // The explicit length is needed because a QByteArray built from a plain literal would stop
        // at the NUL.
        QTest::newRow("NUL in a header") << QByteArray("GET /downloads HTTP/1.1\r\nHost: x\r\nX-A: b\0c\r\n\r\n", 47)
                                         << 400;
        // Host became mandatory with HTTP/1.1, so its absence is fine here.
        QTest::newRow("HTTP/1.0 without Host") << QByteArray("GET /downloads HTTP/1.0\r\n\r\n") << 200;
    }
    void headCaps()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        RawHttp c(port());
        c.send(request);
        QVERIFY(c.waitAnswers(1));
        QCOMPARE(c.status(), status);
        if (status != 200)
            QVERIFY(c.waitClosed());
    }

    void framing_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<bool>("closed");
        const QByteArray server = "{\"version\":8}";  // 13 bytes
        const QByteArray head = "POST /api/server HTTP/1.1\r\nHost: x\r\n";
        // With two lengths the end of the body is ambiguous, and a wrong guess would turn body
        // bytes into the next request. Closing after the 400 avoids guessing.
        QTest::newRow("two different lengths") << head + "Content-Length: 13\r\nContent-Length: 14\r\n\r\n" + server
                                               << QList<int>{400} << true;
        // A list is refused even though its values agree, whereas the same length on two separate
        // header lines is accepted further down.
        QTest::newRow("a list of lengths") << head + "Content-Length: 13, 13\r\n\r\n" + server << QList<int>{400} << true;
        QTest::newRow("signed length") << head + "Content-Length: +13\r\n\r\n" + server << QList<int>{400} << true;
        QTest::newRow("length and chunked") << head + "Content-Length: 13\r\nTransfer-Encoding: chunked\r\n\r\n" + server
                                            << QList<int>{400} << true;
        QTest::newRow("same length twice") << head + "Content-Length: 13\r\nContent-Length: 13\r\n\r\n" + server
                                           << QList<int>{200} << false;
        QTest::newRow("two pipelined") << GET + GET << QList<int>{200, 200} << false;
        // The second request is already on the wire, yet it must get no answer once the first
        // asked to close.
        QTest::newRow("close honoured, rest not served")
            << "GET /downloads HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n" + GET << QList<int>{200} << true;
        // The declared 36 bytes are exactly one GET, which is swallowed as the first request's
        // body. Only the last GET counts as a request, giving two answers and not three.
        QTest::newRow("GET's body is not a request")
            << "GET /downloads HTTP/1.1\r\nHost: x\r\nContent-Length: 36\r\n\r\n" + GET + GET << QList<int>{200, 200}
            << false;
        QTest::newRow("HTTP/1.0 closes") << "GET /downloads HTTP/1.0\r\n\r\n" + GET << QList<int>{200} << true;
        QTest::newRow("WebSocket upgrade by POST")
            << QByteArray("POST /ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                          "Content-Length: 0\r\n\r\n")
            << QList<int>{400} << true;
        QTest::newRow("WebSocket upgrade elsewhere")
            << QByteArray("GET /outro HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n")
            << QList<int>{404} << true;
        // The good request's answer must still go out, and before the 400.
        QTest::newRow("bad request after a good one") << GET + "GET /x HTTP/1.1\r\nHost: x\r\nContent-Length: a\r\n\r\n"
                                                      << QList<int>{200, 400} << true;
    }
    void framing()
    {
        QFETCH(QByteArray, request);
        QFETCH(QList<int>, statuses);
        QFETCH(bool, closed);
        RawHttp c(port());
        c.send(request);
        QVERIFY(c.waitAnswers(statuses.size()));
        if (closed) {
            QVERIFY(c.waitClosed());
        } else {
            // Still open and serving: one more request gets its answer.
            c.send(GET);
            QVERIFY(c.waitAnswers(statuses.size() + 1));
        }
        QList<int> got;
        // Takes the three digits after each "HTTP/1.1 ", which is 9 characters long, so both the
        // number of answers and their order are compared.
        for (qsizetype at = c.received.indexOf("HTTP/1.1 "); at >= 0; at = c.received.indexOf("HTTP/1.1 ", at + 1))
            got.append(c.received.mid(at + 9, 3).toInt());
        // The last answer belongs to the extra request that proved the connection open, not to the
        // row.
        if (!closed)
            got.removeLast();
        QCOMPARE(got, statuses);
    }

    void deadlines_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("rest");
        QTest::addColumn<int>("state");  // where the connection waits after `first`
        QTest::addColumn<qint64>("deadline");
        QTest::addColumn<int>("status");  // what the site answers at the deadline, 0 for a plain close
        const SiteLimits l;
        const QByteArray body = "{\"version\":8}";
        // A connection that has sent nothing counts as idle but gets only the head deadline. There
        // is no request to answer, so it is closed without a status.
        QTest::newRow("nothing sent") << QByteArray() << GET << int(HttpConnection::State::Idle) << l.headMs << 0;
        // "GET /down" is 9 characters, so mid(9) is exactly what is left to send.
        QTest::newRow("partial request line") << QByteArray("GET /down") << GET.mid(9) << int(HttpConnection::State::Head)
                                              << l.headMs << 408;
        QTest::newRow("unfinished headers") << GET.left(30) << GET.mid(30) << int(HttpConnection::State::Head) << l.headMs
                                            << 408;
        // The 13 bytes still owed extend the body deadline by the time they take at the minimum
        // rate, 13 * 1000 / minBodyRate milliseconds.
        QTest::newRow("missing body") << post("server", body).chopped(13) << body << int(HttpConnection::State::Body)
                                      << l.bodyMs + 13 * 1000 / l.minBodyRate << 408;
        QTest::newRow("idle keep-alive") << GET << GET << int(HttpConnection::State::Idle) << l.idleMs << 0;
    }
    void deadlines()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, rest);
        QFETCH(int, state);
        QFETCH(qint64, deadline);
        QFETCH(int, status);
        // Only the keep-alive row begins with a complete request, so only there is one answer due
        // before the wait.
        const int answersBefore = first == GET ? 1 : 0;
        // Just before the deadline the connection still finishes its request.
        {
            RawHttp c(port());
            c.send(first);
            QVERIFY(c.waitAnswers(answersBefore));
            // The site must have taken in the first bytes before the clock moves, or the deadline
            // would be counted from the later time.
            QVERIFY(statesAre({HttpConnection::State(state)}));
            f->rt.clock.advance(deadline - 1);
            // Sweeping now, one millisecond early, shows that the connection survives a real check
            // before the rest is sent.
            f->site->http().sweep();
            c.send(rest);
            QVERIFY(c.waitAnswers(answersBefore + 1));
            QCOMPARE(c.socket->state(), QAbstractSocket::ConnectedState);
        }
        // The first connection must be gone, because the next state check expects exactly one.
        QVERIFY(statesAre({}));
        // At the deadline it is closed, and others are served meanwhile.
        RawHttp c(port());
        c.send(first);
        QVERIFY(c.waitAnswers(answersBefore));
        QVERIFY(statesAre({HttpConnection::State(state)}));
        f->rt.clock.advance(deadline);
        f->site->http().sweep();
        QVERIFY(c.waitClosed());
        // At the deadline a half-sent request gets one more answer, the 408; an idle connection
        // gets none.
        QCOMPARE(c.answers(), answersBefore + (status ? 1 : 0));
        if (status)
            QVERIFY(c.received.contains("HTTP/1.1 " + QByteArray::number(status)));
        QCOMPARE(f->get("/downloads").status, 200);
    }

    void slowBodyIsCutAtTheMinimumRate()
    {
        const SiteLimits l;
        const QByteArray body = "{\"version\":8}" + QByteArray(10000, ' ');
        RawHttp c(port());
        // Chopping the whole body leaves just the head, which promises 10013 bytes.
        c.send(post("server", body).chopped(body.size()));
        // The body's time must have started before the clock is moved.
        QVERIFY(statesAre({HttpConnection::State::Body}));
        // A byte at a time keeps coming, far below the rate: time still runs out.
        const qint64 allowed = l.bodyMs + body.size() * 1000 / l.minBodyRate;
        // Each step sends one byte and adds 5 seconds, so t = 10000 sends byte 2. The loop ends
        // only when at least the allowed time has passed, by which point a deadline renewed on
        // every byte would still not have expired.
        for (qint64 t = 0; t < allowed; t += 5000) {
            c.send(body.mid(int(t / 5000), 1));
            f->rt.clock.advance(5000);
        }
        QVERIFY(c.waitClosed());
        QCOMPARE(c.status(), 408);
    }

    void connectionCaps()
    {
        f.reset();
        SiteConfig cfg = config();
        cfg.limits.maxPerAddress = 2;
        cfg.limits.maxConnections = 3;
        f = std::make_unique<SiteFixture>(cfg);
        const QHostAddress a("127.0.0.1"), b("127.0.0.2"), c("127.0.0.3");
        RawHttp a1(port(), a), a2(port(), a);
        QVERIFY(a1.connected && a2.connected);
        // Connecting succeeds on the client's side before the server has necessarily accepted, so
        // both must be counted before the third tries.
        QTRY_COMPARE(f->site->http().openConnections(), 2);
        // A third from the same address is refused at once...
        RawHttp a3(port(), a);
        // Nothing has been sent on this connection: the 503 comes from connecting alone.
        QVERIFY(a3.waitAnswers(1));
        QCOMPARE(a3.status(), 503);
        QVERIFY(a3.waitClosed());
        // ...while another address is served.
        RawHttp b1(port(), b);
        b1.send(GET);
        QVERIFY(b1.waitAnswers(1));
        QCOMPARE(b1.status(), 200);
        // Past the cap in all, everyone waits for a free place.
        RawHttp c1(port(), c);
        // This address has no other connection, so only the overall cap, filled by a1, a2 and b1,
        // can refuse it.
        QVERIFY(c1.waitAnswers(1));
        QCOMPARE(c1.status(), 503);
        a1.socket->disconnectFromHost();
        // The place is free only once the site has noticed the disconnect; trying sooner could
        // meet the cap again.
        QTRY_COMPARE(f->site->http().openConnections(), 2);
        RawHttp c2(port(), c);
        c2.send(GET);
        QVERIFY(c2.waitAnswers(1));
        QCOMPARE(c2.status(), 200);
        // The busy connections still work.
        a2.send(GET);
        QVERIFY(a2.waitAnswers(1));
        QCOMPARE(a2.status(), 200);
        QVERIFY(f->logLines.join('\n').contains("conexoes demais"));
    }
};

QTEST_MAIN(SiteHttpTest)
#include "tst_site_http.moc"
