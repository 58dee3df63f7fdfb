// The main window's hot folders and the power-loss resume offer, both set
// up when the device connects.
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
#include <QFileInfo>
#include <QStandardItemModel>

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
        m_autoPrint->setJobsFile(appDir + QStringLiteral("/TrelvoPrinter/HotFolderPrintJobs.txt"));
        connect(m_autoPrint, &AutoPrintMamager::sigNewFile, this, &TrelvoPrinterClassic::onNewAutoPrintFile);
        connect(m_autoPrint, &AutoPrintMamager::sigFileList, this, &TrelvoPrinterClassic::onAutoPrintFileList);
        connect(m_autoPrint, &AutoPrintMamager::sigFileGivenUp, this, &TrelvoPrinterClassic::onAutoPrintFileGivenUp);
        m_autoPrint->start();
        // Its folder is watched only when its file is there at start.
        if (hot.nAutoPrintMode != 0 && !printFile.isEmpty() && !m_autoPrint->isWatching())
            XLOG_WARN(QStringLiteral("Print hot folder file does not exist, not watched: ") + printFile);
        // Asked with the first connection of the run only, not after every
        // reconnection.
        if (m_config.stFunctionConfig.stPowerOffContinuePrint.nContinuePrintMode == 1)
            PowerDownContinuePrintFile();
    }
    if (!m_autoRip) {
        m_autoRip = new AutoRipWatcher(this);
        m_autoRip->setJobsFile(appDir + QStringLiteral("/TrelvoPrinter/HotFolderImageJobs.txt"));
        connect(m_autoRip, &AutoRipWatcher::sigNewFile, this, &TrelvoPrinterClassic::onAutoRipNewFile,
                Qt::UniqueConnection);
    }
    m_autoRip->start(hot.nAutoRipMode == 1, ripFolder, findRipFolder);
}

void TrelvoPrinterClassic::onNewAutoPrintFile(const QString &path)
{
    // A link in the hot folder must not hand over (and later remove) a file elsewhere.
    const QString folder = m_autoPrint ? m_autoPrint->folder() : QFileInfo(path).absolutePath();
    QString why;
    const QString file = TaskAddRoad::confinedPath(path, {folder}, &why);
    if (file.isEmpty()) {
        XLOG_ERROR(QStringLiteral("Hot folder file refused, %1: %2").arg(why, path));
        return;
    }
    if (takeHotFolderFile(file, path))
        startNewTask(m_lastCreatedTaskId, false);
}

bool TrelvoPrinterClassic::takeHotFolderFile(const QString &file, const QString &offered)
{
    m_lastCreatedTaskId.clear();
    // The operator hears of a full list once per file; the file waits in the
    // folder's queue and is taken once a task has left the list.
    const bool waiting = m_hotFilesWaitingForRoom.contains(file);
    // Offered again while the list is still full: the road is not run again
    // (its page, its box).
    const bool stillFull = waiting && m_printTaskManager->taskCount() >= m_printTaskManager->maxTaskCount();
    if (!stillFull)
        m_automaticTask = true;
    if (stillFull
        || addTaskFile(file, waiting ? AddTold::HotFolderWaiting : AddTold::HotFolder) == TaskAddRoad::Outcome::ListFull) {
        if (!waiting)
            XLOG_WARN(QStringLiteral("Task list full, hot folder file waits for room: ") + file);
        m_hotFilesWaitingForRoom.insert(file);
        if (m_autoPrint)
            m_autoPrint->requeueFile(offered);
        return false;
    }
    m_hotFilesWaitingForRoom.remove(file);
    return !m_lastCreatedTaskId.isEmpty();
}

void TrelvoPrinterClassic::onAutoPrintFileList(const QStringList &list)
{
    QString first;
    for (const QString &path : list) {
        // A file still being copied (its rows, or its header not yet whole) is
        // handed over once whole, as a new one is, or given up and said.
        const PrintFileCheck::Fault fault = PrintFileCheck::check(path);
        if (m_autoPrint && (fault == PrintFileCheck::CutShort || fault == PrintFileCheck::NoHeader)) {
            XLOG_INFO(QStringLiteral("Hot folder file shorter than its header says, taken when whole: ") + path);
            m_autoPrint->requeueFile(path);
            continue;
        }
        takeHotFolderFile(path, path);
        if (first.isEmpty())
            first = m_lastCreatedTaskId;
    }
    if (first.isEmpty() || printBusy())
        return;
    const bool asked = m_autoPrintListAsked;
    m_autoPrintListAsked = true;
    if (!asked
        && TLDialog::showMessage(translate("information"), translate("Do you want to print directly?"),
                                 translate("Ok"), true, translate("No"), true, 0)
               != 1)
        return;
    startPrint(first, false);
}

void TrelvoPrinterClassic::onAutoPrintFileGivenUp(const QString &path)
{
    noteHotFolderFile(translate("The print file %1 in the print hot folder was still not whole after 5 minutes and "
                                "was not added. It is taken when it changes.")
                          .arg(QDir::toNativeSeparators(path)));
}

void TrelvoPrinterClassic::noteHotFolderFile(const QString &text)
{
    // Nobody waits at the window for a hot folder's file: the message table
    // keeps the word, where a box per file would stand alone until answered.
    insertMessageRow({QString(), translate("Print hot folder"),
                      DeviceMessageText::statusText(DeviceMessageText::Warning, translator()), text,
                      DeviceMessageText::timeText(now())});
}

void TrelvoPrinterClassic::onAutoRipNewFile(const QString &srcPath)
{
    if (m_ripDlg && m_ripDlg->ripState() == 1) {
        XLOG_ERROR(QStringLiteral("rip busy!"));
        if (m_autoRip)
            m_autoRip->requeueFile(srcPath);
        return;
    }
    const QFileInfo image(srcPath);
    RipDlg *dialog = replaceRipDlg();
    // Owed by the watcher until its RIP has ended: one the program's end cuts
    // is taken again at the next start.
    connect(dialog, &RipDlg::sigRipTaskFinished, this, [this, srcPath] {
        if (m_autoRip)
            m_autoRip->ripEnded(srcPath);
    });
    const QString prn = image.absolutePath() + QLatin1Char('/') + image.completeBaseName() + QStringLiteral(".prn");
    if (!dialog->RipFileFun(srcPath, prn, 1, 0, 0, 0) && m_autoRip)
        m_autoRip->ripEnded(srcPath);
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
    m_resumeMode = true;
    onPreviewItemDoubleClicked(last.path);
    m_resumeMode = false;
}
