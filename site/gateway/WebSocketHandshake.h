#pragma once
#include <QByteArray>
#include <QString>

// The server's half of the opening handshake (RFC 6455 §4.2): checks an
// upgrade request's head and answers it with a 101 or a refusal.
class WebSocketHandshake {
public:
    static constexpr qsizetype MAX_HEAD = 16 * 1024;

    enum class State { Incomplete, Accepted, Refused };

    // Reads the head at the start of `data`. On Accepted or Refused, `reply`
    // is what to send and `headSize` the bytes the head took; a refusal's
    // `why` is for the log.
    State read(const QByteArray& data, const QString& path);

    QByteArray reply;
    qsizetype headSize = 0;
    QString why;

    // A refusal to any request: status line and a text for the player.
    static QByteArray refusal(int status, const QByteArray& reasonPhrase, const QString& text,
                              const QByteArray& extraHeaders = {});

private:
    State refuse(int status, const QByteArray& phrase, const QString& why, const QByteArray& extra = {});
};
