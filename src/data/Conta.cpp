/*
 * Converts an account between its JSON object and the struct. deJson moves the known keys into
 * fields and leaves the others in outras; paraJson starts from outras and lays the fields over it,
 * so unknown keys survive a round trip.
 */
#include "data/Conta.h"
#include "data/ValorJson.h"
#include <cmath>

namespace {
const char* const CONHECIDAS[] = {"usuario", "nome", "ultimo", "lembrar", "s", "apelido", "nivel"};
}  // namespace

std::optional<Conta> Conta::deJson(const QJsonValue& valor)
{
    if (!valor.isObject())
        return std::nullopt;
    const QJsonObject o = valor.toObject();
    const QJsonValue usuario = o.value(QLatin1String("usuario"));
    // Trimming serves the test only; the name is kept as written.
    if (!usuario.isString() || usuario.toString().trimmed().isEmpty())
        return std::nullopt;

    Conta c;
    c.usuario = usuario.toString();
    const QJsonValue nome = o.value(QLatin1String("nome"));
    c.nome = nome.isString() && !nome.toString().isEmpty() ? nome.toString() : c.usuario;
    const QJsonValue ultimo = o.value(QLatin1String("ultimo"));
    // The bounds lie inside the qint64 range, so the conversion from double stays defined.
    if (ultimo.isDouble() && std::isfinite(ultimo.toDouble()))
        c.ultimo = qint64(qBound(-9.0e18, ultimo.toDouble(), 9.0e18));
    c.lembrar = ValorJson::verdade(o.value(QLatin1String("lembrar")));
    const QJsonValue s = o.value(QLatin1String("s"));
    if (s.isString())
        c.s = s.toString();
    const QJsonValue apelido = o.value(QLatin1String("apelido"));
    if (apelido.isString())
        c.apelido = apelido.toString();
    c.nivel = ValorJson::inteiro(o.value(QLatin1String("nivel")));

    c.outras = o;
    // Known keys go even when their value was refused; otherwise a malformed "s" would return
    // through outras, since paraJson leaves out an unset "s".
    for (const char* chave : CONHECIDAS)
        c.outras.remove(QLatin1String(chave));
    return c;
}

QJsonObject Conta::paraJson() const
{
    QJsonObject o = outras;
    o.insert(QLatin1String("usuario"), usuario);
    o.insert(QLatin1String("nome"), nome);
    o.insert(QLatin1String("ultimo"), double(ultimo));
    o.insert(QLatin1String("lembrar"), lembrar);
    if (s)
        o.insert(QLatin1String("s"), *s);
    o.insert(QLatin1String("apelido"), apelido ? QJsonValue(*apelido) : QJsonValue(QJsonValue::Null));
    o.insert(QLatin1String("nivel"), nivel);
    return o;
}
