// Machine operations behind single buttons: cursor positioning, the cutting
// knife and the Y gear correction; standby flash spraying, the nozzle check,
// pause and continue, and the task folder.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "DeviceCommand.h"
#include "EngineerSetWidget.h"
#include "FlashSwitch.h"
#include "GearCorrection.h"
#include "PauseRule.h"
#include "PrintSettingsFields.h"
#include "RecordText.h"
#include "TLDialog.h"
#include "XLogger.h"

#include <QFileDialog>
#include <QStandardPaths>
#include <QTimer>

#include <cstring>

namespace {

// The nozzle status chart, a test task the device draws itself.
constexpr int kNozzleCheckChart = 40000;
// Buttons of one-off moves stay off for this long.
constexpr int kButtonPauseMs = 1000;
// Stored in m_lastFunctionStatus in place of a status read from the device, so that the action
// tick works out the buttons anew.
constexpr unsigned kForceRefresh = 0x10000000;

// The timer is tied to the context object: once that is destroyed, Qt drops the call, so the
// lambda never reaches a button that went with its window. The button must therefore live as long
// as the context.
void pauseButton(QObject *context, QWidget *button)
{
    button->setEnabled(false);
    QTimer::singleShot(kButtonPauseMs, context, [button] { button->setEnabled(true); });
}

} // namespace

// The typed offset plus the carriage's present position is stored as the X margin, and only then
// is the board told to go there. Each step that fails ends the method before the carriage moves.
void TrelvoPrinterClassic::onBtnLocationStartClicked()
{
    const qint64 handle = m_deviceHandle.load();
    // The handle is tested first, so the status is not asked of an invalid one. Any status but 0
    // ends the click without a message.
    if (!DeviceCommand::isValid(handle) || DeviceCommand::functionStatus(handle) != 0)
        return;
    double offset = 0;
    // Parsed before the board is asked for anything: text that is no number leaves the margin and
    // the carriage as they were.
    if (!PrintSettingsFields::parseNumber(ui->lineEdit_locationXOffset->text(), &offset)) {
        XLOG_WARN(QStringLiteral("Not a number in the X offset: ") + ui->lineEdit_locationXOffset->text());
        showSettingsMessage("warning", "Invalid parameter!");
        return;
    }
    int unused = 0;
    double x = 0;
    if (tlGetXPos(handle, &unused, &x) != 0) {
        XLOG_ERROR(QStringLiteral("Failed to get xpos!"));
        return;
    }
    // The carriage's position becomes the X margin, stored as the bar stores
    // it. The board locates by the margin it holds: one it did not store
    // would send the carriage to the old one.
    const QString margin = QString::number(offset + x, 'f', 2);
    // An offset of 1.5 with the carriage at 20.25 gives "21.75". The same text is not set again,
    // since setText would still reset the field's modified mark and its undo history.
    if (margin != ui->lineEdit->text())
        ui->lineEdit->setText(margin);
    if (storeEditedMargin(ui->lineEdit) != ConfigRecordEdit::Stored)
        return;
    if (TlXYMarginLocate(handle) != 0)
        XLOG_ERROR(QStringLiteral("Action execution failed!"));
}

void TrelvoPrinterClassic::onBtnManualCutClicked()
{
    const qint64 handle = m_deviceHandle.load();
    if (!DeviceCommand::isValid(handle) || DeviceCommand::functionStatus(handle) != 0)
        return;
    // The button is paused only after the board took the cut, so a refused cut can be tried again
    // at once.
    if (tlCut(handle) != 0) {
        XLOG_ERROR(QStringLiteral("Action Manual Cut Error!"));
        return;
    }
    pauseButton(this, ui->btn_cut);
}

// The correction is worked out inside the record update, so it starts from the record that is
// stored. Two results come back: whether the record was stored, and through gear what the
// correction itself did.
void TrelvoPrinterClassic::onBtnF2GearSaveClicked()
{
    pauseButton(this, ui->pushButton_21);
    const double stepError = ui->doubleSpinBox_stepCorrect_2->value();
    const int material = ui->comboBox_16->currentIndex();
    const unsigned selected = m_workingMaterial;
    GearCorrection::Result gear = GearCorrection::Result::Done;
    const ConfigRecordEdit::Result stored = updatePrinterConfig(
        [&](TL_PRINTER_CONFIG &record) {
            // Only BadMaterial makes the lambda return false. Skipped still returns true, so the
            // update goes on and the reason is logged afterwards.
            gear = GearCorrection::onConfirm(record, selected, material, stepError);
            return gear != GearCorrection::Result::BadMaterial;
        },
        "gear correction");
    // gear starts as Done and changes only in the lambda, so a store that failed for another
    // reason is not logged as a bad material. The typed step error stays in its box on this path.
    if (stored != ConfigRecordEdit::Stored) {
        if (gear == GearCorrection::Result::BadMaterial)
            XLOG_WARN(QStringLiteral("Gear correction refused: material %1 or %2 is not M1..M3")
                          .arg(material)
                          .arg(selected));
        return;
    }
    if (gear == GearCorrection::Result::Skipped)
        XLOG_WARN(QStringLiteral("Step correction not applied: the heads' nozzle count is 0"));
    // The stored gear is shown from m_config with four decimals. The step error then goes back to
    // 0, so that the next click does not correct by the same error twice.
    ui->lineEdit_12->setText(QString::number(m_config.stMotorSpeedConfig.stYMotorSpeedConfig.fGear, 'f', 4));
    ui->doubleSpinBox_stepCorrect_2->setValue(0);
}

// True only when the board has switched. Only a refusal opens the dialog here; a switch held back
// by a firmware update returns false without one.
bool TrelvoPrinterClassic::onBtnFlashClicked()
{
    const FlashSwitch::Outcome out = toggleFlash("Flash switch");
    if (out.result == FlashSwitch::Result::Refused)
        TLDialog::showMessage(translate("error"),
                              translate("The board refused to switch the flash spraying (code %1).").arg(out.code),
                              translate("Yes"), false, QString(), false, 0);
    return out.result == FlashSwitch::Result::Switched;
}

// The same switch as the button's, but with no refusal dialog: the caller learns from the return
// value alone, where held and refused are both false.
bool TrelvoPrinterClassic::flashByPeer()
{
    return toggleFlash("Remote flash").result == FlashSwitch::Result::Switched;
}

FlashSwitch::Outcome TrelvoPrinterClassic::toggleFlash(const char *refused)
{
    // The board switches nothing while it writes its firmware.
    if (m_engineerSetWidget && m_engineerSetWidget->firmwareUpdateHolds(refused)) {
        FlashSwitch::Outcome held;
        held.result = FlashSwitch::Result::Held;
        return held;
    }
    const FlashSwitch::Outcome out = FlashSwitch::toggle(m_deviceHandle.load(), &m_config);
    // When the outcome does not know the board's state, m_isFlashOn keeps its last value.
    if (out.known)
        m_isFlashOn = out.spraying;
    if (out.known && !out.spraying)
        m_lastFunctionStatus = kForceRefresh;
    // Apart from the result: the board may have switched although the configuration was not kept,
    // so the failure is told and the outcome still goes back unchanged.
    if (out.notKept)
        tellConfigStoreFailure(ConfigRecordEdit::StoredNotKept);
    return out;
}

bool TrelvoPrinterClassic::onBtnHeadStatusClicked()
{
    const qint64 handle = m_deviceHandle.load();
    if (!DeviceCommand::isValid(handle) || DeviceCommand::functionStatus(handle) != 0)
        return false;
    return printTestFile(kNozzleCheckChart, true);
}

bool TrelvoPrinterClassic::onBtnPrintPauseClicked()
{
    if (!DeviceCommand::isValid(m_deviceHandle.load()))
        return false;
    const unsigned status = DeviceCommand::functionStatus(m_deviceHandle.load());
    // The button knows two actions only: whatever the rule answers other than Pause is passed on
    // as continue. A request by command can also come to nothing, see pauseByRequest.
    return requestPause(PauseRule::forButton(status) == PauseRule::Action::Pause);
}

bool TrelvoPrinterClassic::pauseByRequest(const QString &command)
{
    if (!DeviceCommand::isValid(m_deviceHandle.load()))
        return false;
    const unsigned status = DeviceCommand::functionStatus(m_deviceHandle.load());
    const PauseRule::Action action = PauseRule::forRequest(command, status);
    // The command does not suit the present status. The log gives the status in hexadecimal, so 16
    // reads 0x10.
    if (action == PauseRule::Action::None) {
        XLOG_INFO(QStringLiteral("%1 ignored: device status 0x%2").arg(command).arg(status, 0, 16));
        return false;
    }
    return requestPause(action == PauseRule::Action::Pause);
}

// The buttons go off and the timer is armed before the action starts, so they are worked out again
// even when startPauseAction fails. The return value is that of the start, not of the device
// having reached the new state.
bool TrelvoPrinterClassic::requestPause(bool pause)
{
    skipNextActionTick();
    setDeviceButtonsEnabled(false);
    // The action tick re-evaluates the buttons by the device's real state.
    QTimer::singleShot(settingsRuntime().pauseRefreshMs, this, [this] { m_lastFunctionStatus = kForceRefresh; });
    return startPauseAction(pause);
}

void TrelvoPrinterClassic::onBtnImagePreviewPathClicked()
{
    const QString folder = QFileDialog::getExistingDirectory(
        nullptr, translate("Preview path"), QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
        QFileDialog::ShowDirsOnly);
    // A cancelled dialog returns an empty string, which leaves the folder as it is.
    if (!folder.isEmpty())
        setImagePreviewFolder(folder);
}

bool TrelvoPrinterClassic::setImagePreviewFolder(const QString &folder)
{
    // The record's field holds 259 bytes of GBK: a longer path is refused,
    // never cut (a cut path names another folder).
    const std::optional<std::string> gbk = trelvo::text::toGbkChecked(folder);
    // The size is counted in GBK bytes, where a Chinese character takes two, and ">=" keeps one
    // byte for the closing zero: 259 bytes pass, 260 do not. An empty optional, a path the
    // conversion did not accept, is refused the same way.
    if (!gbk || gbk->size() >= sizeof m_config.stCommonConfig.sImagePreviewPath) {
        XLOG_WARN(QStringLiteral("Task folder refused, its path does not fit the configuration: ") + folder);
        showSettingsMessage("warning", "The folder's path is too long for the configuration.");
        return false;
    }
    ui->lineEdit_48->setText(folder);
    return updatePrinterConfig(
               [&gbk](TL_PRINTER_CONFIG &record) {
                   char *field = record.stCommonConfig.sImagePreviewPath;
                   // The copy below brings no closing zero of its own. Clearing the whole field
                   // first supplies it and removes the tail of a longer earlier path.
                   std::memset(field, 0, sizeof record.stCommonConfig.sImagePreviewPath);
                   std::memcpy(field, gbk->data(), gbk->size());
                   return true;
               },
               "task folder") == ConfigRecordEdit::Stored;
}
