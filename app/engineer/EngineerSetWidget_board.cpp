// The engineering page's board parameter block: load, backup, restore,
// export to a ".bin" file and a parameter file stored on the board.
#include "EngineerSetWidget.h"

#include "BoardWordMap.h"
#include "CBoardParam.h"
#include "EngineerBoardStore.h"
#include "EngineerConfigIni.h"
#include "EngineerEntries.h"
#include "EngineerTexts.h"
#include "ParamFileSwitch.h"
#include "XLogger.h"
#include "ui_EngineerSetWidget.h"

void EngineerSetWidget::setBoardParamCtlEnabled(bool on)
{
    for (QWidget *w : {ui->groupBox_23, ui->groupBox_24, ui->groupBox_18, ui->groupBox_19, ui->groupBox_10,
                       ui->groupBox_4, ui->groupBox_11, ui->groupBox_9, ui->groupBox_12, ui->groupBox_13,
                       ui->groupBox_16, ui->groupBox_15})
        w->setEnabled(on);
}

void EngineerSetWidget::showBoardBlock()
{
    BoardWordMap(*m_boardParam).loadAll(*ui);
}

void EngineerSetWidget::onBtnLoadBoardClicked()
{
    // The board answers no read while it writes its firmware: not a board error.
    if (firmwareUpdateHolds("Board parameter load"))
        return;
    const bool read = m_boardParam->ReadBoardParam(selectedDevice().handle);
    if (read) {
        XLOG_TRACE(QStringLiteral("Read Board Param Success !"));
        showBoardBlock();
        rememberShownBlock();
    } else {
        XLOG_INFO(QStringLiteral("Read Board Error! Please Check The Board."));
    }
    setBoardParamCtlEnabled(read);
    for (QWidget *w : {ui->groupBox_moveCfg_11, ui->groupBox_moveCfg_12, ui->groupBox_moveCfg_13})
        w->setEnabled(read);
    if (!read)
        showMessage("Error", EngineerTexts::translate("Read Board Error! Please Check The Board."));
}

void EngineerSetWidget::onBtnBackupBoardClicked()
{
    if (!m_boardParam->HasData())
        return;
    const EngineerDeviceEntry device = selectedDevice();
    // The backup is of the block as the board holds it now: the waveform's
    // parameters or a save may have changed it since the page loaded it.
    CBoardParam current;
    current.setSleep(m_deviceSleep);
    const bool done = current.ReadBoardParam(device.handle) && current.BackupBoardParam(device.handle);
    XLOG_FOR(done ? XLogger::Info : XLogger::Error, "onBtnBackupBoardClicked",
             QStringLiteral("Board parameter block backed up on board %1 at 0x4000: %2")
                 .arg(device.address, done ? QStringLiteral("done") : QStringLiteral("failed")));
    if (done)
        showMessage("information", EngineerTexts::translate("Backup parameters successfully!"));
    else
        showMessage("Error", EngineerTexts::translate("Backup parameters error!"));
}

void EngineerSetWidget::onBtnRestoreBoardClicked()
{
    const EngineerDeviceEntry device = selectedDevice();
    const bool held = m_boardParam->HasData();
    const bool done = m_boardParam->RestoreBoardParam(device.handle);
    XLOG_FOR(done ? XLogger::Info : XLogger::Error, "onBtnRestoreBoardClicked",
             QStringLiteral("Board parameter block restored from the backup on board %1: %2")
                 .arg(device.address, done ? QStringLiteral("done") : QStringLiteral("failed")));
    if (!done) {
        // A block that was not held before is not held after a failure either.
        if (!held)
            m_boardParam->FreeData();
        showMessage("Error", EngineerTexts::translate("Restore Board Param Error!"));
        return;
    }
    showBoardBlock();
    rememberShownBlock();
    setBoardParamCtlEnabled(true);
    showMessage("information", EngineerTexts::translate(
                                   "Write the board parameters successfully and take effect after restarting the device."));
}

void EngineerSetWidget::onBtnSaveToBoardClicked()
{
    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    // In the "Board" load mode this is a switch: none under an end.
    const bool switches = center->loadConfigSel() == BoardCopy::kConfigOnBoard;
    if (switches && m_startHeld && m_startHeld("Save bord"))
        return;
    if (askQuestion("information", "Do you want to save the configuration parameters to the board?") != 1)
        return;
    const EngineerDeviceEntry device = selectedDevice();
    if (switches) {
        // The board's copy is the configuration: the file stored there is
        // the configuration from now on, its name with its values.
        const ParamFileSwitch::Outcome outcome =
            ParamFileSwitch::apply(device.handle, center,
                                   appDir() + QStringLiteral("/SoftConfig/") + ui->comboBox_7->currentText(),
                                   BoardCopy::kConfigOnBoard);
        if (!outcome.switched)
            showMessage("Error", outcome.why);
        else if (!outcome.warning.isEmpty())
            showMessage("Error", outcome.warning);
        return;
    }
    const EngineerBoardStore::FileResult result =
        EngineerBoardStore::storeParamFile(device.handle, device.address, appDir(), ui->comboBox_7->currentText());
    if (result != EngineerBoardStore::FileResult::Stored)
        showMessage("Error", EngineerTexts::translate("Failed to save the configuration to the board."));
}

void EngineerSetWidget::onBtnExportClicked()
{
    EngineerConfigIni configIni(appDir());
    const QString key = QStringLiteral("Config/exportPath");
    const QString path = m_fileDialogs.saveFile(this, EngineerTexts::translate("Save to"),
                                                configIni.value(key).toString(), QStringLiteral("Bin Files (*.bin)"));
    if (path.isEmpty())
        return;
    configIni.setValue(key, path);
    EngineerBoardStore::ExportResult result;
    if (m_boardParam->HasData()) {
        // The block the page holds, as its controls show it now: a block
        // taken from a file or the board and edited goes out as edited.
        const std::unique_ptr<CBoardParam> block = EngineerBoardStore::copyOf(*m_boardParam);
        EngineerEntries entries;
        BoardWordMap(*block).collectShown(*ui, entries);
        if (!entries.ok()) {
            showField(const_cast<QWidget *>(entries.firstField()));
            showMessage("Error", EngineerTexts::translate("Nothing was exported. These entries hold no valid value:\n%1")
                                     .arg(entries.names()));
            return;
        }
        block->UpdateChecksum();
        result = EngineerBoardStore::writeBlock(*block, path);
    } else {
        result = EngineerBoardStore::exportBlock(selectedDevice().handle, path, m_deviceSleep);
    }
    switch (result) {
    case EngineerBoardStore::ExportResult::Exported:
        showMessage("information", EngineerTexts::translate("Export succeeded: %1.").arg(path));
        break;
    case EngineerBoardStore::ExportResult::ReadFailed:
        showMessage("Error", EngineerTexts::translate("Read Board Error! Please Check The Board."));
        break;
    case EngineerBoardStore::ExportResult::WriteFailed:
        showMessage("Error", EngineerTexts::translate("Export failed: %1.").arg(path));
        break;
    }
}
