#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

struct SiteContext;
class PacketReader;

// The game server's VIP for one logged-in character: its VIP state, VIP
// time bought with the wallet's coupons, and the VIP chest of each level,
// taken once. Every request is checked and a refusal is a reply with the
// player's message and a log line; nothing stored changes then.
class VipService {
public:
    using Reply = QPair<quint16, QByteArray>;

    VipService(SiteContext& ctx, qint64 characterId, QString nickname, QString who);

    static bool handles(quint16 code);
    // The replies to one request, in order.
    QList<Reply> handle(quint16 code, PacketReader& in);
    // The VIP_INFO body.
    QByteArray info();

    // Coupons for `days` of VIP (30, 90 or 180), -1 for any other length.
    static int price(int days);
    // The server configuration's price list: one, three and six months.
    static QString priceText();
    // The VIP privileges of the server configuration: name, one value per level joined by ",".
    static QList<QPair<QString, QString>> configEntries();
    // Item template of the VIP chest of `level` (1 to 15), 0 outside.
    static int chestOf(int level);
    // The experience factor of a VIP `level` (1..15) as the published table
    // "VIPRateForGP" says; 1 for any other level.
    static double expRate(int level);

private:
    QList<Reply> buy(PacketReader& in);
    QList<Reply> chest(PacketReader& in);
    QList<Reply> answer(quint16 code, bool ok, const QString& message, int templateId = -1);
    void refuse(const QString& why) const;

    SiteContext& ctx_;
    qint64 characterId_;
    QString nickname_;
    QString who_;
};
