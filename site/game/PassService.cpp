/*
 * Answers one character's pass requests and counts logins towards missions. handle() reads the
 * action and its numbers, then calls a handler, which loads season and player for one fixed
 * moment, checks the request, changes its own copy of the player and saves it. Changes that give
 * or charge something run between the store's begin() and finish(), so they are kept together or
 * dropped together. Replies are built from the copy only after the commit; a refusal or a store
 * failure returns a result message instead.
 */
#include "game/PassService.h"
#include "game/PassReplies.h"
#include "store/SiteContext.h"
#include "protocol/PacketReader.h"
#include "protocol/PassCodes.h"
#include <QLocale>

namespace {
QString number(qint64 v)
{
    // Groups digits the Brazilian way for messages to the player: 12500 becomes 12.500.
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v);
}

QString passName(int kind)
{
    return kind == 2 ? QStringLiteral("Passe Lenda") : QStringLiteral("Passe Herói");
}
}

// ctx.pass is dereferenced here, so the pass store has to exist before this object is made.
PassService::PassService(SiteContext& ctx, qint64 characterId, QString who)
    : ctx_(ctx), store_(*ctx.pass), characterId_(characterId), who_(std::move(who))
{
}

void PassService::log(const QString& line)
{
    ctx_.log(who_ + QStringLiteral(": passe: ") + line);
}

bool PassService::load(Loaded& out)
{
    // The clock is read once per load and kept, so the season, the current week, the mission
    // progress and the grants of one request all agree, even if it runs across a boundary.
    now_ = ctx_.now();
    const auto s = store_.season(now_);
    if (!s)
        return false;
    const auto p = store_.player(characterId_, *s, now_);
    if (!p)
        return false;
    // Filled only when both lookups succeeded; on false the caller must not use it.
    out = Loaded{*s, *p, s->estado(now_)};
    return true;
}

QList<QByteArray> PassService::handle(PacketReader& in)
{
    if (in.bytesAvailable() < 1) {
        log(QStringLiteral("765 sem subcomando (ignorado)"));
        return {};
    }
    // Kept in a member because refused(), unavailable() and the success results send it back to
    // the client.
    action_ = in.readUnsignedByte();
    QList<QByteArray> out;
    QList<int> values;
    // Appends n ints and reports whether the reader is still good. Handlers run only after a true
    // result, so they never see numbers from a packet that was cut short.
    auto read = [&](int n) {
        for (int i = 0; i < n; ++i)
            values.append(in.readInt());
        return in.ok();
    };
    bool readable = true;
    switch (action_) {
    case PassCode::ASK_STATE:
        if ((readable = read(1)))
            out = askState(values[0]);
        break;
    case PassCode::ASK_MISSIONS:
        out = missionsReply();
        break;
    case PassCode::CLAIM_LEVELS:
        if ((readable = read(1)))
            out = claimLevels(values[0]);
        break;
    case PassCode::CLAIM_MISSIONS: {
        // The count is checked before anything is read, so a huge or negative one cannot drive the
        // loop. A count of 0 is valid and leaves the list empty, which claimMissions() takes as a
        // request for every ready mission.
        const int n = in.readInt();
        readable = in.ok() && n >= 0 && n <= PassCode::LIST_MAX && read(n);
        if (readable)
            out = claimMissions(values);
        break;
    }
    case PassCode::ACTIVATE:
        if ((readable = read(1)))
            out = activate(values[0]);
        break;
    case PassCode::BUY_LEVEL:
        if ((readable = read(1)))
            out = buyLevel(values[0]);
        break;
    case PassCode::BUY_IN_SHOP:
        if ((readable = read(2)))
            out = buyInShop(values[0], values[1]);
        break;
    case PassCode::ASK_SHOP:
        out = shopReply();
        break;
    default:
        log(QStringLiteral("765/%1 desconhecido (ignorado)").arg(action_));
        // An unknown action gets no reply at all, unlike a known one with unreadable numbers,
        // which is refused below.
        return {};
    }
    if (!readable) {
        // If the reader is still good at this point, only the mission count can have been at
        // fault, hence the two texts.
        log(QStringLiteral("765/%1 ilegivel (%2)")
                .arg(action_)
                .arg(in.ok() ? QStringLiteral("quantidade fora de 0..2000") : in.error()));
        return refused(PassCode::REFUSED, QStringLiteral("Pedido do passe inválido."));
    }
    return out;
}

QList<QByteArray> PassService::loggedIn()
{
    Loaded l;
    if (!load(l)) {
        log(QStringLiteral("erro no banco ao entrar"));
        return {};
    }
    // Login missions of week 0 gain one per call until they reach their target: with a target of
    // 3, the third call completes it and later calls write nothing. A failed save is logged and
    // does not hold back the opening reply.
    const QHash<int, PassProgress> progress = store_.progress(characterId_, l.s, now_);
    for (const PassMission& m : l.s.missions) {
        PassProgress p = progress.value(m.id);
        if (m.semana == 0 && m.tipo == PassSeason::MISSION_LOGIN && p.progresso < m.alvo) {
            p.progresso += 1;
            if (!store_.saveProgress(characterId_, l.s, m, now_, p))
                log(QStringLiteral("erro no banco ao contar a entrada"));
        }
    }
    return {PassReplies::open(l.estado, l.s.versao)};
}

QByteArray PassService::stateOf(const Loaded& l)
{
    return PassReplies::state(l.s, l.p, now_, l.estado);
}

QList<QByteArray> PassService::refused(int code, const QString& message)
{
    log(QStringLiteral("765/%1 recusado com codigo %2").arg(action_).arg(code));
    return {PassReplies::result(action_, code, message)};
}

QList<QByteArray> PassService::unavailable()
{
    log(QStringLiteral("765/%1 sem o banco").arg(action_));
    return {PassReplies::result(action_, PassCode::REFUSED,
                                QStringLiteral("O passe não respondeu agora. Tente de novo."))};
}

bool PassService::finish(bool ok)
{
    // Commits only if every step before it worked. A failed step, a failed begin() or a failed
    // commit all end in the rollback, so callers can pass their combined result without cleaning
    // up themselves.
    if (ok && store_.commit())
        return true;
    store_.rollback();
    return false;
}

QList<QByteArray> PassService::askState(int heldVersion)
{
    Loaded l;
    if (!load(l))
        return unavailable();
    // A client that already holds the current version is spared the configuration. When the season
    // is closed it gets the state alone.
    QList<QByteArray> out;
    // The configuration goes first, so the state that follows finds it in place.
    if (l.estado != PassCode::CLOSED && heldVersion != l.s.versao)
        out.append(PassReplies::configuration(l.s));
    out.append(stateOf(l));
    if (l.estado != PassCode::CLOSED)
        out.append(PassReplies::missions(l.s, store_.progress(characterId_, l.s, now_)));
    return out;
}

QList<QByteArray> PassService::missionsReply()
{
    Loaded l;
    if (!load(l))
        return unavailable();
    return {PassReplies::missions(l.s, store_.progress(characterId_, l.s, now_))};
}

QList<QByteArray> PassService::shopReply()
{
    Loaded l;
    if (!load(l))
        return unavailable();
    return {PassReplies::shop(l.s, l.p, store_.purchases(characterId_, l.s))};
}

QList<QByteArray> PassService::claimLevels(int track)
{
    // Track 1 claims the free rewards only; track 2 claims the paid ones and any free ones still
    // due.
    if (track != 1 && track != 2)
        return refused(PassCode::REFUSED, QStringLiteral("Pedido do passe inválido."));
    Loaded l;
    if (!load(l))
        return unavailable();
    if (l.estado == PassCode::CLOSED)
        return refused(PassCode::SEASON_CLOSED);
    if (track == 2 && l.p.premium != 1 && l.p.premium != 2)
        return refused(PassCode::NEEDS_PAID_PASS);
    const int nivel = l.p.nivel(l.s);
    const bool paid = track == 2;
    // Nothing is due when the mark of each requested track has already reached the player's level.
    if (nivel <= l.p.resgatadoGratis && (!paid || nivel <= l.p.resgatadoPremium))
        return refused(PassCode::NOTHING_TO_CLAIM);
    // Once ok turns false the remaining grants are skipped, and finish() undoes those already
    // made.
    bool ok = store_.begin();
    int levels = 0;
    for (const PassLevel& lv : l.s.levels) {
        // Each track has its own mark, the highest level already claimed. At level 5 with the free
        // mark at 3 and the paid mark at 0, track 2 gives free rewards for levels 4 and 5 and paid
        // ones for 1 to 5, and counts 5 levels.
        const bool takeFree = lv.nivel > l.p.resgatadoGratis && lv.nivel <= nivel;
        const bool takePaid = paid && lv.nivel > l.p.resgatadoPremium && lv.nivel <= nivel;
        const QString origin = QStringLiteral("passe %1 nivel %2").arg(l.s.temporada).arg(lv.nivel);
        for (const PassReward& r : takeFree ? lv.free : QList<PassReward>())
            ok = ok && store_.grantItem(characterId_, r.templateId, r.qtd, r.dias, r.bound, origin, now_);
        for (const PassReward& r : takePaid ? lv.paid : QList<PassReward>())
            ok = ok && store_.grantItem(characterId_, r.templateId, r.qtd, r.dias, r.bound, origin, now_);
        levels += takeFree || takePaid ? 1 : 0;
    }
    // The marks move in the same transaction as the grants, otherwise a reward could be given
    // twice or lost. qMax keeps a mark that is already above the current level from moving back.
    l.p.resgatadoGratis = qMax(l.p.resgatadoGratis, nivel);
    if (paid)
        l.p.resgatadoPremium = qMax(l.p.resgatadoPremium, nivel);
    if (!finish(ok && store_.savePlayer(characterId_, l.s, l.p)))
        return unavailable();
    log(QStringLiteral("premios de %1 niveis entregues").arg(levels));
    return {stateOf(l), PassReplies::result(action_, PassCode::DONE,
                                            levels == 1 ? QStringLiteral("Você recebeu os prêmios de 1 nível.")
                                                        : QStringLiteral("Você recebeu os prêmios de %1 níveis.")
                                                              .arg(levels))};
}

QList<QByteArray> PassService::claimMissions(const QList<int>& ids)
{
    Loaded l;
    if (!load(l))
        return unavailable();
    if (l.estado == PassCode::CLOSED)
        return refused(PassCode::SEASON_CLOSED);
    const QHash<int, PassProgress> progress = store_.progress(characterId_, l.s, now_);
    const int week = l.s.semanaAtual(now_);
    // These pointers refer to missions inside l.s, so its list must not change while they are in
    // use.
    QList<const PassMission*> ready;
    for (const PassMission& m : l.s.missions) {
        const auto p = progress.constFind(m.id);
        // A mission is ready when its target is reached, it is unclaimed and its week has come.
        // Because the loop runs over the season's missions and not over the ids sent, a repeated
        // id pays once, and unknown or unready ids are passed over.
        const bool isReady = p != progress.constEnd() && p->progresso >= m.alvo && !p->resgatada && m.semana <= week;
        if (isReady && (ids.isEmpty() || ids.contains(m.id)))
            ready.append(&m);
    }
    if (ready.isEmpty())
        return refused(PassCode::NOTHING_TO_CLAIM);
    const int bonus = l.p.premium == 2 ? l.s.bonusLenda : l.p.premium == 1 ? l.s.bonusHeroi : 0;
    qint64 points = 0;
    bool ok = store_.begin();
    for (const PassMission* m : ready) {
        // The bonus is a percentage, rounded down for each mission and not on the total. With a
        // bonus of 10, two missions of 15 points give 16 each, so 32 and not 33.
        points += qint64(m->pontos) * (100 + bonus) / 100;
        ok = ok && store_.saveProgress(characterId_, l.s, *m, now_, {progress.value(m->id).progresso, true});
    }
    // Two balances grow together: pontos counts towards the level, while pontosLoja is what the
    // shop spends.
    l.p.pontos += points;
    l.p.pontosLoja += points;
    if (!finish(ok && store_.savePlayer(characterId_, l.s, l.p)))
        return unavailable();
    log(QStringLiteral("%1 missoes resgatadas, %2 pontos").arg(ready.size()).arg(points));
    // The progress is read again, so the missions reply shows the claimed flags just saved.
    return {stateOf(l), PassReplies::missions(l.s, store_.progress(characterId_, l.s, now_)),
            PassReplies::result(action_, PassCode::DONE,
                                QStringLiteral("Você recebeu %1 pontos do passe.").arg(number(points)))};
}

QList<QByteArray> PassService::activate(int kind)
{
    if (kind != 1 && kind != 2)
        return refused(PassCode::REFUSED, QStringLiteral("Pedido do passe inválido."));
    Loaded l;
    if (!load(l))
        return unavailable();
    if (l.estado != PassCode::RUNNING)
        return refused(PassCode::SEASON_CLOSED);
    // Kind 1 is refused to anyone who holds a pass, kind 2 only to those who already hold kind 2,
    // which leaves the step from 1 to 2 open.
    if ((kind == 1 && l.p.premium != 0) || (kind == 2 && l.p.premium == 2))
        return refused(PassCode::ALREADY_HELD);
    const bool upgrade = kind == 2 && l.p.premium == 1;
    // Moving up from kind 1 costs the difference: with prices of 400 and 1000, the upgrade takes
    // 600.
    const qint64 price = kind == 1 ? l.s.precoHeroi : l.s.precoLenda - (upgrade ? l.s.precoHeroi : 0);
    if (l.p.cupons < price)
        return refused(PassCode::NOT_ENOUGH_COUPONS);
    // If the first pass were priced above the second, the difference would be negative; the floor
    // at 0 keeps that from adding coupons.
    l.p.cupons -= qMax<qint64>(0, price);
    l.p.premium = kind;
    // The gift of shop points comes with kind 2 whether it was bought outright or as an upgrade.
    if (kind == 2)
        l.p.pontosLoja += l.s.brindeLenda;
    if (!finish(store_.begin() && store_.savePlayer(characterId_, l.s, l.p)))
        return unavailable();
    log(QStringLiteral("%1 ativado por %2 cupons").arg(kind == 2 ? QStringLiteral("Passe Lenda") : QStringLiteral("Passe Heroi")).arg(price));
    return {stateOf(l),
            PassReplies::result(action_, PassCode::DONE, QStringLiteral("%1 ativado!").arg(passName(kind)))};
}

QList<QByteArray> PassService::buyLevel(int count)
{
    Loaded l;
    if (!load(l))
        return unavailable();
    if (!l.s.compraNivel)
        return refused(PassCode::SWITCHED_OFF);
    if (l.estado != PassCode::RUNNING)
        return refused(PassCode::SEASON_CLOSED);
    const int nivel = l.p.nivel(l.s);
    if (nivel >= l.s.nivelMax)
        return refused(PassCode::REFUSED, QStringLiteral("Você já está no nível máximo do passe."));
    // A purchase cannot pass the top level: at level 48 of 50, a count of 1 or 2 is accepted and 3
    // is refused. This also bounds the multiplications below.
    if (count < 1 || count > l.s.nivelMax - nivel)
        return refused(PassCode::REFUSED, QStringLiteral("Pedido do passe inválido."));
    const qint64 price = qint64(l.s.precoNivel) * count;
    if (l.p.cupons < price)
        return refused(PassCode::NOT_ENOUGH_COUPONS);
    l.p.cupons -= price;
    // Only the level points grow. Bought levels give nothing to spend in the shop, unlike claimed
    // missions.
    l.p.pontos += qint64(count) * l.s.pontosPorNivel;
    if (!finish(store_.begin() && store_.savePlayer(characterId_, l.s, l.p)))
        return unavailable();
    log(QStringLiteral("%1 nivel(is) comprado(s) por %2 cupons").arg(count).arg(price));
    return {stateOf(l), PassReplies::result(action_, PassCode::DONE,
                                            QStringLiteral("Você subiu para o nível %1.").arg(l.p.nivel(l.s)))};
}

QList<QByteArray> PassService::buyInShop(int lojaId, int qtd)
{
    if (qtd < 1)
        return refused(PassCode::REFUSED, QStringLiteral("Pedido do passe inválido."));
    Loaded l;
    if (!load(l))
        return unavailable();
    if (l.estado != PassCode::RUNNING)
        return refused(PassCode::SEASON_CLOSED);
    const PassShopEntry* e = l.s.shopEntry(lojaId);
    if (!e)
        return refused(PassCode::REFUSED, QStringLiteral("Esse item não está mais na loja do passe."));
    const QHash<int, int> bought = store_.purchases(characterId_, l.s);
    // A limit of 0 or less means no cap. With a limit of 5 and 3 already bought, 2 more pass and 3
    // are refused. The sum is made in 64 bits so a large quantity cannot wrap around below the
    // limit.
    if (e->limite > 0 && qint64(bought.value(lojaId)) + qtd > e->limite)
        return refused(PassCode::SHOP_LIMIT);
    const qint64 cost = qint64(e->preco) * qtd;
    if (l.p.pontosLoja < cost)
        return refused(PassCode::NOT_ENOUGH_POINTS);
    // Changes the local copy only; if the transaction fails, that copy is dropped with the
    // request.
    l.p.pontosLoja -= cost;
    // The chain stops at the first failure, so the purchase record, the item and the charge stand
    // or fall together. Quantities multiply: an entry of 5 units bought twice grants 10, which are
    // bound in every case.
    const bool ok = store_.begin() && store_.addPurchase(characterId_, l.s, lojaId, qtd)
                    && store_.grantItem(characterId_, e->templateId, qint64(e->qtd) * qtd, e->dias, true,
                                        QStringLiteral("loja do passe %1").arg(l.s.temporada), now_)
                    && store_.savePlayer(characterId_, l.s, l.p);
    if (!finish(ok))
        return unavailable();
    log(QStringLiteral("loja %1 x%2 por %3 pontos").arg(lojaId).arg(qtd).arg(cost));
    // Purchases are read again after the commit, so the shop reply already counts this one.
    return {stateOf(l), PassReplies::shop(l.s, l.p, store_.purchases(characterId_, l.s)),
            PassReplies::result(action_, PassCode::DONE, QStringLiteral("Compra feita na loja do passe."))};
}
