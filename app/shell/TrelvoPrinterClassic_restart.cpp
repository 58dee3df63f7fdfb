// The configuration switch of the print settings page and the program's
// restart that makes every component start from the new configuration.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AppStartup.h"
#include "BoardCopy.h"
#include "DeviceCommand.h"
#include "ModulePaths.h"
#include "ParamFileSwitch.h"
#include "TLDialog.h"
#include "XLogger.h"

#include <QTimer>

void TrelvoPrinterClassic::onBtnChangeConfigClicked()
{
    IAppCenterConfig *config = AppCenterEnvConfig::instance()->config();
    const QString chosen = ui->comboBox_configFile->currentText();
    // Names match as the file system matches them: "MINE.xml" beside
    // "mine.xml" is another file.
    if (config->path() == chosen)
        return;
    // No valid file in the list: nothing to switch to.
    if (chosen.isEmpty() || !trelvo::paths::isPlainFileName(chosen.toStdString())) {
        XLOG_WARN(QStringLiteral("Configuration switch refused: no file chosen"));
        showSettingsMessage("warning", "Invalid parameter!");
        return;
    }
    // Refused before anything is asked while a work runs that the restart
    // would cut; asked again at the switch itself.
    if (switchHeld("Configuration switch"))
        return;
    const qint64 handle = m_deviceHandle.load();
    // With the configuration kept on the board, the start takes the board's
    // copy: a switch the board has not stored comes undone there.
    if (config->loadConfigSel() == BoardCopy::kConfigOnBoard && !DeviceCommand::isValid(handle)) {
        XLOG_WARN(QStringLiteral("Configuration switch refused: the printer is not connected"));
        TLDialog::showMessage(translate("error"),
                              translate("The parameter file was not switched: the printer is not connected, and its "
                                        "copy of the parameters would come back at the next start."),
                              translate("Yes"), false, translate("No"), false, 0);
        return;
    }
    if (TLDialog::showMessage(translate("question"), translate("Are you sure to reboot?"), translate("Ok"), true,
                              translate("Cancel"), true, 0) != 1)
        return;
    // Asked at the switch itself: a print or a job may have started while
    // the question was open (the Print button, a peer, a hot folder).
    if (switchHeld("Configuration switch"))
        return;
    // A print settings Save's board store goes first: after the switch it
    // would put the old record back over the file switched to.
    waitForBoardSave();
    const ParamFileSwitch::Outcome outcome = ParamFileSwitch::apply(
        handle, config, config->appDirPath() + QStringLiteral("/SoftConfig/") + chosen, config->loadConfigSel());
    if (!outcome.switched) {
        XLOG_ERROR(QStringLiteral("Configuration switch to %1 refused").arg(chosen));
        // The list shows the configuration again, not the file refused.
        showConfigurationName();
        TLDialog::showMessage(translate("error"), outcome.why, translate("Yes"), false, translate("No"), false, 0);
        return;
    }
    if (!outcome.warning.isEmpty())
        TLDialog::showMessage(translate("error"), outcome.warning, translate("Yes"), false, translate("No"), false, 0);
    const bool stored = config->loadConfigSel() < 3 && DeviceCommand::isValid(handle);
    m_restartTimer->start(stored ? settingsRuntime().configSwitchDelayMs : 0);
}

bool TrelvoPrinterClassic::switchHeld(const char *refused)
{
    // An end or a restart once taken goes on as it was taken: nothing is
    // switched under it. A switch's own restart still on its timer is none:
    // a second switch then is the one the restart starts on.
    if (m_leavingGuard.ending() && endUnderWay(refused))
        return true;
    return leavingHeld(LeavingGuard::Road::Restart, refused);
}

void TrelvoPrinterClassic::reStart()
{
    // The road that asked has been refused while a long work ran; one that
    // started since is waited for, and said: what was switched takes effect
    // then. An end that comes meanwhile goes instead.
    ExitSequence::Steps steps = leavingSteps(LeavingGuard::Road::Restart);
    steps.closeDevices = [this] {
        XLOG_INFO(QStringLiteral("restart"));
        finishRun();
        stopSerialWorker();
        // An end taken during the last step goes instead.
        if (!restartStands())
            return;
        // The new instance is started only once this one is sure to go.
        if (!AppStartup::startReplacement())
            XLOG_ERROR(QStringLiteral("Failed to start the program again"));
    };
    steps.finish = [this] { endProgram(); };
    leave(LeavingGuard::Road::Restart, std::move(steps));
}
