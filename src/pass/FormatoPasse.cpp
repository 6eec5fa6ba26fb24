/*
 * Builds display text for numbers and dates, with a fixed text for input that cannot be shown.
 */
#include "FormatoPasse.h"
#include <cmath>

QString FormatoPasse::milhar(double n)
{
    if (!std::isfinite(n))
        return QStringLiteral("0");
    const bool negativo = n < 0;
    const QString digitos = QString::number(std::floor(std::fabs(n)), 'f', 0);
    QString s;
    for (int i = 0; i < digitos.size(); ++i) {
        // A dot goes in where the digits left are a multiple of three: 1234567 gets one at i = 1
        // and i = 4, giving 1.234.567.
        if (i > 0 && (digitos.size() - i) % 3 == 0)
            s += QLatin1Char('.');
        s += digitos[i];
    }
    // -0.5 is cut to "0" and loses its sign, so "-0" never shows.
    return negativo && s != QLatin1String("0") ? QLatin1Char('-') + s : s;
}

QString FormatoPasse::data(const QDateTime& d)
{
    if (!d.isValid())
        return QStringLiteral("--/--/----");
    const QDate dia = d.toLocalTime().date();
    return QStringLiteral("%1/%2/%3").arg(dia.day(), 2, 10, QLatin1Char('0')).arg(dia.month(), 2, 10, QLatin1Char('0')).arg(dia.year());
}
