/*
 * Logs a test client in to the site's game server, sends box and room requests, and checks the
 * decoded answers against the server's log lines and the wallet amounts the client collected. A
 * fresh fixture serves each test, and a test logs in for itself, twice where it must show what
 * outlives a connection. Waits are passed by moving the fixture's clock, so hours of box time cost
 * no real time. Answers are read field by field, so the reads must keep the order in which the
 * server writes.
 */
#include "GameClient.h"
#include "SiteFixture.h"
#include "store/PassStore.h"
#include "protocol/HallCodes.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"
#include "protocol/SalaCodes.h"

// The game server's rooms and treasure box: the box opens only when due,
// never twice, and the day's count survives a new connection.
class TstSalaServidor : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;
    std::unique_ptr<GameClient> c;

    // The defaults are values that no good answer is expected to hold. A wait of -1 is a real
    // answer, given once the day's boxes are used up, so -2 marks an answer that could not be
    // read.
    struct Caixa {
        bool ok = false;
        QString mensagem;
        int abertas = -1, total = -1, segundos = -2;
    };

    void entrar()
    {
        const auto [uhash, key] = f->gameKey();
        c = std::make_unique<GameClient>();
        QVERIFY(c->connectTo(f->site->gamePort()));
        c->send(PacketCode::LOGIN, PacketWriter().writeUTF(uhash).writeUTF(key).body());
        QCOMPARE(GameClient::code(c->next()), PacketCode::LOGIN);
    }
    // The next packet of `code`, skipping the login's other announcements.
    QByteArray resposta(quint16 code)
    {
        // The limit keeps a server that sends other packets without end from hanging the test. An
        // empty packet is handed back at once, before its code is looked at, and the caller's
        // reader then fails on it.
        for (int i = 0; i < 20; ++i) {
            const QByteArray p = c->next();
            if (p.isEmpty() || GameClient::code(p) == code)
                return p;
        }
        return {};
    }
    Caixa pedir(quint16 code)
    {
        c->send(code, {});
        const QByteArray p = resposta(code);
        PacketReader in(p, PacketHeader::SIZE);
        Caixa r;
        // Both answers end in the same three numbers, but the one to an opening puts the result
        // and its message in front. Reading those two for a state request would shift every number
        // after them.
        if (code == PacketCode::BOX_OPEN) {
            r.ok = in.readBoolean();
            r.mensagem = in.readUTF();
        }
        r.abertas = in.readInt();
        r.total = in.readInt();
        r.segundos = in.readInt();
        if (!in.ok())
            r.segundos = -2;
        return r;
    }
    void avancar(qint64 ms) { f->rt.clock.advance(ms); }

private slots:
    void init() { f = std::make_unique<SiteFixture>(); }
    void cleanup()
    {
        // The client goes before the site that holds the server it is connected to.
        c.reset();
        f.reset();
    }

    void abreSoQuandoVence()
    {
        entrar();
        Caixa e = pedir(PacketCode::BOX_STATE);
        QCOMPARE(e.abertas, 0);
        QCOMPARE(e.total, SalaCode::BOXES_PER_DAY);
        QCOMPARE(e.segundos, 90);
        // Early: refused, with the time left and a log line.
        avancar(60000);
        Caixa cedo = pedir(PacketCode::BOX_OPEN);
        QVERIFY(!cedo.ok);
        QCOMPARE(cedo.mensagem, QStringLiteral("O baú ainda não está pronto."));
        QCOMPARE(cedo.abertas, 0);
        QCOMPARE(cedo.segundos, 30);
        QVERIFY(f->logLines.join('\n').contains(QStringLiteral("bau recusado (faltam 30 s)")));
        avancar(30000);
        // The 60 s and 30 s steps add up to exactly the first wait of 90 s, so this is the
        // earliest moment the box may open. Zero means due now.
        QCOMPARE(pedir(PacketCode::BOX_STATE).segundos, 0);
        Caixa aberta = pedir(PacketCode::BOX_OPEN);
        QVERIFY(aberta.ok);
        QCOMPARE(aberta.abertas, 1);
        QCOMPARE(aberta.segundos, 300);  // the next box waits from the opening
        QCOMPARE(aberta.mensagem, QStringLiteral("Você abriu o baú e ganhou 50 cupons!"));
        // The same box asked for again at once: refused, nothing counted.
        Caixa deNovo = pedir(PacketCode::BOX_OPEN);
        QVERIFY(!deNovo.ok);
        QCOMPARE(deNovo.abertas, 1);
        // The coupons it announced were credited, and the client told once.
        QCOMPARE(c->money, QList<int>{PassStore::DEMO_COUPONS + 50});
    }

    void premioGuardadoSobreviveANovaConexao()
    {
        entrar();
        avancar(90000);
        QVERIFY(pedir(PacketCode::BOX_OPEN).ok);
        // Closing the first connection means the balance read below has to come from what the
        // server kept, not from anything tied to that connection.
        c.reset();
        entrar();
        c->send(HallCode::PLAYER, {});
        PacketReader in(resposta(HallCode::PLAYER), PacketHeader::SIZE);
        // The fields ahead of the money are read only to move past them. Their types and order
        // must match the packet, or the two amounts below come out of the wrong bytes.
        in.readUTF();
        in.readInt();
        in.readBoolean();
        in.readInt();
        in.readBoolean();
        in.readInt();
        in.readInt();
        const int money = in.readInt(), coupons = in.readInt();
        QVERIFY(in.ok());
        QCOMPARE(money, PassStore::DEMO_COUPONS + 50);
        QCOMPARE(coupons, PassStore::DEMO_COUPONS + 50);
    }

    void contaDoDiaSobreviveANovaConexao()
    {
        entrar();
        avancar(90000);
        QVERIFY(pedir(PacketCode::BOX_OPEN).ok);
        c.reset();
        entrar();
        // A new login restarts the wait, not the day's boxes.
        Caixa e = pedir(PacketCode::BOX_STATE);
        QCOMPARE(e.abertas, 1);
        // With one box already opened today, the wait is the second box's full 300 s and not the
        // first one's 90 s.
        QCOMPARE(e.segundos, 300);
        QVERIFY(!pedir(PacketCode::BOX_OPEN).ok);
    }

    void todosAbertosEONovoDia()
    {
        entrar();
        // Each wait counts from the opening before it, the first from the login, so every step
        // lands exactly on the moment its box is due.
        for (int espera : {90, 300, 900, 1800}) {
            avancar(espera * 1000LL);
            QVERIFY(pedir(PacketCode::BOX_OPEN).ok);
        }
        Caixa fim = pedir(PacketCode::BOX_STATE);
        QCOMPARE(fim.abertas, 4);
        QCOMPARE(fim.segundos, -1);
        avancar(3600000);
        // An hour has gone by, so the refusal must come from the day's count and not from a
        // running wait, and its message says so.
        Caixa mais = pedir(PacketCode::BOX_OPEN);
        QVERIFY(!mais.ok);
        QCOMPARE(mais.mensagem, QStringLiteral("Você já abriu todos os baús de hoje."));
        // The fixture's day began at midnight; a day later the count starts over.
        avancar(24 * 3600000LL);
        Caixa amanha = pedir(PacketCode::BOX_STATE);
        QCOMPARE(amanha.abertas, 0);
        // The first box is due at once: its 90 s wait is long over on this connection, which
        // stayed open through the night.
        QCOMPARE(amanha.segundos, 0);
    }

    void listaDeMissoes()
    {
        entrar();
        c->send(PacketCode::ROOM_LIST, {});
        PacketReader in(resposta(PacketCode::ROOM_LIST), PacketHeader::SIZE);
        QCOMPARE(in.readInt(), SalaCode::MISSIONS);
        QList<int> ids;
        for (int i = 0; i < SalaCode::MISSIONS; ++i) {
            // Each entry is an id, a text and two numbers. The numbers are not checked, but must
            // be read to reach the next id.
            ids << in.readInt();
            QVERIFY(!in.readUTF().isEmpty());
            in.readInt();
            in.readInt();
        }
        QVERIFY(in.ok());
        QCOMPARE(ids, (QList<int>{1, 2, 3}));
    }

    void criarSala_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("log");
        // The fixture is new for each row, so the first room created gets the same number, 1001,
        // whichever rows ran before.
        QTest::newRow("missao 2") << PacketWriter().writeInt(2).body() << true << "sala 1001 criada (missao 2)";
        QTest::newRow("missao 0") << PacketWriter().writeInt(0).body() << false << "missao 0 fora da faixa";
        QTest::newRow("missao 99") << PacketWriter().writeInt(99).body() << false << "missao 99 fora da faixa";
        QTest::newRow("negativa") << PacketWriter().writeInt(-1).body() << false << "missao -1 fora da faixa";
        // An empty body must be told apart from mission 0: it is logged as unreadable, not as out
        // of range.
        QTest::newRow("corpo vazio") << QByteArray() << false << "pedido ilegivel";
    }
    void criarSala()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(bool, ok);
        QFETCH(QString, log);
        entrar();
        c->send(PacketCode::ROOM_CREATE, corpo);
        PacketReader in(resposta(PacketCode::ROOM_CREATE), PacketHeader::SIZE);
        QCOMPARE(in.readBoolean(), ok);
        const QString mensagem = in.readUTF();
        // The one flag settles the whole answer: a created room has no message and a number other
        // than zero, a refusal has a message and room 0.
        QCOMPARE(mensagem.isEmpty(), ok);
        const int sala = in.readInt();
        QCOMPARE(sala != 0, ok);
        QVERIFY(in.ok());
        QVERIFY2(f->logLines.join('\n').contains(log), qPrintable(f->logLines.join('\n')));
        // Leaving answers whether there was a room.
        c->send(PacketCode::ROOM_LEAVE, {});
        PacketReader saiu(resposta(PacketCode::ROOM_LEAVE), PacketHeader::SIZE);
        QCOMPARE(saiu.readBoolean(), ok);
    }

    void antesDoLoginNada()
    {
        c = std::make_unique<GameClient>();
        QVERIFY(c->connectTo(f->site->gamePort()));
        c->send(PacketCode::BOX_OPEN, {});
        // The test waits for the server's log line, since it expects no answer to a request sent
        // before the login.
        QVERIFY(waitFor([&] { return f->logLines.join('\n').contains(QStringLiteral("pacote 35 antes do login")); }, 10000));
    }
};

QTEST_MAIN(TstSalaServidor)
#include "tst_sala_servidor.moc"
