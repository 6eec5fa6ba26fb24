#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

struct SiteContext;

// The game server's answers to the hall's requests for one logged-in
// character: its data (VIP from the VIP tables), the server configuration, the server's time and the
// welcome notice. Read-only: nothing here writes to the database.
class HallService {
public:
    HallService(SiteContext& ctx, qint64 characterId, QString nickname, QString areaId);

    static bool handles(quint16 code);
    // The reply body to a request of `code`.
    QByteArray reply(quint16 code);

private:
    QByteArray player();
    QByteArray serverConfig();
    QByteArray serverTime();
    QByteArray notice();

    SiteContext& ctx_;
    qint64 characterId_;
    QString nickname_;
    QString areaId_;
};
