// What the main window does after the engineering window saved: after the
// configuration file was switched, restart; after any other save, take the
// record again and refresh the pages.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "EngineerSaveRoads.h"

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
    // The page switched the file before it said so (ParamFileSwitch): what
    // is left is the restart that makes every part start from it.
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
