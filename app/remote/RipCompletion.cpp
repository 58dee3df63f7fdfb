/*
 * Turns the outcome of a RIP job into the one JSON answer its command gets. The kind of job picks
 * the texts, whether the picture goes, and whether the PRN file becomes a task. File removal and
 * task creation are calls handed in by the caller, so nothing is kept between jobs.
 */
#include "RipCompletion.h"

#include "XLogger.h"

#include <QFileInfo>

namespace {

QJsonObject answer(bool ret, const QString &uuid, const char *message)
{
    return {{QStringLiteral("ret"), ret}, {QStringLiteral("uuid"), uuid}, {QStringLiteral("message"), QLatin1String(message)}};
}

const char *successMessage(RipCompletion::Kind kind)
{
    return kind == RipCompletion::ServerUpload ? "Rip finished." : "The task has been added.";
}

const char *failureMessage(RipCompletion::Kind kind)
{
    // A serial download gets the same text for a failed RIP as for a failed task.
    switch (kind) {
    case RipCompletion::ServerUpload: return "Rip failed.";
    case RipCompletion::SerialDownload: return "The task create error!";
    default: return "rip error.";
    }
}

// A picture that cannot be removed is only logged; the answer stays the same.
void remove(const RipCompletion::Steps &steps, const QString &path, const char *failureText)
{
    if (!path.isEmpty() && !steps.removeFile(path))
        XLOG_ERROR(QLatin1String(failureText) + path);
}

} // namespace

QString RipCompletion::command(Kind kind)
{
    switch (kind) {
    case ServerUpload: return QStringLiteral("upload_file");
    case ClientDownload:
    case SerialDownload: return QStringLiteral("add_network_picture_file");
    default: return QStringLiteral("add_picture_file");
    }
}

bool RipCompletion::stopsRipReports(Kind kind)
{
    return kind == ServerPicture || kind == ServerUpload;
}

QJsonObject RipCompletion::finish(Kind kind, bool result, int mode, const QString &prnPath, const QString &picture,
                                  const Steps &steps)
{
    // An uploaded picture stays after a failed job, to be ripped again.
    if (kind != ServerUpload)
        remove(steps, picture, "remove error:");
    if (!result)
        return answer(false, QString(), failureMessage(kind));

    // In mode 1 these jobs leave the PRN file to the engine's own road.
    const bool modeMakesTask = kind == ClientPicture ? mode == 0 : kind == SerialDownload ? mode != 1 : true;
    // With mode 2, a ClientPicture ends here, true with an empty uuid, while a SerialDownload goes
    // on to make its task.
    if (!modeMakesTask)
        return answer(true, QString(), successMessage(kind));
    const bool checksFile = kind == ClientPicture || kind == SerialDownload;
    // For the checked kinds a missing PRN file gives an empty id without calling addTask.
    const QString taskId = checksFile && !QFileInfo(prnPath).isFile() ? QString() : steps.addTask(prnPath);
    if (taskId.isEmpty())
        return answer(false, QString(), "The task create error!");
    // Reached only once the task exists, so a failed addTask keeps the upload too.
    if (kind == ServerUpload)
        remove(steps, picture, "Remove file error:");
    return answer(true, taskId, successMessage(kind));
}
