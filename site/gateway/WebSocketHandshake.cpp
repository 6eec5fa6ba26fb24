/*
 * Checks a WebSocket upgrade request and builds the reply bytes, without touching a socket. The
 * reader looks for the end of the head, then tests the request line, the headers and the key in
 * that order, and the first failed test settles the answer. Each refusal goes through one helper
 * that fills the log reason and the reply together. No parsing progress is kept between calls, so
 * a caller told Incomplete must pass the head again from its first byte.
 */
#include "gateway/WebSocketHandshake.h"
#include <QCryptographicHash>
#include <QList>

namespace {
const QByteArray GUID = QByteArrayLiteral("258EAFA5-E914-47DA-95CA-C5AB0DC85B11");

bool hasToken(const QByteArray& value, const QByteArray& token)
{
    // Compares whole list items, so "keep-alive, Upgrade" holds "upgrade" but "upgrade-x" does
    // not.
    for (const QByteArray& part : value.split(',')) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
}

QByteArray WebSocketHandshake::refusal(int status, const QByteArray& phrase, const QString& text,
                                       const QByteArray& extraHeaders)
{
    // Encoded before it is measured, because Content-Length counts bytes and "á" takes two in
    // UTF-8.
    const QByteArray body = text.toUtf8() + '\n';
    // A non-empty extraHeaders must end with its own CRLF, since the next one is the blank line
    // that closes the head.
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + phrase
           + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size())
           + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

WebSocketHandshake::State WebSocketHandshake::refuse(int status, const QByteArray& phrase, const QString& reason,
                                                     const QByteArray& extra)
{
    why = reason;
    reply = refusal(status, phrase, QStringLiteral("Pedido de WebSocket inválido: ") + reason + QLatin1Char('.'), extra);
    return State::Refused;
}

WebSocketHandshake::State WebSocketHandshake::read(const QByteArray& data, const QString& path)
{
    // Without a terminator, 16384 bytes still wait for more, while 16385 are refused with 431.
    const qsizetype end = data.indexOf("\r\n\r\n");
    if (end < 0 && data.size() <= MAX_HEAD)
        return State::Incomplete;
    headSize = end < 0 ? data.size() : end + 4;
    if (end < 0 || end > MAX_HEAD)
        return refuse(431, "Request Header Fields Too Large", QStringLiteral("cabecalho grande demais"));

    // Splitting on LF leaves a CR on the lines; trimmed() drops it here and the loop below chops
    // it from each header.
    const QList<QByteArray> lines = data.left(end).split('\n');
    const QList<QByteArray> request = lines.first().trimmed().split(' ');
    if (request.size() != 3)
        return refuse(400, "Bad Request", QStringLiteral("linha de pedido ilegivel"));
    if (request[0] != "GET")
        return refuse(400, "Bad Request", QStringLiteral("metodo %1 em vez de GET").arg(QString::fromLatin1(request[0].left(16))));
    if (request[2] != "HTTP/1.1")
        return refuse(400, "Bad Request", QStringLiteral("precisa de HTTP/1.1"));
    const QByteArray target = request[1];
    // The query is left out of the comparison: "/a?b=1" matches the path "/a".
    const qsizetype q = target.indexOf('?');
    if (QString::fromLatin1(q < 0 ? target : target.left(q)) != path)
        return refuse(404, "Not Found", QStringLiteral("endereco errado; use %1").arg(path));

    QByteArray host, upgrade, connection, key, version;
    int hosts = 0, keys = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].endsWith('\r') ? lines[i].chopped(1) : lines[i];
        const qsizetype colon = line.indexOf(':');
        // Zero is refused as well as -1: a line starting with a colon has no header name.
        if (colon <= 0)
            return refuse(400, "Bad Request", QStringLiteral("linha de cabecalho ilegivel"));
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // Repeated Connection headers are joined into one list, Host and key are counted so that
        // duplicates can be refused, and for Upgrade and version the last one wins.
        if (name == "host")
            host = value, ++hosts;
        else if (name == "upgrade")
            upgrade = value;
        else if (name == "connection")
            connection += (connection.isEmpty() ? "" : ",") + value;
        else if (name == "sec-websocket-key")
            key = value, ++keys;
        else if (name == "sec-websocket-version")
            version = value;
    }
    if (hosts != 1 || host.isEmpty())
        return refuse(400, "Bad Request", QStringLiteral("sem Host"));
    if (!hasToken(upgrade, "websocket") || !hasToken(connection, "upgrade"))
        return refuse(400, "Bad Request", QStringLiteral("sem Upgrade: websocket e Connection: Upgrade"));
    if (version.isEmpty())
        return refuse(400, "Bad Request", QStringLiteral("sem Sec-WebSocket-Version"));
    if (version != "13")
        return refuse(426, "Upgrade Required", QStringLiteral("versao %1 do WebSocket; so a 13").arg(QString::fromLatin1(version.left(16))),
                      "Sec-WebSocket-Version: 13\r\n");
    // Sixteen bytes encode to exactly 24 base64 characters, padding included, so both lengths are
    // checked.
    const auto decoded = QByteArray::fromBase64Encoding(key, QByteArray::AbortOnBase64DecodingErrors);
    if (keys != 1 || key.size() != 24 || !decoded || decoded.decoded.size() != 16)
        return refuse(400, "Bad Request", QStringLiteral("Sec-WebSocket-Key ausente ou fora de 16 bytes em base64"));

    // The hash covers the key's text as sent, not its 16 decoded bytes.
    const QByteArray accept = QCryptographicHash::hash(key + GUID, QCryptographicHash::Sha1).toBase64();
    reply = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: "
            + accept + "\r\n\r\n";
    return State::Accepted;
}
