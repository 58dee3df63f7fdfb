// What the main window does after the engineering window saved: after the
// configuration file was replaced, settle that file, store it on the board
// where the configuration lives there, and restart; after any other save,
// take the record again and refresh the pages.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "BoardCopy.h"
#include "EngineerSaveRoads.h"
#include "QtGbk.h"
#include "TLDialog.h"
#include "XLogger.h"

#include <QTimer>

namespace {

// The configuration lives on the board ("Board" on the engineering page).
constexpr int kConfigOnBoard = 2;

} // namespace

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
    if (config->loadConfigSel() == kConfigOnBoard) {
        const QString path = config->configFilePath();
        const EngineerSaveRoads::Settled settled = EngineerSaveRoads::settleParamFile(path, config->appDirPath());
        if (!settled.ok) {
            XLOG_ERROR(settled.error);
            return;
        }
        XLOG_INFO(QStringLiteral("Config file written successfully: ") + path);
        // The settings follow the file only once it is written.
        bool followed = true;
        if (settled.hasWave) {
            followed = config->setWaveDir(settled.waveDir);
            XLOG_INFO(QStringLiteral("sWaveCfgPathName:") + settled.waveDir);
        }
        if (settled.hasClean)
            followed = config->setClean(settled.clean) && followed;
        if (!followed) {
            // The next start would pair the new file with the old folder or cleaning file.
            const QString ini = config->appDirPath() + QStringLiteral("/System/DeviceConfig.ini");
            XLOG_ERROR(QStringLiteral("The settings did not follow the parameter file: cannot write ") + ini);
            TLDialog::showMessage(translate("error"),
                                  translate("The waveform folder and cleaning file of the parameter file were not "
                                            "stored: %1 cannot be written.")
                                      .arg(ini),
                                  translate("Yes"), false, translate("No"), false, 0);
        }
        // A print settings Save's board store goes first: after this one it
        // would put the old record back over the new file.
        waitForBoardSave();
        const std::optional<std::string> local = trelvo::text::toGbkChecked(path);
        if (!local || tlBackupCfgPara(handle, local->c_str()) != 0)
            XLOG_ERROR(QStringLiteral("Failed to backup file to params: ") + path);
        else
            BoardCopy::setOutdated(config, false); // the next connection takes the new file
    }

    const QString clean = config->clean();
    const ConfigRecordEdit::Result stored = updatePrinterConfig(
        [&clean](TL_PRINTER_CONFIG &record) {
            char *field = record.stCommonConfig.sCleanCfgPathName;
            if (!EngineerSaveRoads::cleanRecordPath(clean, field, sizeof record.stCommonConfig.sCleanCfgPathName))
                XLOG_ERROR(QStringLiteral("Cleaning file name does not fit the configuration: ") + clean);
            return true;
        },
        // The program restarts on the file just stored: it answers for the record.
        "cleaning file", StoreTold::Caller);
    if (ConfigRecordEdit::tookRecord(stored))
        m_workingMaterial = m_config.stCommonConfig.stCorrectPrintConfig.nMaterialSel;
    QTimer::singleShot(settingsRuntime().restartDelayMs, this, [this] { reStart(); });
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
