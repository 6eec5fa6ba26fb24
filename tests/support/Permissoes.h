/*
 * Writes files with a chosen mode and tells whether a path gives group and others no permission at
 * all.
 */
#pragma once
#include <QFile>
#include <QFileInfo>
#include <QString>

// File modes in tests: what group and others may do, and setting a mode.
namespace Permissoes {
constexpr QFileDevice::Permissions OUTROS = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther
                                            | QFileDevice::ExeOther;
// Mode 0664, for which soDono is false.
constexpr QFileDevice::Permissions LARGA = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                           | QFileDevice::WriteGroup | QFileDevice::ReadOther;

inline bool soDono(const QString& caminho)
{
    const QFileInfo info(caminho);
    // A missing path gives false, so a file that was never written cannot pass as private.
    return info.exists() && (info.permissions() & OUTROS) == 0;
}

inline bool criar(const QString& caminho, const QByteArray& bytes, QFileDevice::Permissions modo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    // Set last, so that a mode without owner write does not block the writing itself.
    return QFile::setPermissions(caminho, modo);
}
}  // namespace Permissoes
