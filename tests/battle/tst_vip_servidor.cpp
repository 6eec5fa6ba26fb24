/*
 * Puts the demo character into a chosen VIP state straight through the store, sends a purchase or
 * chest request over the socket, and compares the answer, the VIP_INFO that follows it and the
 * stored data. The connection made before each test also finds the character's id and nickname,
 * which the seeding, the item counts and the purchases rely on. Requests and answers go strictly
 * in turn: each helper reads exactly the packets its request brings, so that the next one starts
 * on its own answer. Expiry times are worked out from the site's own clock.
 */
#include "GameClient.h"
#include "SiteFixture.h"
#include "game/VipService.h"
#include "store/VipStore.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"
#include <QSqlQuery>

namespace {
// The LL suffix makes the whole product 64-bit. Spans built from it need that: 1700 days are
// 146,880,000,000 ms, far past what 32 bits hold.
constexpr qint64 DAY = 24LL * 60 * 60 * 1000;

// The defaults stand for an answer that never came or could not be read. They differ from what the
// tests expect, so a lost packet shows up as a failed comparison.
struct Info {
    int level = -1;
    bool vip = false;
    int exp = -1;
    qint64 expires = -1;
    int daysNeeded = -1;
    bool canTake = false;
    int coupons = -1;
};
}  // namespace

// The demo game server's VIP packets against the demo account's character.
class TstVipServidor : public QObject {
    Q_OBJECT
    std::unique_ptr<SiteFixture> f;
    std::unique_ptr<GameClient> c;
    qint64 id = -1;
    QString nick;

    SiteContext& ctx() { return f->site->context(); }
    qint64 now() { return ctx().now(); }

    void connectDemo()
    {
        c = demoNoSalao(*f);
        QVERIFY(c);
        // The server announces the pass right after the client enters the hall. Taking that packet
        // here leaves the next read free for the answer to the first request.
        QCOMPARE(GameClient::code(c->next()), PacketCode::PASS);
        QSqlQuery q(ctx().db.connection());
        // The character with the lowest id is taken to be the one the client plays.
        QVERIFY(q.exec("SELECT id, nickname FROM characters ORDER BY id LIMIT 1") && q.next());
        id = q.value(0).toLongLong();
        nick = q.value(1).toString();
    }
    static Info read(const QByteArray& p)
    {
        Info i;
        if (GameClient::code(p) != PacketCode::VIP_INFO)
            return i;
        PacketReader in(p, PacketHeader::SIZE);
        i.level = in.readInt();
        i.vip = in.readBoolean();
        i.exp = in.readInt();
        in.readInt();  // type
        i.expires = in.readDate().toMSecsSinceEpoch();
        i.daysNeeded = in.readInt();
        i.canTake = in.readBoolean();
        i.coupons = in.readInt();
        // A packet that ends too early gives back the blank defaults instead of a mix of real and
        // missing fields.
        if (!in.ok())
            return Info{};
        return i;
    }
    Info info()
    {
        c->send(PacketCode::VIP_INFO, {});
        return read(c->next());
    }
    // Sends a request, reads its answer (ok, message) and the VIP_INFO after it.
    QPair<bool, QString> ask(quint16 code, const QByteArray& body, Info* after, int* templateId = nullptr)
    {
        c->send(code, body);
        const QByteArray p = c->next();
        // On a wrong packet nothing is written to the caller's Info, and the message names the
        // cause in the failed comparison.
        if (GameClient::code(p) != code)
            return {false, QStringLiteral("no answer")};
        PacketReader in(p, PacketHeader::SIZE);
        const bool ok = in.readBoolean();
        const QString msg = in.readUTF();
        // The chest's answer carries a template id after the message and the purchase's does not,
        // so it is read only for a caller that asks for it.
        if (templateId)
            *templateId = in.readInt();
        *after = read(c->next());
        return {ok, msg};
    }
    int items(int templateId)
    {
        QSqlQuery q(ctx().db.connection());
        q.prepare("SELECT COUNT(*) FROM character_items WHERE character_id = ? AND template_id = ?");
        q.addBindValue(id);
        q.addBindValue(templateId);
        // A failed query gives -1 and not 0, so an error cannot pass for a character without the
        // item.
        return q.exec() && q.next() ? q.value(0).toInt() : -1;
    }

private slots:
    void init()
    {
        f = std::make_unique<SiteFixture>();
        connectDemo();
    }
    void cleanup()
    {
        c.reset();
        f.reset();
    }

    void demoCharacterIsALevel13Vip()
    {
        const Info i = info();
        QCOMPARE(i.level, 13);
        QVERIFY(i.vip);
        QCOMPARE(i.exp, int(VipStore::DEMO_TOP_EXP));
        // VIP experience is counted here at 10 a day, and adding 9 before the division rounds up:
        // 20 points short are 2 days, 21 points are 3.
        QCOMPARE(i.daysNeeded, (VipStore::vipTable()[13] - i.exp + 9) / 10);
        QVERIFY(i.canTake);
        QCOMPARE(i.coupons, PassStore::DEMO_COUPONS);
    }

    void purchase_data()
    {
        QTest::addColumn<QString>("buyer");     // empty: the character itself
        QTest::addColumn<qint64>("leftDays");   // VIP time before; negative: expired that long ago
        QTest::addColumn<int>("coupons");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("message");
        QTest::newRow("one month renews") << QString() << 10LL << 5000 << 30 << true << "VIP renovado por 30 dias.";
        QTest::newRow("half year after expiry") << QString() << -5LL << 5000 << 180 << true << "VIP ativado por 180 dias.";
        // This row and the next fix the price of 90 days at 810 coupons: exactly that many buy it,
        // one fewer is refused.
        QTest::newRow("exact coupons") << QString() << 10LL << 810 << 90 << true << "VIP renovado por 90 dias.";
        QTest::newRow("short of coupons") << QString() << 10LL << 809 << 90 << false << "Você não tem cupons suficientes.";
        QTest::newRow("unknown length") << QString() << 10LL << 5000 << 45 << false << "Escolha 1, 3 ou 6 meses de VIP.";
        QTest::newRow("zero days") << QString() << 10LL << 5000 << 0 << false << "Escolha 1, 3 ou 6 meses de VIP.";
        QTest::newRow("for someone else") << "Outro" << 10LL << 5000 << 30 << false
                                          << "Aqui só dá para comprar VIP para você mesmo.";
        // 1700 days left and 180 more make 1880, past the 1825 days of five years. The coupons
        // would be enough, so only the length can cause the refusal.
        QTest::newRow("past five years ahead") << QString() << 1700LL << 5000 << 180 << false
                                               << "Seu VIP já está garantido por muito tempo.";
    }
    void purchase()
    {
        QFETCH(QString, buyer);
        QFETCH(qint64, leftDays);
        QFETCH(int, coupons);
        QFETCH(int, days);
        QFETCH(bool, ok);
        QFETCH(QString, message);
        const qint64 expires = now() + leftDays * DAY;
        // Seeding replaces the demo character's own state, so each row starts from 1000 experience
        // and a known expiry.
        QVERIFY(ctx().vip->seed(id, VipPlayer{1000, 1, expires}));
        QVERIFY(ctx().vip->setCoupons(id, coupons));
        Info after;
        const auto [done, msg] = ask(PacketCode::VIP_BUY,
                                     PacketWriter().writeUTF(buyer.isEmpty() ? nick : buyer).writeInt(days).writeBoolean(false).body(),
                                     &after);
        QCOMPARE(done, ok);
        QCOMPARE(msg, message);
        if (ok) {
            QCOMPARE(after.coupons, coupons - VipService::price(days));
            // New days are added to the later of now and the old expiry. With 10 days left, 30
            // more end 40 days from now; a VIP that ran out 5 days ago gets its 180 days counted
            // from now. The exact comparison needs the site's clock to stand still during the
            // request.
            QCOMPARE(after.expires, qMax(now(), expires) + days * DAY);
            // Each day bought brings 10 experience, so 30 days lift 1000 to 1300.
            QCOMPARE(after.exp, 1000 + days * 10);
            QVERIFY(after.vip);
        } else {
            QCOMPARE(after.coupons, coupons);
            QCOMPARE(after.expires, expires);
            QCOMPARE(after.exp, 1000);
        }
        // What the server answered is what it stored.
        QCOMPARE(ctx().vip->player(id, now())->expiresAt, after.expires);
        QCOMPARE(*ctx().vip->coupons(id), qint64(after.coupons));
        // A purchase also tells the wallet on its own, for whatever shows the money.
        info();
        // The extra request above is answered after anything the server sent earlier on this
        // connection, so a wallet packet has been received by now, and an empty list shows that a
        // refusal sent none.
        QCOMPARE(c->money, ok ? QList<int>{after.coupons} : QList<int>{});
    }

    void unreadablePurchaseIsRefusedAndTheConnectionGoesOn()
    {
        Info after;
        // The body stops after the name, so the number of days is missing. The refusal is still
        // followed by a VIP_INFO, and the request after it shows that the connection stays usable.
        const auto [done, msg] = ask(PacketCode::VIP_BUY, PacketWriter().writeUTF(nick).body(), &after);
        QVERIFY(!done);
        QCOMPARE(msg, QStringLiteral("Pedido de VIP inválido."));
        QCOMPARE(after.coupons, PassStore::DEMO_COUPONS);
        QCOMPARE(info().level, 13);
    }

    void chest_data()
    {
        QTest::addColumn<qint64>("exp");
        QTest::addColumn<qint64>("leftDays");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("templateId");
        QTest::newRow("level 1") << 0LL << 10LL << 3 << true << 112112;
        QTest::newRow("level 10") << 6000LL << 10LL << 3 << true << 112204;
        QTest::newRow("level 12") << 10500LL << 10LL << 3 << true << 112206;
        // Experience decides the level, and levels 13 and 15 still give the chest of level 12.
        // Refused rows expect template 0.
        QTest::newRow("level 13, the level-12 chest") << 13500LL << 10LL << 3 << true << 112206;
        QTest::newRow("level 15, the level-12 chest") << 30000LL << 10LL << 3 << true << 112206;
        QTest::newRow("expired VIP") << 13500LL << -1LL << 3 << false << 0;
        QTest::newRow("unknown kind") << 13500LL << 10LL << 2 << false << 0;
    }
    void chest()
    {
        QFETCH(qint64, exp);
        QFETCH(qint64, leftDays);
        QFETCH(int, kind);
        QFETCH(bool, ok);
        QFETCH(int, templateId);
        QVERIFY(ctx().vip->seed(id, VipPlayer{exp, 1, now() + leftDays * DAY}));
        // Counting before and after keeps the check independent of items the character may already
        // own.
        const int before = items(templateId);
        Info after;
        int given = -1;
        const auto [done, msg] = ask(PacketCode::VIP_CHEST, PacketWriter().writeInt(kind).body(), &after, &given);
        QVERIFY2(done == ok, qPrintable(msg));
        QCOMPARE(given, templateId);
        // A refused take leaves an active VIP's chest waiting.
        QCOMPARE(after.canTake, !ok && leftDays > 0);
        // Having an item more matters only for a chest that was given; a refusal is checked by its
        // template 0 and the chest still waiting or not.
        if (ok)
            QCOMPARE(items(templateId), before + 1);
    }

    void secondTakeOfALevelsChestIsRefused()
    {
        QVERIFY(info().canTake);
        Info after;
        int given = -1;
        QVERIFY(ask(PacketCode::VIP_CHEST, PacketWriter().writeInt(3).body(), &after, &given).first);
        QCOMPARE(given, 112206);
        QVERIFY(!after.canTake);
        const auto [again, msg] = ask(PacketCode::VIP_CHEST, PacketWriter().writeInt(3).body(), &after, &given);
        QVERIFY(!again);
        QCOMPARE(msg, QStringLiteral("Você já abriu o baú VIP deste nível."));
        QCOMPARE(given, 0);
        // The first take stored one item and the refused one added none.
        QCOMPARE(items(112206), 1);
        // The next level has a chest of its own.
        QVERIFY(ctx().vip->seed(id, VipPlayer{17000, 1, now() + 10 * DAY}));
        // 17000 experience is level 14. Levels 13 and 15 give the same item, so a take has to be
        // remembered by level and not by template for the chest to be open again here.
        QCOMPARE(info().level, 14);
        QVERIFY(info().canTake);
    }
};

QTEST_GUILESS_MAIN(TstVipServidor)
#include "tst_vip_servidor.moc"
