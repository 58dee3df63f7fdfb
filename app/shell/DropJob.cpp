/*
 * Sorts dropped URLs into folders and single files and passes the matching paths to post. It keeps
 * no state, and both callbacks run on the calling thread, which the pauses hold up.
 */
#include "DropJob.h"

#include "XLogger.h"

#include <QDir>
#include <QFileInfo>

void DropJob::run(const QList<QUrl> &urls, const Post &post, const Sleep &sleep)
{
    for (const QUrl &url : urls) {
        if (!url.isLocalFile()) {
            XLOG_WARN(QStringLiteral("dropped item is not a local file: ") + url.toDisplayString());
            continue;
        }
        const QFileInfo info(url.toLocalFile());
        if (info.isDir()) {
            if (!info.isReadable()) {
                XLOG_WARN(QStringLiteral("dropped folder cannot be read: ") + info.filePath());
                continue;
            }
            // Name filters match regardless of case, as on the operator's
            // desktop; a single dropped file must carry the suffix exactly.
            const QFileInfoList files = QDir(info.absoluteFilePath())
                                            .entryInfoList({QStringLiteral("*.prn"), QStringLiteral("*.prt")},
                                                           QDir::Files, QDir::Name);
            for (const QFileInfo &file : files) {
                post(file.absoluteFilePath());
                sleep(kFolderFilePauseMs);
            }
        } else if (info.suffix() == QLatin1String("prn") || info.suffix() == QLatin1String("prt")) {
            post(info.absoluteFilePath());
        }
        // Also reached by a file of another type, but not by the items skipped above. A folder
        // with three matching files takes 3 * 80 + 100 = 340 ms of pauses.
        sleep(kDroppedFilePauseMs);
    }
}
