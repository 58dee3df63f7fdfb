// The motor tabs' calibration groups and the UV page: raster and gear
// rates, pulses per millimetre, the feed's test prints and step correction,
// the lamp positions, lamp tests and the test chart.
#include "EngineerSetWidget.h"

#include "ConfigRecordEdit.h"
#include "DeviceCommand.h"
#include "EngineerTexts.h"
#include "MotorCalibration.h"
#include "MotorEntry.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "UvLampControl.h"
#include "ui_EngineerSetWidget.h"

#include <QComboBox>

#include <memory>

namespace {

// The number the UV page's test chart goes to the print road with.
constexpr uint kUvTestChart = 40012;

} // namespace

// Call once, after the ui has been built: a second call would connect each slot again and one
// click would then run it twice.
void EngineerSetWidget::wireCalibration()
{
    connect(ui->btn_xCalculate, &QPushButton::clicked, this, &EngineerSetWidget::onBtnXCalculateClicked);
    connect(ui->btn_XMotorAutoCalculation, &QPushButton::clicked, this,
            &EngineerSetWidget::onBtnXMotorAutoCalculationClicked);
    // onBtnXMotorAutoCalculationClicked starts this timer for a raster configuration, and the slot
    // itself stops it once the measurement has finished.
    connect(&m_xGearRateTimer, &QTimer::timeout, this, &EngineerSetWidget::onXGearRateTimeOut);
    connect(ui->pushButton_11, &QPushButton::clicked, this, &EngineerSetWidget::onYComputeBtnClicked);
    connect(ui->pushButton_14, &QPushButton::clicked, this, &EngineerSetWidget::onY2ComputeBtnClicked);
    connect(ui->pushButton_24, &QPushButton::clicked, this, &EngineerSetWidget::onZComputeBtnClicked);
    connect(ui->pushButton_10, &QPushButton::clicked, this, &EngineerSetWidget::onYPrintTestPic);
    connect(ui->pushButton_13, &QPushButton::clicked, this, &EngineerSetWidget::onY2PrintTestPic);
    // currentIndexChanged has more than one overload in Qt 5, so QOverload picks the one that
    // passes the index. The index is what selects the correction's column.
    connect(ui->comboBox_74, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &EngineerSetWidget::onMotorCompensationChanged);
    connect(ui->pushButton_28, &QPushButton::clicked, this, &EngineerSetWidget::onYCompensationBtnClicked);
    connect(ui->pushButton_39, &QPushButton::clicked, this, &EngineerSetWidget::onYMotorCompensatorClicked);

    connect(ui->btn_uvStartPoint, &QPushButton::clicked, this, &EngineerSetWidget::onBtnUVStartPointClicked);
    connect(ui->btn_uvEndFile, &QPushButton::clicked, this, &EngineerSetWidget::onBtnUVEndPointClicked);
    connect(ui->pushButton_34, &QPushButton::clicked, this, &EngineerSetWidget::onTestLeftUVBtnClicked);
    connect(ui->pushButton_38, &QPushButton::clicked, this, &EngineerSetWidget::onTestRightUVBtnClicked);
    connect(ui->btn_printUVTestFile, &QPushButton::clicked, this, &EngineerSetWidget::onBtnUVTestFileClicked);
}

// Works out the raster rate from the distance the motor was told to move and the distance really
// measured. A refused distance changes neither the field nor the device.
void EngineerSetWidget::onBtnXCalculateClicked()
{
    const std::optional<double> rate = MotorCalibration::rasterRate(
        MotorEntry::millimetres(ui->lineEdit_label_XMotorMoveDistance->text()),
        MotorEntry::millimetres(ui->lineEdit_XMotorRealMoveDistance->text()));
    if (!rate)
        return showMessage("information",
                           EngineerTexts::translate("The moving distance cannot be less than 0.1, please reset."));
    // The field shows six significant digits while the device gets the full double: 1.23456789 is
    // shown as 1.23457 and sent unrounded.
    ui->lineEdit_XMotorRasterRate->setText(QString::number(*rate, 'g', 6));
    tlSetXMotoCodeGear(m_deviceHandle, *rate);
}

// Starts the device's own gear rate measurement. True means that the command was accepted, not
// that a rate is known; with a raster the rate arrives later through onXGearRateTimeOut.
bool EngineerSetWidget::onBtnXMotorAutoCalculationClicked()
{
    // A raster position other than 0 selects the polled way. The handle is checked beforehand only
    // without a raster; otherwise the result of the command itself decides.
    const bool raster = m_config->stBoardConfig.stRasterCfgInfo.nXRasterPos != 0;
    if (!raster && !DeviceCommand::isValid(m_deviceHandle))
        return false;
    const int result =
        tlXMotorGearRate(m_deviceHandle, MotorEntry::millimetres(ui->lineEdit_label_XMotorMoveDistance->text()));
    if (result != 0) {
        showDeviceResult(result);
        return false;
    }
    // Started after the command was accepted, so that a refused command leaves no timer polling
    // for a result.
    if (raster)
        m_xGearRateTimer.start();
    m_xStateTimer.start();
    return true;
}

// Polls the measurement at each tick. Until the device reports 1, both timers keep running and the
// field keeps its text.
void EngineerSetWidget::onXGearRateTimeOut()
{
    // Starts at 0, so a query that writes nothing counts as not finished and is simply repeated at
    // the next tick.
    int finished = 0;
    tlGetActionStop(m_deviceHandle, TL_ACTION_X_GEAR_RATE, &finished);
    if (finished != 1)
        return;
    double value = 0;
    tlGetActionStatus(m_deviceHandle, TL_STATUS_ID_GEAR_RATE, &value);
    // Four decimals: a value of 12.34567 is shown as 12.3457.
    ui->lineEdit_XMotorGeraRate->setText(QString::number(value, 'f', 4));
    m_xGearRateTimer.stop();
    m_xStateTimer.stop();
}

// Shared by the Y, Y2 and Z buttons. The result field is input and output at once: its present
// pulses per millimetre are read, corrected by the two distances and overwritten. A second click
// therefore starts from the value the first one wrote, already rounded to four decimals. On a
// refused distance the field stays as it was.
void EngineerSetWidget::computePulsesPerMM(QLineEdit *commanded, QLineEdit *measured, QLineEdit *result)
{
    const std::optional<double> g = MotorCalibration::pulsesPerMM(MotorEntry::millimetres(result->text()),
                                                                  MotorEntry::millimetres(commanded->text()),
                                                                  MotorEntry::millimetres(measured->text()));
    if (!g)
        return showMessage("warning",
                           EngineerTexts::translate("The moving distance cannot be less than 0.001, please retest."));
    result->setText(QString::number(*g, 'f', 4));
}

void EngineerSetWidget::onYComputeBtnClicked()
{
    // The commanded distance is the field onYPrintTestPic prints from, so the length of the test
    // print serves directly as the commanded one.
    computePulsesPerMM(ui->lineEdit_24, ui->lineEdit_30, ui->lineEdit_31);
}
void EngineerSetWidget::onY2ComputeBtnClicked()
{
    // The same pairing as for Y: lineEdit_32 is also the length onY2PrintTestPic prints.
    computePulsesPerMM(ui->lineEdit_32, ui->lineEdit_33, ui->lineEdit_34);
}
void EngineerSetWidget::onZComputeBtnClicked()
{
    computePulsesPerMM(ui->lineEdit_46, ui->lineEdit_55, ui->lineEdit_56);
}

// Prints a feed test of the length in the field; true only if the print was sent with result 0. A
// length that testLength refuses is reported like a device error, and nothing is sent.
bool EngineerSetWidget::printFeedTest(quint32 type, QLineEdit *lengthField)
{
    const std::optional<quint32> length = MotorCalibration::testLength(lengthField->text());
    if (!length) {
        showDeviceResult(TL_ERR_OUT_OF_BOUNDS);
        return false;
    }
    // Written back before printing, so that the field shows the whole number really sent.
    // computePulsesPerMM later reads this same field as the commanded distance.
    lengthField->setText(QString::number(*length));
    const int result =
        MotorCalibration::sendTestPrint(m_deviceHandle, MotorCalibration::testPrintTask(type, *length, *length, *m_config));
    if (result != 0)
        showDeviceResult(result);
    return result == 0;
}

bool EngineerSetWidget::onYPrintTestPic()
{
    return printFeedTest(MotorCalibration::YTest, ui->lineEdit_24);
}
bool EngineerSetWidget::onY2PrintTestPic()
{
    return printFeedTest(MotorCalibration::Y2Test, ui->lineEdit_32);
}

// Shows the correction of the newly chosen column. The record is read afresh through the device
// handle instead of being taken from m_config; if that fails, the field keeps the previous
// column's text.
void EngineerSetWidget::onMotorCompensationChanged(int index)
{
    // The record is held on the heap, which keeps it off the stack, and is released on each way
    // out.
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    if (!ConfigRecordEdit::read(m_deviceHandle, record.get(), "step correction"))
        return;
    showStepCorrection(*record, index);
}

void EngineerSetWidget::showStepCorrection(const TL_PRINTER_CONFIG &record, int column)
{
    const double *cell = MotorCalibration::correctionCell(record, column);
    // A column without a cell gives a null pointer. It counts as correction 0, so the field shows
    // what correctedLength makes of 0.
    const double k = cell ? *cell : 0;
    ui->lineEdit_125->setText(QString::number(MotorCalibration::correctedLength(k), 'f', 4));
}

void EngineerSetWidget::onYCompensationBtnClicked()
{
    const double length = MotorEntry::millimetres(ui->lineEdit_125->text());
    // Only whether the length is acceptable matters here; the correction worked out is dropped,
    // and storeStepCorrection gets the length itself.
    if (!MotorCalibration::stepCorrection(length))
        return showMessage("warning",
                           EngineerTexts::translate("The moving distance cannot be less than 0.001, please retest."));
    // Success is silent, the other outcomes each lead to a message. There is no default branch, so
    // a compiler that warns about unhandled values can point out a new outcome.
    switch (MotorCalibration::storeStepCorrection(m_deviceHandle, ui->comboBox_74->currentIndex(), length)) {
    case ConfigRecordEdit::Stored:
        return;
    case ConfigRecordEdit::Refused:
        return showMessage("warning", EngineerTexts::translate("The selected material has no step correction."));
    case ConfigRecordEdit::ReadFailed:
    case ConfigRecordEdit::StoreFailed:
        return showMessage("warning", EngineerTexts::translate("The step correction could not be stored."));
    case ConfigRecordEdit::StoredNotKept:
        return showMessage("warning", EngineerTexts::settingsNotWritten(EngineerTexts::kBoardCopyNotMarked, appDir()));
    }
}

void EngineerSetWidget::onYMotorCompensatorClicked()
{
    // The box serves twice: its index selects the correction's column, its text gives the length
    // of the test print.
    const double v = MotorEntry::millimetres(ui->comboBox_74->currentText());
    // The task takes the length as a whole number and as a double: a v of 12.5 goes in as 12 and
    // as 12.5.
    const int result = MotorCalibration::sendTestPrint(
        m_deviceHandle, MotorCalibration::testPrintTask(MotorCalibration::YTest, quint32(v), v, *m_config));
    if (result != 0)
        showDeviceResult(result);
}

// Takes the present X position as the start point, which onBtnUVEndPointClicked measures from.
// Without a position nothing changes.
void EngineerSetWidget::onBtnUVStartPointClicked()
{
    const std::optional<double> x = UvLampControl::xPosition(m_deviceHandle);
    if (!x)
        return;
    // Kept before the record is read, so the end point can still be measured when that read fails
    // and the left distance is not shown.
    m_uvStartXPos = *x;
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    if (!ConfigRecordEdit::read(m_deviceHandle, record.get(), "UV start point"))
        return;
    ui->lineEdit_77->setText(QString::number(UvLampControl::leftDistance(*record, *x), 'f', 2));
}

// Needs the start point taken first, since the distance is worked out between the present position
// and m_uvStartXPos.
void EngineerSetWidget::onBtnUVEndPointClicked()
{
    const std::optional<double> x = UvLampControl::xPosition(m_deviceHandle);
    if (x)
        ui->lineEdit_78->setText(QString::number(UvLampControl::betweenDistance(*x, m_uvStartXPos), 'f', 2));
}

void EngineerSetWidget::onTestLeftUVBtnClicked()
{
    // The flag holds the state the next click will send. It is sent first and flipped afterwards,
    // so clicks alternate between the two states.
    UvLampControl::writeTest(m_deviceHandle, true, m_leftUvTestState);
    m_leftUvTestState = !m_leftUvTestState;
}

void EngineerSetWidget::onTestRightUVBtnClicked()
{
    // The right lamp has a flag of its own, so testing one side does not disturb the turn of the
    // other.
    UvLampControl::writeTest(m_deviceHandle, false, m_rightUvTestState);
    m_rightUvTestState = !m_rightUvTestState;
}

void EngineerSetWidget::onBtnUVTestFileClicked()
{
    // The chart is only requested here, by its number. The slot does not wait for the print and
    // reports no result of it.
    TLEvent::post(tlevent::PrintTestFile{kUvTestChart});
}
