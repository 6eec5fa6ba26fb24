/*
 * Looks at a path's permission bits and, if group or others hold any, resets them to the owner
 * alone, logging the outcome.
 */
#include "data/Privado.h"
#include "base/Log.h"
#include <QFile>
#include <QFileInfo>

bool Privado::restringir(const QString& caminho, const QString& nomeNoLog)
{
    constexpr QFileDevice::Permissions OUTROS = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileInfo info(caminho);
    // A missing path gives false without a log line.
    if (!info.exists())
        return false;
    const QFileDevice::Permissions atual = info.permissions();
    if ((atual & OUTROS) == 0)
        return true;
    // This set replaces the old bits, so a file also loses its owner's execute bit. A folder keeps
    // it, because without it the owner could not reach the files inside.
    QFileDevice::Permissions dono = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (info.isDir())
        dono |= QFileDevice::ExeOwner;
    if (!QFile::setPermissions(caminho, dono)) {
        Log::info(QStringLiteral("dados: ") + nomeNoLog + QStringLiteral(" com permissao aberta a outros usuarios e nao consegui restringir"));
        return false;
    }
    Log::info(QStringLiteral("dados: ") + nomeNoLog + QStringLiteral(" com permissao aberta a outros usuarios; agora so o dono"));
    return true;
}
