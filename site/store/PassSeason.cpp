/*
 * Works out where a moment falls in a battle pass season, finds missions and shop entries by id,
 * and builds the demo content. The calendar rests on inicio plus whole days, and the caller passes
 * in the time. Look-ups scan the lists in order and answer null for an unknown id.
 */
#include "store/PassSeason.h"
#include "protocol/PassCodes.h"
#include <QLocale>

// At exactly fim() claiming begins, and at exactly fimResgate() the season is closed. With the
// default lengths, counting from 0, days 0-34 are running and days 35-41 claiming only.
int PassSeason::estado(qint64 now) const
{
    if (now < inicio || now >= fimResgate())
        return PassCode::CLOSED;
    return now < fim() ? PassCode::RUNNING : PassCode::CLAIMING_ONLY;
}

int PassSeason::semanaAtual(qint64 now) const
{
    if (now < inicio)
        return 1;
    // Day 8 gives 8 / 7 + 1 = week 2. Days 35-41 would give week 6, which the bound holds at the
    // default 5.
    return int(qBound(qint64(1), (now - inicio) / (7 * DAY_MS) + 1, qint64(semanas)));
}

// The pointer leads into missions, so it is valid only while this season lives and the list is
// unchanged.
const PassMission* PassSeason::mission(int id) const
{
    for (const PassMission& m : missions) {
        if (m.id == id)
            return &m;
    }
    return nullptr;
}

const PassShopEntry* PassSeason::shopEntry(int lojaId) const
{
    for (const PassShopEntry& e : shop) {
        if (e.lojaId == lojaId)
            return &e;
    }
    return nullptr;
}

PassSeason PassSeason::demo(qint64 now)
{
    PassSeason s;
    // Midnight eight days back, which puts `now` in week 2.
    s.inicio = (now / DAY_MS - 8) * DAY_MS;
    // Item template ids of the demo game: gold bags, power-ups, gems, avatar pieces.
    for (int n = 1; n <= s.nivelMax; ++n) {
        PassLevel l;
        l.nivel = n;
        l.free.append({n % 5 == 0 ? 11020 : 11001, n % 5 == 0 ? 3 : 1, 0, true});
        // Level 10 pays one 13101 for good; level 11 pays two of 12001 + 3 = 12004 for 7 days.
        PassReward paid{n % 10 == 0 ? 13100 + n / 10 : 12001 + n % 4, n % 10 == 0 ? 1 : 2, n % 10 == 0 ? 0 : 7,
                        n % 3 != 0};
        l.paid.append(paid);
        if (n % 10 == 0)
            l.paid.append({11020, 5, 0, false});
        s.levels.append(l);
    }
    int id = 100;
    // Ids run on from 101: three daily missions, then 104-118 for five weeks of three.
    s.missions = {
        {++id, 0, MISSION_LOGIN, 1, 20, QStringLiteral("Entre no jogo hoje"), 0},
        {++id, 0, 2, 3, 30, QStringLiteral("Jogue 3 batalhas"), 3},
        {++id, 0, 3, 1, 40, QStringLiteral("Vença 1 batalha"), 0},
    };
    const QString texts[] = {QStringLiteral("Vença %1 batalhas"), QStringLiteral("Cause %1 de dano"),
                             QStringLiteral("Acerte %1 tiros certeiros")};
    const int targets[] = {5, 20000, 10};
    for (int week = 1; week <= s.semanas; ++week) {
        for (int k = 0; k < 3; ++k) {
            const int alvo = targets[k] * week;
            const QString texto = k == 1 ? texts[k].arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(alvo))
                                         : texts[k].arg(alvo);
            // Week 1 done, week 2 half way, week 3 done ahead of its opening.
            const int demo = week == 1 || week == 3 ? alvo : week == 2 ? alvo / 2 : 0;
            s.missions.append({++id, week, 3 + k, alvo, 60 + 20 * k + 10 * week, texto, demo});
        }
    }
    s.shop = {
        {1, 11020, 10, 0, 150, 0},   {2, 12001, 1, 7, 400, 3}, {3, 12002, 1, 30, 900, 1},
        {4, 13001, 1, 0, 2500, 1},   {5, 11001, 5, 0, 80, 0},  {6, 14001, 1, 15, 600, 2},
    };
    return s;
}
