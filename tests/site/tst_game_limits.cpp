// The game server's bounds: packet size, packet budget, replies not taken,
// the login deadline and the connection cap.
#include "GameClient.h"
#include "SiteFixture.h"
#include "game/GameServer.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"
#include "protocol/PassCodes.h"
#include <QtEndian>

namespace {
// A heartbeat packet carries one int, which the server's answer repeats, so a test can tell which
// heartbeat an answer belongs to.
QByteArray heartbeat(int seq)
{
    return PacketHeader::frame(PacketCode::HEARTBEAT, PacketWriter().writeInt(seq).body());
}
}

class GameLimitsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;

    GameServer& game() { return f->site->gameServer(); }

    // A client logged in with a fresh session key.
    bool logIn(GameClient& c)
    {
        // The key is made per call, so several clients in one test can each log in on their own.
        const auto [uhash, key] = f->gameKey();
        if (!c.connectTo(f->site->gamePort()))
            return false;
        c.send(PacketCode::LOGIN, PacketWriter().writeUTF(uhash).writeUTF(key).body());
        // The first packet to arrive after LOGIN is taken as its answer, and its body starts with
        // the boolean verdict. Anything the server sends after that stays queued for the test,
        // which is why answers() has to skip packets.
        return PacketReader(c.next(), PacketHeader::SIZE).readBoolean();
    }

    // Sends a heartbeat and reads until a heartbeat comes back, skipping other packets such as
    // those that follow a login. An empty array from next() means nothing more came and gives
    // false. The first heartbeat decides: one with another number gives false at once, so no
    // earlier heartbeat may be left unread.
    static bool answers(GameClient& c, int seq)
    {
        c.socket.write(heartbeat(seq));
        for (QByteArray p = c.next(); !p.isEmpty(); p = c.next()) {
            if (GameClient::code(p) == PacketCode::HEARTBEAT)
                return PacketReader(p, PacketHeader::SIZE).readInt() == seq;
        }
        return false;
    }

private slots:
    void init() { f = std::make_unique<SiteFixture>(); }
    void cleanup() { f.reset(); }

    void stateRequestFloodIsDroppedWhileABystanderKeepsItsPace()
    {
        GameClient flood, bystander;
        QVERIFY(logIn(flood));
        QVERIFY(bystander.connectTo(f->site->gamePort()));
        QVERIFY(answers(bystander, 1));
        QByteArray burst;
        // Held version 0 makes each request an expensive one, since the server then sends its
        // configuration along with the state and the missions.
        const QByteArray ask = PacketHeader::frame(PacketCode::PASS, PacketWriter().writeByte(PassCode::ASK_STATE).writeInt(0).body());
        for (int i = 0; i < 20000; ++i)
            burst += ask;
        flood.socket.write(burst);
        // Written right behind the flood, so the bystander's heartbeat has to be served while the
        // 20000 requests are pending.
        bystander.socket.write(heartbeat(2));
        QVERIFY(flood.closed());
        QVERIFY(f->logLines.join('\n').contains("pacotes demais"));
        // The bystander never logged in, so the next packet must be the heartbeat's answer itself,
        // with nothing to skip.
        QCOMPARE(PacketReader(bystander.next(), PacketHeader::SIZE).readInt(), 2);
        QVERIFY(answers(bystander, 3));
    }

    void repliesNotTakenStopTheReading()
    {
        GameLimits l = game().limits();
        l.packetsPerSecond = 1000000;  // this client sends fast but fairly; only its reading is slow
        game().setLimits(l);
        GameClient c;
        QVERIFY(c.connectTo(f->site->gamePort()));
        // With a bounded read buffer Qt stops taking bytes from the system socket once 4096 are
        // waiting. The system's buffers then fill up, and the answers pile up on the server's side
        // until it pauses the connection.
        c.socket.setReadBufferSize(4096);  // a client that does not take its replies
        constexpr int N = 150000;          // 3.6 MB of heartbeats, 4.8 MB of answers
        QByteArray all;
        for (int i = 0; i < N; ++i)
            all += heartbeat(i);
        c.socket.write(all);
        QTRY_VERIFY_WITH_TIMEOUT(game().pausedConnections() == 1, 20000);
        // The bound may be overshot by what was already in hand when reading stopped; 256 KiB is
        // the slack granted for that. Without a pause the buffer could grow towards the whole 4.8
        // MB.
        QVERIFY(game().bufferedBytes() <= l.sendBound + 256 * 1024);
        // Once it reads, every answer comes, in order.
        c.socket.setReadBufferSize(0);
        // A sample answer is built just to measure it: the number and the date have fixed widths,
        // so their values don't matter. It comes to 32 bytes, or 4.8 MB for 150000 answers.
        const qint64 answer = PacketHeader::frame(PacketCode::HEARTBEAT,
                                                  PacketWriter().writeInt(0).writeDate(QDateTime::currentDateTimeUtc()).body())
                                  .size();
        qint64 got = 0;
        QByteArray last;
        QVERIFY(QTest::qWaitFor([&] {
            const QByteArray b = c.socket.readAll();
            got += b.size();
            if (!b.isEmpty())
                last = (last + b).right(answer);
            return got >= N * answer;
        }, 30000));
        QCOMPARE(got, N * answer);
        QCOMPARE(PacketReader(last, PacketHeader::SIZE).readInt(), N - 1);
        QCOMPARE(game().pausedConnections(), 0);
    }

    void loginDeadline_data()
    {
        QTest::addColumn<bool>("logsIn");
        QTest::newRow("never logs in") << false;
        QTest::newRow("logged in") << true;
    }
    void loginDeadline()
    {
        QFETCH(bool, logsIn);
        GameClient c;
        if (logsIn)
            QVERIFY(logIn(c));
        else
            QVERIFY(c.connectTo(f->site->gamePort()));
        // The client may see itself connected before the server has counted it. Moving the clock
        // earlier could start the deadline from the later time, and it would not have passed.
        QTRY_COMPARE_WITH_TIMEOUT(game().connections(), 1, 10000);
        // Advancing by exactly loginMs pins the edge: a connection of that age is already overdue.
        // The check is then called by hand, so the test needn't wait for real time.
        f->rt.clock.advance(game().limits().loginMs);
        game().checkDeadlines();
        if (logsIn) {
            QVERIFY(answers(c, 5));
            return;
        }
        QVERIFY(c.closed());
        QVERIFY(f->logLines.join('\n').contains("sem login"));
        QTRY_COMPARE_WITH_TIMEOUT(game().connections(), 0, 10000);
    }

    void packetOverTheLimitIsRefusedFromItsHeader()
    {
        GameClient c;
        QVERIFY(c.connectTo(f->site->gamePort()));
        QByteArray big = heartbeat(1);
        // Bytes 4 to 7 of the header hold the length, big-endian. The claimed body is never sent,
        // so the server can refuse the packet only by reading the header, not by collecting the
        // bytes first.
        qToBigEndian<quint32>(game().limits().maxPacket + 1, big.data() + 4);
        c.socket.write(big);
        QVERIFY(c.closed());
        QVERIFY(f->logLines.join('\n').contains("passa do limite"));
    }

    void connectionCapRefusesTheNextOnly()
    {
        GameLimits l = game().limits();
        l.maxConnections = 2;
        game().setLimits(l);
        GameClient a, b, refused;
        QVERIFY(a.connectTo(f->site->gamePort()));
        QVERIFY(b.connectTo(f->site->gamePort()));
        // Both must be counted before the third one comes, or the cap would not be reached yet.
        QTRY_COMPARE_WITH_TIMEOUT(game().connections(), 2, 10000);
        // The TCP connection itself succeeds even for a refused client; the refusal shows as the
        // server closing it afterwards.
        QVERIFY(refused.connectTo(f->site->gamePort()));
        QVERIFY(refused.closed());
        QVERIFY(answers(a, 7));
        b.socket.disconnectFromHost();
        // The freed place has to be counted as free before the next client connects, or that one
        // would be refused too.
        QTRY_COMPARE_WITH_TIMEOUT(game().connections(), 1, 10000);
        GameClient again;
        QVERIFY(again.connectTo(f->site->gamePort()));
        QVERIFY(answers(again, 8));
    }
};

QTEST_MAIN(GameLimitsTest)
#include "tst_game_limits.moc"
