#pragma once
#include "game/Battle.h"
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

struct SiteContext;
class PacketReader;

// The boss battle of one game connection, owned by it and ended with it.
// The server decides everything: whose turn it is, the wind, every shot's
// flight, crater and damage, the boss's shot and the experience. What a
// client sends is checked (turn, ranges, rate) and refused with a log line;
// a client that lets its turns run out loses the battle.
class BattleService {
public:
    using Send = std::function<void(quint16 code, const QByteArray& body)>;
    static constexpr qint64 TURN_MS = 20000;
    static constexpr int MISSED_MAX = 3;       // turns in a row without a shot
    static constexpr qint64 SLACK_MS = 1500;   // beyond the flights the client shows before the turn
    static constexpr int SHOTS_BURST = 3;      // fire requests allowed at once
    static constexpr qint64 SHOT_REFILL_MS = 1000;
    static constexpr int LOGGED_REFUSALS = 20;

    BattleService(SiteContext& ctx, qint64 characterId, QString nickname, QString who, int clientId, Send send);
    ~BattleService();

    static bool handles(quint16 code);
    void handle(quint16 code, PacketReader& in);
    // Ends the turn of a player who let its time pass.
    void tick(qint64 now);
    // The connection is going: the battle ends without a result.
    void drop(const QString& why);
    bool running() const { return bool(battle_); }
    const Battle* battle() const { return battle_.get(); }

private:
    void start(PacketReader& in);
    void fire(PacketReader& in);
    void leave();
    bool takeShot();
    void refuse(const QString& why);
    void beginTurn(qint64 extraMs);
    void playShot(int angle, int power, qint64& flightMs);
    void bossTurn(qint64& flightMs);
    void finish(const QString& reason);
    void sendShot(const BattleShot& s);

    SiteContext& ctx_;
    qint64 characterId_;
    QString nickname_;
    QString who_;
    int clientId_;
    Send send_;
    std::unique_ptr<Battle> battle_;
    int count_ = 0;
    qint64 deadline_ = 0;
    int missed_ = 0;
    double shotTokens_ = SHOTS_BURST;
    qint64 refilledAt_ = 0;
    int refusals_ = 0;
};
