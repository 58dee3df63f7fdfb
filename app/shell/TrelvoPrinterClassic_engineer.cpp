// What the main window does after the engineering window saved: after the
// configuration file was replaced, settle that file, store it on the board
// and make it the record where the configuration lives there, and restart
// (a switch the board does not take is refused instead); after any other
// save, take the record again and refresh the pages.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "BoardCopy.h"
#include "EngineerSaveRoads.h"
#include "ParamFileSwitch.h"
#include "TLDialog.h"
#include "XLogger.h"

#include <QTimer>

void TrelvoPrinterClassic::onEngineerSetSaved(int code)
{
    if (EngineerSaveRoads::road(code) == EngineerSaveRoads::Road::ConfigurationReplaced)
        engineerRoadA();
    else
        engineerRoadB();
}

void TrelvoPrinterClassic::engineerRoadA()
{
    IAppCenterConfig *config = AppCenterEnvConfig::instance()->config();
    const qint64 handle = m_deviceHandle.load();
    if (config->loadConfigSel() == BoardCopy::kConfigOnBoard) {
        // A print settings Save's board store goes first: after this one it
        // would put the old record back over the new file.
        waitForBoardSave();
        // The next start takes the board's copy: the file is stored there,
        // and is the record from now on, or the switch is not made.
        const ParamFileSwitch::Outcome outcome = ParamFileSwitch::toBoard(handle, config, config->configFilePath());
        if (!outcome.switched) {
            TLDialog::showMessage(translate("error"), outcome.why, translate("Yes"), false, translate("No"), false, 0);
            return;
        }
        if (!outcome.warning.isEmpty())
            TLDialog::showMessage(translate("error"), outcome.warning, translate("Yes"), false, translate("No"), false,
                                  0);
    } else {
        // The program restarts on the file just stored: it answers for the record.
        updatePrinterConfig(ParamFileSwitch::recordCleaning(config->clean()),
                            "cleaning file", StoreTold::Caller);
    }
    m_workingMaterial = m_config.stCommonConfig.stCorrectPrintConfig.nMaterialSel;
    m_restartTimer->start(settingsRuntime().restartDelayMs);
}

void TrelvoPrinterClassic::engineerRoadB()
{
    // The adjust page keeps the material its list shows, picked and not saved yet.
    updatePrinterConfig([](TL_PRINTER_CONFIG &) { return true; }, "engineering save");
    ui->tableView_colorMatch->loadHeadColors(&m_config);
    const QString translation = AppUiEnvConfig::instance()->config()->translationFile();
    if (EngineerSaveRoads::retextNeeded(m_translationFileAtStart, translation)) {
        m_translationFileAtStart = translation;
        retranslateTexts();
        ui->listWidget_itemPreview->retranslate();
    }
    reloadSettingsCombos();
}
