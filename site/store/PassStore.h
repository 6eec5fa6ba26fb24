#pragma once
#include "store/PassSeason.h"
#include <QHash>
#include <QSqlDatabase>
#include <optional>

// One character's pass in one season, and the coupons of its wallet.
struct PassPlayer {
    qint64 pontos = 0;  // season points in all
    qint64 pontosLoja = 0;
    int premium = 0;
    int resgatadoGratis = 0;
    int resgatadoPremium = 0;
    qint64 cupons = 0;

    int nivel(const PassSeason& s) const;
    int pontosNoNivel(const PassSeason& s) const;
};

struct PassProgress {
    int progresso = 0;
    bool resgatada = false;
};

// The pass tables in the site's SQLite file: the season with its content,
// and per character its pass, mission progress, shop purchases, wallet and
// the items it received. The caller groups an action's writes in one
// transaction, so a failure leaves the stored pass as it was.
class PassStore {
public:
    static constexpr int DEMO_POINTS = 1250;      // a new player starts at level 12
    static constexpr int DEMO_SHOP_POINTS = 300;
    static constexpr int DEMO_CLAIMED = 8;        // free rewards of levels 1-8 already taken
    static constexpr int DEMO_COUPONS = 5000;

    explicit PassStore(QSqlDatabase db) : db_(std::move(db)) {}

    bool open(QString& error);
    // The season now running; seeds the demo season the first time and starts
    // the next one once claiming has ended. None on a database error.
    std::optional<PassSeason> season(qint64 now);

    // The character's pass in this season, made with the demo values the first time.
    std::optional<PassPlayer> player(qint64 characterId, const PassSeason& s, qint64 now);
    bool savePlayer(qint64 characterId, const PassSeason& s, const PassPlayer& p);
    // Mission id to progress: weekly missions, and the daily ones of `now`'s day.
    QHash<int, PassProgress> progress(qint64 characterId, const PassSeason& s, qint64 now);
    bool saveProgress(qint64 characterId, const PassSeason& s, const PassMission& m, qint64 now,
                      const PassProgress& p);
    QHash<int, int> purchases(qint64 characterId, const PassSeason& s);
    bool addPurchase(qint64 characterId, const PassSeason& s, int lojaId, int count);
    bool grantItem(qint64 characterId, int templateId, qint64 qtd, int dias, bool bound, const QString& origin,
                   qint64 now);

    bool begin() { return db_.transaction(); }
    bool commit() { return db_.commit(); }
    void rollback() { db_.rollback(); }

private:
    bool seed(const PassSeason& s);
    bool seedProgress(qint64 characterId, const PassSeason& s, qint64 now);
    static qint64 dayOf(const PassMission& m, qint64 now);
    QSqlDatabase db_;
};
