/*
 * Converts loosely typed JSON values to bool and int without failing.
 */
#include "data/ValorJson.h"
#include <QtGlobal>
#include <cmath>
#include <limits>

bool ValorJson::verdade(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Bool: return v.toBool();
    case QJsonValue::Double: return v.toDouble() != 0;
    case QJsonValue::String: return !v.toString().isEmpty();
    case QJsonValue::Array:
    case QJsonValue::Object: return true;
    default: return false;
    }
}

int ValorJson::inteiro(const QJsonValue& v)
{
    if (!v.isDouble())
        return 0;
    const double d = v.toDouble();
    if (!std::isfinite(d))
        return 0;
    // Bounded before the cast, because converting an out-of-range double to int is undefined: 3e9
    // gives 2147483647, and -2.7 gives -2.
    const double limite = std::numeric_limits<int>::max();
    return int(std::trunc(qBound(-limite, d, limite)));
}
