/*
 * Answers one character's VIP requests: the state, a purchase of days, and the chest of the
 * current level. handle() picks the action; buy() and chest() check the request, then the stored
 * state, and write inside one transaction that is rolled back when a step fails. Both end in
 * answer(), which pairs the result with a VIP_INFO body read afresh from the store, so it must
 * come after the commit or rollback. The static functions hold the price, chest and privilege
 * tables.
 */
#include "game/VipService.h"
#include "store/SiteContext.h"
#include "store/VipStore.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"
#include "protocol/VipCodes.h"
#include <QDateTime>

namespace {
// The LL keeps sums of days in 64 bits: 180 days is 15,552,000,000 ms, far past a 32-bit int.
constexpr qint64 DAY_MS = 24LL * 60 * 60 * 1000;
struct Offer {
    int days;
    int coupons;
};
// One month, three months, six months.
constexpr Offer OFFERS[] = {{30, 300}, {90, 810}, {180, 1530}};
// The chest of levels 13 to 15 is the level-12 one.
constexpr int CHESTS[] = {112112, 112113, 112114, 112115, 112116, 112117, 112118, 112119,
                          112120, 112204, 112205, 112206, 112206, 112206, 112206};
}  // namespace

VipService::VipService(SiteContext& ctx, qint64 characterId, QString nickname, QString who)
    : ctx_(ctx), characterId_(characterId), nickname_(std::move(nickname)), who_(std::move(who))
{
}

bool VipService::handles(quint16 code)
{
    return code == PacketCode::VIP_INFO || code == PacketCode::VIP_BUY || code == PacketCode::VIP_CHEST;
}

// Matches the length exactly, so this is also the check on the days a client asks for: 90 gives
// 810, while 60 gives -1 and buy() refuses.
int VipService::price(int days)
{
    for (const Offer& o : OFFERS)
        if (o.days == days)
            return o.coupons;
    return -1;
}

QString VipService::priceText()
{
    QStringList l;
    for (const Offer& o : OFFERS)
        l.append(QString::number(o.coupons));
    return l.join(QLatin1Char('|'));
}

// The per-level lists run from level 1 to 15. expRate() parses VIPRateForGP from here, so changing
// that list also changes the factor it returns.
QList<QPair<QString, QString>> VipService::configEntries()
{
    return {
        {QStringLiteral("VIPRateForGP"), QStringLiteral("1.1,1.15,1.2,1.25,1.3,1.35,1.4,1.45,1.5,1.55,1.6,1.65,1.7,1.8,2")},
        {QStringLiteral("VIPStrengthenEx"), QStringLiteral("2,4,6,8,10,12,14,16,18,20,22,25,28,31,35")},
        {QStringLiteral("VIPQuestStar"), QStringLiteral("1,1,1,2,2,2,3,3,3,4,4,4,5,5,6")},
        {QStringLiteral("VIPBruiedStar"), QStringLiteral("1,1,1,1,2,2,2,2,3,3,3,3,4,4,5")},
        {QStringLiteral("VIPLotteryCountMaxPerDay"), QStringLiteral("1,1,2,2,3,3,4,4,5,5,6,6,7,7,8")},
        {QStringLiteral("VIPExtraBindMoneyUpper"), QStringLiteral("1,1,1,2,2,2,3,3,3,4,4,4,5,5,5")},
        // Tenths of a percent off; 100 is no discount.
        {QStringLiteral("VIPTakeCardDisCount"), QStringLiteral("100,100,50,50,80,80,90,110,120,130,150,160,180,200,250")},
        // Privilege id : the level it starts at (1..7 are the blessings).
        {QStringLiteral("VIPPrivilegeMinLevel"),
         QStringLiteral("1:2,2:4,3:6,4:8,5:10,6:11,7:12,8:5,9:7,10:4,11:6,12:9,13:3,20:13")},
    };
}

double VipService::expRate(int level)
{
    for (const auto& [name, value] : configEntries()) {
        if (name != QLatin1String("VIPRateForGP"))
            continue;
        const QStringList rates = value.split(QLatin1Char(','));
        bool ok = false;
        // Entry 0 is level 1, so level 1 gives 1.1 and level 15 gives 2. A level outside the list
        // leaves ok false, as does text that is not a number; both end as 1.
        const double r = level >= 1 && level <= rates.size() ? rates[level - 1].toDouble(&ok) : 1;
        return ok && r >= 1 ? r : 1;
    }
    return 1;
}

int VipService::chestOf(int level)
{
    return level >= 1 && level <= int(std::size(CHESTS)) ? CHESTS[level - 1] : 0;
}

QList<VipService::Reply> VipService::handle(quint16 code, PacketReader& in)
{
    if (code == PacketCode::VIP_BUY)
        return buy(in);
    if (code == PacketCode::VIP_CHEST)
        return chest(in);
    return {{PacketCode::VIP_INFO, info()}};
}

QByteArray VipService::info()
{
    const qint64 now = ctx_.now();
    // A failed read shows as an empty VipPlayer, since this reply has no field for an error.
    const VipPlayer p = ctx_.vip->player(characterId_, now).value_or(VipPlayer{});
    const int level = p.level();
    const QVector<int>& table = VipStore::vipTable();
    // Rounds up to whole days: with 25 points missing at 10 a day, (25 + 9) / 10 would give 3. A
    // level at the table's end has no next step and gives 0.
    const int daysNeeded = level < table.size() ? int((table[level] - p.exp + VipCode::EXP_PER_DAY - 1) / VipCode::EXP_PER_DAY) : 0;
    // An unreadable chest record counts as taken, so the chest is not offered on a guess.
    const bool canTake = p.isVip(now) && level >= 1 && !ctx_.vip->chestTaken(characterId_, level).value_or(true);
    const qint64 coupons = ctx_.vip->coupons(characterId_).value_or(0);
    // Experience and coupons are held in 64 bits but sent in 32, so they are clamped to
    // 0..INT32_MAX instead of wrapping.
    return PacketWriter()
        .writeInt(level)
        .writeBoolean(p.isVip(now))
        .writeInt(qint32(qBound<qint64>(0, p.exp, qint64(INT32_MAX))))
        .writeInt(p.type)
        .writeDate(QDateTime::fromMSecsSinceEpoch(p.expiresAt, Qt::UTC))
        .writeInt(qMax(0, daysNeeded))
        .writeBoolean(canTake)
        .writeInt(qint32(qBound<qint64>(0, coupons, qint64(INT32_MAX))))
        .body();
}

void VipService::refuse(const QString& why) const
{
    ctx_.log(who_ + QStringLiteral(": vip recusado (") + why + QLatin1Char(')'));
}

// A templateId below 0 leaves the field out, as for buy(). chest() passes 0 when it refuses, so
// its reply keeps the same shape either way.
QList<VipService::Reply> VipService::answer(quint16 code, bool ok, const QString& message, int templateId)
{
    PacketWriter w;
    w.writeBoolean(ok).writeUTF(message);
    if (templateId >= 0)
        w.writeInt(templateId);
    return {{code, w.body()}, {PacketCode::VIP_INFO, info()}};
}

QList<VipService::Reply> VipService::buy(PacketReader& in)
{
    // The fields must be read in this order. ok() is asked once after the last of them, before a
    // value is used.
    const QString nick = in.readUTF();
    const int days = in.readInt();
    const bool bound = in.readBoolean();
    Q_UNUSED(bound);  // bound coupons are not kept apart in this game
    const quint16 code = PacketCode::VIP_BUY;
    if (!in.ok()) {
        refuse(QStringLiteral("compra ilegivel: ") + in.error());
        return answer(code, false, QStringLiteral("Pedido de VIP inválido."));
    }
    if (nick != nickname_) {
        refuse(QStringLiteral("compra para outro personagem"));
        return answer(code, false, QStringLiteral("Aqui só dá para comprar VIP para você mesmo."));
    }
    const int cost = price(days);
    if (cost < 0) {
        refuse(QStringLiteral("compra de %1 dias").arg(days));
        return answer(code, false, QStringLiteral("Escolha 1, 3 ou 6 meses de VIP."));
    }
    const qint64 now = ctx_.now();
    const auto player = ctx_.vip->player(characterId_, now);
    const auto coupons = ctx_.vip->coupons(characterId_);
    if (!player || !coupons) {
        refuse(QStringLiteral("banco de dados"));
        return answer(code, false, QStringLiteral("Não deu para comprar o VIP agora. Tente de novo."));
    }
    if (*coupons < cost) {
        refuse(QStringLiteral("%1 cupons para um preco de %2").arg(*coupons).arg(cost));
        return answer(code, false, QStringLiteral("Você não tem cupons suficientes."));
    }
    VipPlayer p = *player;
    // Taken before expiresAt moves, so the final message can tell a renewal from a new or lapsed
    // VIP.
    const bool renewal = p.isVip(now);
    // Time still running is kept: with 10 days left, 30 more end 40 days from now. After a lapse
    // the new days count from now.
    const qint64 ends = qMax(now, p.expiresAt) + days * DAY_MS;
    if (ends > now + VipCode::MAX_DAYS_AHEAD * DAY_MS) {
        refuse(QStringLiteral("vip demais adiante"));
        return answer(code, false, QStringLiteral("Seu VIP já está garantido por muito tempo."));
    }
    p.expiresAt = ends;
    // The experience for the bought days is credited at once, not day by day.
    p.exp += qint64(days) * VipCode::EXP_PER_DAY;
    if (!ctx_.vip->begin()) {
        refuse(QStringLiteral("banco de dados"));
        return answer(code, false, QStringLiteral("Não deu para comprar o VIP agora. Tente de novo."));
    }
    // The order matters for the short circuit: commit() runs only after both writes succeeded, and
    // its own failure is rolled back too.
    if (!ctx_.vip->setCoupons(characterId_, *coupons - cost) || !ctx_.vip->save(characterId_, p) || !ctx_.vip->commit()) {
        ctx_.vip->rollback();
        refuse(QStringLiteral("banco de dados"));
        return answer(code, false, QStringLiteral("Não deu para comprar o VIP agora. Tente de novo."));
    }
    ctx_.log(who_ + QStringLiteral(": vip de %1 dias por %2 cupons").arg(days).arg(cost));
    return answer(code, true, (renewal ? QStringLiteral("VIP renovado por %1 dias.") : QStringLiteral("VIP ativado por %1 dias."))
                                  .arg(days));
}

QList<VipService::Reply> VipService::chest(PacketReader& in)
{
    const int kind = in.readInt();
    const quint16 code = PacketCode::VIP_CHEST;
    if (!in.ok()) {
        refuse(QStringLiteral("bau ilegivel: ") + in.error());
        return answer(code, false, QStringLiteral("Pedido de prêmio inválido."), 0);
    }
    if (kind != VipCode::CHEST_KIND) {
        refuse(QStringLiteral("premio de tipo %1").arg(kind));
        return answer(code, false, QStringLiteral("Esse prêmio não existe."), 0);
    }
    const qint64 now = ctx_.now();
    const auto player = ctx_.vip->player(characterId_, now);
    if (!player) {
        refuse(QStringLiteral("banco de dados"));
        return answer(code, false, QStringLiteral("Não deu para abrir o baú agora. Tente de novo."), 0);
    }
    const int level = player->level();
    if (!player->isVip(now) || level < 1) {
        refuse(QStringLiteral("bau sem vip ativo"));
        return answer(code, false, QStringLiteral("O baú VIP é só para quem tem VIP ativo."), 0);
    }
    const int item = chestOf(level);
    if (!ctx_.vip->begin()) {
        refuse(QStringLiteral("banco de dados"));
        return answer(code, false, QStringLiteral("Não deu para abrir o baú agora. Tente de novo."), 0);
    }
    // Marking comes before granting, and it is what limits a level's chest to one opening. A false
    // result is answered as already opened.
    if (!ctx_.vip->markChest(characterId_, level, now)) {
        ctx_.vip->rollback();
        refuse(QStringLiteral("bau do nivel %1 ja aberto").arg(level));
        return answer(code, false, QStringLiteral("Você já abriu o baú VIP deste nível."), 0);
    }
    // grantItem() belongs to the pass store, yet it has to write inside the transaction begun on
    // the VIP store: a failed grant or commit must take the chest mark back as well, or the player
    // would lose the level's chest without getting the item.
    if (!ctx_.pass->grantItem(characterId_, item, 1, 0, true, QStringLiteral("vip"), now) || !ctx_.vip->commit()) {
        ctx_.vip->rollback();
        refuse(QStringLiteral("banco de dados"));
        return answer(code, false, QStringLiteral("Não deu para abrir o baú agora. Tente de novo."), 0);
    }
    ctx_.log(who_ + QStringLiteral(": bau vip do nivel %1 aberto").arg(level));
    return answer(code, true, QStringLiteral("Baú VIP do nível %1 aberto!").arg(level), item);
}
