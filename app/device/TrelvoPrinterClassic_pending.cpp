// Placeholders: the main window's device-control operations that the frame
// already calls (construction, event dispatch, wiring, keys, exit) before the
// device side of the window is built. Each body is a bridge, replaced when
// that side is built; this file then goes.
#include "TrelvoPrinterClassic.h"

#include "XLogger.h"

// Gives the window's device slots bodies, so that code calling or connecting them links and runs
// without a command going to the device. Nearly all of them ignore their arguments and do nothing,
// and those with a result return false. Two do more: onConnectStatusChanged stores the device
// handle, and onBtnCloseClicked closes the window. C++ allows only one definition of a member
// function in a program, so a bridge has to be removed from the build as soon as its real body is
// linked in.
void TrelvoPrinterClassic::updateConfigUi() {}

// Returns false for every action, so a caller that tests the result takes its path for an action
// that did not start.
bool TrelvoPrinterClassic::startStopAction(int action)
{
    Q_UNUSED(action)
    return false;
}

bool TrelvoPrinterClassic::startPauseAction(bool pause)
{
    // Pausing and resuming are answered alike, since the flag is not looked at.
    Q_UNUSED(pause)
    return false;
}

bool TrelvoPrinterClassic::isStopActionRunning() const
{
    // Constant, so code that waits for a stop to finish finds nothing to wait for.
    return false;
}

// The handle is stored on connecting and on disconnecting alike; the flag only picks the word for
// the log. Readers of m_deviceHandle therefore have to judge by the handle itself whether a device
// is there.
void TrelvoPrinterClassic::onConnectStatusChanged(qint64 handle, bool connected)
{
    // Only the handle is taken over until connection handling exists.
    m_deviceHandle = handle;
    XLOG_INFO(QStringLiteral("device %1: handle %2").arg(connected ? "connected" : "disconnected").arg(handle));
}

void TrelvoPrinterClassic::onCreated() {}
// Up and down end the same way: no move is sent and no margin is booked.
void TrelvoPrinterClassic::onBtnZMotorClicked(bool up) { Q_UNUSED(up) }

// QWidget::close still sends a close event, so a handler for it can act or refuse before the
// window goes.
void TrelvoPrinterClassic::onBtnCloseClicked()
{
    // Until the close sequence exists the window just closes.
    close();
}

// The press and release slots are both empty, so a press leaves no jog state behind that its
// release would have to undo.
void TrelvoPrinterClassic::onTBtnXMoveLeftPreased() {}
void TrelvoPrinterClassic::onTBtnXMoveLeftRealsed() {}
void TrelvoPrinterClassic::onTBtnXMoveRightPreased() {}
void TrelvoPrinterClassic::onTBtnXMoveRightRealsed() {}
void TrelvoPrinterClassic::onTBtnMoveUpPreased() {}
void TrelvoPrinterClassic::onTBtnMoveUpRealsed() {}
void TrelvoPrinterClassic::onTBtnMoveDownPreased() {}
void TrelvoPrinterClassic::onTBtnMoveDownRealsed() {}
void TrelvoPrinterClassic::onTBtnFeedPreased() {}
void TrelvoPrinterClassic::onTBtnFeedRealsed() {}
void TrelvoPrinterClassic::onTBtnBackPreased() {}
void TrelvoPrinterClassic::onTBtnBackRealsed() {}
void TrelvoPrinterClassic::onBtnXResetClicked() {}
void TrelvoPrinterClassic::onBtnYResetClicked() {}
void TrelvoPrinterClassic::onBtnZResetClicked() {}
void TrelvoPrinterClassic::onBtnAltimetryClicked() {}
void TrelvoPrinterClassic::onBtnCleanClicked() {}
// Saving to and loading from the board have no effect here, so the configuration in memory stays
// as it is.
void TrelvoPrinterClassic::onTBtnSaveBoardClicked() {}
void TrelvoPrinterClassic::onTBtnLoadBoardClicked() {}
void TrelvoPrinterClassic::onColorInkChanged() {}
void TrelvoPrinterClassic::onWhiteInkChanged() {}
void TrelvoPrinterClassic::onSpotInkChanged() {}
// The new value is dropped, so the control shows it but nothing is stored.
void TrelvoPrinterClassic::onDoubleDiffVerticalValueChanged(int value) { Q_UNUSED(value) }
void TrelvoPrinterClassic::onDoubleDiffHorizontalValueChanged(int value) { Q_UNUSED(value) }
// The index is not used, so a click changes at most what the tree view itself does with it.
void TrelvoPrinterClassic::onCustomTreeItemClicked(const QModelIndex &index) { Q_UNUSED(index) }
void TrelvoPrinterClassic::onCustomTreeItemDoubleClicked(const QModelIndex &index) { Q_UNUSED(index) }
void TrelvoPrinterClassic::onTaskSetSaveChanged() {}
void TrelvoPrinterClassic::onCheckBoxYMarginChanged(bool checked) { Q_UNUSED(checked) }
void TrelvoPrinterClassic::onCheckBoxAYMarginChanged(bool checked) { Q_UNUSED(checked) }
void TrelvoPrinterClassic::onDbCorrectValueChanged(int speed) { Q_UNUSED(speed) }
void TrelvoPrinterClassic::onBtnSketcherClicked() {}
void TrelvoPrinterClassic::onBtnCalCClicked() {}
void TrelvoPrinterClassic::onBtnAutoXMarginClicked() {}
void TrelvoPrinterClassic::onBtnScanDataModifyClicked() {}
void TrelvoPrinterClassic::onBtnScanClicked() {}
void TrelvoPrinterClassic::onSetCutInkClicked() {}
void TrelvoPrinterClassic::onBtnZJustUPClicked() {}
void TrelvoPrinterClassic::onBtnZJustDownClicked() {}
void TrelvoPrinterClassic::onBtnYJustFeedClicked() {}
void TrelvoPrinterClassic::onBtnYJustBackClicked() {}
void TrelvoPrinterClassic::onBtnAddInkStartClicked() {}
void TrelvoPrinterClassic::onBtnAddInkStopClicked() {}
void TrelvoPrinterClassic::onBtnAddInkResetClicked() {}
// Neither state touches the tool bar, so a standby action leaves the buttons as they were.
void TrelvoPrinterClassic::onStandbyActionStateChanged(bool on) { Q_UNUSED(on) }
// The timeout slots do no work, and they do not stop their timers either: a repeating timer
// connected to one keeps firing without effect.
void TrelvoPrinterClassic::onCheckDeviceTimeout() {}
void TrelvoPrinterClassic::onDeviceInfoTimeout() {}
void TrelvoPrinterClassic::onActionTimeout() {}
void TrelvoPrinterClassic::onStateCheckTimeout() {}
void TrelvoPrinterClassic::onZAdjuestTimeOut() {}
