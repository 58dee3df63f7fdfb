// The board test page: 24 V outputs, 5 V outputs and input levels, the
// flash-spray test, registers, the data-speed test and the firmware update.
#include "EngineerSetWidget.h"

#include "BoardOutputs.h"
#include "DeviceCommand.h"
#include "EngineerTexts.h"
#include "FlashSprayTest.h"
#include "RegisterText.h"
#include "XLogger.h"
#include "ui_EngineerSetWidget.h"

#include <QCheckBox>
#include <QProgressBar>

#include <cmath>

namespace {

// Bit i of value drives button i, so the order of the list is the order of the register's bits:
// value 0x5 checks the first and third buttons and unchecks the others. A null entry is skipped
// but still uses up its bit, so the buttons after it keep their positions. setChecked emits no
// clicked signal, so showing a state does not run the click handlers.
void setBits(const QList<QPushButton *> &buttons, quint32 value)
{
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i])
            buttons[i]->setChecked((value >> i) & 1u);
}

} // namespace

// Call this once, after the form is built and m_statusTimer exists: a second call would connect
// every signal again and run each handler twice per click.
void EngineerSetWidget::wireBoardTest()
{
    // The buttons are found by name, from btn_24v_1 up to kCount, and a number without a button is
    // skipped. The lambda copies n, so each button keeps its own output number after the loop
    // ends.
    for (int n = 1; n <= BoardOutputs::kCount; ++n)
        if (auto *b = ui->widget_4->findChild<QPushButton *>(QStringLiteral("btn_24v_%1").arg(n)))
            connect(b, &QPushButton::clicked, this, [this, n] { toggle24V(n); });
    connect(ui->btn_on, &QPushButton::clicked, this, &EngineerSetWidget::onBtn24VOutOpenAllClicked);
    connect(ui->btn_off, &QPushButton::clicked, this, &EngineerSetWidget::onBtn24VOutCloseAllClicked);
    for (QPushButton *b : ui->widget_5->findChildren<QPushButton *>())
        connect(b, &QPushButton::clicked, this, &EngineerSetWidget::onBtn5VOut_H04Clicked);
    // The name prefix decides which group of levels a click reads again. These buttons are
    // indicators: neither handler writes to the board. A button with another prefix gets no
    // connection here.
    for (QPushButton *b : ui->groupBox_boardIO->findChildren<QPushButton *>()) {
        if (b->objectName().startsWith(QLatin1String("btn_MBL_")))
            connect(b, &QPushButton::clicked, this, &EngineerSetWidget::ShowMotorLevel);
        else if (b->objectName().startsWith(QLatin1String("btn_HBL_")))
            connect(b, &QPushButton::clicked, this, &EngineerSetWidget::ShowMBIOState);
    }
    connect(ui->btn_flashTest, &QPushButton::clicked, this, &EngineerSetWidget::onBtnFlashTestClicked);
    connect(ui->btn_read, &QPushButton::clicked, this, &EngineerSetWidget::onBtnReadRegisterClicked);
    connect(ui->btn_write, &QPushButton::clicked, this, &EngineerSetWidget::onBtnWriteRegisterClicked);
    connect(ui->btn_mainBoardUpdata, &QPushButton::clicked, this, &EngineerSetWidget::onBtnMainBoardUpdateClicked);
    connect(ui->btn_headBoardUpdata, &QPushButton::clicked, this, &EngineerSetWidget::onBtnHeadBoardUpdateClicked);
    connect(ui->btn_stop, &QPushButton::clicked, this, &EngineerSetWidget::onBtnStopBoardUpdateClicked);
    connect(&m_rwFlashTimer, &QTimer::timeout, this, &EngineerSetWidget::onRWFlashTimeOut);
    connect(ui->btn_startTest, &QPushButton::clicked, this, &EngineerSetWidget::onBtnSpeedTestClicked);
    connect(&m_speedTimer, &QTimer::timeout, this, &EngineerSetWidget::onSpeedTimeOut);
    connect(m_statusTimer, &QTimer::timeout, this, &EngineerSetWidget::onShowBtnTimeOut);
    // The 24 V buttons start from the word the board reports. When there is none, they keep the
    // state the form gave them.
    if (const std::optional<quint32> word = BoardOutputs::read(m_deviceHandle))
        show24VSwitch(*word);
    m_statusTimer->start();
}

// Output numbers start at 1, as in the button names, and isOn takes that number, not a bit index.
void EngineerSetWidget::show24VSwitch(quint32 word)
{
    for (int n = 1; n <= BoardOutputs::kCount; ++n)
        if (auto *b = ui->widget_4->findChild<QPushButton *>(QStringLiteral("btn_24v_%1").arg(n)))
            b->setChecked(BoardOutputs::isOn(word, n));
}

// The button follows the board: the state read back after the switch, or
// the state the click gave it when the board could not be read first.
void EngineerSetWidget::toggle24V(int output)
{
    const std::optional<quint32> word = BoardOutputs::toggle(m_deviceHandle, output);
    if (word)
        show24VSwitch(*word);
}

void EngineerSetWidget::onBtn24VOutOpenAllClicked()
{
    // The buttons are redrawn from the word that setAll returns, not from the request. Without a
    // word they stay as they are.
    if (const std::optional<quint32> word = BoardOutputs::setAll(m_deviceHandle, true))
        show24VSwitch(*word);
}

void EngineerSetWidget::onBtn24VOutCloseAllClicked()
{
    if (const std::optional<quint32> word = BoardOutputs::setAll(m_deviceHandle, false))
        show24VSwitch(*word);
}

void EngineerSetWidget::onBtn5VOut_H04Clicked()
{
    Show5V();
}

// Each register fills one row from its four lowest bits, so 0x9 checks the first and fourth
// buttons of a row. The register TL_REG_INK_LEVEL also feeds the second group in ShowMBIOState, so
// btn_5v_O1 and btn_HBL_K show the same bit.
void EngineerSetWidget::Show5V()
{
    unsigned short value = 0;
    tlReadUint16(m_deviceHandle, TL_REG_INK_LEVEL, &value);
    setBits({ui->btn_5v_O1, ui->btn_5v_O2, ui->btn_5v_O3, ui->btn_5v_O4}, value);
    tlReadUint16(m_deviceHandle, TL_REG_5V_OUT, &value);
    setBits({ui->btn_5v_HO1, ui->btn_5v_HO2, ui->btn_5v_HO3, ui->btn_5v_HO4}, value);
}

// Unlike the bit registers, this state comes as one byte per level, and any value but zero counts
// as on. The order of the list must match the order of the bytes. The loop reads one byte for each
// of the eleven buttons, so TL_IO_STATE_BYTES must not be less than eleven.
void EngineerSetWidget::ShowMotorLevel()
{
    if (!DeviceCommand::isValid(m_deviceHandle))
        return;
    unsigned char bytes[TL_IO_STATE_BYTES] = {};
    tlMBGetIOState(m_deviceHandle, bytes);
    const QList<QPushButton *> levels = {ui->btn_MBL_XO, ui->btn_MBL_XE, ui->btn_MBL_YO, ui->btn_MBL_YE,
                                         ui->btn_MBL_ZO, ui->btn_MBL_ZE, ui->btn_MBL_M,  ui->btn_MBL_P,
                                         ui->btn_MBL_IC, ui->btn_MBL_SI, ui->btn_MBL_Ip};
    for (int i = 0; i < levels.size(); ++i)
        levels[i]->setChecked(bytes[i] != 0);
}

// Two registers fill this group: eight buttons from the head levels, nine from the ink levels. The
// ninth, btn_HBL_RS, is bit 8 (0x100), so the ink value needs the full 16-bit read and would lose
// that button in a byte.
void EngineerSetWidget::ShowMBIOState()
{
    if (!DeviceCommand::isValid(m_deviceHandle))
        return;
    unsigned short value = 0;
    tlReadUint16(m_deviceHandle, TL_REG_HEAD_LEVELS, &value);
    setBits({ui->btn_HBL_HM, ui->btn_HBL_HAX, ui->btn_HBL_HBX, ui->btn_HBL_HXO, ui->btn_HBL_HXE, ui->btn_HBL_HZO,
             ui->btn_HBL_HZE, ui->btn_HBL_DBX},
            value);
    tlReadUint16(m_deviceHandle, TL_REG_INK_LEVEL, &value);
    setBits({ui->btn_HBL_K, ui->btn_HBL_C, ui->btn_HBL_M, ui->btn_HBL_Y, ui->btn_HBL_LK, ui->btn_HBL_LC,
             ui->btn_HBL_LM, ui->btn_HBL_LY, ui->btn_HBL_RS},
            value);
}

// Each tick of m_statusTimer reads the inputs and the 5 V states again. The 24 V buttons are not
// part of it; they are redrawn after a switch.
void EngineerSetWidget::onShowBtnTimeOut()
{
    Show5V();
    ShowMotorLevel();
    ShowMBIOState();
}

void EngineerSetWidget::onBtnFlashTestClicked()
{
    FlashSprayTest::start(m_deviceHandle, selectedDevice().address);
}

void EngineerSetWidget::onBtnReadRegisterClicked()
{
    if (!DeviceCommand::isValid(m_deviceHandle))
        return;
    const std::optional<quint16> address = RegisterText::parse(ui->lineEdit_address->text());
    if (!address)
        return showMessage("warning", EngineerTexts::translate("Enter a register address of one to four hex digits."));
    // The parsed address is written back in the standard format, so the field shows exactly which
    // register the values below belong to.
    ui->lineEdit_address->setText(RegisterText::format(*address));
    int result = 0;
    if (ui->checkBox_twoRegister->isChecked()) {
        unsigned value = 0;
        result = tlReadUint(m_deviceHandle, *address, &value);
        if (result == 0) {
            // The low half goes to the first field and the high half to the second: 0x12345678
            // shows as 5678 and 1234. The write handler joins them in the same order.
            ui->lineEdit_data_1->setText(RegisterText::format(value & 0xFFFFu));
            ui->lineEdit_data_2->setText(RegisterText::format(value >> 16));
        }
    } else {
        unsigned short value = 0;
        result = tlReadUint16(m_deviceHandle, *address, &value);
        if (result == 0) {
            ui->lineEdit_data_1->setText(RegisterText::format(value));
            // A single read has no high half, so one left from an earlier double read must not
            // stay beside the new value.
            ui->lineEdit_data_2->clear();
        }
    }
    // After a failed read both fields are emptied, so that old data is not taken for the content
    // of this address.
    if (result != 0) {
        XLOG_ERROR(QStringLiteral("Failed to read register %1 (%2)").arg(RegisterText::format(*address)).arg(result));
        ui->lineEdit_data_1->clear();
        ui->lineEdit_data_2->clear();
    }
}

void EngineerSetWidget::onBtnWriteRegisterClicked()
{
    const bool two = ui->checkBox_twoRegister->isChecked();
    const std::optional<quint16> address = RegisterText::parse(ui->lineEdit_address->text());
    const std::optional<quint16> low = RegisterText::parse(ui->lineEdit_data_1->text());
    // With a single register the high half is a fixed 0 and the second field is not parsed, so
    // whatever text it holds cannot block the write.
    const std::optional<quint16> high = two ? RegisterText::parse(ui->lineEdit_data_2->text()) : quint16(0);
    if (!address || !low || !high)
        return showMessage("warning",
                           EngineerTexts::translate("Enter the address and the data as one to four hex digits."));
    ui->lineEdit_address->setText(RegisterText::format(*address));
    ui->lineEdit_data_1->setText(RegisterText::format(*low));
    if (two)
        ui->lineEdit_data_2->setText(RegisterText::format(*high));
    // Low 0x5678 and high 0x1234 give 0x12345678. The cast comes before the shift because a
    // quint16 would be promoted to a signed int, which a high half of 0x8000 or more would
    // overflow. For a single register the value equals the low half, so the log text below suits
    // both cases.
    const unsigned value = *low + (unsigned(*high) << 16);
    int result = 0;
    if (two) {
        result = tlWriteUint(m_deviceHandle, *address, &value);
    } else {
        const unsigned short v16 = *low;
        result = tlWriteUint16(m_deviceHandle, *address, &v16);
    }
    const QString what = QStringLiteral("%1 %2 on board %3")
                             .arg(*address, 0, 16)
                             .arg(value, 0, 16)
                             .arg(selectedDevice().address);
    if (result == 0)
        XLOG_INFO(QStringLiteral("Write register successfully :") + what);
    else
        XLOG_ERROR(QStringLiteral("Failed to write register %1 (%2)").arg(what).arg(result));
}

void EngineerSetWidget::onBtnMainBoardUpdateClicked()
{
    startFirmwareUpdate(true);
}

void EngineerSetWidget::onBtnHeadBoardUpdateClicked()
{
    startFirmwareUpdate(false);
}

// Both update buttons end up here, and mainBoard tells which image is sent. The hold is asked only
// after a file is chosen, because the machine's state can change while the dialog is open; a
// cancelled dialog does not ask it at all. m_startHeld may be unset, and then nothing holds the
// start.
void EngineerSetWidget::startFirmwareUpdate(bool mainBoard)
{
    const QString path = m_fileDialogs.openFile(nullptr, EngineerTexts::translate("Select File"), QString(),
                                                EngineerTexts::translate("Bin Files (*.bin)"));
    if (path.isEmpty() || (m_startHeld && m_startHeld("Firmware update")))
        return;
    int code = 0;
    const FirmwareUpdate::Start start = m_firmware.start(m_deviceHandle, selectedDevice().address, mainBoard, path, &code);
    // From here the timer follows the transfer through onRWFlashTimeOut. The widget states set
    // here are undone by endFirmwareUpdate, so a control locked in this branch must be released
    // there too.
    if (start == FirmwareUpdate::Start::Started) {
        ui->btn_mainBoardUpdata->setEnabled(false);
        ui->btn_headBoardUpdata->setEnabled(false);
        ui->btn_stop->setEnabled(true);
        ui->label_295->setText(path);
        ui->label_296->setText(selectedDevice().address);
        ui->progressBar->setValue(0);
        m_rwFlashTimer.start();
        return;
    }
    // Nothing was sent: the buttons stay as they were and the operator learns why.
    const char *why = nullptr;
    switch (start) {
    case FirmwareUpdate::Start::Busy:
        why = QT_TRANSLATE_NOOP("EngineerSetWidget", "The device is busy, please try again later.");
        break;
    case FirmwareUpdate::Start::Empty:
        why = QT_TRANSLATE_NOOP("EngineerSetWidget", "The firmware file is empty.");
        break;
    case FirmwareUpdate::Start::TooLarge:
        why = QT_TRANSLATE_NOOP("EngineerSetWidget", "The firmware file is larger than the board's flash.");
        break;
    case FirmwareUpdate::Start::Unreadable:
        why = QT_TRANSLATE_NOOP("EngineerSetWidget", "The firmware file cannot be read.");
        break;
    // Any other result is explained by the device code that start filled in. Returning here also
    // ensures that why is not null when it is translated below.
    default:
        return showDeviceResult(code);
    }
    showMessage("warning", EngineerTexts::translate(why));
}

// This undoes the button and timer changes of a started update. The labels and the progress bar
// are left to the caller, since each ending shows them differently.
void EngineerSetWidget::endFirmwareUpdate()
{
    m_rwFlashTimer.stop();
    ui->btn_mainBoardUpdata->setEnabled(true);
    ui->btn_headBoardUpdata->setEnabled(true);
    ui->btn_stop->setEnabled(false);
}

// Runs on each timer tick and also directly from firmwareUpdateRunning. Every result except
// Running calls endFirmwareUpdate before any message, so the timer is already stopped while the
// operator reads it.
void EngineerSetWidget::onRWFlashTimeOut()
{
    double percent = 0;
    switch (m_firmware.poll(&percent)) {
    case FirmwareUpdate::Progress::Idle:
        return endFirmwareUpdate();
    case FirmwareUpdate::Progress::Failed:
        endFirmwareUpdate();
        return showMessage("information", EngineerTexts::translate("Upgrade failed. Please upgrade again."));
    case FirmwareUpdate::Progress::EndedShort:
        // The board ended the transfer without the whole image: a failed update.
        endFirmwareUpdate();
        // The bar stays where the transfer broke off. The cast drops the fraction, so 99.7 shows
        // as 99 and a short transfer is not rounded up to 100.
        ui->progressBar->setValue(int(percent));
        return showMessage("information",
                           EngineerTexts::translate("Upgrade failed: the board ended the transfer at %1 %. Please "
                                                    "upgrade again.")
                               .arg(int(percent)));
    case FirmwareUpdate::Progress::Done:
        endFirmwareUpdate();
        ui->label_295->clear();
        ui->label_296->clear();
        ui->progressBar->setValue(0);
        return showMessage("information", EngineerTexts::translate("Upgrade successful !"));
    case FirmwareUpdate::Progress::Running:
        ui->label_296->setText(selectedDevice().address);
        ui->progressBar->setValue(int(percent));
        return;
    }
}

void EngineerSetWidget::onBtnStopBoardUpdateClicked()
{
    // A transfer the board has ended meanwhile is told as it ended, not as stopped.
    if (!firmwareUpdateRunning())
        return;
    m_firmware.stop();
    endFirmwareUpdate();
    ui->progressBar->setValue(0);
    showMessage("information", EngineerTexts::translate("Upgrade stopped."));
}

// This is more than a query: the poll may find that the transfer has ended, reset the buttons and
// show the closing message. That is why isRunning is asked again afterwards instead of reusing the
// first answer.
bool EngineerSetWidget::firmwareUpdateRunning()
{
    if (m_firmware.isRunning())
        onRWFlashTimeOut();
    return m_firmware.isRunning();
}

// Also polls before answering, but changes no widgets and shows no message itself, unlike
// firmwareUpdateRunning. Null is passed because the percentage is not needed.
bool EngineerSetWidget::firmwareTransferOnBoard()
{
    // The transfer's end is logged as it ended.
    m_firmware.poll(nullptr);
    return m_firmware.isRunning();
}

// Holds the untranslated source text; the macro only marks it for the translation tools. It has to
// go through translate when it is shown.
const char *const EngineerSetWidget::kFirmwareUpdateInProgress =
    QT_TRANSLATE_NOOP("EngineerSetWidget", "A firmware update is in progress! Wait for it to end or stop it first.");

// True means the caller must give up its action; the operator has already been told. The refused
// text names that action in the log only. As the check polls first, an update that has just ended
// does not hold anything.
bool EngineerSetWidget::firmwareUpdateHolds(const char *refused)
{
    if (!firmwareUpdateRunning())
        return false;
    XLOG_WARN(QStringLiteral("%1 refused: a firmware update is in progress").arg(QLatin1String(refused)));
    showMessage("warning", EngineerTexts::translate(kFirmwareUpdateInProgress));
    return true;
}

void EngineerSetWidget::onBtnSpeedTestClicked()
{
    if (m_speedTestRunning) {
        stopSpeedTest();
        return;
    }
    // The board must accept test mode before the page changes. On a refusal the timer, the button
    // text and the flag stay as they were, and the next click tries again.
    const int result = tlSetBoardTestEn(m_deviceHandle, true);
    if (result != 0)
        return showDeviceResult(result);
    // Clears the figures of the previous run, which would otherwise stand until the first
    // successful tick.
    for (QLineEdit *e : {ui->lineEdit_5, ui->lineEdit_6, ui->lineEdit_7, ui->lineEdit_8, ui->lineEdit_9})
        e->setText(QStringLiteral("0"));
    ui->btn_startTest->setText(EngineerTexts::translate("Stop Test"));
    m_speedTimer.start();
    m_speedTestRunning = true;
}

void EngineerSetWidget::stopSpeedTest()
{
    // Polling stops before test mode is switched off, so no tick asks for the state of a test that
    // is being ended.
    m_speedTimer.stop();
    if (tlSetBoardTestEn(m_deviceHandle, false) == 0)
        ui->btn_startTest->setText(EngineerTexts::translate("Start Test"));
    m_speedTestRunning = false;
}

void EngineerSetWidget::onSpeedTimeOut()
{
    double speed = 0;
    int packets = 0, board = 0, ddr = 0, fibre = 0;
    // A failed read leaves the last figures in place and the timer running, so the next tick
    // simply tries again.
    if (tlGetBoardTestState(m_deviceHandle, &speed, &packets, &board, &ddr, &fibre) != 0)
        return;
    ui->lineEdit_5->setText(QString::asprintf("%.02f", speed));
    ui->lineEdit_6->setText(QString::number(packets));
    ui->lineEdit_7->setText(QString::number(board));
    ui->lineEdit_8->setText(QString::number(ddr));
    ui->lineEdit_9->setText(QString::number(fibre));
}
