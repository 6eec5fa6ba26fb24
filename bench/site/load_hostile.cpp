#include "Veredito.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketHeader.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <vector>

// Load: the real site program under hostile clients on loopback. 500 idle
// connections, 50 clients trickling a body and 20 addresses sending wrong
// passwords (each under its attempt limit) at once for 10 s, while one
// client times /api/server and game heartbeats. The same measurements are
// first taken with no attack, in the same run, as the baseline.
namespace {
constexpr int IDLE = 500;
constexpr int SLOW = 50;
constexpr int HASHERS = 20;
// Tied to the login limit: at one login a second this gives ten per address, so a longer attack
// would go past it.
constexpr qint64 ATTACK_MS = 10000;
constexpr qint64 QUIET_MS = 3000;
// Also sets the pace of the attack: main counts ten ticks as one second.
constexpr int PROBE_EVERY_MS = 100;

// Gives up silently after maxMs, so a caller that depends on the condition has to check it again.
template <typename F>
void pumpUntil(F done, qint64 maxMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < maxMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

// The field name includes its colon: "VmRSS:" on "VmRSS:  5120 kB" leaves "5120 kB" and gives
// 5120. Returns 0 when the process is gone or the field is absent.
long statusKb(qint64 pid, const char* field)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    }
    return 0;
}

// Picks index p * size of the sorted copy, held to the last element: with 30 samples, 0.5 takes
// index 15 and 1.0 takes index 29, the maximum. An empty set gives -1, which main's final check
// rejects.
double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

QByteArray post(const QByteArray& route, const QByteArray& body)
{
    return "POST /api/" + route + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

std::unique_ptr<QTcpSocket> dial(quint16 port, const QString& from)
{
    auto s = std::make_unique<QTcpSocket>();
    s->bind(QHostAddress(from));
    s->connectToHost(QHostAddress::LocalHost, port);
    return s;
}

// Times /api/server on one kept-alive connection and heartbeats on one game connection.
struct Probe {
    std::unique_ptr<QTcpSocket> http;
    QTcpSocket game;
    QByteArray httpIn, gameIn;
    QElapsedTimer clock;
    qint64 apiSentAt = -1;  // ns on `clock`; -1 when none is out
    std::vector<double> api, beats;
    // Send time in ms on `clock`, by sequence number; an entry leaves when its echo arrives, so
    // what remains is unanswered.
    QHash<qint32, qint64> beatSentAt;
    qint32 seq = 0;
    // Not reset by run(), so an error in the quiet window fails the whole run too.
    int apiErrors = 0;

    Probe(quint16 httpPort, quint16 gamePort)
    {
        clock.start();
        http = dial(httpPort, QStringLiteral("127.0.0.1"));
        // An answer may come in pieces, so it is kept until headers and body are complete: headers
        // ending at 120 with a length of 42 need 120 + 4 + 42 = 166 bytes. No loop is needed, as
        // tick() never has two requests out.
        QObject::connect(http.get(), &QIODevice::readyRead, [this] {
            httpIn += http->readAll();
            const qsizetype end = httpIn.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const qsizetype lengthAt = httpIn.toLower().indexOf("content-length:");
            const qsizetype length = httpIn.mid(lengthAt + 15, httpIn.indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toLongLong();
            if (httpIn.size() < end + 4 + length)
                return;
            if (!httpIn.startsWith("HTTP/1.1 200"))
                ++apiErrors;
            httpIn.remove(0, end + 4 + length);
            api.push_back(double(clock.nsecsElapsed() - apiSentAt) / 1e6);
            apiSentAt = -1;
        });
        game.connectToHost(QHostAddress::LocalHost, gamePort);
        QObject::connect(&game, &QIODevice::readyRead, [this] {
            gameIn += game.readAll();
            PacketHeader h;
            // One read may hold several packets or part of one; a partial packet waits in gameIn
            // for the next read. h.length includes the header, hence the reader starting at SIZE.
            while (PacketHeader::read(gameIn, h) == PacketHeader::Parse::Ok && gameIn.size() >= qsizetype(h.length)) {
                const QByteArray p = gameIn.left(h.length);
                gameIn.remove(0, h.length);
                PacketReader in(p, PacketHeader::SIZE);
                const qint32 s = in.readInt();
                // Packets whose first integer is not a pending number are skipped, and take()
                // keeps an echo from counting twice.
                if (beatSentAt.contains(s))
                    beats.push_back(double(clock.elapsed() - beatSentAt.take(s)));
            }
        });
    }
    void tick()
    {
        // A slow answer delays the next request instead of queueing more, so the sample count
        // falls as the site slows. Heartbeats go out regardless and may overlap.
        if (apiSentAt < 0 && http->state() == QAbstractSocket::ConnectedState) {
            apiSentAt = clock.nsecsElapsed();
            http->write(post("server", "{\"version\":8}"));
        }
        if (game.state() == QAbstractSocket::ConnectedState) {
            beatSentAt.insert(++seq, clock.elapsed());
            game.write(PacketHeader::frame(PacketCode::HEARTBEAT, PacketWriter().writeInt(seq).body()));
        }
    }
    void run(qint64 ms, const std::function<void()>& alsoEach = {})
    {
        // The previous window's samples go here, so percentiles must be read before the next run.
        api.clear();
        beats.clear();
        QElapsedTimer t;
        t.start();
        qint64 next = 0;
        while (t.elapsed() < ms) {
            if (t.elapsed() >= next) {
                tick();
                if (alsoEach)
                    alsoEach();
                // Advances by a fixed step, not from the current time, so ticks missed in a stall
                // are made up on the following passes: 3000 ms plans 30 ticks.
                next += PROBE_EVERY_MS;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 2);
        }
        // Late answers still count, with their real lateness.
        pumpUntil([this] { return apiSentAt < 0 && beatSentAt.isEmpty(); }, 5000);
    }
};
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    rlimit r{};
    if (::getrlimit(RLIMIT_NOFILE, &r) == 0) {
        r.rlim_cur = r.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &r);  // the site inherits it
    }
    QTemporaryDir dir;
    QProcess site;
    site.setProcessChannelMode(QProcess::SeparateChannels);
    // Another build of the site may be named on the command line, to compare.
    const QString program = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VORNAK_SITE_EXE);
    site.start(program,
               {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"), QStringLiteral("--data"), dir.path()});
    QByteArray log;
    QRegularExpressionMatch m;
    const QRegularExpression ready(QStringLiteral("ouvindo http://127\\.0\\.0\\.1:(\\d+) \\(jogo em 127\\.0\\.0\\.1:(\\d+)"));
    pumpUntil([&] {
        log += site.readAllStandardError();
        m = ready.match(QString::fromUtf8(log));
        return m.hasMatch() || site.state() == QProcess::NotRunning;
    });
    if (!m.hasMatch()) {
        std::printf("hostil: o site nao subiu: %s\n", log.constData());
        return 1;
    }
    QObject::connect(&site, &QProcess::readyReadStandardError, [&] { site.readAllStandardError(); });
    const quint16 httpPort = m.captured(1).toUShort();
    const quint16 gamePort = m.captured(2).toUShort();
    const qint64 pid = site.processId();

    Probe probe(httpPort, gamePort);
    pumpUntil([&] {
        return probe.http->state() == QAbstractSocket::ConnectedState && probe.game.state() == QAbstractSocket::ConnectedState;
    });
    probe.run(QUIET_MS);
    const double quietApi = percentile(probe.api, 0.5);
    const double quietBeat = percentile(probe.beats, 1.0);
    const long restKb = statusKb(pid, "VmRSS:");

    // The attack, from other addresses than the probe's, as a crowd would come.
    std::vector<std::unique_ptr<QTcpSocket>> idle, slow, hashers;
    for (int i = 0; i < IDLE; ++i)
        idle.push_back(dial(httpPort, QStringLiteral("127.0.1.%1").arg(1 + i / 50)));
    const QByteArray slowBody(10000, ' ');
    for (int i = 0; i < SLOW; ++i) {
        slow.push_back(dial(httpPort, QStringLiteral("127.0.2.1")));
        QTcpSocket* s = slow.back().get();
        QObject::connect(s, &QTcpSocket::connected, s, [s, &slowBody] { s->write(post("server", slowBody).chopped(slowBody.size())); });
    }
    int hashAnswers = 0, hashBusy = 0;
    QHash<QTcpSocket*, QByteArray> hashIn;
    for (int i = 0; i < HASHERS; ++i) {
        hashers.push_back(dial(httpPort, QStringLiteral("127.0.3.%1").arg(1 + i)));
        QTcpSocket* s = hashers.back().get();
        QObject::connect(s, &QIODevice::readyRead, s, [s, &hashIn, &hashAnswers, &hashBusy] {
            QByteArray& in = hashIn[s];
            in += s->readAll();
            for (qsizetype at = in.indexOf("HTTP/1.1 "); at >= 0; at = in.indexOf("HTTP/1.1 ", at + 1)) {
                ++hashAnswers;
                hashBusy += in.mid(at + 9, 3) == "503";
            }
            in.clear();
        });
    }
    const QByteArray wrong = post("login", "{\"email\":\"demo\",\"password\":\"errada123\"}");
    int round = 0;
    long peakKb = restKb;
    QElapsedTimer attack;
    attack.start();
    probe.run(ATTACK_MS, [&] {
        ++round;
        // Each slow client adds one byte a second; each hasher one wrong login a second (10 in all: its limit).
        if (round % 10 == 0) {
            for (auto& s : slow)
                s->write(" ");
            for (auto& h : hashers)
                h->write(wrong);
        }
        peakKb = std::max(peakKb, statusKb(pid, "VmRSS:"));
    });
    const double attackApi = percentile(probe.api, 0.5);
    const double attackApi99 = percentile(probe.api, 0.99);
    const double attackBeat = percentile(probe.beats, 1.0);
    peakKb = std::max(peakKb, statusKb(pid, "VmHWM:"));
    int idleOpen = 0;
    for (auto& s : idle)
        idleOpen += s->state() == QAbstractSocket::ConnectedState;

    std::printf("hostil: %d ociosas (%d abertas no fim), %d corpos lentos, %d senhas erradas (%d respostas, %d ocupado) por %lld s\n",
                IDLE, idleOpen, SLOW, HASHERS, hashAnswers, hashBusy, ATTACK_MS / 1000);
    std::printf("hostil: /api/server mediana %.1f ms sob ataque (p99 %.1f ms, %zu pedidos, %d erros); sem ataque %.1f ms; alvo < 50 ms\n",
                attackApi, attackApi99, probe.api.size(), probe.apiErrors, quietApi);
    std::printf("hostil: heartbeat atraso maximo %.0f ms sob ataque (%zu heartbeats); sem ataque %.0f ms; alvo < 200 ms\n",
                attackBeat, probe.beats.size(), quietBeat);
    std::printf("hostil: memoria de pico do site %.1f MB; em repouso %.1f MB; alvo < 200 MB\n", peakKb / 1024.0,
                restKb / 1024.0);
    const bool ok = attackApi >= 0 && attackApi < 50 && attackBeat >= 0 && attackBeat < 200 && peakKb < 200 * 1024
                    && probe.apiErrors == 0;
    char figura[200];
    std::snprintf(figura, sizeof figura,
                  "hostil: sob ataque /api/server %.1f ms (%d erros), heartbeat %.0f ms, memoria de pico %.1f MB", attackApi,
                  probe.apiErrors, attackBeat, peakKb / 1024.0);
    Veredito::linha(figura, "< 50 ms sem erros, < 200 ms, < 200 MB", ok);
    site.terminate();
    site.waitForFinished(10000);
    return ok ? 0 : 1;
}
