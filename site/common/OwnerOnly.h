#pragma once
#include <QString>
#include <QStringList>
#include <functional>

// Keeps a folder and the named entries in it readable by their owner only:
// folders 0700, files 0600. Anything found wider is tightened and logged.
class OwnerOnly {
public:
    // Missing entries are skipped; false when a mode could not be set (the error says which).
    static bool tighten(const QString& folder, const QStringList& entries,
                        const std::function<void(const QString&)>& log, QString& error);
    // Creates a missing folder (and its parents) or an empty file owner-only from the start.
    static bool makeFolder(const QString& path);
    static bool makeFile(const QString& path);
};
