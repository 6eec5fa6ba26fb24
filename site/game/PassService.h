#pragma once
#include "store/PassStore.h"
#include <QByteArray>
#include <QList>

struct SiteContext;
class PacketReader;

// The game server's side of the battle pass for one character: answers each
// 765 request with the reply bodies to send back, in order. Every action is
// checked against the stored pass and written in one transaction.
class PassService {
public:
    PassService(SiteContext& ctx, qint64 characterId, QString who);

    // The replies to one request body; none for a request that is ignored.
    QList<QByteArray> handle(PacketReader& in);
    // After a game login: moves today's login missions and announces the pass.
    QList<QByteArray> loggedIn();

private:
    struct Loaded {
        PassSeason s;
        PassPlayer p;
        int estado = 0;
    };
    bool load(Loaded& out);
    QList<QByteArray> askState(int heldVersion);
    QList<QByteArray> claimLevels(int track);
    QList<QByteArray> claimMissions(const QList<int>& ids);
    QList<QByteArray> activate(int kind);
    QList<QByteArray> buyLevel(int count);
    QList<QByteArray> buyInShop(int lojaId, int qtd);
    QList<QByteArray> missionsReply();
    QList<QByteArray> shopReply();

    QByteArray stateOf(const Loaded& l);
    QList<QByteArray> refused(int code, const QString& message = {});
    QList<QByteArray> unavailable();
    // Commits, or rolls back and answers the failure.
    bool finish(bool ok);
    void log(const QString& line);

    SiteContext& ctx_;
    PassStore& store_;
    qint64 characterId_;
    QString who_;
    int action_ = 0;
    qint64 now_ = 0;
};
