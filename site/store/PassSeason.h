#pragma once
#include <QList>
#include <QString>

struct PassReward {
    int templateId = 0;
    int qtd = 1;
    int dias = 0;  // 0: permanent
    bool bound = true;
};

struct PassLevel {
    int nivel = 0;
    QList<PassReward> free;
    QList<PassReward> paid;
};

struct PassMission {
    int id = 0;
    int semana = 0;  // 0: daily
    int tipo = 0;
    int alvo = 1;
    int pontos = 0;
    QString texto;
    int demo = 0;  // progress a new player starts with, so the demo has something to claim
};

struct PassShopEntry {
    int lojaId = 0;
    int templateId = 0;
    int qtd = 1;
    int dias = 0;
    int preco = 1;
    int limite = 0;  // 0: no limit
};

// One season of the battle pass: its calendar, prices and content.
struct PassSeason {
    static constexpr qint64 DAY_MS = 86400000;
    static constexpr int MISSION_LOGIN = 1;  // the kind of mission a game login moves

    int temporada = 1;
    int versao = 1;
    qint64 inicio = 0;  // ms since the epoch, a UTC midnight
    int dias = 35;
    int diasResgate = 7;
    int semanas = 5;
    int pontosPorNivel = 100;
    int nivelMax = 30;
    int precoHeroi = 1500;
    int precoLenda = 4000;
    int bonusHeroi = 20;
    int bonusLenda = 50;
    int brindeLenda = 500;
    int cartaoHeroi = 0;
    int cartaoLenda = 0;
    bool compraNivel = true;
    int precoNivel = 300;
    QList<PassLevel> levels;
    QList<PassMission> missions;
    QList<PassShopEntry> shop;

    qint64 fim() const { return inicio + qint64(dias) * DAY_MS; }
    qint64 fimResgate() const { return fim() + qint64(diasResgate) * DAY_MS; }
    // 1 running, 2 claiming only, 0 closed (before the start or after claiming ended).
    int estado(qint64 now) const;
    int semanaAtual(qint64 now) const;
    const PassMission* mission(int id) const;
    const PassShopEntry* shopEntry(int lojaId) const;

    // The demo season, its first week already behind on `now`.
    static PassSeason demo(qint64 now);
};
