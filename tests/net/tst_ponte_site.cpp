// The bridge carrying game packets through the demo site's gateway to its game server.
#include "TestRuntime.h"
#include "gateway/Gateway.h"
#include "game/GameServer.h"
#include "web/Site.h"
#include "net/Ponte.h"
#include "net/PonteConexao.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketHeader.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

namespace {
// One whole packet from the socket, or empty on time-out.
QByteArray pacote(QTcpSocket& s, QByteArray& buffer)
{
    // One timer covers the whole wait, so bytes that trickle in do not extend it.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 15000) {
        buffer += s.readAll();
        if (buffer.size() >= PacketHeader::SIZE) {
            PacketHeader h;
            // A readable header is not enough: the packet is taken only when all h.length bytes
            // are in. Anything after it stays in the caller's buffer, so the same buffer must be
            // passed for the same socket each time.
            if (PacketHeader::read(buffer, h) == PacketHeader::Parse::Ok && buffer.size() >= int(h.length)) {
                const QByteArray p = buffer.left(int(h.length));
                buffer.remove(0, int(h.length));
                return p;
            }
        }
        // The site and the bridge run on this thread: turn the event loop until more bytes come.
        QSignalSpy mais(&s, &QTcpSocket::readyRead);
        // The time may run out between the loop test and this line, so the wait is kept at 1 ms or
        // more rather than zero or negative.
        if (!mais.wait(int(qMax<qint64>(1, 15000 - t.elapsed()))))
            break;
    }
    return {};
}
}  // namespace

// A plain socket plays the game and connects to the bridge's local port; the bridge carries its
// bytes over a WebSocket to the site's gateway, which dials the game server. Since the bridge and
// the site share the test's thread, nothing moves unless the test turns the event loop, so each
// wait goes through a QTRY macro or pacote().
class TstPonteSite : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        rt = std::make_unique<TestRuntime>();
        site = std::make_unique<Site>();
        SiteOptions o;
        // Port 0 lets the system pick a free one, so baseUrl() is read only after start().
        o.port = 0;
        o.dataDir = rt->path(QStringLiteral("site"));
        o.config = SiteConfig::defaults();
        o.config.cheapHashing = true;
        o.log = [](const QString&) {};
        QString erro;
        QVERIFY2(site->start(o, erro), qPrintable(erro));
        QString ws = site->baseUrl();
        ws.replace(QStringLiteral("http://"), QStringLiteral("ws://"));
        // The bridge takes its target address when built, so the site has to be running by now.
        ponte = std::make_unique<Ponte>(ws + QStringLiteral("/ws"));
        QVERIFY(ponte->iniciar(0) > 0);
    }
    void cleanup()
    {
        // The bridge goes before the site it is connected to. Objects left to deleteLater are then
        // destroyed by hand, as no event loop runs here to do it, while the runtime still exists.
        ponte.reset();
        site.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        rt.reset();
    }

    void heartbeatsOfSeveralGamesCarriedByteExact()
    {
        const int n = 4;
        std::vector<std::unique_ptr<QTcpSocket>> jogos;
        // One buffer for each game, since pacote() leaves surplus bytes in it.
        std::vector<QByteArray> buffers(n);
        for (int i = 0; i < n; ++i) {
            jogos.push_back(std::make_unique<QTcpSocket>());
            jogos.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(ponte->porta()));
            QTRY_COMPARE_WITH_TIMEOUT(jogos.back()->state(), QAbstractSocket::ConnectedState, 10000);
        }
        // Bytes the bridge has read from the games so far.
        auto lidos = [&] {
            // Connections are numbered from 1, and one that no longer exists gives null and adds
            // 0.
            qint64 soma = 0;
            for (int k = 1; k <= ponte->contador(); ++k)
                soma += ponte->conexao(k) ? ponte->conexao(k)->subiu() : 0;
            return soma;
        };
        for (int i = 0; i < n; ++i) {
            // Written in two pieces, the second only once the bridge has read the first: it holds
            // them until the WebSocket opens, or sends them on as they come.
            const QByteArray p = PacketHeader::frame(PacketCode::HEARTBEAT, PacketWriter().writeInt(1000 + i).body());
            jogos[size_t(i)]->write(p.left(7));
            // Each packet carries one int, so all have the same size. For i = 2 the bridge must
            // have read two whole packets and the first 7 bytes of the third.
            QTRY_COMPARE_WITH_TIMEOUT(lidos(), i * p.size() + 7, 10000);
            jogos[size_t(i)]->write(p.mid(7));
        }
        // Answers are read only after all the games have written, so the four exchanges overlap
        // and a mix-up between connections would show.
        for (int i = 0; i < n; ++i) {
            const QByteArray r = pacote(*jogos[size_t(i)], buffers[size_t(i)]);
            QVERIFY2(!r.isEmpty(), "no answer through the bridge");
            QVERIFY(PacketHeader::checksumMatches(r));
            PacketHeader h;
            QCOMPARE(PacketHeader::read(r, h), PacketHeader::Parse::Ok);
            QCOMPARE(h.code, PacketCode::HEARTBEAT);
            PacketReader in(r, PacketHeader::SIZE);
            QCOMPARE(in.readInt(), 1000 + i);  // each game got its own answer
        }
        // One connection for each game, with no extra ones opened on the way.
        QCOMPARE(ponte->contador(), n);
    }

    void gameClosingEndsItsConnection()
    {
        QTcpSocket jogo;
        jogo.connectToHost(QStringLiteral("127.0.0.1"), quint16(ponte->porta()));
        QTRY_COMPARE_WITH_TIMEOUT(jogo.state(), QAbstractSocket::ConnectedState, 10000);
        QByteArray buffer;
        jogo.write(PacketHeader::frame(PacketCode::HEARTBEAT, PacketWriter().writeInt(7).body()));
        // A full round trip first, so the close below acts on a link known to be open from end to
        // end.
        QVERIFY(!pacote(jogo, buffer).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(ponte->conexoesAbertas(), 1, 10000);
        jogo.disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(ponte->conexoesAbertas(), 0, 15000);
    }

    void bulkOneWayThenCloseLeavesNothingBehind_data()
    {
        QTest::addColumn<bool>("fromGame");
        QTest::newRow("game sends 16 MB and closes") << true;
        QTest::newRow("server sends 16 MB and closes") << false;
    }
    void bulkOneWayThenCloseLeavesNothingBehind()
    {
        QFETCH(bool, fromGame);
        constexpr qint64 TOTAL = 16 * 1024 * 1024;
        // The gateway dials a plain server that counts what arrives or sends the bulk itself.
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost, 0));
        // The socket belongs to the server and may be deleted before the last checks; QPointer
        // then turns null.
        QPointer<QTcpSocket> lado;
        qint64 recebido = 0;
        connect(&servidor, &QTcpServer::newConnection, this, [&] {
            lado = servidor.nextPendingConnection();
            connect(lado, &QTcpSocket::readyRead, this, [&] { recebido += lado->readAll().size(); });
            if (!fromGame) {
                lado->write(QByteArray(TOTAL, 's'));
                // Closing here does not cut the bulk: disconnectFromHost waits until the queued
                // bytes are written.
                lado->disconnectFromHost();
            }
        });
        // The site made by init is replaced because the gateway's target is part of the options
        // given to start(). The old bridge goes first, as it points at the old site.
        ponte.reset();
        site.reset();
        site = std::make_unique<Site>();
        SiteOptions o;
        o.port = 0;
        o.dataDir = rt->path(QStringLiteral("site2"));
        o.config = SiteConfig::defaults();
        o.config.cheapHashing = true;
        o.config.gameTarget = QStringLiteral("127.0.0.1:%1").arg(servidor.serverPort());
        o.log = [](const QString&) {};
        QString erro;
        QVERIFY2(site->start(o, erro), qPrintable(erro));
        ponte = std::make_unique<Ponte>(site->baseUrl().replace(QStringLiteral("http://"), QStringLiteral("ws://"))
                                        + QStringLiteral("/ws"));
        QVERIFY(ponte->iniciar(0) > 0);

        QTcpSocket jogo;
        jogo.connectToHost(QStringLiteral("127.0.0.1"), quint16(ponte->porta()));
        QTRY_COMPARE_WITH_TIMEOUT(jogo.state(), QAbstractSocket::ConnectedState, 10000);
        qint64 chegou = 0;
        connect(&jogo, &QTcpSocket::readyRead, this, [&] { chegou += jogo.readAll().size(); });
        if (fromGame) {
            jogo.write(QByteArray(TOTAL, 'g'));
            // The game closes only after the server has counted the full 16777216 bytes, so this
            // row checks the clean-up after a finished transfer.
            QTRY_VERIFY_WITH_TIMEOUT(recebido == TOTAL, 20000);
            jogo.disconnectFromHost();
        } else {
            // Here the server hung up right after queueing, so all the bytes must still arrive,
            // and then the close must reach the game without it doing anything.
            QTRY_VERIFY_WITH_TIMEOUT(chegou == TOTAL, 20000);
            QTRY_COMPARE_WITH_TIMEOUT(jogo.state(), QAbstractSocket::UnconnectedState, 15000);
        }
        // Each hop is checked: the gateway's link, the server's socket (gone counts as closed) and
        // the bridge's connection.
        QTRY_COMPARE_WITH_TIMEOUT(site->gateway().openLinks(), 0, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!lado || lado->state() == QAbstractSocket::UnconnectedState, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(ponte->conexoesAbertas(), 0, 15000);
    }

private:
    // Members are destroyed from the last to the first, so even without cleanup the bridge would
    // go before the site and the site before the runtime.
    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<Site> site;
    std::unique_ptr<Ponte> ponte;
};

QTEST_GUILESS_MAIN(TstPonteSite)
#include "tst_ponte_site.moc"
