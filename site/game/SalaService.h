#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

struct SiteContext;
class PacketReader;

// One logged-in connection's rooms and treasure box. The box's wait counts
// from the login (and from each opening); how many boxes the character
// opened is kept per day in the site's database, so a new connection does
// not hand out the day's boxes again. Everything the client sends is
// checked; a refusal is answered and logged, nothing is stored for it.
class SalaService {
public:
    // Seconds each box of the day waits for, first to last.
    static constexpr int WAIT_S[] = {90, 300, 900, 1800};

    SalaService(SiteContext& ctx, qint64 characterId, QString who);

    static bool handles(quint16 code);
    // The reply to one request (sent with the same code); nothing for an ignored one.
    std::optional<QByteArray> handle(quint16 code, PacketReader& in);

    // Seconds until the next box is due: 0 due, -1 none left today.
    int secondsLeft();
    int roomId() const { return roomId_; }
    int missionId() const { return missionId_; }

private:
    QByteArray roomList() const;
    QByteArray createRoom(PacketReader& in);
    QByteArray leaveRoom();
    QByteArray boxState();
    QByteArray openBox();
    QByteArray boxBody(bool withResult, bool ok, const QString& message);
    bool ensureTable();
    int opened();  // boxes opened today; -1 on a database error
    bool storeOpened(int count);
    qint64 day() const;

    SiteContext& ctx_;
    qint64 characterId_;
    QString who_;
    qint64 since_;  // when the current box's wait began
    int roomId_ = 0;
    int created_ = 0;
    int missionId_ = 0;
    bool table_ = false;
};
