#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// Removes the file of a finished print and its preview ("<file>.bmp"), and
// nothing else: only a file the program made or took over (one inside the
// given folders: "temp" and the hot folders, or a half a cut of this run
// wrote, wherever it lies), never another file that shares its base name,
// and without touching permissions. Any thread; touches only the file
// system and the log.
class PrnFileRemoval
{
public:
    // True when the file may be removed; why names the reason when not.
    // cutHalf: the cut's record says it wrote this file (CutHalfRecord).
    static bool mayRemove(const QString &path, const QStringList &folders, bool cutHalf, QString *why);
    // Removes the file and its preview; the number of files removed, -1
    // when the file may not be removed.
    static int remove(const QString &path, const QStringList &folders, bool cutHalf = false);

    // How one file is removed: true when it went. Tests put one in place
    // that refuses (a share the program may read but not change, an
    // immutable file); an empty one puts the file system's own back.
    using Unlink = std::function<bool(const QString &file)>;
    static void setUnlink(Unlink unlink);
};
