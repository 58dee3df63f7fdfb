/*
 * Turns a print file into an entry of the task list and decides which paths may name such a file.
 * add() passes its gates in a fixed order, each with its own outcome: file present, suffix,
 * printability, creation, resume data, remote parameters, and the list last. It works on the task
 * inside the returned Result, so an early return leaves the list as it was. The static path
 * helpers hold no state; hotFolderRoots() builds on hotFolderPath() and gives roots in the form
 * confinedPath() takes.
 */
#include "TaskAddRoad.h"

#include "LastPrintFile.h"
#include "ModulePaths.h"
#include "PrintTaskManager.h"
#include "TaskConfigManager.h"
#include "TaskRecord.h"
#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

TaskAddRoad::TaskAddRoad(TaskConfigManager &config, PrintTaskManager &tasks, const QString &programDir)
    : m_config(config), m_tasks(tasks), m_programDir(programDir)
{
}

bool TaskAddRoad::isPrintFile(const QString &path)
{
    // The text after the last dot counts and its case must match: "a.b.prn" passes, "A.PRN" does
    // not.
    const QString suffix = QFileInfo(path).suffix();
    return suffix == QLatin1String("prn") || suffix == QLatin1String("prt");
}

// Both sides are compared in canonical form, so ".." parts and links are resolved before the test.
// The returned path is the one that was tested, so callers must go on with it and not with their
// own. With no roots every file is refused.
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
        // A missing root is skipped, else its prefix would be a bare "/" and match every file. The
        // added slash keeps "/data/hot" from matching "/data/hot2/a.prn".
        if (!base.isEmpty() && canonical.startsWith(base + QLatin1Char('/')))
            return canonical;
    }
    if (why)
        *why = QStringLiteral("outside the folders files may come from");
    return QString();
}

QString TaskAddRoad::hotFolderPath(const QString &recordPath, const QString &programDir, HotPath kind)
{
    QString path = recordPath;
    // Just the copy is converted: the test below needs the backslash in recordPath to tell "\hot",
    // which is refused, from "/hot", which is returned as it is.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const char drive = path.size() >= 2 && path.at(1) == QLatin1Char(':') ? path.at(0).toLatin1() : '\0';
    const bool onDrive = (drive >= 'a' && drive <= 'z') || (drive >= 'A' && drive <= 'Z');
    // "\hot" is the root of the PC's current drive.
    if (path.isEmpty() || programDir.isEmpty() || onDrive || recordPath.startsWith(QLatin1Char('\\'))
        || path.startsWith(QLatin1String("//")))
        return QString();
    // An absolute path skips the check against the program folder at the end.
    if (path.startsWith(QLatin1Char('/')))
        return path;
    // The longest start that exists is matched as the PC matched it; the
    // rest keeps its name, for a folder made later.
    const std::string base = QFile::encodeName(programDir).toStdString();
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'));
    const auto part = [&parts](int from, int count) {
        return QFile::encodeName(parts.mid(from, count).join(QLatin1Char('/'))).toStdString();
    };
    std::string here = trelvo::paths::join(base, part(0, -1));
    // For "hot\S.prn" with a folder "Hot" that has no such file yet, both parts together find
    // nothing, then the first alone finds "Hot" and "S.prn" is joined to it as written. If no part
    // exists, the plain join above stays.
    for (int known = parts.size(); known > 0; --known) {
        const std::string found = trelvo::paths::resolveCaseless(base, part(0, known));
        if (!found.empty()) {
            here = known == parts.size() ? found : trelvo::paths::join(found, part(known, -1));
            break;
        }
    }
    // A trailing separator still says "this folder" to the print path.
    const QString named = QFile::decodeName(QByteArray::fromStdString(here))
                          + (path.endsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString());
    // Below the program folder: not "..\x", nor a link that leads out, nor
    // the program folder itself, which would let in every file of the program.
    const std::string folder =
        QFile::encodeName(kind == HotPath::File ? QFileInfo(named).absolutePath() : named).toStdString();
    // A File path of "S.prn" has the program folder itself as its folder; the second call, with
    // the arguments swapped, turns that away.
    if (!trelvo::paths::isInside(base, folder) || trelvo::paths::isInside(folder, base))
        return QString();
    return named;
}

QStringList TaskAddRoad::hotFolderRoots(const QString &printFilePath, const QString &imageFolder,
                                        const QString &programDir)
{
    QStringList roots;
    const QString printFile = hotFolderPath(printFilePath, programDir, HotPath::File);
    if (!printFile.isEmpty())
        roots << QFileInfo(printFile).absolutePath();
    const QString images = hotFolderPath(imageFolder, programDir, HotPath::Folder);
    if (!images.isEmpty())
        roots << images;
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
    // Refused before a preview is made: nothing is left beside the file.
    r.fault = PrintFileCheck::check(path);
    if (r.fault != PrintFileCheck::None) {
        r.outcome = Outcome::Unprintable;
        r.message = QString::fromLatin1(PrintFileCheck::text(r.fault, PrintFileCheck::At::Add)).arg(path);
        XLOG_ERROR(r.message);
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
        // A status that is neither Invalid nor Read leaves the task as created and the add goes
        // on. A note that offers no resume ends it with no message and no log line, so callers
        // must look at the outcome.
        if (status == LastPrintFile::Read) {
            if (!last.offersResume()) {
                r.outcome = Outcome::ResumeRefused;
                return r;
            }
            last.applyTo(task.stTask);
        }
    }

    // Applied after the resume data, so the remote value stays where both set the same field.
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
