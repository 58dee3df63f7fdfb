#pragma once
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// The files this run of the program made in its scratch folder ("temp"
// below the program folder): picture downloads, uploads, received raster
// streams, exported pages, PDF covers and the print files ripped from them.
// Leaving removes those that no task or history record still names; a file
// that peers or the operator put into the folder is never touched. Process
// wide; every call may come from any thread.
class ScratchFiles
{
public:
    static ScratchFiles &instance();

    // The program made the file at path (or is about to).
    void note(const QString &path);
    bool isNoted(const QString &path) const;

    // Removes each noted file that lies directly in folder, is a plain file
    // (a link is never followed or removed) and that claimed(path) does not
    // claim, together with its preview "<file>.bmp"; forgets the files
    // removed and those gone. The files removed.
    QStringList removeUnclaimed(const QString &folder, const std::function<bool(const QString &)> &claimed);

private:
    static QString key(const QString &path);

    mutable QMutex m_lock;
    QSet<QString> m_files;
};
