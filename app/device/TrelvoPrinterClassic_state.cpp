// The once-a-second state tick: positions, ink levels, the detect-port
// input, the 42 V supply, the status line with its cleaning and add-ink
// boxes, one head's temperature, and the print followed to its end.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "DeviceCommand.h"
#include "StateTickRules.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "XLogger.h"

#include <QFileInfo>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace {

// Tolerance on both sides of the station span, in mm. With dbFlashXPos at 5, an X strictly between
// -10 and 15 counts as in the station. isXInStationRange makes the same test with a constant of
// its own, so a change here needs the same change there.
constexpr double kStationMarginMM = 10.0;

QString mmText(double mm)
{
    return QStringLiteral("%1 mm").arg(mm, 0, 'f', 2);
}

} // namespace

// The flag starts false and is raised by a successful X read alone, so a failed read counts as out
// of the station while the label keeps its last text.
void TrelvoPrinterClassic::showPositions(bool *inStation)
{
    const TLHANDLE h = m_deviceHandle.load();
    int unused = 0;
    double x = 0;
    *inStation = false;
    if (tlGetXPos(h, &unused, &x) == 0) {
        ui->label_XPos->setText(mmText(x));
        *inStation = x > -kStationMarginMM && x < m_config.stCleanPara.dbFlashXPos + kStationMarginMM;
    }
    double y = 0, z = 0;
    // With the show mode at 0 the && stops before the device call, so that axis costs no query. A
    // failed read leaves the old text standing.
    if (m_config.stUiConfig.nYMarginShowMode != 0 && tlGetYPos(h, &y) == 0)
        ui->label_YPos->setText(mmText(y));
    if (m_config.stUiConfig.nZMarginShowMode != 0 && tlGetZPos(h, &z) == 0)
        ui->label_ZPos->setText(mmText(z));
}

void TrelvoPrinterClassic::checkInkLevel()
{
    const unsigned mode = m_config.stUiConfig.nInkCheckShowMode;
    unsigned short level = 0;
    // Mode 0 and a failed read both leave the mask, the labels and the flag as they were, so one
    // missed read neither raises nor clears a warning.
    if (mode == 0 || tlReadUint16(m_deviceHandle.load(), TL_REG_INK_LEVEL, &level) != 0)
        return;
    // Level 0 is the all-clear. The labels are searched for and enabled again just when
    // m_isInkLack says a lack was shown, not on each quiet tick.
    if (level == 0) {
        m_inkLackMask = 0;
        if (m_isInkLack) {
            for (QLabel *label : ui->widget_lack->findChildren<QLabel *>())
                label->setEnabled(true);
            m_isInkLack = false;
        }
    }
    for (int code : StateTickRules::lackingInkCodes(mode, m_config.stUiConfig.nInkCheckColor, level))
        toggleInkLackLabel(code);
}

void TrelvoPrinterClassic::checkHeadBoard42V()
{
    // The result of the call is not looked at: ok starts false, so a query that leaves it
    // untouched is handled as a missing supply.
    bool ok = false;
    tlGetHeadBoard42V(m_deviceHandle.load(), &ok);
    if (ok) {
        m_headBoard42vOk = true;
        setWidgetProperty(ui->btn_42vInfo, "IconState", QStringLiteral("Normal"));
        return;
    }
    // Each failing tick flips the flag and the icon follows its old value: from false the icon
    // goes Disable, Active, Disable. A good reading does not reset the flag, so the next failure
    // goes on from the phase where the last one stopped.
    const bool wasOn = m_headBoard42vBlink;
    m_headBoard42vBlink = !m_headBoard42vBlink;
    setWidgetProperty(ui->btn_42vInfo, "IconState", wasOn ? QStringLiteral("Active") : QStringLiteral("Disable"));
    // One record per failure: m_headBoard42vOk is cleared with the first bad reading and set again
    // by a good one, so a lasting failure is not logged each second.
    if (m_headBoard42vOk) {
        m_headBoard42vOk = false;
        XLOG_ERROR(QStringLiteral("42v check error"));
    }
}

// Works in three steps: the window's state is gathered into StatusInputs,
// StateTickRules::statusLine decides, and the outcome is applied here. A new rule therefore needs
// its input filled in before the call and its result handled after it.
void TrelvoPrinterClassic::applyStateTickStatus(unsigned status, bool inStation)
{
    const TLHANDLE h = m_deviceHandle.load();
    StateTickRules::StatusInputs in;
    in.status = status;
    in.jogState = m_jogState;
    in.printButtonEnabled = ui->tbtn_print->isEnabled();
    in.stopButtonEnabled = ui->tbtn_stop->isEnabled();
    in.carriageInStation = inStation;
    in.flashOn = m_isFlashOn;
    in.showCleanDialog = m_showCleanDialogAtStart;
    in.cleanBoxSeen = m_cleanDialogShown;
    in.addInkBoxSeen = m_addInkDialogShown;
    // Handed over as a function, so the device is asked only if the rules call it. The handle is
    // captured by value and stays the one this tick began with. On a failed read *led is still
    // written, and the return value tells the two cases apart.
    in.ledErrorNo = [h](unsigned *led) {
        unsigned short value = 0;
        const bool ok = tlGetLEDErrorNo(h, &value) == 0;
        *led = value;
        return ok;
    };
    // The board's value comes as a double and is cut toward zero, so 3.0 and 3.9 both give
    // sub-state 3.
    in.cleanSubState = [h](int *sub) {
        double value = 0;
        const bool ok = tlGetActionStatus(h, TL_STATUS_ID_CLEAN_STEP, &value) == 0;
        *sub = int(value);
        return ok;
    };
    // Whole seconds since the start time, or 0 while no valid start time is set.
    in.addInkSeconds = m_addInkStartTime.isValid() ? m_addInkStartTime.secsTo(now()) : 0;
    in.boxOpen = TLDialog::isOpen();
    // Only the window's own boxes: a device error recorded under 21 or 22
    // is no cleaning or add-ink box.
    in.openBoxMode = TLDialog::ownOpenMode();

    const StateTickRules::StatusOutcome out = StateTickRules::statusLine(in, translator());
    // While the printing bit is set the LED tracker is not fed, so such a tick writes neither a
    // start nor an end record and the stored condition waits for the next tick without it.
    if (!(status & TL_FS_PRINTING))
        logLedCondition(out.ledRejected);
    // The sub-state is read only while cleaning runs.
    switch (StateTickRules::track(&m_cleanSubStateOutOfRange, !out.cleanRejected.isEmpty())) {
    case StateTickRules::Started: XLOG_WARN(out.cleanRejected); break;
    case StateTickRules::Ended: XLOG_INFO(QStringLiteral("cleaning sub-state in range again")); break;
    case StateTickRules::Unchanged: break;
    }
    if (!out.keepText)
        ui->label_connectStateInfo->setText(out.text);
    if (out.resetJog)
        m_jogState = 0;
    // onActionTimeout skips a status word equal to the stored one. Putting the marker there makes
    // it work out the tool bar again even if the board's word has not changed.
    if (out.forceRefresh)
        m_lastFunctionStatus = kForceStatusRefresh;
    if (out.printingAction)
        m_printTracker.setPrintingAction(true);
    if (out.lockAltimetry)
        lockToolbarExcept(ui->tbtn_Altimetry);
    // Stored before a box is opened below: should showMessage process events, a tick that runs
    // meanwhile already finds the box counted as seen.
    m_cleanDialogShown = out.cleanBoxSeen;
    m_addInkDialogShown = out.addInkBoxSeen;

    // The mode number given to showMessage is the key by which setTextIfOpen and cancelIfOpen
    // address this box on later ticks, so the three calls must use the same one.
    if (out.cleanBox == StateTickRules::UpdateBox)
        TLDialog::setTextIfOpen(StateTickRules::kCleanBoxMode, out.cleanText);
    else if (out.cleanBox == StateTickRules::ShowBox)
        TLDialog::showMessage(translate("information"), out.cleanText, translate("Yes"), false, translate("No"), false,
                              StateTickRules::kCleanBoxMode);
    if (out.closeCleanBox)
        TLDialog::cancelIfOpen(StateTickRules::kCleanBoxMode);
    if (out.closeAddInkBox)
        TLDialog::cancelIfOpen(StateTickRules::kAddInkBoxMode);

    // The start time is moved to now before the stop handler runs, so the next tick counts its
    // seconds from this moment and not from the old start.
    if (out.stopAddInk) {
        m_addInkStartTime = now();
        onBtnAddInkStopClicked();
    }
    if (out.addInkBox == StateTickRules::UpdateBox)
        TLDialog::setTextIfOpen(StateTickRules::kAddInkBoxMode, out.addInkText);
    else if (out.addInkBox == StateTickRules::ShowBox)
        TLDialog::showMessage(translate("information"), out.addInkText, translate("Stop"), false, translate("No"),
                              false, StateTickRules::kAddInkBoxMode);
}

// Logs changes, not states. For the texts empty, bad, bad, empty it writes a warning at the second
// call and an info at the fourth; track keeps the memory in m_ledOutOfRange.
void TrelvoPrinterClassic::logLedCondition(const QString &rejected)
{
    switch (StateTickRules::track(&m_ledOutOfRange, !rejected.isEmpty())) {
    case StateTickRules::Started: XLOG_WARN(rejected); break;
    case StateTickRules::Ended: XLOG_INFO(QStringLiteral("LED error number in range again")); break;
    case StateTickRules::Unchanged: break;
    }
}

// Reads one head per call and moves on, so with four heads each one is refreshed every fourth
// tick.
void TrelvoPrinterClassic::showHeadTemperature()
{
    // The index may stand one past the last head after the previous call, or further if the
    // configured count has shrunk; both wrap to 0 here. The limit of 32 matches the 32 bits of
    // m_tempOutOfTableHeads. With a count of 0 the index stays at head 0.
    if (m_tempHeadIndex >= std::clamp(m_config.stHeadConfig.nHeadCount, 0, 32))
        m_tempHeadIndex = 0;
    unsigned short raw = 0;
    const bool read = tlGetTemperature(m_deviceHandle.load(), static_cast<unsigned short>(m_tempHeadIndex), &raw) == 0;
    // A reading beyond the table shows 0.0; logged when a head's reading
    // leaves the table and when it comes back.
    double celsius = 0;
    const bool beyond = read && !m_tempTable.temperatureAt(raw, &celsius);
    if (beyond)
        celsius = 0;
    // One bit per head, so that each head has its own start and end records although they take
    // turns: index 5 uses 0x20. The bit is copied into a bool for track and written back
    // afterwards.
    const quint32 bit = 1u << (m_tempHeadIndex & 31);
    bool wasBeyond = (m_tempOutOfTableHeads & bit) != 0;
    switch (StateTickRules::track(&wasBeyond, beyond)) {
    case StateTickRules::Started:
        XLOG_WARN(QStringLiteral("temperature reading of head %1 out of range: %2").arg(m_tempHeadIndex + 1).arg(raw));
        break;
    case StateTickRules::Ended:
        XLOG_INFO(QStringLiteral("temperature reading of head %1 in range again").arg(m_tempHeadIndex + 1));
        break;
    case StateTickRules::Unchanged:
        break;
    }
    m_tempOutOfTableHeads = wasBeyond ? (m_tempOutOfTableHeads | bit) : (m_tempOutOfTableHeads & ~bit);
    ui->label_28->setText(StateTickRules::temperatureText(m_tempHeadIndex, read, celsius));
    ++m_tempHeadIndex;
}

// showPositions comes first because applyStateTickStatus needs its station flag. The status word
// is read once and given to both applyStateTickStatus and the print tracker, so the two judge the
// same moment. Without a valid handle the whole tick is dropped, the tracker's step included.
void TrelvoPrinterClassic::onStateCheckTimeout()
{
    const TLHANDLE h = m_deviceHandle.load();
    if (!DeviceCommand::isValid(h))
        return;
    bool inStation = false;
    showPositions(&inStation);
    checkInkLevel();
    // The cheap tests come first: the board's inputs are read only when the port is enabled and
    // its file exists at this moment.
    if (m_detectPortEnable && !m_detectPortPath.isEmpty() && QFileInfo::exists(m_detectPortPath)) {
        unsigned char inputs[TL_IO_STATE_BYTES] = {};
        if (tlMBGetIOState(h, inputs) == 0
            && StateTickRules::detectPortTriggered(inputs, TL_MB_INPUT_COUNT, m_detectPort))
            onDetectPortPrint();
    }
    checkHeadBoard42V();

    unsigned status = 0;
    tlGetFunctionStatus(h, &status);
    applyStateTickStatus(status, inStation);

    // With nothing busy and no tool button enabled, the marker makes onActionTimeout evaluate the
    // status again, so the bar does not stay dead because the word is unchanged.
    if (m_busyFlags.load() == 0) {
        const QList<QToolButton *> buttons = ui->widget_Toolbar->findChildren<QToolButton *>();
        if (std::none_of(buttons.cbegin(), buttons.cend(), [](QToolButton *b) { return b->isEnabled(); }))
            m_lastFunctionStatus = kForceStatusRefresh;
    }
    showHeadTemperature();
    m_printTracker.tick(status, printImageReader(h), now());
}

// Gives the tracker a reader it can call when it needs the figures. It holds the handle by value
// and returns true only when the board answered with 0.
std::function<bool(PrintImageStatus *)> TrelvoPrinterClassic::printImageReader(TLHANDLE h)
{
    return [h](PrintImageStatus *st) {
        int unused = 0;
        return tlGetPrintImageStatus(h, &unused, &st->progress, &st->pages, &st->yPages, &st->areaPerHour,
                                     &st->length)
               == 0;
    };
}

// Settles the tracker against a fresh status word first, so an answer given between two ticks does
// not rest on the last tick. If the tracker reports no print, a print-family bit from the board
// still counts as busy.
bool TrelvoPrinterClassic::printBusy()
{
    const TLHANDLE h = m_deviceHandle.load();
    unsigned status = 0;
    // A board that does not answer has ended nothing.
    if (h == 0 || tlGetFunctionStatus(h, &status) != 0)
        return m_printTracker.isPrintFlg();
    if (m_printTracker.settle(status, printImageReader(h), now()))
        return true;
    return status & TL_FS_PRINT_FAMILY;
}

// Uses stored state and makes no device call. It needs both a print on record and a lost
// connection, which is a zero handle or m_boardAway.
bool TrelvoPrinterClassic::printUnseen() const
{
    // The connection's own account, not one read: a board that misses a
    // read and answers again within the watcher's debounce prints on.
    return m_printTracker.isPrintFlg() && (m_deviceHandle.load() == 0 || m_boardAway);
}
