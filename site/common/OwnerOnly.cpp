/*
 * Narrows a folder and its named entries to the owner, and creates new ones with that mode from
 * the first call. tighten takes the folder first, then each entry, and stops at the first chmod
 * that fails; what was narrowed before stays so.
 */
#include "common/OwnerOnly.h"
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool tightenOne(const QString& path, bool folder, const std::function<void(const QString&)>& log, QString& error)
{
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    // lstat: a link is never followed out of the folder.
    if (::lstat(native.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return true;
    const mode_t wanted = folder ? 0700 : 0600;
    const mode_t now = st.st_mode & 07777;
    // Passes only the exact mode: 0644 has bits too many and 0400 lacks the owner's write, so both
    // go on to 0600.
    if ((now & ~wanted) == 0 && (now & wanted) == wanted)
        return true;
    if (::chmod(native.constData(), wanted) != 0) {
        error = QStringLiteral("nao deu para restringir %1 ao dono").arg(path);
        return false;
    }
    // Logged only when group or others had a bit: 0644 & 077 leaves 044, but 0400 is changed
    // silently.
    if (now & 077)
        log(QStringLiteral("site: %1 estava aberto a outros (%2); agora so o dono le")
                .arg(path, QString::number(now, 8)));
    return true;
}
}

bool OwnerOnly::tighten(const QString& folder, const QStringList& entries,
                       const std::function<void(const QString&)>& log, QString& error)
{
    if (!tightenOne(folder, true, log, error))
        return false;
    const QDir dir(folder);
    for (const QString& name : entries) {
        const QString path = dir.filePath(name);
        const QFileInfo info(path);
        // exists() follows links and is false for a dangling one; either way tightenOne leaves
        // links alone.
        if (!info.exists() && !info.isSymLink())
            continue;
        if (!tightenOne(path, info.isDir() && !info.isSymLink(), log, error))
            return false;
    }
    return true;
}

bool OwnerOnly::makeFolder(const QString& path)
{
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    // Parents come first, since mkdir makes one level; the root is its own parent and ends the
    // recursion.
    if (parent != path && !makeFolder(parent))
        return false;
    // The second look accepts a folder that someone else created in between.
    return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0 || QFileInfo(path).isDir();
}

bool OwnerOnly::makeFile(const QString& path)
{
    // O_EXCL leaves an existing file untouched, mode included, and that case counts as success.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    return fd >= 0 || errno == EEXIST;
}
