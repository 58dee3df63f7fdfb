// The main window's hot folders and the power-loss resume offer, both set
// up when the device connects: the jobs of the folders' journals listed,
// refused, removed and ripped.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AutoPrintMamager.h"
#include "AutoRipWatcher.h"
#include "DeviceMessageText.h"
#include "LastPrintFile.h"
#include "PrintFileCheck.h"
#include "PrintTaskManager.h"
#include "RecordText.h"
#include "RipDlg.h"
#include "TLDialog.h"
#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QStandardItemModel>
#include <QThreadPool>
#include <QtConcurrent>

void TrelvoPrinterClassic::startHotFolders()
{
    const TL_AUTO_PRINT &hot = m_config.stFunctionConfig.stAutoPrint;
    const QString appDir = AppCenterEnvConfig::instance()->config()->appDirPath();
    const QString printPath = RecordText::read(hot.cImageFilePath);
    const QString ripPath = RecordText::read(hot.cAutoRipInFilePath);
    // Looked for as the start looks for it, also when it is made later.
    const AutoRipWatcher::FolderFinder findRipFolder = [ripPath, appDir] {
        return TaskAddRoad::hotFolderPath(ripPath, appDir, TaskAddRoad::HotPath::Folder);
    };
    const QString ripFolder = findRipFolder();
    if (!m_autoPrint) {
        const QString printFile = TaskAddRoad::hotFolderPath(printPath, appDir, TaskAddRoad::HotPath::File);
        // Said once a run: a reconnection finds the same record.
        if (hot.nAutoPrintMode != 0 && printFile.isEmpty())
            XLOG_WARN(QStringLiteral("Print hot folder names no folder here, not watched: ") + printPath);
        if (hot.nAutoRipMode == 1 && ripFolder.isEmpty())
            XLOG_WARN(QStringLiteral("Image hot folder names no folder here, not watched: ") + ripPath);
        m_autoPrint = new AutoPrintMamager(int(hot.nAutoPrintMode), printFile, this);
        m_autoPrint->setJournalFile(appDir + QStringLiteral("/TrelvoPrinter/HotFolderPrintJobs.txt"));
        connect(m_autoPrint, &AutoPrintMamager::sigNewFile, this, &TrelvoPrinterClassic::onNewAutoPrintFile);
        connect(m_autoPrint, &AutoPrintMamager::sigFileList, this, &TrelvoPrinterClassic::onAutoPrintFileList);
        connect(m_autoPrint, &AutoPrintMamager::sigFileGivenUp, this, &TrelvoPrinterClassic::onAutoPrintFileGivenUp);
        connect(m_autoPrint, &AutoPrintMamager::sigJobGone, this, [this](const QString &path) { noteJobGone(path); });
        connect(m_autoPrint, &AutoPrintMamager::sigJobSetAside, this,
                [this](const QString &path) { noteJobSetAside(path, false); });
        connect(m_autoPrint, &AutoPrintMamager::sigJobElsewhere, this, [this](const QString &path) {
            noteHotFolderFile(translate("The print file %1 waits in the folder the print hot folder named before and is "
                                        "not printed. It is printed if the print hot folder names that folder again.")
                                  .arg(QDir::toNativeSeparators(path)));
        });
        connect(m_autoPrint, &AutoPrintMamager::sigFolderAway, this, [this](const QString &folder) {
            noteHotFolderFile(translate("The print hot folder %1 cannot be read. Its jobs wait until it can be read "
                                        "again.")
                                  .arg(QDir::toNativeSeparators(folder)));
        });
        connect(m_autoPrint, &AutoPrintMamager::sigJobPrinted, this, [this](const QString &path) {
            for (const HotFolderJournal::Job &job : m_autoPrint->journal().jobs())
                if (job.path == path && job.state == HotFolderJournal::State::Printed)
                    removeHotFolderJob(job.number);
        });
        // Asked with the first connection of the run only, not after every
        // reconnection; before the jobs of the last run are listed again,
        // one of which the resumed print may be.
        if (m_config.stFunctionConfig.stPowerOffContinuePrint.nContinuePrintMode == 1)
            PowerDownContinuePrintFile();
        m_autoPrint->start();
        // Its folder is watched only when its file is there at start.
        if (hot.nAutoPrintMode != 0 && !printFile.isEmpty() && !m_autoPrint->isWatching())
            XLOG_WARN(QStringLiteral("Print hot folder file does not exist, not watched: ") + printFile);
    }
    if (!m_autoRip) {
        m_autoRip = new AutoRipWatcher(this);
        m_autoRip->setJournalFile(appDir + QStringLiteral("/TrelvoPrinter/HotFolderImageJobs.txt"));
        connect(m_autoRip, &AutoRipWatcher::sigNewFile, this, &TrelvoPrinterClassic::onAutoRipNewFile,
                Qt::UniqueConnection);
        connect(m_autoRip, &AutoRipWatcher::sigJobSetAside, this,
                [this](const QString &path) { noteJobSetAside(path, true); });
        connect(m_autoRip, &AutoRipWatcher::sigJobElsewhere, this, [this](const QString &path) {
            noteHotFolderFile(translate("The picture %1 waits in the folder the image hot folder named before and is not "
                                        "ripped. It is ripped if the image hot folder names that folder again.")
                                  .arg(QDir::toNativeSeparators(path)),
                              true);
        });
        connect(m_autoRip, &AutoRipWatcher::sigFolderAway, this, [this](const QString &folder) {
            noteHotFolderFile(translate("The image hot folder %1 cannot be read. Its pictures wait until it can be read "
                                        "again.")
                                  .arg(QDir::toNativeSeparators(folder)),
                              true);
        });
    }
    m_autoRip->start(hot.nAutoRipMode == 1, ripFolder, findRipFolder);
}

const HotFolderJournal::Job *TrelvoPrinterClassic::hotFolderJob(const QString &taskId) const
{
    return m_autoPrint ? m_autoPrint->journal().jobOfTask(taskId) : nullptr;
}

void TrelvoPrinterClassic::onNewAutoPrintFile(const QString &path)
{
    if (takeHotFolderJob(path))
        startNewTask(m_lastCreatedTaskId, false);
}

bool TrelvoPrinterClassic::takeHotFolderJob(const QString &path)
{
    m_lastCreatedTaskId.clear();
    HotFolderJournal &journal = m_autoPrint->journal();
    const HotFolderJournal::Job *owed = journal.waitingAt(path);
    if (!owed || owed->state != HotFolderJournal::State::Owed)
        return false;
    const HotFolderJournal::Job job = *owed;
    // A folder away for a moment is no file refused: the job waits for it.
    if (m_autoPrint->isFolderAway())
        return false;
    // A link in the hot folder must not hand over (and later remove) a file elsewhere.
    QString why;
    const QString file = TaskAddRoad::confinedPath(path, {m_autoPrint->folder()}, &why);
    if (file.isEmpty()) {
        XLOG_ERROR(QStringLiteral("Hot folder file refused, %1: %2").arg(why, path));
        journal.close(job.number, HotFolderJournal::State::Refused, job.file);
        return false;
    }
    // The operator hears of a full list once per job; the job waits in the
    // journal and is taken once a task has left the list.
    const bool waiting = m_hotJobsToldFull.contains(job.number);
    // Offered again while the list is still full: the road is not run again
    // (its page, its box).
    if (waiting && m_printTaskManager->taskCount() >= m_printTaskManager->maxTaskCount())
        return false;
    m_automaticTask = true;
    switch (addTaskFile(file, waiting ? AddTold::HotFolderWaiting : AddTold::HotFolder)) {
    case TaskAddRoad::Outcome::Added:
        m_hotJobsToldFull.remove(job.number);
        if (m_lastCreatedTaskId.isEmpty())
            return false;
        journal.list(job.number, m_lastCreatedTaskId);
        return true;
    case TaskAddRoad::Outcome::ListFull:
        if (!waiting)
            XLOG_WARN(QStringLiteral("Task list full, hot folder file waits for room: ") + file);
        m_hotJobsToldFull.insert(job.number);
        return false;
    case TaskAddRoad::Outcome::NoFile:
        journal.remove(job.number);
        noteJobGone(path);
        return false;
    default: {
        m_hotJobsToldFull.remove(job.number);
        const FileStamp now = FileStamp::of(QFile::encodeName(path).toStdString());
        // Written again since it was found whole: taken once whole again.
        if (now != job.file)
            journal.setState(job.number, HotFolderJournal::State::Arriving);
        else
            journal.close(job.number, HotFolderJournal::State::Refused, job.file);
        return false;
    }
    }
}

void TrelvoPrinterClassic::onAutoPrintFileList(const QStringList &list)
{
    QString first;
    for (const QString &path : list) {
        takeHotFolderJob(path);
        if (first.isEmpty())
            first = m_lastCreatedTaskId;
    }
    if (first.isEmpty() || printBusy())
        return;
    // Mode 1 prints its jobs as they come, those an end left too; mode 2
    // asks about what it found.
    if (m_autoPrint->mode() == 2) {
        const bool asked = m_autoPrintListAsked;
        m_autoPrintListAsked = true;
        if (!asked
            && TLDialog::showMessage(translate("information"), translate("Do you want to print directly?"),
                                     translate("Ok"), true, translate("No"), true, 0)
                   != 1)
            return;
    }
    startPrint(first, false);
}

void TrelvoPrinterClassic::onAutoPrintFileGivenUp(const QString &path)
{
    noteHotFolderFile(translate("The print file %1 in the print hot folder was still not whole after 5 minutes and "
                                "was not added. It is taken when it changes.")
                          .arg(QDir::toNativeSeparators(path)));
}

void TrelvoPrinterClassic::noteJobGone(const QString &path)
{
    noteHotFolderFile(translate("The print file %1 in the print hot folder was gone before its turn and was not "
                                "printed.")
                          .arg(QDir::toNativeSeparators(path)));
}

void TrelvoPrinterClassic::noteJobSetAside(const QString &path, bool imageFolder)
{
    const QString shown = QDir::toNativeSeparators(path);
    XLOG_ERROR(QStringLiteral("Hot folder job the program died in twice, set aside: ") + path);
    if (imageFolder)
        noteHotFolderFile(translate("The picture %1 in the image hot folder is set aside and not ripped again: the "
                                    "program stopped while it was ripping this file.")
                              .arg(shown),
                          true);
    else
        noteHotFolderFile(translate("The print file %1 in the print hot folder is set aside and not printed again: "
                                    "the program stopped while it was sending this file.")
                              .arg(shown));
}

void TrelvoPrinterClassic::noteHotFolderFile(const QString &text, bool imageFolder)
{
    // Nobody waits at the window for a hot folder's file: the message table
    // keeps the word, where a box per file would stand alone until answered.
    insertMessageRow({QString(), imageFolder ? translate("Image hot folder") : translate("Print hot folder"),
                      DeviceMessageText::statusText(DeviceMessageText::Warning, translator()), text,
                      DeviceMessageText::timeText(now())});
}

PrintStartOutcome TrelvoPrinterClassic::refuseHotFolderJob(const HotFolderJournal::Job &job,
                                                           const PrintStartOutcome &refused)
{
    HotFolderJournal &journal = m_autoPrint->journal();
    const QString shown = QDir::toNativeSeparators(job.path);
    const FileStamp now = FileStamp::of(QFile::encodeName(job.path).toStdString());
    const PrintFileCheck::Fault fault = refused.fault();
    if (!now.exists() && m_autoPrint->isFolderAway()) {
        // Not gone: its folder cannot be read. Owed, it is listed again
        // once the folder is back, in its place.
        journal.setState(job.number, HotFolderJournal::State::Owed);
    } else if (!now.exists()) {
        XLOG_WARN(QStringLiteral("Hot folder job gone before its turn: ") + job.path);
        journal.remove(job.number);
        noteJobGone(job.path);
    } else if (refused.reason() == PrintStartOutcome::FileChanged
               || (now != job.file && (fault == PrintFileCheck::CutShort || fault == PrintFileCheck::NoHeader))) {
        // Written again as its turn came: the job takes the file once whole.
        journal.setState(job.number, HotFolderJournal::State::Arriving);
        noteHotFolderFile(translate("The print file %1 in the print hot folder was being written again when it was "
                                    "to print and was not printed. It is taken again once whole.")
                              .arg(shown));
    } else {
        journal.close(job.number, HotFolderJournal::State::Refused, now);
        noteHotFolderFile(translate(PrintFileCheck::text(fault, PrintFileCheck::At::Send)).arg(shown));
    }
    return refused;
}

void TrelvoPrinterClassic::removeHotFolderJob(quint64 number)
{
    const HotFolderJournal::Job *printed = m_autoPrint ? m_autoPrint->journal().job(number) : nullptr;
    if (!printed)
        return;
    const HotFolderJournal::Job job = *printed;
    m_autoPrint->journal().setState(number, HotFolderJournal::State::Printed);
    // The folders are read here: the window's record is the GUI thread's.
    const QStringList folders = handOverFolders();
    auto *removed = new QFutureWatcher<FileStamp>(this);
    connect(removed, &QFutureWatcher<FileStamp>::finished, this, [this, removed, job] {
        removed->deleteLater();
        const FileStamp left = removed->result();
        if (!m_autoPrint)
            return;
        // Not seen while its folder cannot be read (or seen again as it
        // came back): not gone, and printed all the same.
        const bool away = !left.exists()
                          && (m_autoPrint->isFolderAway()
                              || FileStamp::of(QFile::encodeName(job.path).toStdString()).sameFileAnyMount(job.file));
        if (!left.sameFileAnyMount(job.file) && !away) {
            // Gone, or the file under its name is the next job's.
            m_autoPrint->journal().remove(job.number);
            return;
        }
        // Kept as printed: the same file is never printed again.
        m_autoPrint->journal().close(job.number, HotFolderJournal::State::Kept, job.file);
        noteHotFolderFile(translate("The print file %1 in the print hot folder was printed but cannot be removed. It "
                                    "is kept and not printed again.")
                              .arg(QDir::toNativeSeparators(job.path)));
    });
    const QFuture<FileStamp> removal = QtConcurrent::run(QThreadPool::globalInstance(), [job, folders] {
        // What the name means is looked at just before it goes: a file
        // written again under it since the print is the next job's.
        const std::string name = QFile::encodeName(job.path).toStdString();
        const FileStamp now = FileStamp::of(name);
        if (now.sameFileAnyMount(job.file))
            deletePrnFile(job.path, folders, false);
        else if (now.exists())
            XLOG_INFO(QStringLiteral("printed file written again since its print, kept: ") + job.path);
        else
            XLOG_INFO(QStringLiteral("printed file already gone: ") + job.path);
        return FileStamp::of(name);
    });
    removed->setFuture(removal);
    keepFileRemoval(QFuture<void>(removal), job.path);
}

void TrelvoPrinterClassic::withdrawHotFolderJob(const QString &taskId)
{
    if (const HotFolderJournal::Job *job = hotFolderJob(taskId))
        m_autoPrint->journal().close(job->number, HotFolderJournal::State::Withdrawn, job->file);
    endImagePrint(taskId, false);
}

void TrelvoPrinterClassic::onAutoRipNewFile(const QString &srcPath)
{
    HotFolderJournal &journal = m_autoRip->journal();
    const HotFolderJournal::Job *owed = journal.waitingAt(srcPath);
    if (!owed || owed->state != HotFolderJournal::State::Owed)
        return;
    const quint64 number = owed->number;
    // Said once a job while it waits.
    const auto waits = [this, number](const QString &why) {
        if (!m_ripJobsToldWaiting.contains(number))
            XLOG_ERROR(why);
        m_ripJobsToldWaiting.insert(number);
    };
    // The job stays owed: ripped at the next start.
    if (endingRoad()) {
        waits(QStringLiteral("Hot folder image waits for the next start, the program is ending: ") + srcPath);
        return;
    }
    if (m_ripDlg && m_ripDlg->ripState() == 1) {
        waits(QStringLiteral("rip busy!"));
        return;
    }
    m_ripJobsToldWaiting.remove(number);
    const QFileInfo image(srcPath);
    RipDlg *dialog = replaceRipDlg();
    journal.setState(number, HotFolderJournal::State::Ripping);
    const QString prn = image.absolutePath() + QLatin1Char('/') + image.completeBaseName() + QStringLiteral(".prn");
    // In a folder that is the print hot folder too, the PRN beside the
    // picture is that folder's print job: streamed as well, it would print twice.
    const bool printFolder = m_autoPrint && m_autoPrint->isWatching() && m_autoPrint->folder() == image.absolutePath();
    // Owed until its print has an outcome: one the program's end cuts, or
    // ends before its print, is ripped again at the next start. A PRN made
    // in the print hot folder is that folder's job once it is whole.
    QPointer<RipDlg> ripping = dialog;
    connect(dialog, &RipDlg::sigRipTaskFinished, this, [this, number, ripping, printFolder, prn](bool ok) {
        if (ok && printFolder && m_autoRip) {
            // The print folder's journal holds the PRN before the picture's
            // job goes: an end before its watcher has looked loses neither.
            if (m_autoPrint)
                m_autoPrint->journal().arrive(prn);
            m_autoRip->journal().remove(number);
        } else {
            imageRipEnded(number, ok, ripping ? ripping->jobFailure() : QString());
        }
    });
    if (!dialog->RipFileFun(srcPath, prn, printFolder ? 0 : 1, 0, 0, 0))
        journal.remove(number);
    else if (!printFolder)
        m_imagePrnPaths.insert(number, dialog->jobPrnPath());
}

void TrelvoPrinterClassic::PowerDownContinuePrintFile()
{
    const QString ini = LastPrintFile::filePath(AppCenterEnvConfig::instance()->config()->appDirPath());
    LastPrintFile last;
    QString error;
    const LastPrintFile::Status status = LastPrintFile::read(ini, &last, &error);
    if (status == LastPrintFile::Missing)
        return;
    if (status == LastPrintFile::Invalid || !last.offersResume()) {
        XLOG_ERROR(QStringLiteral("Filename empty or param format invalid!") + (error.isEmpty() ? QString() : " " + error));
        return;
    }
    XLOG_DEBUG(QStringLiteral("Check whether to continue printing unfinished task"));
    if (TLDialog::showMessage(translate("information"), translate("Is continue print last file?"), translate("Yes"),
                              true, translate("No"), true, 0)
        != 1) {
        XLOG_DEBUG(QStringLiteral("User cancelled continue printing unfinished task"));
        return;
    }
    if (!QFileInfo(last.path).isFile()) {
        XLOG_ERROR(QStringLiteral("Print file no longer exists!"));
        return;
    }
    // A hot folder job the print was: the resumed task is that job's, and
    // the job is not listed a second time.
    const QString file = QFileInfo(last.path).canonicalFilePath();
    const HotFolderJournal::Job *job = m_autoPrint ? m_autoPrint->journal().waitingAt(file) : nullptr;
    const quint64 number = job ? job->number : 0;
    m_resumeMode = true;
    m_automaticTask = number != 0;
    onPreviewItemDoubleClicked(last.path);
    m_resumeMode = false;
    m_automaticTask = false;
    if (number && !m_lastCreatedTaskId.isEmpty())
        m_autoPrint->journal().list(number, m_lastCreatedTaskId);
}
