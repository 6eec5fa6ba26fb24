#pragma once
#include <QDateTime>
#include <QObject>

class GameContext;

// "volo.manager.TimeManager" Instance: the server's clock. The demo server
// keeps Brasília time (UTC-3, no daylight saving) and sends UTC.
//   serverDate: the server's wall clock at the last sync, as a local date
//               with those calendar fields;
//   Now():      serverDate plus the time the module's clock moved since.
// Until the first sync both are invalid.
class TimeManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("qualifiedName", "volo.manager.TimeManager")
    Q_PROPERTY(QDateTime serverDate READ serverDate NOTIFY synced)
public:
    static constexpr qint64 SERVER_OFFSET_MS = -3 * 3600 * 1000;
    TimeManager(GameContext* ctx, QObject* parent);

    QDateTime serverDate() const { return serverDate_; }
    Q_INVOKABLE QDateTime Now() const;
    // The server's wall clock now, as UTC fields.
    Q_INVOKABLE QDateTime serverWallClock() const;
    Q_INVOKABLE void sync(const QDateTime& utc, int milliseconds);

signals:
    void synced();

private slots:
    void onPacket(QObject* packageIn);

private:
    GameContext* ctx_;
    QDateTime serverDate_;
    qint64 syncedAt_ = 0;
};
