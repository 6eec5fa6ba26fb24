/*
 * Turns seconds into countdown text and works out where the countdown's parts sit.
 */
#include "sdk/sala/CaixaTempo.h"
#include <cmath>

namespace CaixaTempo {
QString doisDigitos(int v)
{
    return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v);
}

QString texto(int segundos, const QString& minuto, const QString& segundo)
{
    segundos = segundos < 0 ? 0 : segundos;
    return doisDigitos(segundos / 60) + minuto + doisDigitos(segundos % 60) + segundo;
}

double arredondar(double v)
{
    return std::floor(v + 0.5);
}

Centro centralizar(const QRectF& caixa, double fundoX, double fundoLargura, double textoLargura)
{
    // A box from 0 to 62 with an 80 px background and 40 px text gives fundoX = 31 - 40 = -9 and
    // textoX = -9 + 20 - 2 = 9.
    if (caixa.width() > 10)
        fundoX = arredondar(caixa.x() + caixa.width() / 2 - fundoLargura / 2);
    return {fundoX, arredondar(fundoX + (fundoLargura - textoLargura) / 2 - 2)};
}
}  // namespace CaixaTempo
