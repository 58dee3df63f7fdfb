// The configuration switch of the print settings page and the program's
// restart that makes every component start from the new configuration.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AppStartup.h"
#include "BoardCopy.h"
#include "DeviceCommand.h"
#include "ModulePaths.h"
#include "TLDialog.h"
#include "XLogger.h"

#include <QTimer>

namespace {

// The load mode whose start takes the board's copy as the record.
constexpr int kConfigKeptOnBoard = 2;

} // namespace

void TrelvoPrinterClassic::onBtnChangeConfigClicked()
{
    IAppCenterConfig *config = AppCenterEnvConfig::instance()->config();
    const QString chosen = ui->comboBox_configFile->currentText();
    if (config->path() == chosen)
        return;
    // No valid file in the list: nothing to switch to.
    if (chosen.isEmpty() || !trelvo::paths::isPlainFileName(chosen.toStdString())) {
        XLOG_WARN(QStringLiteral("Configuration switch refused: no file chosen"));
        showSettingsMessage("warning", "Invalid parameter!");
        return;
    }
    // Refused before anything is switched: the same choice works again once the program may restart.
    if (leavingHeld(LeavingGuard::Road::Restart, "Configuration switch"))
        return;
    const qint64 handle = m_deviceHandle.load();
    const bool boardThere = DeviceCommand::isValid(handle);
    // With the configuration kept on the board, the start takes the board's
    // copy: a switch the board has not stored comes undone there.
    if (config->loadConfigSel() == kConfigKeptOnBoard && !boardThere) {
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
    // A print or a job started while the question was open (a peer, a hot folder).
    if (leavingHeld(LeavingGuard::Road::Restart, "Configuration switch"))
        return;
    // A print settings Save's board store goes first: after the switch it
    // would put the old record back over the file switched to.
    waitForBoardSave();
    const QString before = config->path();
    if (!config->setPath(chosen)) {
        // A restart would load the old file again.
        TLDialog::showMessage(translate("error"),
                              translate("The parameter file was not switched: %1 cannot be written.")
                                  .arg(config->appDirPath() + QStringLiteral("/System/DeviceConfig.ini")),
                              translate("Yes"), false, translate("No"), false, 0);
        return;
    }
    int delayMs = 0;
    if (config->loadConfigSel() < 3 && boardThere) {
        // In the "Board" load mode the record becomes the chosen file at once: a
        // store before the restart then changes that file, not the old one.
        const QString path = config->appDirPath() + QStringLiteral("/SoftConfig/") + chosen;
        const int result = BoardCopy::storeFile(handle, config, path);
        if (result != 0) {
            // The board keeps the old file: the switch is not made, and no restart follows.
            XLOG_ERROR(QStringLiteral("backup data error:%1").arg(result));
            if (!config->setPath(before))
                XLOG_ERROR(QStringLiteral("The parameter file switch not taken back: ") + before);
            TLDialog::showMessage(translate("error"),
                                  translate("The parameter file was not switched: the printer did not store it "
                                            "(result %1).")
                                      .arg(result),
                                  translate("Yes"), false, translate("No"), false, 0);
            return;
        }
        delayMs = settingsRuntime().configSwitchDelayMs;
    }
    m_restartTimer->start(delayMs);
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
        // The new instance is started only once this one is sure to go.
        if (!AppStartup::startReplacement())
            XLOG_ERROR(QStringLiteral("Failed to start the program again"));
    };
    steps.finish = [this] { endProgram(); };
    leave(LeavingGuard::Road::Restart, std::move(steps));
}
