/*
 * Builds the reply bodies for four hall requests. A caller asks handles() first, then reply()
 * picks the builder, which reads the database or the site context afresh and writes its fields in
 * a fixed order. Nothing is cached between calls; the object holds only the character's id,
 * nickname and area. Failed queries do not stop a reply: defaults go out in place of the missing
 * data.
 */
#include "game/HallService.h"
#include "store/SiteContext.h"
#include "game/VipService.h"
#include "store/VipStore.h"
#include "protocol/HallCodes.h"
#include "protocol/PacketWriter.h"
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {
qint32 clampInt(qint64 v)
{
    // Negative amounts go out as 0 and large ones as 2147483647. A bare cast would turn 3000000000
    // into -1294967296.
    return qint32(qBound<qint64>(0, v, qint64(INT32_MAX)));
}
}

HallService::HallService(SiteContext& ctx, qint64 characterId, QString nickname, QString areaId)
    : ctx_(ctx), characterId_(characterId), nickname_(std::move(nickname)), areaId_(std::move(areaId))
{
}

bool HallService::handles(quint16 code)
{
    return code == HallCode::PLAYER || code == HallCode::SERVER_CONFIG || code == HallCode::SERVER_TIME
           || code == HallCode::NOTICE;
}

QByteArray HallService::reply(quint16 code)
{
    switch (code) {
    case HallCode::PLAYER:
        return player();
    case HallCode::SERVER_CONFIG:
        return serverConfig();
    case HallCode::SERVER_TIME:
        return serverTime();
    // The notice answers every code not listed above, even one that handles() rejects, so
    // handles() has to be asked first.
    default:
        return notice();
    }
}

QByteArray HallService::player()
{
    // These values are sent when the character's row is missing or the query fails, so the body
    // keeps its full layout.
    int grade = 1;
    bool boy = true;
    QSqlQuery c(ctx_.db.connection());
    c.prepare(QStringLiteral("SELECT grade, boy FROM characters WHERE id = ?"));
    c.addBindValue(characterId_);
    if (c.exec() && c.next()) {
        grade = c.value(0).toInt();
        boy = c.value(1).toInt() != 0;
    } else {
        ctx_.log(QStringLiteral("salao: personagem %1 sem linha no banco").arg(characterId_));
    }
    qint64 coupons = 0;
    QSqlQuery w(ctx_.db.connection());
    w.prepare(QStringLiteral("SELECT cupons FROM wallets WHERE character_id = ?"));
    w.addBindValue(characterId_);
    if (w.exec() && w.next())
        coupons = w.value(0).toLongLong();

    QVector<QPair<int, qint64>> bag;
    QSqlQuery b(ctx_.db.connection());
    // Rows of one template are merged: stacks of 3 and 4 become a single entry of 7. The sort
    // makes the cut at BAG_MAX repeatable, keeping the lowest template ids.
    b.prepare(QStringLiteral("SELECT template_id, SUM(qtd) FROM character_items WHERE character_id = ?"
                             " GROUP BY template_id ORDER BY template_id LIMIT ?"));
    b.addBindValue(characterId_);
    b.addBindValue(HallCode::BAG_MAX);
    if (b.exec()) {
        while (b.next())
            bag.append({b.value(0).toInt(), b.value(1).toLongLong()});
    }

    // A character without a VIP record is described by a default VipPlayer, so the fields below
    // need no special case.
    const VipPlayer vip = ctx_.vip->player(characterId_, ctx_.now()).value_or(VipPlayer{});
    PacketWriter out;
    out.writeUTF(nickname_)
        .writeInt(grade)
        .writeBoolean(boy)
        .writeInt(vip.level())
        .writeBoolean(vip.isVip(ctx_.now()))
        .writeInt(clampInt(vip.exp))
        .writeInt(vip.type)
        .writeInt(clampInt(coupons))  // money: coupons are the game's one currency
        .writeInt(clampInt(coupons))
        .writeBoolean(false)
        .writeInt(bag.size());
    // The number of pairs was written just before, so this loop has to write exactly one pair per
    // bag entry.
    for (const auto& [templateId, count] : bag)
        out.writeInt(templateId).writeInt(clampInt(count));
    return out.body();
}

QByteArray HallService::serverConfig()
{
    QStringList exp;
    for (int e : VipStore::vipTable())
        exp.append(QString::number(e));
    QList<QPair<QString, QString>> entries = {
        {QStringLiteral("VIPExpNeededForEachLv"), exp.join(QLatin1Char(','))},
        // One month, three months, six months, in coupons.
        {QStringLiteral("getVIPopenPrice"), VipService::priceText()},
        {QStringLiteral("feedbackEnable"), QStringLiteral("true")},
        {QStringLiteral("areaId"), areaId_},
    };
    // Added before the count is written, because that count has to cover these entries too.
    entries += VipService::configEntries();
    PacketWriter out;
    out.writeInt(entries.size());
    for (const auto& [name, value] : entries)
        out.writeUTF(name).writeUTF(value);
    return out.body();
}

QByteArray HallService::serverTime()
{
    const qint64 now = ctx_.now();
    // The milliseconds within the second follow the date as their own int. The double remainder
    // keeps them in 0..999 for times before 1970 as well: -1 gives 999, where a single % would
    // give -1.
    return PacketWriter()
        .writeDate(QDateTime::fromMSecsSinceEpoch(now, Qt::UTC))
        .writeInt(qint32(((now % 1000) + 1000) % 1000))
        .body();
}

QByteArray HallService::notice()
{
    // An area without a known server yields null, and the greeting falls back to a fixed name.
    const SiteServer* s = ctx_.server(areaId_);
    const QString where = s ? s->serverName : QStringLiteral("Vornak");
    return PacketWriter()
        .writeUTF(QStringLiteral("Avisos do servidor"))
        .writeUTF(QStringLiteral("Bem-vindo a %1, %2!\n\nA temporada do Passe de Batalha está aberta: "
                                 "complete missões, suba de nível e troque seus pontos na loja do passe.\n\n"
                                 "Bom jogo e boa mira!")
                      .arg(where, nickname_))
        .body();
}
