// The engineering page's configuration record: filling the pages from it
// and the Save that stores the pages, the board block and the options.
#include "EngineerSetWidget.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "BoardWordMap.h"
#include "CBoardParam.h"
#include "DeviceCommand.h"
#include "EngineerBoardStore.h"
#include "EngineerConfigIni.h"
#include "EngineerEntries.h"
#include "EngineerFileChoices.h"
#include "EngineerTexts.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "Translator.h"
#include "XLogger.h"
#include "ui_EngineerSetWidget.h"

#include <QtConcurrent>

#include <cstring>
#include <new>

namespace {

void takeOver(CBoardParam &block, const CBoardParam &copy)
{
    auto *bytes = new uint8_t[copy.length()];
    std::memcpy(bytes, copy.data(), copy.length());
    block.SetData(bytes, copy.length());
}

} // namespace

void EngineerSetWidget::loadRecordPages()
{
    EngineerRecordPages::loadMotorTabs(*ui, *m_config);
    const TL_PRINTER_CONFIG &record = *m_config;
    EngineerRecordPages::loadMoveTestStarts(*ui);
    EngineerRecordPages::loadMoveDistances(*ui, EngineerConfigIni(appDir()));
    showStepCorrection(record, ui->comboBox_74->currentIndex());
    EngineerRecordPages::loadCleanPage(*ui, record);
    syncCleanTestButtons();
    EngineerRecordPages::loadUvPage(*ui, record);

    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    const EngineerFileChoices::Lists lists = EngineerFileChoices::load(appDir(), *center, *uiConfig, record);
    ui->comboBox_7->clear();
    ui->comboBox_7->addItems(lists.paramFiles);
    ui->comboBox_7->setCurrentIndex(lists.paramIndex);
    ui->comboBox_8->clear();
    ui->comboBox_8->addItems(lists.cleanFiles);
    ui->comboBox_8->setCurrentIndex(lists.cleanIndex);
    ui->comboBox_5->clear();
    ui->comboBox_5->addItems(lists.languages);
    ui->comboBox_5->setCurrentIndex(lists.languageIndex);
    const int skin = uiConfig->uiShowMode();
    if (skin >= 0 && skin < ui->comboBox_6->count())
        ui->comboBox_6->setCurrentIndex(skin);
    m_heldBits = EngineerRecordPages::loadAdvancedPage(*ui, record);
}

void EngineerSetWidget::onBtnSaveClicked()
{
    saveConfigParameters();
}

void EngineerSetWidget::saveConfigParameters()
{
    const EngineerDeviceEntry device = selectedDevice();
    const TLHANDLE handle = device.handle;
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    std::memset(record.get(), 0, sizeof *record);
    if (tlReadCfgPara(handle, record.get()) != 0) {
        XLOG_ERROR(QStringLiteral("Cannot read the configuration of board ") + device.address);
        showMessage("Error",
                    EngineerTexts::translate("Failed to read the configuration from the device. Nothing was saved."));
        return;
    }

    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    EngineerEntries entries;
    const bool blockHeld = m_boardParam->HasData();
    // A copy of the held block to collect into; the page's block takes it
    // over only once every entry was accepted.
    const std::unique_ptr<CBoardParam> block = EngineerBoardStore::copyOf(*m_boardParam);
    BoardWordMap words(*block);

    // Every page into the record and the block copy, in the board's order.
    const auto distances = EngineerRecordPages::collectMoveDistances(*ui, entries);
    EngineerRecordPages::collectMotorTabs(*ui, *record, blockHeld, entries);
    words.collectXMotor(*ui, entries);
    words.storeXMotorWords(*record);
    const uint16_t heating = blockHeld ? words.storeHeatingWord(*record, m_headPage.tempTable()) : 0;
    words.collectYMotor(*ui, entries);
    words.storeYMotorWords(*record);
    words.collectZMotor(*ui, entries);
    words.storeZMotorWords(*record);
    words.collectScraper(*ui, entries);
    words.storeScraperWords(*record);
    words.collectInkStack(*ui, entries);
    words.storeInkStackWords(*record);

    const EngineerHeadPage::Result head = m_headPage.apply(headPageInput(), *record, center->waveDir(), entries);
    words.storeHeadWords(*record);

    EngineerRecordPages::collectCleanPage(*ui, *record, entries);
    words.storeCleanWords(*record);

    EngineerRecordPages::collectAdvancedPage(*ui, *record, m_heldBits, entries);
    words.collectWhiteInk(*ui, entries);
    EngineerFileChoices::Choice choice;
    choice.paramFile = ui->comboBox_7->currentText();
    choice.cleanFile = ui->comboBox_8->currentText();
    choice.languageIndex = ui->comboBox_5->currentIndex();
    choice.languageText = ui->comboBox_5->currentText();
    choice.skin = ui->comboBox_6->currentIndex();
    const int choiceFlags = EngineerFileChoices::collect(choice, *record, *center, entries);

    words.collectBoardConfigPage(*ui, entries);
    EngineerRecordPages::collectUvPage(*ui, *record, entries);
    words.storeUvWord(*record);

    const EngineerSoftOptions options = softOptions();
    const EngineerSoftOptions::Values optionValues = softOptionValues();
    options.check(optionValues, entries);

    if (!entries.ok()) {
        showField(const_cast<QWidget *>(entries.firstField()));
        showMessage("Error", EngineerTexts::translate("Nothing was saved. These entries hold no valid value:\n%1")
                                 .arg(entries.names()));
        return;
    }

    // Every entry was accepted: from here on the page's values are stored.
    if (blockHeld)
        takeOver(*m_boardParam, *block);
    EngineerConfigIni configIni(appDir());
    if (distances && configIni.exists())
        EngineerRecordPages::storeMoveDistances(configIni, *distances);
    if (head.waveSel[0])
        center->setWaveSel0(*head.waveSel[0]);
    if (head.waveSel[1])
        center->setWaveSel1(*head.waveSel[1]);
    if (head.waveDir)
        center->setWaveDir(*head.waveDir);
    if (!head.voltageShown.isEmpty())
        ui->lineEdit_119->setText(head.voltageShown);
    if (EngineerFileChoices::store(choice, *center, *uiConfig)) {
        const uint skin = static_cast<uint>(choice.skin);
        QTimer::singleShot(100, this, [this, skin] {
            loadStyleSheet();
            TLEvent::post(tlevent::UiModeChanged{skin});
        });
    }
    options.save(optionValues);
    m_savedFlags |= choiceFlags | (head.folderChanged ? EngineerFileChoices::kCleanFileChanged : 0);
    if (!head.applied)
        showMessage("Error", EngineerTexts::translate("Wave file is not exist"));
    if (!head.setTempsNotStored.isEmpty()) {
        QStringList heads;
        for (int i : head.setTempsNotStored)
            heads << EngineerTexts::translate("Head %1").arg(i + 1);
        showMessage("warning", EngineerTexts::translate("The set temperature of %1 was not stored: there is no "
                                                        "temperature calibration table for this head type.")
                                   .arg(heads.join(QStringLiteral(", "))));
    }

    if (m_savedFlags & EngineerFileChoices::kParamFileChanged) {
        // The new parameter file is loaded at the next start; what the
        // pages hold is not stored on the device now.
        showMessage("information",
                    EngineerTexts::translate(
                        "Write the Config parameters successfully and take effect after restarting the device.")
                        + QLatin1Char('\n')
                        + EngineerTexts::translate("The other changes of this page were not stored on the device."),
                    true);
        emit sigSaved(m_savedFlags);
        // Answered: the next Save stores what the page holds again.
        m_savedFlags &= ~EngineerFileChoices::kParamFileChanged;
        return;
    }

    const int stored = tlSaveCfgPara(handle, record.get(), 1, true);
    XLOG_FOR(stored == 0 ? XLogger::Info : XLogger::Error, "onBtnSaveClicked",
             QStringLiteral("Configuration saved to board %1: result %2").arg(device.address).arg(stored));
    if (stored != 0) {
        showMessage("Error", EngineerTexts::translate("Failed to save the configuration to the device."));
        return;
    }
    if (head.changed) {
        XLOG_INFO(QStringLiteral("set Wave"));
        tlSetWave(handle, head.voltage);
    }
    if (blockHeld) {
        const unsigned short value = heating;
        tlWriteUint16(handle, BoardWordMap::kHeatingRegister, &value);
        const bool written = m_boardParam->WriteBoardParam(handle);
        XLOG_FOR(written ? XLogger::Info : XLogger::Error, "onBtnSaveClicked",
                 QStringLiteral("Board parameter block written to board %1: %2")
                     .arg(device.address, written ? QStringLiteral("done") : QStringLiteral("failed")));
        if (!written) {
            showMessage("Error", EngineerTexts::translate("Failed to write board parameters, please write again."));
            return;
        }
    }

    const QString translation = uiConfig->translationFile();
    if (translation != m_currentTranslationFile) {
        Translator::instance()->reload();
        retranslateTexts();
        m_currentTranslationFile = translation;
    }
    emit sigSaved(m_savedFlags);

    if (center->loadConfigSel() < 3 && DeviceCommand::isValid(handle)) {
        showMessage("information", EngineerTexts::translate("Saving configuration to board. Do not operate."), false,
                    TLDialog::ModeWait);
        const QString address = device.address;
        const int delay = storeDelayMs();
        QtConcurrent::run([handle, address, delay] {
            return EngineerBoardStore::storeConfigOnBoard(handle, address, delay);
        });
    } else {
        showMessage("information", EngineerTexts::translate("Save parameters successfully!"));
    }
}
