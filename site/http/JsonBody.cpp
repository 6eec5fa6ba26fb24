/*
 * Reads typed fields from a body that must be a JSON object within the size limit. The constructor
 * parses it, and each getter fetches its field through need(). The first error is kept: later
 * reads return an empty value, 0 or false, so a caller can read several fields and check ok()
 * once.
 */
#include "http/JsonBody.h"
#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>

JsonBody::JsonBody(const QByteArray& bytes)
{
    if (bytes.size() > MAX_BYTES) {
        error_ = QStringLiteral("Pedido inválido: o corpo passa de 16 KB.");
        return;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        error_ = QStringLiteral("Pedido inválido: o corpo precisa ser um objeto JSON.");
        return;
    }
    o_ = doc.object();
}

QJsonValue JsonBody::need(const char* key)
{
    if (!ok())
        return {};
    const QJsonValue v = o_.value(QLatin1String(key));
    // An explicit null counts as missing.
    if (v.isUndefined() || v.isNull()) {
        error_ = QStringLiteral("Pedido inválido: falta o campo \"%1\".").arg(QLatin1String(key));
        return {};
    }
    return v;
}

void JsonBody::wrongType(const char* key)
{
    if (ok())
        error_ = QStringLiteral("Pedido inválido: o campo \"%1\" veio com o tipo errado.").arg(QLatin1String(key));
}

QString JsonBody::text(const char* key)
{
    const QJsonValue v = need(key);
    if (!ok())
        return {};
    if (!v.isString()) {
        wrongType(key);
        return {};
    }
    return v.toString();
}

// Takes a whole number or a short identifier and returns text either way: 12 and "12" both give
// "12", while 12.5 is a wrong type.
QString JsonBody::area(const char* key)
{
    const QJsonValue v = need(key);
    if (!ok())
        return {};
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Up to 1e15 a double holds each whole number exactly, so the cast loses nothing.
        if (d != std::floor(d) || std::fabs(d) > 1e15) {
            wrongType(key);
            return {};
        }
        return QString::number(qint64(d));
    }
    static const QRegularExpression simple(QStringLiteral("^[A-Za-z0-9_-]{1,32}$"));
    // A value that is not a string becomes empty and fails the pattern, which wants at least one
    // character.
    const QString s = v.isString() ? v.toString().trimmed() : QString();
    if (!simple.match(s).hasMatch()) {
        wrongType(key);
        return {};
    }
    return s;
}

qint64 JsonBody::integer(const char* key)
{
    const QJsonValue v = need(key);
    if (!ok())
        return 0;
    const double d = v.toDouble();
    if (!v.isDouble() || d != std::floor(d) || std::fabs(d) > 1e15) {
        wrongType(key);
        return 0;
    }
    return qint64(d);
}

// Also accepts the texts "true" and "false" in any case. False may also mean an error, which ok()
// tells apart.
bool JsonBody::flag(const char* key)
{
    const QJsonValue v = need(key);
    if (!ok())
        return false;
    if (v.isBool())
        return v.toBool();
    const QString s = v.isString() ? v.toString().trimmed().toLower() : QString();
    if (s == QLatin1String("true"))
        return true;
    if (s != QLatin1String("false"))
        wrongType(key);
    return false;
}
