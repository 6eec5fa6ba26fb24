/*
 * Keeps a server clock without asking the server each time: a sync stores the server's date
 * together with the module clock's reading, and later calls add the time elapsed since.
 */
#include "TimeManager.h"
#include "GameContext.h"
#include "protocol/HallCodes.h"
#include "sdk/Names.h"

TimeManager::TimeManager(GameContext* ctx, QObject* parent) : QObject(parent), ctx_(ctx)
{
    if (QObject* sm = ctx->instance(GameName::SocketManager))
        connect(sm, SIGNAL(packet(QObject*)), this, SLOT(onPacket(QObject*)));
}

QDateTime TimeManager::Now() const
{
    if (!serverDate_.isValid())
        return {};
    return serverDate_.addMSecs(ctx_->services()->now() - syncedAt_);
}

QDateTime TimeManager::serverWallClock() const
{
    const QDateTime n = Now();
    // Copies the calendar fields under a UTC label instead of converting, so 12:00 stays 12:00
    // whatever the device's time zone.
    return n.isValid() ? QDateTime(n.date(), n.time(), Qt::UTC) : QDateTime();
}

void TimeManager::sync(const QDateTime& utc, int milliseconds)
{
    if (!utc.isValid() || milliseconds < 0 || milliseconds > 999)
        return;
    // For 15:00:00 UTC and 250 ms the fields become 12:00:00.250, which the next line labels as
    // local time without shifting them.
    const QDateTime wall = utc.toUTC().addMSecs(milliseconds + SERVER_OFFSET_MS);
    serverDate_ = QDateTime(wall.date(), wall.time(), Qt::LocalTime);
    syncedAt_ = ctx_->services()->now();
    emit synced();
}

void TimeManager::onPacket(QObject* in)
{
    using GameSpace::call;
    if (in->property("code").toInt() != HallCode::SERVER_TIME)
        return;
    in->setProperty("position", 20);
    const QDateTime d = call<QDateTime>(in, "readDate", QDateTime());
    // The -1 default falls outside the range sync() accepts.
    const int ms = call<int>(in, "readInt", -1);
    if (!in->property("ok").toBool()) {
        ctx_->log(QStringLiteral("hora do servidor ilegivel: ") + in->property("error").toString());
        return;
    }
    sync(d, ms);
}
