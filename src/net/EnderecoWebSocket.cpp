/*
 * Splits a WebSocket URL with one regular expression and builds the Host and Origin values from
 * the parts. analisar fills a local object and copies it to the output only on success, so a
 * failed call leaves saida untouched.
 */
#include "net/EnderecoWebSocket.h"
#include <QRegularExpression>

bool EnderecoWebSocket::analisar(const QString& url, EnderecoWebSocket& saida, QString& erro)
{
    static const QRegularExpression forma(QStringLiteral("^(wss?)://([^/:?#]+)(?::([0-9]+))?((?:[/?][^#]*)?)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forma.match(url);
    bool portaOk = true;
    uint porta = 0;
    if (m.hasMatch() && !m.captured(3).isEmpty()) {
        // toUInt fails on a number too large for uint, and the range test refuses the rest: 0 and
        // 70000 are both invalid.
        porta = m.captured(3).toUInt(&portaOk);
        portaOk = portaOk && porta >= 1 && porta <= 65535;
    }
    if (!m.hasMatch() || !portaOk) {
        erro = QStringLiteral("URL de WebSocket invalida: ") + url;
        return false;
    }
    EnderecoWebSocket e;
    e.seguro = m.captured(1).compare(QLatin1String("wss"), Qt::CaseInsensitive) == 0;
    e.host = m.captured(2);
    e.porta = m.captured(3).isEmpty() ? (e.seguro ? 443 : 80) : quint16(porta);
    e.caminho = m.captured(4);
    if (!e.caminho.startsWith(QLatin1Char('/')))
        e.caminho.prepend(QLatin1Char('/'));
    saida = e;
    return true;
}

QString EnderecoWebSocket::valorHost() const
{
    // The default depends on the scheme: port 443 is dropped for wss, but with ws it stays, as in
    // "h:443".
    const bool padrao = (seguro && porta == 443) || (!seguro && porta == 80);
    return padrao ? host : host + QLatin1Char(':') + QString::number(porta);
}

QString EnderecoWebSocket::origem() const
{
    return (seguro ? QStringLiteral("https://") : QStringLiteral("http://")) + valorHost();
}
