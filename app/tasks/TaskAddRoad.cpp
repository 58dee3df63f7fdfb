#include "TaskAddRoad.h"

#include "LastPrintFile.h"
#include "PrintTaskManager.h"
#include "TaskConfigManager.h"
#include "TaskRecord.h"
#include "XLogger.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>

TaskAddRoad::TaskAddRoad(TaskConfigManager &config, PrintTaskManager &tasks, const QString &programDir)
    : m_config(config), m_tasks(tasks), m_programDir(programDir)
{
}

bool TaskAddRoad::isPrintFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix == QLatin1String("prn") || suffix == QLatin1String("prt");
}

QString TaskAddRoad::confinedPath(const QString &path, const QStringList &roots, QString *why)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    if (path.isEmpty() || canonical.isEmpty() || !QFileInfo(canonical).isFile()) {
        if (why)
            *why = QStringLiteral("not an existing file");
        return QString();
    }
    for (const QString &root : roots) {
        const QString base = QFileInfo(root).canonicalFilePath();
        if (!base.isEmpty() && canonical.startsWith(base + QLatin1Char('/')))
            return canonical;
    }
    if (why)
        *why = QStringLiteral("outside the folders files may come from");
    return QString();
}

QStringList TaskAddRoad::hotFolderRoots(const QString &printFilePath, const QString &imageFolder)
{
    const auto isDrivePath = [](const QString &path) {
        const char drive = path.size() >= 2 && path.at(1) == QLatin1Char(':') ? path.at(0).toLatin1() : '\0';
        return (drive >= 'a' && drive <= 'z') || (drive >= 'A' && drive <= 'Z');
    };
    QStringList roots;
    if (!printFilePath.isEmpty() && !isDrivePath(printFilePath))
        roots << QFileInfo(printFilePath).absolutePath();
    if (!imageFolder.isEmpty() && !isDrivePath(imageFolder))
        roots << imageFolder;
    return roots;
}

TaskAddRoad::Result TaskAddRoad::add(const QString &path, const Requests &requests,
                                     const RemotePrintParams::Map &params)
{
    Result r;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        r.message = QStringLiteral("file not exists:") + path;
        XLOG_ERROR(r.message);
        return r;
    }
    if (!isPrintFile(path)) {
        r.outcome = Outcome::NotPrintFile;
        return r;
    }
    if (m_preview && !QFileInfo::exists(path + QStringLiteral(".bmp")))
        m_preview(path);

    TL_PRINT_TASK_EA &task = r.task;
    std::memset(&task, 0, sizeof task);
    if (!m_config.createPrintTask(task, path)) {
        r.outcome = Outcome::CreationFailed;
        r.message = QStringLiteral("Task creation failed:") + path;
        XLOG_ERROR(r.message);
        return r;
    }
    if (requests.markMemory)
        task.isMemoryTask = task.isMemoryTaskTail = true;

    if (requests.resume) {
        LastPrintFile last;
        QString error;
        const LastPrintFile::Status status = LastPrintFile::read(LastPrintFile::filePath(m_programDir), &last, &error);
        if (status == LastPrintFile::Invalid) {
            r.outcome = Outcome::ResumeRefused;
            r.message = error;
            XLOG_ERROR(QStringLiteral("Resume data refused: ") + error);
            return r;
        }
        if (status == LastPrintFile::Read) {
            if (!last.offersResume()) {
                r.outcome = Outcome::ResumeRefused;
                return r;
            }
            last.applyTo(task.stTask);
        }
    }

    if (requests.applyRemote && !params.empty()) {
        QString error;
        if (!RemotePrintParams::apply(params, task.stTask, &error)) {
            r.outcome = Outcome::ParamsRefused;
            r.message = QStringLiteral("catch error:") + error;
            XLOG_ERROR(r.message);
            return r;
        }
    }
    if (requests.markMemoryLate)
        task.isMemoryTask = task.isMemoryTaskTail = true;

    if (!m_tasks.addTask(task)) {
        r.outcome = Outcome::ListFull;
        r.message = QStringLiteral("Task list is full, not added: ") + path;
        XLOG_ERROR(r.message);
        return r;
    }
    r.outcome = Outcome::Added;
    XLOG_DEBUG(QStringLiteral("Task created successfully:") + path);
    return r;
}
