/*
 * Gives the build's version text, with "?" for an empty one.
 */
#include "app/Aplicativo.h"

QString Aplicativo::versao()
{
    const QString v = QString::fromLatin1(VORNAK_VERSION);
    return v.isEmpty() ? QStringLiteral("?") : v;
}
