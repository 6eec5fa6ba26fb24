/*
 * Turns the bytes received so far into a request head, a refusal, or a note that more bytes are
 * needed. HttpHead::parse() keeps no state: it starts from the first byte on each call and removes
 * nothing, and `size` tells where the body begins. Size caps come first, then the request line,
 * the headers, the body length, Host and the URL. The first failed check ends the parse through
 * refused() or invalid().
 */
#include "http/HttpHead.h"

namespace {
// Letters, digits and the punctuation RFC 9110 allows in a token. Spaces and control bytes fail,
// and so does an empty string.
bool isToken(const QByteArray& s)
{
    if (s.isEmpty())
        return false;
    for (const char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                        || QByteArray("!#$%&'*+-.^_`|~").contains(c);
        if (!ok)
            return false;
    }
    return true;
}

// Rejects the signs and blanks that toLongLong() would accept. The cap of 15 digits keeps the
// value far below the qint64 limit, so the later conversion cannot overflow.
bool digitsOnly(const QByteArray& s)
{
    if (s.isEmpty() || s.size() > 15)
        return false;
    for (const char c : s) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Compares whole list items: "keep-alive, Upgrade" holds "upgrade", but "upgrades" does not match
// it.
bool hasToken(const QByteArray& list, const char* token)
{
    for (const QByteArray& part : list.split(',')) {
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

HttpHead refused(int status, const QString& error)
{
    HttpHead h;
    h.status = status;
    h.error = error;
    return h;
}

HttpHead invalid(const QString& why = {})
{
    return refused(400, why.isEmpty() ? QStringLiteral("Pedido inválido.") : QStringLiteral("Pedido inválido: ") + why);
}
}

HttpHead HttpHead::parse(const QByteArray& seen, const SiteLimits& limits, bool tls, const QHostAddress& remote)
{
    // Whichever blank line comes first ends the head, so body bytes cannot move the end. For "GET
    // / HTTP/1.1\r\nHost: a\r\n\r\n", `end` is 23 and `size` is 27.
    qsizetype end = -1;
    qsizetype size = 0;
    const qsizetype crlf = seen.indexOf("\r\n\r\n");
    const qsizetype lf = seen.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf < lf))
        end = crlf, size = crlf + 4;
    else if (lf >= 0)
        end = lf, size = lf + 2;
    // Without a newline yet, all bytes count as request line, so an overlong one is refused before
    // it is complete.
    const qsizetype lineEnd = seen.indexOf('\n');
    if ((lineEnd < 0 ? seen.size() : lineEnd) > limits.maxRequestLineBytes)
        return refused(414, QStringLiteral("O endereço pedido é longo demais."));
    if (end < 0) {
        if (seen.size() >= limits.maxHeadBytes)
            return refused(431, QStringLiteral("Os cabeçalhos do pedido são grandes demais."));
        HttpHead h;
        h.incomplete = true;
        return h;
    }

    QList<QByteArray> lines = seen.left(end).split('\n');
    for (QByteArray& l : lines) {
        if (l.endsWith('\r'))
            l.chop(1);
    }
    // Single spaces are required: a doubled one yields four parts and a 400.
    const QList<QByteArray> parts = lines.first().split(' ');
    if (parts.size() != 3 || !isToken(parts[0]) || (parts[2] != "HTTP/1.1" && parts[2] != "HTTP/1.0"))
        return invalid();
    HttpHead h;
    h.size = size;
    HttpRequest& r = h.request;
    r.remote_ = remote;
    r.methodName_ = parts[0];
    r.method_ = parts[0] == "GET"    ? HttpRequest::Method::Get
                : parts[0] == "HEAD" ? HttpRequest::Method::Head
                : parts[0] == "POST" ? HttpRequest::Method::Post
                                     : HttpRequest::Method::Other;
    const bool http10 = parts[2] == "HTTP/1.0";
    QList<QByteArray> lengths;
    int hosts = 0;
    bool transferEncoding = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& l = lines[i];
        const qsizetype colon = l.indexOf(':');
        // Folded lines, blanks before the colon and stray control bytes make the framing ambiguous.
        if (colon <= 0 || !isToken(l.left(colon)) || l.contains('\r') || l.contains('\0'))
            return invalid();
        // Stored in lower case because HttpRequest::value() lowers only the name it is asked for.
        const QByteArray name = l.left(colon).toLower();
        const QByteArray value = l.mid(colon + 1).trimmed();
        if (name == "content-length")
            lengths.append(value);
        else if (name == "transfer-encoding")
            transferEncoding = true;
        else if (name == "host")
            ++hosts;
        r.headers_.append({name, value});
    }
    // RFC 9112 §6.3: one unambiguous length, or none.
    for (const QByteArray& v : lengths) {
        // Repeated lengths pass if they are the same number: "5" and "05" agree, "5" and "6" do
        // not.
        if (!digitsOnly(v) || v.toLongLong() != lengths.first().toLongLong())
            return invalid(QStringLiteral("tamanho do corpo ambíguo."));
    }
    // Transfer codings are not decoded. Together with a length the body's end is ambiguous (400);
    // alone, the client is asked for a length (411).
    if (transferEncoding) {
        if (!lengths.isEmpty())
            return invalid(QStringLiteral("tamanho do corpo ambíguo."));
        return refused(411, QStringLiteral("Envie o corpo do pedido com Content-Length."));
    }
    if (hosts > 1 || (hosts == 0 && !http10))
        return invalid(QStringLiteral("falta o Host."));
    const QByteArray target = parts[1];
    QUrl url = QUrl::fromEncoded(target);
    if (!url.isValid()
        || (!target.startsWith('/') && url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return invalid(QStringLiteral("endereço malformado."));
    if (url.scheme().isEmpty()) {
        url.setScheme(tls ? QStringLiteral("https") : QStringLiteral("http"));
        const QUrl hostUrl = QUrl::fromEncoded("//" + r.value("host"));
        url.setHost(hostUrl.host());
        if (hostUrl.port() > 0)
            url.setPort(hostUrl.port());
    }
    r.url_ = url;
    const QByteArray connection = r.value("connection");
    // HTTP/1.0 closes unless asked to stay open; HTTP/1.1 stays open unless asked to close.
    r.keepAlive_ = http10 ? hasToken(connection, "keep-alive") : !hasToken(connection, "close");
    h.bodyLength = lengths.isEmpty() ? 0 : lengths.first().toLongLong();
    h.wantsUpgrade = hasToken(r.value("upgrade"), "websocket");
    h.upgrade = h.wantsUpgrade && r.method_ == HttpRequest::Method::Get && h.bodyLength == 0;
    return h;
}
