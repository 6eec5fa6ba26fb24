/*
 * Runs boss battles for one client, turning its packets into calls on Battle and the outcomes into
 * packets back. A valid shot, or a turn that tick() finds expired, leads to bossTurn(), which
 * plays the boss's reply at once and opens the player's next turn. beginTurn() sets the deadline
 * for each turn. finish() stores the experience, reports the result and destroys battle_, so code
 * that has called playShot() must test battle_ before using it again.
 */
#include "game/BattleService.h"
#include "store/BattleStore.h"
#include "store/SiteContext.h"
#include "game/VipService.h"
#include "store/VipStore.h"
#include "protocol/BattleCodes.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"
#include <algorithm>
#include <cmath>

namespace {
QString bossLine(int kind)
{
    switch (kind) {
    case 0: return QStringLiteral("Quem ousa entrar no meu vale? Prepare-se para virar sucata!");
    case 1: return QStringLiteral("Arranhão! Meu bronze aguenta muito mais que isso.");
    case 2: return QStringLiteral("Errou! Minha vez de mostrar como se atira.");
    default: return QStringLiteral("Impossível... meu bronze... rachou!");
    }
}
}

BattleService::BattleService(SiteContext& ctx, qint64 characterId, QString nickname, QString who, int clientId,
                             Send send)
    : ctx_(ctx), characterId_(characterId), nickname_(std::move(nickname)), who_(std::move(who)), clientId_(clientId),
      send_(std::move(send))
{
    refilledAt_ = ctx_.now();
}

BattleService::~BattleService()
{
    drop(QStringLiteral("conexao encerrada"));
}

// The whole range belongs to battles, so a code in it without a case in handle() is refused there.
bool BattleService::handles(quint16 code)
{
    return code >= 40 && code <= 59;
}

void BattleService::handle(quint16 code, PacketReader& in)
{
    switch (code) {
    case PacketCode::BATTLE_START: start(in); break;
    case PacketCode::BATTLE_FIRE: fire(in); break;
    case PacketCode::BATTLE_LEAVE: leave(); break;
    // These codes only travel from the server. A client sending one is refused, and a running
    // battle goes on untouched.
    case PacketCode::BATTLE_TURN:
    case PacketCode::BATTLE_SHOT:
    case PacketCode::BATTLE_SAY:
    case PacketCode::BATTLE_END:
        refuse(QStringLiteral("pacote %1 so sai do servidor (resultado forjado)").arg(code));
        break;
    default: refuse(QStringLiteral("pacote de batalha desconhecido %1").arg(code)); break;
    }
}

// Only logs; a caller that owes the client an answer sends it itself. The first 20 refusals are
// logged, the 21st logs that the rest will be silent. The count is not reset between battles.
void BattleService::refuse(const QString& why)
{
    ++refusals_;
    if (refusals_ <= LOGGED_REFUSALS)
        ctx_.log(QStringLiteral("%1: batalha: recusado: %2").arg(who_, why));
    else if (refusals_ == LOGGED_REFUSALS + 1)
        ctx_.log(QStringLiteral("%1: batalha: recusas demais; as proximas nao vao para o log").arg(who_));
}

void BattleService::start(PacketReader& in)
{
    const int mission = in.readInt();
    if (!in.ok() || mission < BattleCode::MISSION_MIN || mission > BattleCode::MISSION_MAX) {
        refuse(in.ok() ? QStringLiteral("missao %1 fora da faixa").arg(mission) : QStringLiteral("inicio ilegivel"));
        send_(PacketCode::BATTLE_START, PacketWriter().writeBoolean(false).writeUTF(QStringLiteral("Missão inválida.")).body());
        return;
    }
    if (battle_) {
        refuse(QStringLiteral("ja existe uma batalha em curso"));
        send_(PacketCode::BATTLE_START,
              PacketWriter().writeBoolean(false).writeUTF(QStringLiteral("Você já está em uma batalha.")).body());
        return;
    }
    // Client 7's third battle is 7003. The counter part wraps, so the 1000th is 7000 and ids
    // repeat from there.
    const int id = clientId_ * 1000 + (++count_ % 1000);
    // A nonzero battleSeed in the context fixes the seed and makes battles repeatable; otherwise
    // time, character and battle id are mixed.
    const quint32 seed = ctx_.battleSeed ? ctx_.battleSeed : quint32(ctx_.now()) ^ quint32(characterId_ * 7919) ^ quint32(id);
    battle_ = std::make_unique<Battle>(id, mission, nickname_, seed);
    missed_ = 0;
    ctx_.log(QStringLiteral("%1: batalha #%2 comecou (missao %3)").arg(who_).arg(id).arg(mission));
    const BattleTerrain& t = battle_->terrain();
    PacketWriter w;
    w.writeBoolean(true).writeInt(id).writeInt(mission).writeInt(BattleCode::GAME_MODE).writeInt(BattleCode::ROOM_TYPE);
    // The order of these writes is the packet's layout, so the client must read it in the same
    // order. The leading true marks success; the refusals above send false and a message instead.
    w.writeInt(battle_->hardLevel()).writeInt(t.width()).writeInt(t.height()).writeInt(battle_->seed());
    w.writeInt(battle_->livings().size());
    for (const BattleLiving& l : battle_->livings())
        w.writeInt(l.id).writeUTF(l.nickname).writeBoolean(l.isPlayer).writeBoolean(l.isPlayer).writeInt(l.team)
            .writeInt(int(l.pos.x())).writeInt(int(l.pos.y())).writeInt(l.hp).writeInt(l.maxHp);
    send_(PacketCode::BATTLE_START, w.body());
    send_(PacketCode::BATTLE_SAY, PacketWriter().writeInt(Battle::BOSS_ID).writeUTF(bossLine(0)).body());
    beginTurn(0);
}

void BattleService::beginTurn(qint64 extraMs)
{
    battle_->nextTurn();
    // The client is told 20 seconds, but the server waits longer so the shots can be shown first:
    // with 3000 ms of flights the deadline is 3000 + 1500 + 20000 = 24500 ms away.
    deadline_ = ctx_.now() + extraMs + SLACK_MS + TURN_MS;
    send_(PacketCode::BATTLE_TURN, PacketWriter()
                                       .writeInt(battle_->turn())
                                       .writeInt(battle_->current())
                                       .writeInt(battle_->wind())
                                       .writeInt(int(TURN_MS))
                                       .body());
}

// A token bucket: it starts full with 3 shots and regains one per 1000 ms, keeping fractions, so
// 1500 ms gives back 1.5. If the clock has not moved forward, nothing is added.
bool BattleService::takeShot()
{
    const qint64 now = ctx_.now();
    if (now > refilledAt_) {
        shotTokens_ = qMin<double>(SHOTS_BURST, shotTokens_ + double(now - refilledAt_) / SHOT_REFILL_MS);
        refilledAt_ = now;
    }
    if (shotTokens_ < 1)
        return false;
    shotTokens_ -= 1;
    return true;
}

void BattleService::fire(PacketReader& in)
{
    // The rate is spent before anything else, so a flood costs nothing but the read.
    if (!takeShot()) {
        refuse(QStringLiteral("tiros demais (mais de %1 por segundo)").arg(SHOTS_BURST));
        return;
    }
    // The packet holds turn, angle and power in this order. Reading comes before the checks on the
    // battle, so an unreadable shot is reported as such even with no battle running.
    const int turn = in.readInt(), angle = in.readInt(), power = in.readInt();
    if (!in.ok())
        return refuse(QStringLiteral("tiro ilegivel (%1)").arg(in.error()));
    if (!battle_)
        return refuse(QStringLiteral("tiro sem batalha"));
    // The turn number stops a repeated or late shot. After the shot of turn 1 the boss plays turn
    // 2 and the battle stands at 3, so a second packet for turn 1 is refused.
    if (battle_->current() != Battle::PLAYER_ID || turn != battle_->turn())
        return refuse(QStringLiteral("tiro fora da vez (turno %1, a vez e do turno %2)").arg(turn).arg(battle_->turn()));
    if (angle < BattleCode::ANGLE_MIN || angle > BattleCode::ANGLE_MAX)
        return refuse(QStringLiteral("angulo %1 fora da faixa %2-%3").arg(angle).arg(BattleCode::ANGLE_MIN).arg(BattleCode::ANGLE_MAX));
    if (power < BattleCode::POWER_MIN || power > BattleCode::POWER_MAX)
        return refuse(QStringLiteral("forca %1 fora da faixa %2-%3").arg(power).arg(BattleCode::POWER_MIN).arg(BattleCode::POWER_MAX));
    // An accepted shot clears the count, so only turns missed in a row lose the battle. A refused
    // one leaves it, and the deadline, as they were.
    missed_ = 0;
    qint64 flights = 0;
    playShot(angle, power, flights);
    if (battle_)
        bossTurn(flights);
}

// Adds this flight to flightMs so the next deadline can allow for it. The shot is sent before
// finish(), because sendShot() reads battle_ and the result has to follow the shot that caused it.
void BattleService::playShot(int angle, int power, qint64& flightMs)
{
    const BattleShot s = battle_->fire(angle, power);
    flightMs += s.flight.flightMs();
    sendShot(s);
    if (battle_->over())
        finish(battle_->won() ? QStringLiteral("chefe derrotado") : QStringLiteral("tanque destruido"));
}

void BattleService::bossTurn(qint64& flightMs)
{
    // The turn must begin before aiming, since it draws the wind bossAim() allows for and makes
    // the boss the shooter.
    beginTurn(flightMs);
    int angle = 0, power = 0;
    battle_->bossAim(angle, power);
    playShot(angle, power, flightMs);
    // flightMs now holds the boss's flight plus the player's, if there was one. Flights of 3000
    // and 2500 ms put the player's deadline 5500 ms further off, as the client gets both shots
    // together.
    if (battle_)
        beginTurn(flightMs);
}

void BattleService::tick(qint64 now)
{
    if (!battle_ || battle_->current() != Battle::PLAYER_ID || now < deadline_)
        return;
    // The first two misses hand the turn to the boss; the third ends the battle, as a loss because
    // the boss still stands.
    ++missed_;
    ctx_.log(QStringLiteral("%1: batalha #%2: turno %3 perdido por tempo (%4/%5)")
                 .arg(who_).arg(battle_->id()).arg(battle_->turn()).arg(missed_).arg(MISSED_MAX));
    if (missed_ >= MISSED_MAX) {
        finish(QStringLiteral("tempo esgotado em %1 turnos seguidos").arg(MISSED_MAX));
        return;
    }
    qint64 flights = 0;
    bossTurn(flights);
}

// Giving up goes through finish(), so it is stored as a battle not won, whereas drop() stores
// nothing.
void BattleService::leave()
{
    if (!battle_)
        return refuse(QStringLiteral("saida sem batalha"));
    finish(QStringLiteral("o jogador desistiu"));
}

void BattleService::sendShot(const BattleShot& s)
{
    PacketWriter w;
    w.writeInt(s.turn).writeInt(s.shooterId).writeInt(s.angle).writeInt(s.power).writeInt(s.wind);
    w.writeInt(BattleFlight::STEP_MS).writeInt(s.flight.points.size());
    for (const QPoint& p : s.flight.points)
        w.writeInt(p.x()).writeInt(p.y());
    w.writeInt(int(s.flight.impact.x())).writeInt(int(s.flight.impact.y())).writeInt(s.craterRadius);
    w.writeInt(s.hits.size());
    for (const BattleHit& h : s.hits)
        w.writeInt(h.livingId).writeInt(h.damage).writeInt(h.hpAfter).writeInt(int(h.pos.x())).writeInt(int(h.pos.y()));
    send_(PacketCode::BATTLE_SHOT, w.body());
    // The boss answers only the player's shots, and only if it survived; its last line comes from
    // finish(). A shot off the map has no hits and counts as a miss.
    if (s.shooterId == Battle::PLAYER_ID && battle_->living(Battle::BOSS_ID)->alive()) {
        const bool hurt = std::any_of(s.hits.begin(), s.hits.end(), [](const BattleHit& h) { return h.livingId == Battle::BOSS_ID; });
        send_(PacketCode::BATTLE_SAY, PacketWriter().writeInt(Battle::BOSS_ID).writeUTF(bossLine(hurt ? 1 : 2)).body());
    }
}

void BattleService::finish(const QString& reason)
{
    const bool win = battle_->won();
    const int hurtExp = battle_->damageDealt() / 10;
    const int killExp = win ? 50 : 0;
    const int fightExp = win ? 100 : 20;
    // An active VIP earns the bonus its level's published rate promises.
    const qint64 now = ctx_.now();
    const auto vip = ctx_.vip->player(characterId_, now);
    const double rate = vip && vip->isVip(now) ? VipService::expRate(vip->level()) : 1;
    // The bonus is the part of the rate above 1. A win with 100 for damage makes 100 + 50 + 100 =
    // 250, and a rate of 1.2 would add 50. Without an active VIP the rate is 1 and the bonus 0.
    const int vipExp = int(std::lround((hurtExp + killExp + fightExp) * (rate - 1)));
    const int gained = hurtExp + killExp + fightExp + vipExp;
    // No value means the experience was not stored. The battle still ends, and the client is told
    // it gained 0.
    const std::optional<qint64> total = BattleStore(ctx_.db.connection()).add(characterId_, gained, win);
    if (!total)
        ctx_.log(QStringLiteral("%1: batalha #%2: experiencia nao gravada (erro no banco)").arg(who_).arg(battle_->id()));
    if (win)
        send_(PacketCode::BATTLE_SAY, PacketWriter().writeInt(Battle::BOSS_ID).writeUTF(bossLine(3)).body());
    send_(PacketCode::BATTLE_END, PacketWriter()
                                      .writeBoolean(win)
                                      .writeUTF(reason)
                                      .writeInt(BattleCode::GAME_OVER_TYPE)
                                      .writeInt(total ? gained : 0)
                                      .writeInt(int(total.value_or(0)))
                                      .writeInt(fightExp)
                                      .writeInt(hurtExp)
                                      .writeInt(killExp)
                                      .writeInt(vipExp)
                                      .body());
    ctx_.log(QStringLiteral("%1: batalha #%2 terminou: %3 (%4), +%5 exp")
                 .arg(who_).arg(battle_->id()).arg(win ? QStringLiteral("vitoria") : QStringLiteral("derrota"), reason)
                 .arg(total ? gained : 0));
    // Must come last: the lines above still read the battle, and the empty pointer tells the
    // callers it is over.
    battle_.reset();
}

// Sends nothing and stores nothing. A second call finds no battle and returns, as when the
// destructor follows a connection that has already dropped it.
void BattleService::drop(const QString& why)
{
    if (!battle_)
        return;
    ctx_.log(QStringLiteral("%1: batalha #%2 encerrada sem resultado (%3)").arg(who_).arg(battle_->id()).arg(why));
    battle_.reset();
}
