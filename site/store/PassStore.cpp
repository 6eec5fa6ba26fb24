/*
 * Stores the battle pass in SQLite: one season with its rewards, missions and shop, and for each
 * character the state that play changes. open() has to make the tables before the other calls.
 * season() comes next, because its result is passed to the character methods and its temporada is
 * part of the pass keys. player() must precede savePlayer(), which only updates rows that exist.
 * seed() runs a transaction of its own; the other methods leave begin(), commit() and rollback()
 * to the caller.
 */
#include "store/PassStore.h"
#include "protocol/PassCodes.h"
#include "store/SqlRun.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
// IF NOT EXISTS lets the list run again on an existing database, but a column changed here does
// not reach a table already made. Many inserts below name no columns, so their values must follow
// this column order. wallets and character_items have no temporada and so carry over from season
// to season.
const char* const SCHEMA[] = {
    "CREATE TABLE IF NOT EXISTS pass_season (id INTEGER PRIMARY KEY CHECK (id = 1), temporada INTEGER NOT NULL,"
    " versao INTEGER NOT NULL, inicio INTEGER NOT NULL, dias INTEGER NOT NULL, dias_resgate INTEGER NOT NULL,"
    " semanas INTEGER NOT NULL, pontos_por_nivel INTEGER NOT NULL, nivel_max INTEGER NOT NULL,"
    " preco_heroi INTEGER NOT NULL, preco_lenda INTEGER NOT NULL, bonus_heroi INTEGER NOT NULL,"
    " bonus_lenda INTEGER NOT NULL, brinde_lenda INTEGER NOT NULL, cartao_heroi INTEGER NOT NULL,"
    " cartao_lenda INTEGER NOT NULL, compra_nivel INTEGER NOT NULL, preco_nivel INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS pass_rewards (nivel INTEGER NOT NULL, trilha INTEGER NOT NULL, ordem INTEGER NOT NULL,"
    " template_id INTEGER NOT NULL, qtd INTEGER NOT NULL, dias INTEGER NOT NULL, vinculado INTEGER NOT NULL,"
    " PRIMARY KEY (nivel, trilha, ordem))",
    "CREATE TABLE IF NOT EXISTS pass_missions (id INTEGER PRIMARY KEY, semana INTEGER NOT NULL, tipo INTEGER NOT NULL,"
    " alvo INTEGER NOT NULL, pontos INTEGER NOT NULL, texto TEXT NOT NULL, demo INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS pass_shop (loja_id INTEGER PRIMARY KEY, ordem INTEGER NOT NULL,"
    " template_id INTEGER NOT NULL, qtd INTEGER NOT NULL, dias INTEGER NOT NULL, preco INTEGER NOT NULL CHECK (preco > 0),"
    " limite INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS pass_players (character_id INTEGER NOT NULL REFERENCES characters(id),"
    " temporada INTEGER NOT NULL, pontos INTEGER NOT NULL, pontos_loja INTEGER NOT NULL, premium INTEGER NOT NULL,"
    " resgatado_gratis INTEGER NOT NULL, resgatado_premium INTEGER NOT NULL, PRIMARY KEY (character_id, temporada))",
    "CREATE TABLE IF NOT EXISTS pass_progress (character_id INTEGER NOT NULL REFERENCES characters(id),"
    " temporada INTEGER NOT NULL, mission_id INTEGER NOT NULL, dia INTEGER NOT NULL, progresso INTEGER NOT NULL,"
    " resgatada INTEGER NOT NULL, PRIMARY KEY (character_id, temporada, mission_id, dia))",
    "CREATE TABLE IF NOT EXISTS pass_purchases (character_id INTEGER NOT NULL REFERENCES characters(id),"
    " temporada INTEGER NOT NULL, loja_id INTEGER NOT NULL, comprados INTEGER NOT NULL,"
    " PRIMARY KEY (character_id, temporada, loja_id))",
    "CREATE TABLE IF NOT EXISTS wallets (character_id INTEGER PRIMARY KEY REFERENCES characters(id),"
    " cupons INTEGER NOT NULL CHECK (cupons >= 0))",
    "CREATE TABLE IF NOT EXISTS character_items (id INTEGER PRIMARY KEY, character_id INTEGER NOT NULL"
    " REFERENCES characters(id), template_id INTEGER NOT NULL, qtd INTEGER NOT NULL, dias INTEGER NOT NULL,"
    " vinculado INTEGER NOT NULL, origem TEXT NOT NULL, created INTEGER NOT NULL)",
};

using SqlRun::Exec;
using SqlRun::run;
}

// Integer division drops the unfinished level: 1250 points at 100 a level give 12. Points beyond
// the last level stay at nivelMax. pontosPorNivel must not be 0, which season() ensures for what
// it loads.
int PassPlayer::nivel(const PassSeason& s) const
{
    return int(qBound(qint64(0), pontos / s.pontosPorNivel, qint64(s.nivelMax)));
}

// The remainder counts towards the next level, so 1250 points give 50. The top level has no next
// one, hence the 0.
int PassPlayer::pontosNoNivel(const PassSeason& s) const
{
    return nivel(s) >= s.nivelMax ? 0 : int(pontos % s.pontosPorNivel);
}

bool PassStore::open(QString& error)
{
    return SqlRun::schema(db_, SCHEMA, error);
}

// Reads the single season row, corrects its ranges, rolls it over if it has ended, then loads the
// content lists. On an empty table it seeds the demo and calls itself again; seed() has committed
// the row by then, so the second call finds it. seed() opens a transaction and SQLite does not
// nest them, so a call that may have to seed must come outside of one.
std::optional<PassSeason> PassStore::season(qint64 now)
{
    Exec e = run(db_, "SELECT temporada, versao, inicio, dias, dias_resgate, semanas, pontos_por_nivel, nivel_max,"
                      " preco_heroi, preco_lenda, bonus_heroi, bonus_lenda, brinde_lenda, cartao_heroi, cartao_lenda,"
                      " compra_nivel, preco_nivel FROM pass_season WHERE id = 1");
    if (!e.ok)
        return std::nullopt;
    if (!e.q.next()) {
        if (!seed(PassSeason::demo(now)))
            return std::nullopt;
        return season(now);
    }
    PassSeason s;
    // Follows the SELECT column by column. The null places are column 2, inicio, which needs 64
    // bits, and column 15, compraNivel, which is a bool; both are read after the loop.
    int* const ints[] = {&s.temporada, &s.versao, nullptr, &s.dias, &s.diasResgate, &s.semanas, &s.pontosPorNivel,
                         &s.nivelMax, &s.precoHeroi, &s.precoLenda, &s.bonusHeroi, &s.bonusLenda, &s.brindeLenda,
                         &s.cartaoHeroi, &s.cartaoLenda, nullptr, &s.precoNivel};
    for (int i = 0; i < 17; ++i) {
        if (ints[i])
            *ints[i] = e.q.value(i).toInt();
    }
    s.inicio = e.q.value(2).toLongLong();
    s.compraNivel = e.q.value(15).toBool();
    // Later arithmetic relies on these ranges: nivel() divides by pontosPorNivel, and
    // semanaAtual() needs semanas to be at least its lower bound of 1.
    s.pontosPorNivel = qMax(1, s.pontosPorNivel);
    s.nivelMax = qMax(1, s.nivelMax);
    s.semanas = qBound(1, s.semanas, 7);
    // The demo never runs dry: once claiming ends the next season starts that day.
    if (now >= s.fimResgate()) {
        // The division drops the time of day and leaves today's UTC midnight. However long ago the
        // season ended, the number goes up by one and the new season starts today.
        const qint64 inicio = now / PassSeason::DAY_MS * PassSeason::DAY_MS;
        // Pass state is keyed by temporada, so the new number gives each character a fresh pass
        // while the old rows stay. Rewards, missions and shop carry no season number and are used
        // again.
        if (!run(db_, "UPDATE pass_season SET temporada = temporada + 1, inicio = ? WHERE id = 1", {inicio}).ok)
            return std::nullopt;
        s.temporada += 1;
        s.inicio = inicio;
    }
    Exec r = run(db_, "SELECT nivel, trilha, template_id, qtd, dias, vinculado FROM pass_rewards"
                      " ORDER BY nivel, trilha, ordem");
    while (r.q.next()) {
        const int nivel = r.q.value(0).toInt();
        // Grouping relies on the ORDER BY: a new entry starts whenever nivel changes. A level
        // without rewards gets no entry, so a position in levels is not a level number.
        if (s.levels.isEmpty() || s.levels.last().nivel != nivel)
            s.levels.append(PassLevel{nivel, {}, {}});
        // Track 1 is the free one, as seed() writes it; other values count as paid.
        const PassReward w{r.q.value(2).toInt(), r.q.value(3).toInt(), r.q.value(4).toInt(), r.q.value(5).toBool()};
        (r.q.value(1).toInt() == 1 ? s.levels.last().free : s.levels.last().paid).append(w);
    }
    Exec m = run(db_, "SELECT id, semana, tipo, alvo, pontos, texto, demo FROM pass_missions ORDER BY semana, id");
    // Targets are raised to at least 1, which keeps the bounds in seedProgress() in order.
    while (m.q.next())
        s.missions.append({m.q.value(0).toInt(), m.q.value(1).toInt(), m.q.value(2).toInt(),
                           qMax(1, m.q.value(3).toInt()), m.q.value(4).toInt(), m.q.value(5).toString(),
                           m.q.value(6).toInt()});
    Exec l = run(db_, "SELECT loja_id, template_id, qtd, dias, preco, limite FROM pass_shop ORDER BY ordem, loja_id");
    while (l.q.next())
        s.shop.append({l.q.value(0).toInt(), l.q.value(1).toInt(), l.q.value(2).toInt(), l.q.value(3).toInt(),
                       l.q.value(4).toInt(), l.q.value(5).toInt()});
    // A failed query has no rows to step through, so its loop ends at once and one check after all
    // three is enough.
    if (!r.ok || !m.ok || !l.ok)
        return std::nullopt;
    // A longer list would make the client drop the whole reply.
    s.levels = s.levels.mid(0, PassCode::LIST_MAX);
    s.missions = s.missions.mid(0, PassCode::LIST_MAX);
    s.shop = s.shop.mid(0, PassCode::LIST_MAX);
    return s;
}

// Writes the whole season in one transaction, so a failure part way leaves no half-made season and
// a later season() can seed again. Once ok is false the remaining inserts are skipped, which
// leaves a single place for the rollback.
bool PassStore::seed(const PassSeason& s)
{
    if (!begin())
        return false;
    bool ok = run(db_, "INSERT INTO pass_season VALUES (1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {s.temporada, s.versao, s.inicio, s.dias, s.diasResgate, s.semanas, s.pontosPorNivel, s.nivelMax,
                   s.precoHeroi, s.precoLenda, s.bonusHeroi, s.bonusLenda, s.brindeLenda, s.cartaoHeroi,
                   s.cartaoLenda, s.compraNivel ? 1 : 0, s.precoNivel})
                  .ok;
    for (const PassLevel& l : s.levels) {
        for (int track = 1; track <= 2; ++track) {
            const QList<PassReward>& list = track == 1 ? l.free : l.paid;
            // The list position is stored as ordem, so season() gets the rewards back in the same
            // order.
            for (int i = 0; i < list.size(); ++i)
                ok = ok && run(db_, "INSERT INTO pass_rewards VALUES (?, ?, ?, ?, ?, ?, ?)",
                               {l.nivel, track, i, list[i].templateId, list[i].qtd, list[i].dias,
                                list[i].bound ? 1 : 0})
                               .ok;
        }
    }
    for (const PassMission& m : s.missions)
        ok = ok && run(db_, "INSERT INTO pass_missions VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {m.id, m.semana, m.tipo, m.alvo, m.pontos, m.texto, m.demo})
                       .ok;
    for (int i = 0; i < s.shop.size(); ++i) {
        const PassShopEntry& e = s.shop[i];
        ok = ok && run(db_, "INSERT INTO pass_shop VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {e.lojaId, i, e.templateId, e.qtd, e.dias, e.preco, e.limite})
                       .ok;
    }
    if (!ok || !commit()) {
        rollback();
        return false;
    }
    return true;
}

// Creates what is missing, then reads it back. INSERT OR IGNORE leaves existing rows alone, so new
// and known characters take the same path. The wallet is keyed by character only: in a new season
// the pass starts from the demo values again, while the coupons stay as they were.
std::optional<PassPlayer> PassStore::player(qint64 characterId, const PassSeason& s, qint64 now)
{
    const bool made = run(db_, "INSERT OR IGNORE INTO pass_players VALUES (?, ?, ?, ?, 0, ?, 0)",
                          {characterId, s.temporada, DEMO_POINTS, DEMO_SHOP_POINTS, DEMO_CLAIMED})
                          .ok
                      && run(db_, "INSERT OR IGNORE INTO wallets VALUES (?, ?)", {characterId, DEMO_COUPONS}).ok
                      && seedProgress(characterId, s, now);
    if (!made)
        return std::nullopt;
    Exec e = run(db_, "SELECT p.pontos, p.pontos_loja, p.premium, p.resgatado_gratis, p.resgatado_premium, w.cupons"
                      " FROM pass_players p JOIN wallets w ON w.character_id = p.character_id"
                      " WHERE p.character_id = ? AND p.temporada = ?",
                 {characterId, s.temporada});
    if (!e.ok || !e.q.next())
        return std::nullopt;
    // Filled by position, so the SELECT and the fields of PassPlayer must keep the same order.
    return PassPlayer{e.q.value(0).toLongLong(), e.q.value(1).toLongLong(), e.q.value(2).toInt(),
                      e.q.value(3).toInt(),      e.q.value(4).toInt(),      e.q.value(5).toLongLong()};
}

// Runs on each player() call, not just the first. On a new day the daily missions have a new dia
// and get fresh rows with their demo progress, while weekly rows already exist and are left alone.
bool PassStore::seedProgress(qint64 characterId, const PassSeason& s, qint64 now)
{
    for (const PassMission& m : s.missions) {
        if (!run(db_, "INSERT OR IGNORE INTO pass_progress VALUES (?, ?, ?, ?, ?, 0)",
                 {characterId, s.temporada, m.id, dayOf(m, now), qBound(0, m.demo, m.alvo)})
                 .ok)
            return false;
    }
    return true;
}

// Writes the values as given, and both updates must hit exactly one row: a missing row reports 0
// and a failed statement -1, so either gives false. The CHECK on cupons refuses a negative balance
// in the second update, when the first is already made, so the caller needs a transaction to undo
// it.
bool PassStore::savePlayer(qint64 characterId, const PassSeason& s, const PassPlayer& p)
{
    return run(db_, "UPDATE pass_players SET pontos = ?, pontos_loja = ?, premium = ?, resgatado_gratis = ?,"
                    " resgatado_premium = ? WHERE character_id = ? AND temporada = ?",
               {p.pontos, p.pontosLoja, p.premium, p.resgatadoGratis, p.resgatadoPremium, characterId, s.temporada})
               .q.numRowsAffected()
               == 1
           && run(db_, "UPDATE wallets SET cupons = ? WHERE character_id = ?", {p.cupons, characterId})
                      .q.numRowsAffected()
                  == 1;
}

// Part of the progress key. A daily mission gets the number of UTC days since the epoch, so it
// starts over at midnight without any clean-up; the others use 0 and keep one row for the season.
qint64 PassStore::dayOf(const PassMission& m, qint64 now)
{
    return m.semana == 0 ? now / PassSeason::DAY_MS : 0;
}

// Daily rows of earlier days stay in the table but are filtered out here. Missions without a row
// are absent from the result.
QHash<int, PassProgress> PassStore::progress(qint64 characterId, const PassSeason& s, qint64 now)
{
    QHash<int, PassProgress> out;
    Exec e = run(db_, "SELECT mission_id, progresso, resgatada FROM pass_progress"
                      " WHERE character_id = ? AND temporada = ? AND (dia = 0 OR dia = ?)",
                 {characterId, s.temporada, now / PassSeason::DAY_MS});
    while (e.q.next())
        out.insert(e.q.value(0).toInt(), {e.q.value(1).toInt(), e.q.value(2).toBool()});
    return out;
}

// Replaces the row with the given state instead of adding to it. Pass the same `now` as to
// progress(): a later one past midnight would put a daily mission's state on the next day.
bool PassStore::saveProgress(qint64 characterId, const PassSeason& s, const PassMission& m, qint64 now,
                             const PassProgress& p)
{
    return run(db_, "INSERT OR REPLACE INTO pass_progress VALUES (?, ?, ?, ?, ?, ?)",
               {characterId, s.temporada, m.id, dayOf(m, now), p.progresso, p.resgatada ? 1 : 0})
        .ok;
}

// Entries not bought this season have no key in the result.
QHash<int, int> PassStore::purchases(qint64 characterId, const PassSeason& s)
{
    QHash<int, int> out;
    Exec e = run(db_, "SELECT loja_id, comprados FROM pass_purchases WHERE character_id = ? AND temporada = ?",
                 {characterId, s.temporada});
    while (e.q.next())
        out.insert(e.q.value(0).toInt(), e.q.value(1).toInt());
    return out;
}

// Adds to the stored count, unlike saveProgress(): 2 bought before and a count of 1 give 3. limite
// is not looked at here, so the caller has to compare it with purchases() first.
bool PassStore::addPurchase(qint64 characterId, const PassSeason& s, int lojaId, int count)
{
    return run(db_, "INSERT INTO pass_purchases VALUES (?, ?, ?, ?) ON CONFLICT (character_id, temporada, loja_id)"
                    " DO UPDATE SET comprados = comprados + excluded.comprados",
               {characterId, s.temporada, lojaId, count})
        .ok;
}

// Each call adds a row of its own; equal items are not merged and repeats are not noticed. The
// caller should record the claim or purchase in the same transaction, or a retry could grant the
// item twice.
bool PassStore::grantItem(qint64 characterId, int templateId, qint64 qtd, int dias, bool bound,
                          const QString& origin, qint64 now)
{
    return run(db_, "INSERT INTO character_items (character_id, template_id, qtd, dias, vinculado, origem, created)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?)",
               {characterId, templateId, qtd, dias, bound ? 1 : 0, origin, now})
        .ok;
}
