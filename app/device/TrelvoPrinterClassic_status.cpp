// The device tool bar as the function-status word has it, and the action
// tick that applies each new word; small device queries of the window.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "DeviceCommand.h"
#include "PrintTaskManager.h"
#include "SketchTools.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "Translator.h"
#include "XLogger.h"

#include <QToolButton>

#include <cstring>

namespace {

// Either of the two lowest bits makes onActionTimeout treat the board as not ready: 0x1, 0x2 and
// 0x3 each keep the device buttons off.
constexpr unsigned kInitBits = 0x3;
constexpr double kStationMarginMM = 10.0;
constexpr const char *kMemoryTaskName = "PRINT:MEM";

// The stop worker set for a stop by action code.
std::function<void(StopFumThread &)> stopBy(int action)
{
    // The action is captured by value because the returned function is run after stopBy has ended.
    return [action](StopFumThread &worker) {
        worker.setPauseMode(false);
        worker.setActionCode(action);
    };
}

} // namespace

// Looks the button up by object name on each call. readToolbar and applyToolbar use the result
// without a test, so each mapper button needs a QToolButton of exactly that name under
// widget_Toolbar.
QToolButton *TrelvoPrinterClassic::toolButton(StatusButtonMapper::Button button) const
{
    return ui->widget_Toolbar->findChild<QToolButton *>(QLatin1String(StatusButtonMapper::objectName(button)));
}

// Copies the widgets' state into a plain struct that StatusButtonMapper can change without
// touching the window; applyToolbar writes it back. The pause caption is not read, so it stays at
// the struct's default.
StatusButtonMapper::Toolbar TrelvoPrinterClassic::readToolbar() const
{
    StatusButtonMapper::Toolbar bar;
    for (int b = 0; b < StatusButtonMapper::ButtonCount; ++b)
        bar.enabled[b] = toolButton(StatusButtonMapper::Button(b))->isEnabled();
    bar.flashIcon = ui->tbtn_flash->property("IconState").toString();
    bar.pauseIcon = ui->tbtn_pause->property("IconState").toString();
    return bar;
}

void TrelvoPrinterClassic::applyToolbar(const StatusButtonMapper::Toolbar &bar)
{
    for (int b = 0; b < StatusButtonMapper::ButtonCount; ++b)
        toolButton(StatusButtonMapper::Button(b))->setEnabled(bar.enabled[b]);
    setWidgetProperty(ui->tbtn_flash, "IconState", bar.flashIcon);
    setWidgetProperty(ui->tbtn_pause, "IconState", bar.pauseIcon);
    // The bar carries the untranslated key, and a null one leaves the label as it is.
    if (bar.pauseCaption)
        ui->label_19->setText(translate(bar.pauseCaption));
}

// Reads, changes and writes the whole bar in one pass. A button that is not one of the mapper's
// matches nothing in the loop, and the tool bar is then left unchanged.
void TrelvoPrinterClassic::lockToolbarExcept(QToolButton *exempt)
{
    StatusButtonMapper::Toolbar bar = readToolbar();
    for (int b = 0; b < StatusButtonMapper::ButtonCount; ++b)
        if (toolButton(StatusButtonMapper::Button(b)) == exempt) {
            StatusButtonMapper::lockToolbarExcept(bar, StatusButtonMapper::Button(b));
            applyToolbar(bar);
            return;
        }
}

// Asks the device afresh on each call. An invalid handle or a failed read answers false, as does
// an X exactly on either limit.
bool TrelvoPrinterClassic::isXInStationRange()
{
    const TLHANDLE h = m_deviceHandle.load();
    if (!DeviceCommand::isValid(h))
        return false;
    int unused = 0;
    double x = 0;
    if (tlGetXPos(h, &unused, &x) != 0)
        return false;
    return x > -kStationMarginMM && x < m_config.stCleanPara.dbFlashXPos + kStationMarginMM;
}

// Goes through s_instance instead of this. Without a window, or when the read fails, the answer is
// -1.0.
double TrelvoPrinterClassic::getXPos()
{
    const TrelvoPrinterClassic *w = s_instance;
    int unused = 0;
    double x = 0;
    if (!w || tlGetXPos(w->m_deviceHandle.load(), &unused, &x) != 0)
        return -1.0;
    return x;
}

// The bit is set before the event goes out, so a receiver of the event finds it in m_appStateBits
// already. fetch_or keeps earlier codes: 0x1 followed by 0x4 leaves 0x5. The event is posted even
// when there is no window.
void TrelvoPrinterClassic::postAppCode(unsigned code)
{
    if (TrelvoPrinterClassic *w = s_instance)
        w->m_appStateBits.fetch_or(code);
    TLEvent::post(tlevent::AppCode{code});
}

// Starts from the buttons as they stand, lets the mapper alter that copy and applies it in one go.
// m_altimetryRunning goes in and its new value comes back, which is how the end of a run is
// noticed across calls.
void TrelvoPrinterClassic::updateFunctionStatus(unsigned status)
{
    StatusButtonMapper::Toolbar bar = readToolbar();
    StatusButtonMapper::Inputs in;
    in.printMode = m_config.stCommonConfig.nPrintMode;
    in.zMotorMode = m_config.stBoardConfig.stMotorCfgInfo.nZMotorMode;
    // Passed as a function because it costs a device query, which is made only if the mapper calls
    // it.
    in.xInStationRange = [this] { return isXInStationRange(); };
    in.stopWorkerBusy = isStopActionRunning();
    const StatusButtonMapper::Outcome out = StatusButtonMapper::apply(bar, status, in, m_altimetryRunning);
    applyToolbar(bar);
    m_isPaused = out.paused;
    m_altimetryRunning = out.altimetryRunning;
    if (!out.altimetryEnded)
        return;
    double z = 0;
    // The final Z is needed for the field, so a failed read skips both the field and the
    // completion message.
    if (tlGetZPos(m_deviceHandle.load(), &z) != 0)
        return;
    ui->lineEdit_3->setText(QString::number(z, 'f', 2));
    TLDialog::showMessage(translate("information!"), translate("Altimetry execution completed!"),
                          translate("Confirm"), false, QString(), false, 0);
}

// Can only switch widget_taskSetWid on; no path here switches it off.
void TrelvoPrinterClassic::updatePrintStartEnabled()
{
    const QModelIndex current = ui->tableView_task->currentIndex();
    if (!current.isValid())
        return;
    // The task id is kept in column 0 under Qt::UserRole, so the lookup goes there whichever cell
    // of the row is current.
    const QModelIndex idIndex = current.sibling(current.row(), 0);
    if (!idIndex.isValid())
        return;
    const QString taskId = idIndex.data(Qt::UserRole).toString();
    TL_PRINT_TASK_EA task;
    std::memset(&task, 0, sizeof task);
    if (!m_printTaskManager->getTask(&task, taskId))
        return;
    // The selected task must be the one being printed, and neither the memory task nor a memory
    // task's tail. strncmp is bounded by the field size, so a name that fills the field without a
    // terminator is not read past its end.
    if (taskId == m_printTracker.printingTaskId()
        && std::strncmp(task.stTask.cImageFileName, kMemoryTaskName, sizeof task.stTask.cImageFileName) != 0
        && !task.isMemoryTaskTail)
        ui->widget_taskSetWid->setEnabled(true);
}

// Passes a status word on to the tool bar only when it differs from the last one applied. The
// early returns leave m_lastFunctionStatus alone, except during a jog, so a change that falls into
// a skipped tick is picked up by a later one.
void TrelvoPrinterClassic::onActionTimeout()
{
    if (m_busyFlags.load() > 0 || m_closing)
        return;
    // The bar is not worked out during a jog. The marker makes the first tick after it do so even
    // if the word is the same as before.
    if (m_jogState != 0) {
        m_lastFunctionStatus = kForceStatusRefresh;
        return;
    }
    if (m_skipNextActionTick) {
        m_skipNextActionTick = false;
        return;
    }
    const TLHANDLE h = m_deviceHandle.load();
    if (!DeviceCommand::isValid(h)) {
        setDeviceButtonsEnabled(false);
        return;
    }
    unsigned status = 0;
    if (const int result = tlGetFunctionStatus(h, &status); result != 0) {
        XLOG_ERROR(QStringLiteral("Failed to get state! : %1").arg(status));
        setDeviceButtonsEnabled(false);
        return;
    }
    // The flash state is asked for on every second tick that gets this far. If the flash is on,
    // the tick ends there and the status word waits for the next one, which skips this block.
    m_actionTickFlashTurn = !m_actionTickFlashTurn;
    if (m_actionTickFlashTurn) {
        bool on = false;
        tlGetFlashEnable(h, &on);
        m_isFlashOn = on;
        if (on) {
            setWidgetProperty(ui->tbtn_flash, "IconState", QStringLiteral("Active"));
            return;
        }
        setWidgetProperty(ui->tbtn_flash, "IconState",
                          ui->tbtn_flash->isEnabled() ? QStringLiteral("Normal") : QStringLiteral("Disable"));
    }
    if (status == m_lastFunctionStatus.load())
        return;
    unsigned runState = 0;
    tlGetBoardRunState(h, &runState);
    // Stored before the word is judged, so an invalid one is logged once and not on each tick. The
    // buttons then stay off until the word changes or a refresh is forced.
    m_lastFunctionStatus = status;
    if (!(status & kInitBits) && runState == 0) {
        // Enabling comes first because updateFunctionStatus begins from the buttons' present state
        // and narrows it; the other way round its result would be overwritten.
        setDeviceButtonsEnabled(true);
        updateFunctionStatus(status);
    } else {
        XLOG_ERROR(QStringLiteral("Board state invalid! : %1").arg(status));
        setDeviceButtonsEnabled(false);
    }
}

bool TrelvoPrinterClassic::isStopActionRunning() const
{
    return m_stopWorker.isRunning();
}

// Shared path of stop and pause. It returns kStopNotSent if the worker is busy or does not start,
// and otherwise the board's answer, where 0 means accepted. configure runs here, before the start,
// so it may refer to the caller's locals.
int TrelvoPrinterClassic::runStopWorker(const std::function<void(StopFumThread &)> &configure)
{
    // Its settings are not touched while an action runs.
    if (m_stopWorker.isRunning())
        return kStopNotSent;
    m_stopWorker.setDevice(m_deviceHandle.load());
    configure(m_stopWorker);
    if (!m_stopWorker.start())
        return kStopNotSent;
    // Only the board's answer to the command: a stop winds up on the worker.
    return m_stopWorker.waitForCommand();
}

bool TrelvoPrinterClassic::startStopAction(int action)
{
    return runStopWorker(stopBy(action)) == 0;
}

// Action code 1 pauses and 0 resumes. True means the board took the command, not that the print
// already stands still.
bool TrelvoPrinterClassic::startPauseAction(bool pause)
{
    return runStopWorker([pause](StopFumThread &worker) {
               worker.setPause(pause);
               worker.setActionCode(pause ? 1 : 0);
           })
           == 0;
}

// Returns 0 when the stop took hold, kStopFoundEnd when the print was already complete,
// kStopNotSent when no command went out, or the board's refusal. The tracker hears of the cause
// only in the first case, so the others do not mark the print as stopped.
int TrelvoPrinterClassic::stopPrint(PrintEndTracker::StopCause cause)
{
    if (!(DeviceCommand::functionStatus(m_deviceHandle.load()) & TL_FS_PRINTING))
        return kStopNotSent;
    const int answer = runStopWorker(stopBy(TL_ACTION_PRINT_STOP));
    // A refused stop leaves the print to its end, which is then a finish.
    if (answer != 0)
        return answer;
    // How the print ended is the board's own account, not how the stop looked
    // at one poll: a board that stops at once, or a first poll that comes
    // late, finds the stop over as surely as a print that had printed its end.
    if (DeviceCommand::printEnd(m_deviceHandle.load()) == TL_PRINT_END_COMPLETE) {
        XLOG_INFO(QStringLiteral("The stop reached the board after the print had ended"));
        return kStopFoundEnd;
    }
    m_printTracker.requestStop(cause);
    return 0;
}

// Uses the injected sleep if one was set and real time otherwise, so a caller need not know which
// is in force.
void TrelvoPrinterClassic::deviceWait(int ms)
{
    if (m_deviceSleep)
        m_deviceSleep(ms);
    else
        DeviceWait::realSleep()(ms);
}

// Passes the sleep on to the stop worker and the sketch tools so that they wait on the same clock.
// Sketch tools that do not exist yet get nothing from this call.
void TrelvoPrinterClassic::setDeviceSleep(DeviceWait::Sleep sleep)
{
    m_deviceSleep = sleep;
    m_stopWorker.setSleep(sleep);
    if (m_sketchTools)
        m_sketchTools->setSleep(sleep);
}
