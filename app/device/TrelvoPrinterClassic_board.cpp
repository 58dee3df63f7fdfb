// The configuration held by the control board: "Load Board" makes it the
// program's current one, "Save Board" stores the current one on the board
// (on a pool thread, behind a waiting box).
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "BoardCopy.h"
#include "DeviceCommand.h"
#include "DelayedBoardStores.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "XLogger.h"

#include <QScopedValueRollback>
#include <QThread>
#include <QTimer>
#include <QtConcurrent>

#include <memory>

namespace {

constexpr int kStoreBusy = 0x1;
constexpr int kLoadBusy = 0x100;

} // namespace

void TrelvoPrinterClassic::onTBtnLoadBoardClicked()
{
    const TLHANDLE h = m_deviceHandle.load();
    // Taking the board's copy switches the configuration: none under an end.
    if (!DeviceCommand::isValid(h) || endUnderWay("Load Board"))
        return;
    m_busyFlags.fetch_or(kLoadBusy);
    setDeviceButtonsEnabled(false);
    if (!takeBoardCopy()) {
        TLDialog::showMessage(translate("warning"), translate("Read Board Error! Please Check The Board."),
                              translate("Confirm"), false, QString(), false, 0);
        m_busyFlags.fetch_and(~kLoadBusy);
        m_lastFunctionStatus = kForceStatusRefresh;
        return;
    }
    TLDialog::showMessage(translate("information"), translate("Read Board Success!"), translate("Confirm"), false,
                          QString(), false, 0);
    QTimer::singleShot(m_boardLoadRefreshMs, this, [this] { completeBoardParameterLoad(); });
}

bool TrelvoPrinterClassic::takeBoardCopy()
{
    const TLHANDLE h = m_deviceHandle.load();
    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    // The operator took the board's copy: the record is that copy now, and
    // the configuration is named after it.
    if (BoardCopy::takeFromBoard(h, center) != 0)
        return false;
    // A record that cannot be read names nothing: config/path keeps its own.
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    if (ConfigRecordEdit::read(h, record.get(), "board load")) {
        BoardCopy::named(center, *record);
        showConfigurationName();
    }
    return true;
}

void TrelvoPrinterClassic::onBoardCopyChanged(qint64 handle, const QString &name, bool known)
{
    // One question for the stores that found the copy changed.
    if (handle != m_deviceHandle.load() || m_askingAboutBoardCopy)
        return;
    const QScopedValueRollback<bool> asking(m_askingAboutBoardCopy, true);
    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    const QString question =
        known ? translate("Another program stored the parameters \"%1\" on the printer after this computer last "
                          "stored or read them. Write this computer's parameters over them? Otherwise this computer "
                          "takes the printer's parameters, and what was changed here since is dropped.")
              : translate("This computer has not stored or read the parameters \"%1\" the printer holds, and they "
                          "are not this computer's. Write this computer's parameters over them? Otherwise this "
                          "computer takes the printer's parameters, and what was changed here since is dropped.");
    const TLDialog::Answer answer = TLDialog::ask(translate("question"), question.arg(name),
                                                  translate("Write this computer's"), translate("Keep the printer's"));
    if (answer == TLDialog::Answer::None) {
        // Closed unanswered (an end, a restart, a lost display): nothing is
        // decided, the mark stays, and the next connection asks again.
        XLOG_WARN(QStringLiteral("The question about the board's copy %1 was closed unanswered: both copies kept")
                      .arg(name));
        return;
    }
    if (answer == TLDialog::Answer::Ok) {
        const int result = BoardCopy::storeRecord(handle, center, BoardCopy::Overwrite::Anyway);
        XLOG_FOR(result == 0 ? XLogger::Info : XLogger::Error, "onBoardCopyChanged",
                 QStringLiteral("This computer's parameters written over the board's copy %1: result %2")
                     .arg(name)
                     .arg(result));
        if (result != 0)
            TLDialog::showMessage(translate("information"), translate("Backup parameters error!"), translate("Yes"),
                                  false, translate("No"), false, 0);
        return;
    }
    XLOG_INFO(QStringLiteral("The board's copy %1 taken as the record").arg(name));
    if (!takeBoardCopy()) {
        TLDialog::showMessage(translate("warning"), translate("Read Board Error! Please Check The Board."),
                              translate("Confirm"), false, QString(), false, 0);
        return;
    }
    completeBoardParameterLoad();
}

void TrelvoPrinterClassic::onTBtnSaveBoardClicked()
{
    // The board keeps the record as stored: the bar's edits first.
    if (!DeviceCommand::isValid(m_deviceHandle.load()) || !commitParameterBar())
        return;
    m_busyFlags.fetch_or(kStoreBusy);
    setDeviceButtonsEnabled(false);
    TLDialog::showMessage(translate("information"), translate("Please wait while saving parameters!"),
                          translate("Yes"), false, QString(), false, TLDialog::ModeWait);
    m_saveBoardJob = QtConcurrent::run([this] { saveConfigToBoard(); });
    DelayedBoardStores::follow(m_saveBoardJob);
}

void TrelvoPrinterClassic::waitForBoardSave()
{
    // Both stores: "Save Board" and the one "Save" starts after its own;
    // and the engineering page's, which may outlive the page.
    if (m_saveBoardJob.isRunning() || m_boardStore.isRunning() || DelayedBoardStores::pending())
        XLOG_INFO(QStringLiteral("waiting for the board save to end"));
    m_saveBoardJob.waitForFinished();
    m_boardStore.waitForFinished();
    DelayedBoardStores::finish();
}

bool TrelvoPrinterClassic::saveConfigToBoard()
{
    QThread::msleep(static_cast<unsigned long>(m_boardStoreDelayMs));
    const int result = BoardCopy::storeRecord(m_deviceHandle.load(), AppCenterEnvConfig::instance()->config());
    if (result == 0) {
        XLOG_INFO(QStringLiteral("Board config saved successfully!"));
        cancelDialog(TLDialog::ModeWait);
    } else if (result == BoardCopy::kCopyChangedElsewhere) {
        cancelDialog(TLDialog::ModeWait); // the operator is asked
    } else {
        XLOG_ERROR(QStringLiteral("Failed to save config!"));
        cancelDialog(TLDialog::ModeWait);
        TLEvent::post(tlevent::ShowMessage{translate("information"), translate("Backup parameters error!"),
                                           translate("Yes"), false, translate("No"), false, 0});
    }
    m_lastFunctionStatus = kForceStatusRefresh;
    m_busyFlags.fetch_and(~kStoreBusy);
    return true;
}
