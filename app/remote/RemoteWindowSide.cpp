/*
 * Carries out on the main window what remote peers ask for: moving axes, reading device state,
 * controlling prints, adding tasks, changing settings, RIP jobs and ending the program. Its
 * methods check preconditions, then call the window or a RemoteDevice made from the current device
 * handle, or post an event to be handled later. The window owns tasks, parameters and timers; kept
 * here are the file rules, the pending downloads and one reply function per kind of RIP job. A
 * download passes from startDownload through onDownloadSaved to startRip, whose finish signal
 * sends the reply.
 */
#include "RemoteWindowSide.h"
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "BoardCopy.h"
#include "AppStartup.h"
#include "DeviceCommand.h"
#include "NetworkImageDownloader.h"
#include "PrintTaskManager.h"
#include "QtGbk.h"
#include "RecordText.h"
#include "RemoteChannels.h"
#include "WebSocketClientWorker.h"
#include "RemoteDevice.h"
#include "RemoteKeyValues.h"
#include "RemoteNetwork.h"
#include "RemotePrintParams.h"
#include "RipDlg.h"
#include "RipRequest.h"
#include "RipJobFill.h"
#include "ScratchFiles.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TaskConfigManager.h"
#include "TaskRecord.h"
#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTime>
#include <QTimer>

#include <cstring>

namespace {

// The comparison respects case and looks at the last suffix: "job.v2.prn" is accepted, "job.PRN"
// is not.
bool isPrintFileName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix == QLatin1String("prn") || suffix == QLatin1String("prt");
}

} // namespace

RemoteWindowSide::RemoteWindowSide(TrelvoPrinterClassic &window, const QString &appDir, const QString &remoteFilesDir)
    : m_window(window)
    , m_appDir(appDir)
    , m_files(appDir, remoteFilesDir)
{
    // Peers' programs put their files there; it exists from the start.
    QDir().mkpath(m_files.folder());
}

// ---------------------------------------------------------------- motors

TLHANDLE RemoteWindowSide::deviceHandle()
{
    // Asked from the window on each call and not stored here, so a command works with the handle
    // the window holds at that moment.
    return m_window.deviceHandle();
}

bool RemoteWindowSide::toggleAxis(AxisJog::Axis axis)
{
    return AxisJog::toggle(deviceHandle(), axis);
}

// These commands differ only in the axis and direction they pass on. U has front and back but no
// reset.
bool RemoteWindowSide::RipXLeft() { return toggle(AxisJog::XLeft); }
bool RemoteWindowSide::RipXRight() { return toggle(AxisJog::XRight); }
bool RemoteWindowSide::RipXReset() { return toggle(AxisJog::XReset); }
bool RemoteWindowSide::RipYFront() { return toggle(AxisJog::YFront); }
bool RemoteWindowSide::RipYBack() { return toggle(AxisJog::YBack); }
bool RemoteWindowSide::RipYReset() { return toggle(AxisJog::YReset); }
bool RemoteWindowSide::RipZUp() { return toggle(AxisJog::ZUp); }
bool RemoteWindowSide::RipZDown() { return toggle(AxisJog::ZDown); }
bool RemoteWindowSide::RipZReset() { return toggle(AxisJog::ZReset); }
bool RemoteWindowSide::RipUFront() { return toggle(AxisJog::UFront); }
bool RemoteWindowSide::RipUBack() { return toggle(AxisJog::UBack); }

bool RemoteWindowSide::RipMotoMoveGet(const QByteArray &text, QByteArray *answer)
{
    return RemoteDevice(deviceHandle()).motoGet(text, answer);
}

bool RemoteWindowSide::RipMotoMoveSet(const QByteArray &text)
{
    return RemoteDevice(deviceHandle()).motoSet(text);
}

// ---------------------------------------------------------------- state

bool RemoteWindowSide::clean()
{
    return RemoteDevice(deviceHandle()).clean();
}

bool RemoteWindowSide::RipClean()
{
    return clean();
}

double RemoteWindowSide::getXPos()
{
    double pos = 0;
    // Position 0 is a valid reading, so a failed one is told apart by -1.
    return RemoteDevice(deviceHandle()).position('X', &pos) ? pos : -1;
}

double RemoteWindowSide::getPrintProgress()
{
    return RemoteDevice(deviceHandle()).printProgress();
}

unsigned RemoteWindowSide::RipPrintState()
{
    return RemoteDevice(deviceHandle()).printState();
}

bool RemoteWindowSide::RipOutState(unsigned &bits)
{
    return RemoteDevice(deviceHandle()).outState(&bits);
}

bool RemoteWindowSide::RipInSignal(unsigned &word)
{
    return RemoteDevice(deviceHandle()).inSignal(&word);
}

bool RemoteWindowSide::RipIsOnOff()
{
    // This is the gate the print, settings and query commands below test before they do anything.
    return RemoteDevice(deviceHandle()).isValid();
}

QString RemoteWindowSide::RipGetIp()
{
    // The adapters are read anew for each request, so a changed address shows in the next answer.
    return RemoteNetwork::ipAddress(RemoteNetwork::systemAdapters());
}

int RemoteWindowSide::dialogOpenMode()
{
    return TLDialog::openMode();
}

bool RemoteWindowSide::RipSetOut(int output, int value)
{
    return RemoteDevice(deviceHandle()).setOut(output, value);
}

bool RemoteWindowSide::boardId(unsigned *high, unsigned *low)
{
    return RemoteDevice(deviceHandle()).boardId(high, low);
}

// ---------------------------------------------------------------- print control

bool RemoteWindowSide::RipPrintStop()
{
    // The state of the operator's button decides: while it is disabled, a peer's stop is refused
    // without asking the board.
    if (!m_window.ui->tbtn_stop->isEnabled())
        return false;
    // Answered by what the board did with the stop.
    return m_window.remoteStop();
}

bool RemoteWindowSide::pauseTowards(bool paused)
{
    if (!m_window.ui->tbtn_pause->isEnabled())
        return false;
    // The pause button toggles: a print already in the asked state is left so.
    const unsigned status = RemoteDevice(deviceHandle()).functionStatus();
    // The whole mask has to be set for a paused print, so the result is compared with the mask; a
    // nonzero result alone would also fit a print that is running.
    const bool isPaused = (status & RemoteDevice::kPrintingOrPaused) == RemoteDevice::kPrintingOrPaused;
    // Asking for the state the print is already in succeeds without touching the board, so a
    // repeated pause does not resume the print.
    if (isPaused == paused)
        return true;
    // Answered by what the board did: refused by it, or while the worker is busy.
    return m_window.pauseByRequest(paused ? QStringLiteral("PAUSE") : QStringLiteral("CONTINUE"));
}

QList<RemoteReports::Row> RemoteWindowSide::taskRows() const
{
    QList<RemoteReports::Row> rows;
    const QStandardItemModel *model = m_window.m_taskTableModel;
    // One entry is appended per table row, even where an item is missing (empty id, state 0). The
    // index in this list must equal the row in the model, because selectTaskRow uses it as such.
    for (int row = 0; model && row < model->rowCount(); ++row) {
        const QStandardItem *id = model->item(row, 0);
        const QStandardItem *state = model->item(row, 3);
        rows.append({id ? id->data(Qt::UserRole).toString() : QString(), state ? state->data(Qt::UserRole).toInt() : 0});
    }
    return rows;
}

void RemoteWindowSide::selectTaskRow(int row)
{
    // A report that matched no row gives -1, and the operator's selection then stays where it is.
    if (row >= 0 && m_window.m_taskTableModel)
        m_window.ui->tableView_task->setCurrentIndex(m_window.m_taskTableModel->index(row, 0));
}

QJsonObject RemoteWindowSide::ripReport()
{
    // Without a RIP dialog ripState returns -1 and does not write the progress, so it has to start
    // at 0.
    double progress = 0;
    const int state = ripState(&progress);
    return RemoteReports::ripReport(state, progress);
}

QJsonObject RemoteWindowSide::printReport(const QString &uuid)
{
    // The progress is handed over as a function so that the device is asked for it only when the
    // matching row is printing.
    const RemoteReports::PrintReport report =
        RemoteReports::printReport(taskRows(), uuid, printingTaskId(), [this] { return getPrintProgress(); });
    // A mere query also moves the current row of the task table to the task asked for.
    selectTaskRow(report.selectedRow);
    return report.data.value_or(QJsonObject());
}

std::optional<QJsonObject> RemoteWindowSide::printTick()
{
    // Without a print in progress on the device the tick ends here: no report is given and the
    // table's selection is left alone.
    if (!(RemoteDevice(deviceHandle()).functionStatus() & RemoteDevice::kPrintInProgress))
        return std::nullopt;
    const RemoteReports::PrintReport report =
        RemoteReports::printTick(taskRows(), printingTaskId(), [this] { return getPrintProgress(); });
    selectTaskRow(report.selectedRow);
    return report.data;
}

void RemoteWindowSide::setRipReports(bool on)
{
    // Calling start on a QTimer that already runs restarts its interval, so switching on twice
    // delays the next report but does not double it.
    if (QTimer *timer = m_window.m_ripProgressTimer)
        on ? timer->start() : timer->stop();
}

void RemoteWindowSide::setPrintReports(bool on)
{
    if (QTimer *timer = m_window.m_printProgressTimer)
        on ? timer->start() : timer->stop();
}

bool RemoteWindowSide::RipPrintPause()
{
    return pauseTowards(true);
}

bool RemoteWindowSide::RipPrintContinue()
{
    return pauseTowards(false);
}

bool RemoteWindowSide::RipSetPrintFile(const QByteArray &path)
{
    const QString given = trelvo::text::fromGbkBytes(path);
    const QString accepted = m_files.peerFile(given);
    // The suffix is tested on the name the peer gave, the place by peerFile, whose empty result
    // means the file is refused. Only the accepted path is used afterwards.
    if (!isPrintFileName(given) || accepted.isEmpty())
        return false;
    // Added on the spot: the peer hears whether the file became a task.
    return !addPrintFile(accepted).isEmpty();
}

bool RemoteWindowSide::RipSetPrintStart(const QByteArray &argument)
{
    // The empty argument must be excluded here, since back() on an empty array is undefined.
    if (!RipIsOnOff() || argument.isEmpty())
        return false;
    // Only the last byte decides: both "0" and "10" ask for the normal start, anything else for a
    // test file.
    const char last = argument.back();
    if (last == '0') {
        // An empty list has nothing to print: no start is asked for.
        if (!m_window.ui->tbtn_print->isEnabled() || RipTaskCount() == 0)
            return false;
        // A print running, or the next of an array run that booking the
        // last end sent, refuses the peer without a box for the operator.
        if (m_window.printBusy())
            return false;
        // What the start itself reports becomes the peer's answer; the checks above only sort out
        // starts that cannot work.
        return m_window.onBtnPrintStartClicked();
    }
    // A last byte of '0' has been handled above, so digits here run from 1 to 9 and give 40000 to
    // 40008: '3' makes 39999 + 3 = 40002. A byte that is no digit counts as 0 and gives 39999.
    const int digit = (last >= '0' && last <= '9') ? last - '0' : 0;
    return m_window.printTestFile(39999 + digit);
}

bool RemoteWindowSide::pauseOrContinue()
{
    if (!m_window.ui->tbtn_pause->isEnabled())
        return false;
    // Acts as a press of the button, so the result depends on the current state; pauseTowards is
    // the form that aims at a given state.
    return m_window.onBtnPrintPauseClicked();
}

RemoteJsonCommands::Host::Cancel RemoteWindowSide::cancelPrint()
{
    return stopFor(PrintEndTracker::StopCause::Asked);
}

RemoteJsonCommands::Host::Cancel RemoteWindowSide::stopFor(PrintEndTracker::StopCause cause)
{
    // 0 means stopped and kStopFoundEnd that the print had ended before the stop. Any other code,
    // whatever its cause, is told as refused.
    switch (m_window.stopPrint(cause)) {
    case 0:
        return Cancel::Stopped;
    case TrelvoPrinterClassic::kStopFoundEnd:
        return Cancel::AlreadyEnded;
    default:
        return Cancel::Refused;
    }
}

QString RemoteWindowSide::printingTaskId()
{
    // The device side follows the print the window sent last.
    return m_window.m_printTracker.printingTaskId();
}

QString RemoteWindowSide::printedTaskId()
{
    return printingTaskId();
}

QString RemoteWindowSide::startTask(const QString &uuid)
{
    // A peer's start prints the task as stored: the margins the operator is
    // still typing in the bar stay theirs.
    const PrintStartOutcome outcome = m_window.startPrint(uuid, false);
    // An empty text means the print was sent. Otherwise the peer gets the reason, with the path
    // run through peerName first.
    return outcome.sent() ? QString() : outcome.peerMessage(m_files.peerName(outcome.path()));
}

// ---------------------------------------------------------------- tasks

int RemoteWindowSide::RipTaskCount()
{
    // Counts the rows of the table on screen, whereas taskCount asks the task manager. Both give 0
    // while their object does not exist.
    return m_window.m_taskTableModel ? m_window.m_taskTableModel->rowCount() : 0;
}

int RemoteWindowSide::taskCount()
{
    return m_window.printTaskManager() ? m_window.printTaskManager()->taskCount() : 0;
}

bool RemoteWindowSide::printBusy()
{
    return m_window.printBusy();
}

bool RemoteWindowSide::clearTasks()
{
    return m_window.clearAllTasks();
}

QString RemoteWindowSide::addPrintFile(const QString &path, QString *refusal)
{
    // Returns the id of the new task, or an empty text when the file was not added;
    // RipSetPrintFile and startRip rely on that.
    return m_window.addRemotePrintFile(path, refusal, m_files.peerName(path));
}

// Starts a print whose data arrives from a peer instead of a file. The order matters: the task is
// created, the peer's parameters are laid over it, and it goes to the board; only once the board
// accepts it does the window learn of it. Each failure before that returns false without handing
// anything over.
bool RemoteWindowSide::PrintHeadData(const TL_PRN_IMAGE_INFO &info, const QString &path)
{
    if (!RipIsOnOff()) {
        XLOG_ERROR(QStringLiteral("device not connted!"));
        return false;
    }
    QString ending;
    if (m_window.endUnderWay("Received print", &ending))
        return false;
    TL_PRINT_TASK_EA task{};
    // createMemoryTask works on a copy because info is const and belongs to the caller.
    TL_PRN_IMAGE_INFO image = info;
    if (!m_window.taskConfig()->createMemoryTask(task, image))
        return false;
    QString error;
    // Parameters sent earlier by a peer overrule what createMemoryTask filled in. If they cannot
    // be applied, the task is not sent.
    if (!m_window.m_remotePrintParams.empty()
        && !RemotePrintParams::apply(m_window.m_remotePrintParams, task.stTask, &error)) {
        XLOG_ERROR(QStringLiteral("catch error:") + error);
        return false;
    }
    // The same line as for a file print: the task the board is given.
    XLOG_INFO(QStringLiteral("tlPrintSendTask task:\n") + TaskRecord::taskToString(task.stTask));
    // The board call gets its own copy, so whatever it writes there does not reach the task handed
    // over below.
    TL_PRINT_TASK sent = task.stTask;
    TL_PRINT_TASK second{};
    if (tlPrintSendTask(deviceHandle(), &sent, &second) != 0)
        return false;
    // The file name serves as the task id. stopMemoryPrint later compares it with the id of the
    // print being followed to see whether that print is its own.
    const QString name = QFileInfo(path).fileName();
    trelvo::text::toGbkField(task.szTaskId, name);
    trelvo::text::toGbkField(task.stTask.cImageFilePath, path);
    trelvo::text::toGbkField(task.stTask.cImageFileName, name);
    // The print road follows this print once the hand-over below arrives.
    m_window.handOverPrintTask(task);
    // Read back from the field and not taken from name, so that it equals the id as the fixed-size
    // GBK field holds it.
    m_window.m_lastCreatedTaskId = trelvo::text::fromGbkField(task.szTaskId);
    TLEvent::post(tlevent::RipHeadData{path});
    return true;
}

bool RemoteWindowSide::RipAddPrintFile(const QString &path)
{
    if (!isPrintFileName(path))
        return false;
    // True means that the event is on its way, not that a task exists: the file is added when the
    // event is handled. RipSetPrintFile is the form that waits for the outcome.
    TLEvent::post(tlevent::AddReceivedPrintFile{path});
    return true;
}

bool RemoteWindowSide::RipNetworkFileReceived(const QString &path)
{
    if (!isPrintFileName(path))
        return false;
    TLEvent::post(tlevent::NetworkFileReceived{path});
    return true;
}

void RemoteWindowSide::postAppCode(unsigned code)
{
    TrelvoPrinterClassic::postAppCode(code);
}

void RemoteWindowSide::stopMemoryPrint(const QString &path, const QString &why)
{
    const QString name = QFileInfo(path).fileName();
    XLOG_ERROR(QStringLiteral("received print job %1 broke off: %2").arg(name, why));
    // Only while its print runs: a print already ended or stopped, or another
    // one started since, is left alone. The print road may not follow it yet.
    const QString followed = printingTaskId().isEmpty() ? TaskRecord::taskId(m_window.m_handedOverTask)
                                                        : printingTaskId();
    // Here one bit of the mask is enough, unlike in pauseTowards, because a running print and a
    // paused one both have to be stopped.
    const bool ours = followed == name
                      && (RemoteDevice(deviceHandle()).functionStatus() & RemoteDevice::kPrintingOrPaused);
    // No one's cancel: a job whose print this was stays owed.
    const bool stopped = ours && stopFor(PrintEndTracker::StopCause::DataBrokeOff) == Cancel::Stopped;
    if (ours && !stopped)
        XLOG_ERROR(QStringLiteral("the print of %1 could not be stopped: the board refused or the stop worker is busy")
                       .arg(name));
    // The operator is told in each case, also when the print was not ours or could not be stopped;
    // the sentence about the stop is added only if it succeeded.
    const QString text = m_window.translate("The print job received over the network broke off before its end:")
                         + QStringLiteral("\n") + why
                         + (stopped ? QStringLiteral("\n") + m_window.translate("The print was stopped.") : QString());
    TLDialog::showMessage(m_window.translate("warning"), text, m_window.translate("Yes"), false, QString(), false, 0);
}

std::map<std::string, std::string> &RemoteWindowSide::printParameters()
{
    // This is the window's own map, not a copy: what a caller changes in it applies to the next
    // received print.
    return m_window.m_remotePrintParams;
}

// ---------------------------------------------------------------- settings commands

bool RemoteWindowSide::RipSetCmdAnalysis(const QByteArray &bytes)
{
    // The text is tried in a fixed order: whole words first, then prefixes, then key and value
    // pairs. A branch that fits returns at once, so a new command must stand before the pairs,
    // which take whatever is left.
    if (!RipIsOnOff())
        return false;
    const QString text = trelvo::text::fromGbkBytes(bytes);
    if (text == QLatin1String("PrintParaClean")) {
        // The two belong together: a RIP request fills both the parameters and the request map, so
        // both are emptied.
        m_window.m_remotePrintParams.clear();
        m_window.m_ripRequestMap.clear();
        return true;
    }
    if (text == QLatin1String("RipWhiteSpotClean")) {
        RipJobFill::resetRipWhiteSpots();
        return true;
    }
    // Cleared on the spot: a start arriving next finds the list as answered.
    if (text == QLatin1String("CleanAllTask"))
        return m_window.clearAllTasks();
    if (text == QLatin1String("DialogOk") || text == QLatin1String("DialogCancel")) {
        // The answer is only posted; true does not say that a box was open.
        answerDialog(text == QLatin1String("DialogOk"));
        return true;
    }
    if (text == QLatin1String("Flush"))
        return m_window.flashByPeer();
    if (text == QLatin1String("Altimetry"))
        return RemoteDevice(deviceHandle()).altimetry();
    if (text.startsWith(QLatin1String("WaveConfigSet")))
        return setWaveFolder(text);
    if (text.startsWith(QLatin1String("SpecialPrintMode"))) {
        // A mode that cannot be read from the text is refused before the device record is touched.
        const std::optional<int> mode = RemoteKeyValues::specialPrintMode(text);
        if (!mode)
            return false;
        // A store the device refuses, or one the next connection takes back, is no success.
        return m_window.updatePrinterConfig(
                   [&](TL_PRINTER_CONFIG &record) {
                       record.stCommonConfig.stSpecailPrintConfig.nSpecialPrintMode = *mode;
                       return true;
                   },
                   "special print mode", TrelvoPrinterClassic::StoreTold::Caller)
            == ConfigRecordEdit::Stored;
    }
    if (text.startsWith(QLatin1String("SetPrintPara"))) {
        // Read from the raw bytes, not from the decoded text. The pairs are merged into the stored
        // ones: a repeated key takes the new value, and the others stay until PrintParaClean.
        for (const auto &kv : RemoteKeyValues::printParameters(bytes))
            m_window.m_remotePrintParams[kv.first] = kv.second;
        return true;
    }
    const std::optional<QMap<QString, QString>> pairs = RemoteKeyValues::pairs(text);
    if (!pairs)
        return false;
    // Tested before the white spot keys, so a text that has "task" and "file" starts a RIP even if
    // it carries white spot keys too.
    if (pairs->contains(QStringLiteral("task")) && pairs->contains(QStringLiteral("file"))) {
        // The request map is replaced as a whole, while the parameters below keep entries from
        // earlier commands whose keys are not in this text. The parameters are held as GBK, hence
        // the conversion.
        m_window.m_ripRequestMap = *pairs;
        for (auto it = pairs->cbegin(); it != pairs->cend(); ++it)
            m_window.m_remotePrintParams[trelvo::text::toGbk(it.key())] = trelvo::text::toGbk(it.value());
        const QString file = m_files.peerFile(pairs->value(QStringLiteral("file")));
        if (file.isEmpty()) {
            XLOG_ERROR(QStringLiteral("RIP picture file error:") + pairs->value(QStringLiteral("file")));
            return false;
        }
        // The event carries the path peerFile accepted, not the text the peer sent.
        TLEvent::post(tlevent::RipStart{file});
        return true;
    }
    if (RemoteKeyValues::hasWhiteSpotKeys(*pairs)) {
        // The keys being there does not make the values usable: without a complete white spot
        // nothing is set.
        const std::optional<RemoteKeyValues::WhiteSpot> spot = RemoteKeyValues::whiteSpot(*pairs);
        if (!spot)
            return false;
        // Zeroed first, so fields this command does not fill hold no stray values.
        RipWhiteSpot entry{};
        entry.enable = spot->enable;
        entry.type = spot->type;
        entry.density = spot->density;
        entry.indent = spot->indent;
        RipJobFill::setRipWhiteSpot(&entry, spot->index);
        return true;
    }
    return false;
}

bool RemoteWindowSide::setWaveFolder(const QString &text)
{
    const std::optional<QString> folder = RemoteKeyValues::waveConfigSet(text);
    // The name must equal that of an existing folder directly below "wave", in the spelling the
    // listing gives. This also keeps out "..", an empty name and nested paths.
    if (!folder || !QDir(m_appDir + QStringLiteral("/wave")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).contains(*folder))
        return false;
    constexpr int kFieldSize = int(sizeof(TL_PRINTER_CONFIG{}.stCommonConfig.sWaveCfgPathName));
    const QByteArray wavePath = trelvo::text::toGbkBytes(QStringLiteral("wave\\") + folder->toLower());
    // A path as long as the field is refused too, which leaves at least one byte for the closing
    // zero.
    if (wavePath.size() >= kFieldSize)
        return false;
    // Filled with zeros to the full size, because storeField copies kFieldSize bytes. The replace
    // swaps equal lengths, so the size stays and no rest of an older, longer path survives.
    QByteArray field(kFieldSize, '\0');
    field.replace(0, wavePath.size(), wavePath);
    // Puts field into the record; was gets what the record held before.
    QByteArray was;
    float voltage = 0;
    // Each call overwrites was and voltage with what the record holds at that time, and it also
    // serves to put the old folder back.
    const auto storeField = [&](const QByteArray &value, const char *what) {
        return m_window.updatePrinterConfig(
                   [&](TL_PRINTER_CONFIG &record) {
                       char *path = record.stCommonConfig.sWaveCfgPathName;
                       was = QByteArray(path, kFieldSize);
                       std::memcpy(path, value.constData(), size_t(kFieldSize));
                       voltage = record.stHeadConfig.fWaveVoltage[0];
                       return true;
                   },
                   what)
            == ConfigRecordEdit::Stored;
    };
    // The record first: a store the board refuses leaves the settings as they were.
    if (!storeField(field, "wave folder"))
        return false;
    // Copied before anything else calls storeField: putting the record back would overwrite was
    // with the new folder.
    const QByteArray recordBefore = was;
    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    const QString settingBefore = center->waveDir();
    // The record is already changed at this point, so a setting that cannot be stored means the
    // record has to go back, or the two would name different folders.
    if (!center->setWaveDir(*folder)) {
        XLOG_ERROR(QStringLiteral("Wave folder not stored in the settings file"));
        storeField(recordBefore, "wave folder put back");
        return false;
    }
    // The result is only kept for now and judged after the backup step, so a wave error does not
    // keep the board's copy from being brought up to date.
    const int waveResult = tlSetWave(deviceHandle(), voltage);
    if (center->loadConfigSel() == 2) {
        // The board's copy then holds the record: a mark of an older copy goes.
        const int backup = BoardCopy::storeRecord(deviceHandle(), center);
        // The setting goes back only if the record did. If the record keeps the new folder, the
        // setting keeps it as well, and the two still agree.
        if (backup != 0) {
            XLOG_ERROR(QStringLiteral("backup data error:%1").arg(backup));
            // The board's copy keeps the old folder, and the next connection
            // takes the record from it: the record and the settings go back.
            if (storeField(recordBefore, "wave folder put back"))
                center->setWaveDir(settingBefore);
            return false;
        }
    }
    if (waveResult != 0) {
        XLOG_ERROR(QStringLiteral("Set wave error!"));
        return false;
    }
    return true;
}

bool RemoteWindowSide::RipTaskCommand(const QByteArray &text, QByteArray *answer)
{
    // Without the board no query is answered, not even those of window state.
    if (!RipIsOnOff())
        return false;
    // This object is itself the Source, so the queries come back to methods such as ripState,
    // boardId and taskResult of this class.
    return RemoteTaskQuery::answer(trelvo::text::fromGbkBytes(text), *this, answer);
}

void RemoteWindowSide::answerDialog(bool ok)
{
    TLEvent::post(tlevent::CloseBox{ok});
}

bool RemoteWindowSide::flash()
{
    return m_window.flashByPeer();
}

// ---------------------------------------------------------------- task queries

unsigned RemoteWindowSide::lackInkBits()
{
    return unsigned(m_window.inkLackMask());
}

unsigned RemoteWindowSide::appCodes()
{
    return m_window.appStateBits();
}

void RemoteWindowSide::clearAppCodes()
{
    m_window.takeAppStateBits();
}

QString RemoteWindowSide::lastCreatedTaskId()
{
    return m_window.lastCreatedTaskId();
}

QString RemoteWindowSide::macAddress()
{
    // Works on its own fresh list, so it may see other adapters than an earlier RipGetIp did.
    return RemoteNetwork::macAddress(RemoteNetwork::systemAdapters());
}

int RemoteWindowSide::deviceErrorCode()
{
    return m_window.currentDeviceErrorCode();
}

bool RemoteWindowSide::taskResult(const QString &taskId, int *state, double *progress)
{
    // The device side records each print it follows under its task id.
    const QMap<QString, TaskStateRecord> &states = m_window.m_printTracker.taskStates();
    const auto it = states.find(taskId);
    // For an unknown id state and progress stay as the caller set them; the text query then
    // answers that there is no such task.
    if (it == states.end())
        return false;
    *state = it->state;
    *progress = it->progress;
    return true;
}

// ---------------------------------------------------------------- RIP jobs

int RemoteWindowSide::ripState(double *progress)
{
    RipDlg *dialog = m_window.ripDialog();
    // progress is not written on this path, so callers set it beforehand.
    if (!dialog)
        return -1;
    // Goes through a local because progress may be null: onDownloadSaved asks for the state alone.
    double p = 0;
    const int state = dialog->ripProgress(&p);
    if (progress)
        *progress = p;
    return state;
}

void RemoteWindowSide::setAnswer(RipCompletion::Kind kind, RemoteJsonCommands::Reply reply)
{
    // There is one reply function per kind, and a new one replaces the former. A kind without one
    // is passed over when answering.
    m_answers[kind] = std::move(reply);
}

void RemoteWindowSide::answer(RipCompletion::Kind kind, const QJsonObject &data)
{
    // Wraps data into a message with the command name of its kind. A message that already has this
    // form must go to m_answers directly, or it would be wrapped twice.
    if (m_answers[kind])
        m_answers[kind](QJsonObject{{QStringLiteral("command"), RipCompletion::command(kind)},
                                    {QStringLiteral("data"), data}});
}

bool RemoteWindowSide::startRip(RipCompletion::Kind kind, const QString &picture, const QString &prnPath,
                                const PictureDownloads::Settings &settings, const QString &removeAfter,
                                const std::function<void(const QJsonObject &)> &reply)
{
    // Takes the place of the RIP dialog the window had, so callers check first that no RIP is
    // running, as onDownloadSaved does. On success the reply comes later through the signal; on
    // false nothing has been answered and the caller has to do it.
    RipDlg *dialog = m_window.replaceRipDlg();
    if (!dialog->RipFileFun(picture, prnPath, settings.mode, settings.width, settings.height, settings.rotate)) {
        XLOG_ERROR(QStringLiteral("rip start error:") + picture);
        m_window.releaseRipDlg();
        return false;
    }
    // The window is the context object, so the connection ends with the window or the dialog. The
    // lambda also uses this, which must therefore still exist when the signal comes.
    QObject::connect(dialog, &RipDlg::sigRipTaskFinished, &m_window,
                     [this, kind, dialog, removeAfter, reply](bool result, int mode, const QString &,
                                                             const QString &prn) {
                         RipCompletion::Steps steps;
                         // The flag is up only while the file is being added, so tasks added by
                         // other means do not see it. A task that was created is then made known
                         // to the window by its id.
                         steps.addTask = [this](const QString &path) {
                             m_window.m_remoteParameters = true;
                             const QString id = addPrintFile(path);
                             m_window.m_remoteParameters = false;
                             if (!id.isEmpty())
                                 m_window.setRemoteRipTask(id);
                             return id;
                         };
                         steps.removeFile = [](const QString &path) { return QFile::remove(path); };
                         reply(QJsonObject{{QStringLiteral("command"), RipCompletion::command(kind)},
                                           {QStringLiteral("data"),
                                            RipCompletion::finish(kind, result, mode, prn, removeAfter, steps)}});
                         // Another RIP may have replaced the dialog by now, so it is released only
                         // while the window still holds the one that finished.
                         if (m_window.m_ripDlg == dialog)
                             m_window.releaseRipDlg();
                     });
    return true;
}

void RemoteWindowSide::startDownload(RipCompletion::Kind kind, const QUrl &url,
                                     const PictureDownloads::Settings &settings)
{
    RemoteChannels *channels = m_window.remoteChannels();
    // Client downloads use the WebSocket client's downloader, other kinds the serial line's.
    // Without channels there is none, and the peer is told so at once.
    NetworkImageDownloader *downloader = !channels                              ? nullptr
                                         : kind == RipCompletion::ClientDownload ? channels->webSocketClientDownloader()
                                                                                 : channels->serialDownloader();
    if (!downloader) {
        answer(kind, QJsonObject{{QStringLiteral("ret"), false},
                                 {QStringLiteral("message"), QStringLiteral("Download failed: no downloader")}});
        return;
    }
    QString ending;
    // No download begins while the program is ending; the reason goes to the peer as the message.
    if (m_window.endUnderWay("Remote picture download", &ending)) {
        answer(kind, QJsonObject{{QStringLiteral("ret"), false}, {QStringLiteral("message"), ending}});
        return;
    }
    // The returned path is both the file to write and the key under which the settings wait:
    // onDownloadSaved and onDownloadFailed look them up by it.
    const QString path = m_downloads.start(m_appDir, QTime::currentTime(), settings);
    ScratchFiles::instance().note(path);
    downloader->download(url, path);
}

void RemoteWindowSide::onDownloadSaved(RipCompletion::Kind kind, const QString &path)
{
    XLOG_DEBUG(path);
    const std::optional<PictureDownloads::Settings> settings = m_downloads.take(path);
    // Without settings for this path the picture is not one started here, and it is ignored
    // without an answer.
    if (!settings)
        return;
    // Starting now would replace the dialog of the running RIP. The new picture is given up
    // instead, its file removed and the peer told.
    if (ripState(nullptr) == 1) {
        XLOG_ERROR(QStringLiteral("rip busy!"));
        QFile::remove(path);
        answer(kind, QJsonObject{{QStringLiteral("ret"), false}, {QStringLiteral("message"), QStringLiteral("rip busy!")}});
        return;
    }
    const QString prn = RipRequest::prnPathFor(path);
    // The serial line's pictures go after their job; the client's stay.
    const QString removeAfter = kind == RipCompletion::SerialDownload ? path : QString();
    // startRip delivers a complete message, command included, so it is passed on as it is and not
    // through answer. The function is looked up at that time, so a reply set in the meantime is
    // used.
    const auto reply = [this, kind](const QJsonObject &message) {
        if (m_answers[kind])
            m_answers[kind](message);
    };
    // After a failed start no signal will come, so the failure is answered here. No step for
    // adding a task is given, as there is no print file, while the picture can still be removed.
    if (!startRip(kind, path, prn, *settings, removeAfter, reply))
        answer(kind, RipCompletion::finish(kind, false, settings->mode, prn, removeAfter,
                                           {{}, [](const QString &p) { return QFile::remove(p); }}));
}

void RemoteWindowSide::onDownloadFailed(RipCompletion::Kind kind, const QString &path, const QString &message)
{
    // The settings are taken out in the failure case as well, so they do not wait for a picture
    // that will not come.
    if (!m_downloads.take(path))
        return;
    XLOG_ERROR(message);
    answer(kind, QJsonObject{{QStringLiteral("ret"), false}, {QStringLiteral("message"), message}});
}

// ---------------------------------------------------------------- leaving

QString RemoteWindowSide::leaveRefusal(const QString &command)
{
    // Returns the reason that goes to the peer. The tests run from cheap to costly: an end already
    // under way, then whatever holds the program, and last the stop of the print, which changes
    // something. The bytes are kept in a variable because constData below points into them.
    const QByteArray refused = "Remote " + command.toLatin1();
    // A command other than "exit_app" and "restart_app" is treated as a power-off.
    const LeavingGuard::Road road = command == QLatin1String("exit_app")      ? LeavingGuard::Road::PeerExit
                                    : command == QLatin1String("restart_app") ? LeavingGuard::Road::PeerRestart
                                                                              : LeavingGuard::Road::PeerPowerOff;
    // Answered true once: a second end would never come, the first one goes.
    // An end goes instead of a restart on its way.
    const std::optional<LeavingGuard::Road> ending = m_window.endingRoad();
    if (ending && !LeavingGuard::takesPlaceOf(road, *ending)) {
        XLOG_WARN(QStringLiteral("%1 refused: the program is already ending").arg(QLatin1String(refused)));
        return QStringLiteral("The program is already ending.");
    }
    QString why;
    // A held end leaves here before the print is touched, so a refused request does not cost the
    // operator a running print.
    if (m_window.leavingHeld(road, refused.constData(), &why))
        return why;
    // The print it stops is stopped before the answer: a stop the board
    // refuses keeps the program, and the peer is told so.
    if (const int code = m_window.stopPrintBeforeEnd(road); code > 0)
        return QStringLiteral("The board refused to stop the print (code %1).").arg(code);
    // Reached only when nothing refused: a code above 0 from the stop has returned already, while
    // 0 and negative codes come through. Booking the end earlier would block later requests after
    // a refusal.
    m_window.acceptEnd(road);
    return why;
}

void RemoteWindowSide::exitApp()
{
    // The exit is handed over as a function and not run here, since the peer's answer has to go
    // out first.
    m_window.endAfterAnswer(LeavingGuard::Road::PeerExit, [this] { m_window.exitApp(); });
}

void RemoteWindowSide::restartApp()
{
    // The same road goes to both calls, so the window treats the whole way out as a restart and
    // not as a plain exit.
    m_window.endAfterAnswer(LeavingGuard::Road::PeerRestart, [this] {
        XLOG_INFO(QStringLiteral("restart"));
        // It leaves as on exit; the new instance starts only once this one
        // is going (its devices closed), never while it stays.
        m_window.exitApp(
            [] {
                if (!AppStartup::startReplacement())
                    XLOG_ERROR(QStringLiteral("restart failed: the program could not be started"));
            },
            LeavingGuard::Road::PeerRestart);
    });
}

void RemoteWindowSide::powerOff(bool reboot)
{
    // reboot chooses between restarting the computer and switching it off; the window does it
    // after its own exit.
    m_window.powerOffAfterExit(reboot);
}
