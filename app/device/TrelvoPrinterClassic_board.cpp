// The configuration held by the control board: "Load Board" makes it the
// program's current one, "Save Board" stores the current one on the board
// (on a pool thread, behind a waiting box).
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "BoardCopy.h"
#include "DeviceCommand.h"
#include "RecordText.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "XLogger.h"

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
    if (!DeviceCommand::isValid(h))
        return;
    m_busyFlags.fetch_or(kLoadBusy);
    setDeviceButtonsEnabled(false);
    if (tlRestoreCfgPara(h, 0) != 0) {
        TLDialog::showMessage(translate("warning"), translate("Read Board Error! Please Check The Board."),
                              translate("Confirm"), false, QString(), false, 0);
        m_busyFlags.fetch_and(~kLoadBusy);
        m_lastFunctionStatus = kForceStatusRefresh;
        return;
    }
    // The operator took the board's copy: the record is that copy now.
    BoardCopy::setOutdated(AppCenterEnvConfig::instance()->config(), false);
    TLDialog::showMessage(translate("information"), translate("Read Board Success!"), translate("Confirm"), false,
                          QString(), false, 0);
    // A record that cannot be read names nothing: config/path keeps its own.
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    if (ConfigRecordEdit::read(h, record.get(), "board load")) {
        IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
        const QString name = RecordText::read(record->stUiConfig.szName);
        if (!name.isEmpty() && name != center->path())
            center->setPath(name);
    }
    QTimer::singleShot(m_boardLoadRefreshMs, this, [this] { completeBoardParameterLoad(); });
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
}

void TrelvoPrinterClassic::waitForBoardSave()
{
    // Both stores: "Save Board" and the one "Save" starts after its own.
    if (m_saveBoardJob.isRunning() || m_boardStore.isRunning())
        XLOG_INFO(QStringLiteral("waiting for the board save to end"));
    m_saveBoardJob.waitForFinished();
    m_boardStore.waitForFinished();
}

bool TrelvoPrinterClassic::saveConfigToBoard()
{
    QThread::msleep(static_cast<unsigned long>(m_boardStoreDelayMs));
    if (BoardCopy::storeRecord(m_deviceHandle.load(), AppCenterEnvConfig::instance()->config()) == 0) {
        XLOG_INFO(QStringLiteral("Board config saved successfully!"));
        cancelDialog(TLDialog::ModeWait);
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
