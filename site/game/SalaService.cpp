/*
 * Answers one connection's room and treasure-box requests. handle() routes a code to the function
 * that builds its reply. The room side lives in roomId_ and missionId_ and ends with the object,
 * while the box side joins since_, the start of the current wait, with the count stored in
 * box_opened. openBox() checks both, writes the new count and the coupons in one transaction and
 * restarts since_. opened() has to run before storeOpened(), because it creates the table.
 */
#include "game/SalaService.h"
#include "store/SiteContext.h"
#include "store/VipStore.h"
#include "protocol/PacketCodes.h"
#include "protocol/PacketReader.h"
#include "protocol/PacketWriter.h"
#include "protocol/SalaCodes.h"
#include <QSqlError>
#include <QSqlQuery>
#include <iterator>

namespace {
struct Mission {
    int id;
    const char* name;
    int difficulty;
    int grade;
};
// Ids must run 1, 2, 3 in table order, since createRoom() finds a mission at index id - 1. A row
// missing here would still compile, with a null name.
constexpr Mission MISSIONS[SalaCode::MISSIONS] = {
    {1, "Ninho do Besouro de Ferro", 0, 1},
    {2, "Caverna do Rei Goblin", 1, 5},
    {3, "Fortaleza do Dragão de Bronze", 2, 10},
};
constexpr int BOXES = int(std::size(SalaService::WAIT_S));
static_assert(BOXES == SalaCode::BOXES_PER_DAY);
}  // namespace

SalaService::SalaService(SiteContext& ctx, qint64 characterId, QString who)
    : ctx_(ctx), characterId_(characterId), who_(std::move(who)), since_(ctx.now())
{
}

bool SalaService::handles(quint16 code)
{
    return code == PacketCode::ROOM_LIST || code == PacketCode::ROOM_CREATE || code == PacketCode::ROOM_LEAVE ||
           code == PacketCode::BOX_STATE || code == PacketCode::BOX_OPEN;
}

std::optional<QByteArray> SalaService::handle(quint16 code, PacketReader& in)
{
    switch (code) {
    case PacketCode::ROOM_LIST: return roomList();
    case PacketCode::ROOM_CREATE: return createRoom(in);
    case PacketCode::ROOM_LEAVE: return leaveRoom();
    case PacketCode::BOX_STATE: return boxState();
    case PacketCode::BOX_OPEN: return openBox();
    default: return std::nullopt;
    }
}

QByteArray SalaService::roomList() const
{
    PacketWriter w;
    w.writeInt(SalaCode::MISSIONS);
    for (const Mission& m : MISSIONS)
        w.writeInt(m.id).writeUTF(QString::fromUtf8(m.name)).writeInt(m.difficulty).writeInt(m.grade);
    return w.body();
}

QByteArray SalaService::createRoom(PacketReader& in)
{
    const qint32 id = in.readInt();
    // Carries the same five fields as a success, so both replies parse alike; an earlier room
    // stays as it was.
    auto refuse = [this](const QString& why, const QString& message) {
        ctx_.log(who_ + QStringLiteral(": sala recusada (") + why + QLatin1Char(')'));
        return PacketWriter().writeBoolean(false).writeUTF(message).writeInt(0).writeInt(0).writeUTF(QString()).body();
    };
    if (!in.ok())
        return refuse(QStringLiteral("pedido ilegivel"), QStringLiteral("Pedido de sala inválido."));
    if (id < 1 || id > SalaCode::MISSIONS)
        return refuse(QStringLiteral("missao %1 fora da faixa").arg(id), QStringLiteral("Essa missão não existe."));
    // One room per connection: a new one replaces the old.
    roomId_ = 1000 + (++created_ % 9000);
    // The number just set is never 0, which leaveRoom() reads as no room: the counter gives 1001
    // first, climbs to 9999, then gives 1000.
    missionId_ = id;
    const Mission& m = MISSIONS[id - 1];
    ctx_.log(who_ + QStringLiteral(": sala %1 criada (missao %2)").arg(roomId_).arg(id));
    return PacketWriter()
        .writeBoolean(true)
        .writeUTF(QString())
        .writeInt(roomId_)
        .writeInt(id)
        .writeUTF(QString::fromUtf8(m.name))
        .body();
}

QByteArray SalaService::leaveRoom()
{
    const bool had = roomId_ != 0;
    roomId_ = 0;
    missionId_ = 0;
    return PacketWriter().writeBoolean(had).body();
}

// Whole days since the epoch, so the count starts over at midnight UTC, not at local midnight.
qint64 SalaService::day() const
{
    return ctx_.now() / (24LL * 3600 * 1000);
}

bool SalaService::ensureTable()
{
    if (table_)
        return true;
    QSqlQuery q(ctx_.db.connection());
    table_ = q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS box_opened (character_id INTEGER NOT NULL, day INTEGER NOT NULL,"
                                   " opened INTEGER NOT NULL, PRIMARY KEY (character_id, day))"));
    if (!table_)
        ctx_.log(who_ + QStringLiteral(": bau: tabela indisponivel (") + q.lastError().text() + QLatin1Char(')'));
    return table_;
}

int SalaService::opened()
{
    if (!ensureTable())
        return -1;
    QSqlQuery q(ctx_.db.connection());
    q.prepare(QStringLiteral("SELECT opened FROM box_opened WHERE character_id = ? AND day = ?"));
    q.addBindValue(characterId_);
    q.addBindValue(day());
    if (!q.exec())
        return -1;
    // No row means nothing opened today. The bound keeps a stored value usable as an index into
    // WAIT_S once BOXES itself is ruled out.
    return q.next() ? qBound(0, q.value(0).toInt(), BOXES) : 0;
}

bool SalaService::storeOpened(int count)
{
    QSqlQuery q(ctx_.db.connection());
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO box_opened (character_id, day, opened) VALUES (?, ?, ?)"));
    q.addBindValue(characterId_);
    q.addBindValue(day());
    q.addBindValue(count);
    return q.exec();
}

int SalaService::secondsLeft()
{
    const int n = opened();
    if (n < 0 || n >= BOXES)
        return -1;
    const qint64 due = since_ + qint64(WAIT_S[n]) * 1000;
    const qint64 left = due - ctx_.now();
    // Rounds up, so a box is never called due early: with 1 ms left, (1 + 999) / 1000 gives 1
    // second.
    return left <= 0 ? 0 : int((left + 999) / 1000);
}

// openBox() puts a result and message in front; boxState() sends the bare state. The -1 of a
// database error goes out as 0 boxes opened.
QByteArray SalaService::boxBody(bool withResult, bool ok, const QString& message)
{
    PacketWriter w;
    if (withResult)
        w.writeBoolean(ok).writeUTF(message);
    const int n = opened();
    w.writeInt(qMax(0, n)).writeInt(BOXES).writeInt(secondsLeft());
    return w.body();
}

QByteArray SalaService::boxState()
{
    return boxBody(false, false, QString());
}

QByteArray SalaService::openBox()
{
    const int n = opened();
    auto refuse = [this](const QString& why, const QString& message) {
        ctx_.log(who_ + QStringLiteral(": bau recusado (") + why + QLatin1Char(')'));
        return boxBody(true, false, message);
    };
    if (n < 0)
        return refuse(QStringLiteral("banco indisponivel"), QStringLiteral("O baú não abriu agora. Tente de novo."));
    if (n >= BOXES)
        return refuse(QStringLiteral("todos abertos hoje"), QStringLiteral("Você já abriu todos os baús de hoje."));
    const int left = secondsLeft();
    if (left > 0)
        return refuse(QStringLiteral("faltam %1 s").arg(left), QStringLiteral("O baú ainda não está pronto."));
    // The opening and the coupons it announces land together or not at all.
    const int prize = 50 * (n + 1);
    // The prize grows with the box: 50, 100, 150, then 200 coupons. begin() runs only once the
    // wallet has been read, so a refusal here leaves no transaction open.
    const auto wallet = ctx_.vip->coupons(characterId_);
    if (!wallet || !ctx_.vip->begin())
        return refuse(QStringLiteral("carteira indisponivel"), QStringLiteral("O baú não abriu agora. Tente de novo."));
    // The chain stops at the first failure, and rollback() undoes what had been written.
    // storeOpened() goes through ctx_.db, so that must be the connection the transaction was begun
    // on.
    if (!storeOpened(n + 1) || !ctx_.vip->setCoupons(characterId_, *wallet + prize) || !ctx_.vip->commit()) {
        ctx_.vip->rollback();
        return refuse(QStringLiteral("gravacao falhou"), QStringLiteral("O baú não abriu agora. Tente de novo."));
    }
    // Restarted only after the commit, so a failed attempt leaves the box due. The reply below
    // then already shows the next wait, 300 s after the first box.
    since_ = ctx_.now();
    ctx_.log(who_ + QStringLiteral(": bau %1 de %2 aberto, +%3 cupons").arg(n + 1).arg(BOXES).arg(prize));
    return boxBody(true, true, QStringLiteral("Você abriu o baú e ganhou %1 cupons!").arg(prize));
}
