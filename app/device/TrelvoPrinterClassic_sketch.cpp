// The window's side of the sketch tool: Start Scan and Data Modify of the
// "Circle" group, and the outside cylinder model tool "Sketch".
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "DeviceCommand.h"
#include "SketchTools.h"
#include "TLDialog.h"
#include "XLogger.h"

#include <QFileInfo>

#include <cmath>

namespace {

// Board UART divisors of the scanner's speeds, by "Baud Rate:" index.
constexpr unsigned short kScannerDivisors[] = {5208, 434};
// The limits themselves are accepted, as the test is "less than": a diameter of 0.1 passes and
// 0.09 is refused.
constexpr double kMinDiameterMM = 0.1;
// Stricter than readLength(), which lets 0 through: a start of 0 reads as a number and is still
// refused.
constexpr double kMinStartMM = 0.1;

// A typed length: a finite number of zero or more.
bool readLength(const QString &text, double *value)
{
    bool ok = false;
    *value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(*value) && *value >= 0;
}

} // namespace

// Sets the scanner's serial speed and creates the scan tool on first use; later calls reuse it.
// The window is its parent and deletes it.
void TrelvoPrinterClassic::prepareScanner(TLHANDLE h)
{
    const int baud = ui->comboBox_27->currentIndex();
    // Index 1 writes 434. With no selection (-1) or an index past the table, the register keeps
    // its value.
    if (baud >= 0 && baud < int(sizeof kScannerDivisors / sizeof kScannerDivisors[0]))
        tlWriteUint16(h, TL_REG_UART_DIVISOR, &kScannerDivisors[baud]);
    if (!m_sketchTools) {
        m_sketchTools = new SketchTools(this);
        if (m_deviceSleep)
            m_sketchTools->setSleep(m_deviceSleep);
    }
}

void TrelvoPrinterClassic::onBtnScanClicked()
{
    const TLHANDLE h = m_deviceHandle.load();
    if (!DeviceCommand::isValid(h))
        return;
    // Must come before any use of m_sketchTools, which may still be null up to here.
    prepareScanner(h);

    double diameter = 0, start = 0, length = 0;
    bool stepOk = false;
    // Whole numbers only: "2.5" and "-5" fail to parse, while 0 parses and is refused by the check
    // below.
    const unsigned step = ui->lineEdit_61->text().trimmed().toUInt(&stepOk);
    const bool numbers = readLength(ui->lineEdit_54->text(), &diameter) && readLength(ui->lineEdit_58->text(), &start)
                         && readLength(ui->lineEdit_57->text(), &length) && stepOk;
    // A scan under way stops here, whatever the new one's fields say.
    m_sketchTools->stopScan();
    const double travel = m_config.stBoardConfig.stStrokeInfo.nMaxTripX;
    // A travel of 0 or less in the record means no limit is applied. With a travel of 420, a start
    // of 50 and a length of 400 end at 450 and are refused.
    const bool beyondTravel = travel > 0 && start + length > travel;
    if (!numbers || diameter < kMinDiameterMM || start < kMinStartMM || step == 0 || beyondTravel) {
        XLOG_WARN(QStringLiteral("scan refused: diameter \"%1\", start \"%2\", length \"%3\", space \"%4\", X travel %5")
                      .arg(ui->lineEdit_54->text(), ui->lineEdit_58->text(), ui->lineEdit_57->text(),
                           ui->lineEdit_61->text())
                      .arg(travel));
        showDataError();
        return;
    }
    // Old data goes first, then every parameter is set; executeAction() comes last because it
    // starts with what was set.
    m_sketchTools->clearScan();
    m_sketchTools->setDeviceHandle(h);
    m_sketchTools->setScanStep(step);
    m_sketchTools->setDiameter(diameter);
    m_sketchTools->setStartPos(start);
    m_sketchTools->setEndPos(start + length);
    m_sketchTools->setScanDevice(ui->comboBox_28->currentIndex());
    m_sketchTools->executeAction();
}

void TrelvoPrinterClassic::onBtnScanDataModifyClicked()
{
    // The tool exists only once a scan has been asked for; before that there is nothing to modify.
    if (!m_sketchTools)
        return;
    bool ok = false;
    const double offset = ui->lineEdit_62->text().trimmed().toDouble(&ok);
    // Unlike the scan lengths, an offset may be negative.
    if (!ok || !std::isfinite(offset)) {
        XLOG_WARN(QStringLiteral("data offset is not a number: ") + ui->lineEdit_62->text());
        showDataError();
        return;
    }
    m_sketchTools->setDataOffset(offset);
    if (m_sketchTools->modifyScanData())
        TLDialog::showMessage(translate("information"), translate("Data modification successful !"), translate("Ok"),
                              false, translate("Cancel"), false, 0);
    else
        TLDialog::showMessage(translate("error"), translate("Data modification failed !"), translate("Ok"), false,
                              translate("Cancel"), false, 0);
}

void TrelvoPrinterClassic::onBtnSketcherClicked()
{
    const QString program = AppCenterEnvConfig::instance()->config()->appDirPath() + QStringLiteral("/Sketch");
    if (!QFileInfo(program).isFile()) {
        XLOG_ERROR(QStringLiteral("High-speed cylinder model tool not found!"));
        TLDialog::showMessage(translate("error"), translate("The sketcher does not exist"), translate("Yes"), false,
                              translate("No"), false, 0);
        return;
    }
    // A non-null pointer means the tool is still starting or running, so a second click starts no
    // second copy.
    if (m_sketchProcess)
        return;
    // Started by its absolute path, without a shell and without arguments.
    m_sketchProcess = new QProcess;
    m_sketchProcess->setProgram(program);
    // Connected before start(), so a failed start is noticed as well: it also ends in NotRunning,
    // which clears the pointer and lets the button work again.
    connect(m_sketchProcess, &QProcess::stateChanged, this, &TrelvoPrinterClassic::onSketchProcessStatusChanged);
    m_sketchProcess->start(QIODevice::ReadWrite);
}

void TrelvoPrinterClassic::onSketchProcessStatusChanged(QProcess::ProcessState newState)
{
    if (newState != QProcess::NotRunning || !m_sketchProcess)
        return;
    // The process is the sender of the signal being handled, so it may not be deleted on the spot;
    // deleteLater() waits for the event loop.
    m_sketchProcess->deleteLater();
    m_sketchProcess = nullptr;
}
