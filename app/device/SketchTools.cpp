/*
 * Scans a workpiece along X and writes its diameter profile, driven by four timers instead of a
 * blocking loop. executeAction() sends the axis to the start; the start timer waits for it to
 * settle, takes the first reading and triggers the first step. After a delay the step timer takes
 * over, measuring and stepping each time the motor rests, until the end is reached, the files are
 * written and the axis is sent home. clearScan() zeroes the scan parameters, so they have to be
 * set after it and before executeAction().
 */
#include "SketchTools.h"

#include "AppCenterConfig.h"
#include "ConfigRecordEdit.h"
#include "DeviceCommand.h"
#include "ScannerFrames.h"
#include "TLDialog.h"
#include "Translator.h"
#include "XLogger.h"

#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kTickMs = 500;
constexpr int kStepDelayMs = 1000;
constexpr int kHomeDelayMs = 2000;
constexpr int kReplyWaitMs = 20;
constexpr int kMeasureWaitMs = 100;
constexpr int kReadingGapMs = 10;
constexpr double kNearStartMM = 2.0;
constexpr double kPastStartMM = 0.1;
constexpr double kNearEndMM = 1.0;

} // namespace

SketchTools::SketchTools(QObject *parent)
    : QObject(parent)
    , m_config(std::make_unique<TL_PRINTER_CONFIG>())
    , m_sleep(DeviceWait::realSleep())
{
    std::memset(m_config.get(), 0, sizeof(TL_PRINTER_CONFIG));
    ConfigRecordEdit::read(0, m_config.get(), "sketch tools");
    m_outputDir = AppCenterEnvConfig::instance()->config()->appDirPath();
    // A repeating step delay would keep restarting the step timer, and a repeating home delay
    // would send the axis home again and again.
    for (QTimer *t : {&m_stepDelay, &m_homeDelay})
        t->setSingleShot(true);
    setIntervals(kTickMs, kStepDelayMs, kHomeDelayMs);
    connect(&m_startTimer, &QTimer::timeout, this, &SketchTools::onStartPosTimeout);
    connect(&m_stepTimer, &QTimer::timeout, this, &SketchTools::onStepTimeout);
    // The overload without arguments is needed so that the step timer starts with the interval set
    // on it.
    connect(&m_stepDelay, &QTimer::timeout, &m_stepTimer, qOverload<>(&QTimer::start));
    connect(&m_homeDelay, &QTimer::timeout, this, &SketchTools::returnHome);
}

SketchTools::~SketchTools() = default;

void SketchTools::setIntervals(int tickMs, int stepDelayMs, int homeDelayMs)
{
    m_startTimer.setInterval(tickMs);
    m_stepTimer.setInterval(tickMs);
    m_stepDelay.setInterval(stepDelayMs);
    m_homeDelay.setInterval(homeDelayMs);
}

void SketchTools::clearScan()
{
    m_type = 0;
    m_diameter = m_start = m_end = 0;
    m_previousX = 0;
    m_profile.clear();
}

void SketchTools::stopScan()
{
    // Includes the home delay, so stopping just after a completed scan also cancels the pending
    // return.
    for (QTimer *t : {&m_startTimer, &m_stepTimer, &m_stepDelay, &m_homeDelay})
        t->stop();
}

bool SketchTools::isScanning() const
{
    // The home delay is left out: once the last point is taken, the scan counts as over although
    // the axis has yet to return.
    return m_startTimer.isActive() || m_stepTimer.isActive() || m_stepDelay.isActive();
}

bool SketchTools::isValid() const
{
    return DeviceCommand::isValid(m_handle);
}

QString SketchTools::text(const char *english) const
{
    return Translator::instance()->translate(QStringLiteral("TrelvoPrinterClassic"), QString::fromLatin1(english));
}

QString SketchTools::path(const char *name) const
{
    return m_outputDir + QLatin1Char('/') + QLatin1String(name);
}

double SketchTools::pulsesPerMM() const
{
    // Dividing by 25.4 turns a per-inch resolution into pulses per mm: a gear of 1 and 720 per
    // inch give about 28.35.
    return m_config->stMotorSpeedConfig.stXMotorSpeedConfig.fGear
           * m_config->stBoardConfig.stRasterCfgInfo.fXRasterPrecision / 25.4;
}

void SketchTools::executeAction()
{
    // A scan under way ends here; its collected data went with clearScan.
    stopScan();
    if (!isValid())
        return;
    const int moved = tlXMotorMove(m_handle, TL_AXIS_MOVE_ABSOLUTE, m_start);
    const unsigned short one = 1;
    // The register is written whatever the move returned; the result is tested only afterwards,
    // and a refused move leaves the start timer off.
    tlWriteUint16(m_handle, TL_REG_SCAN_START, &one);
    if (moved != 0) {
        qDebug() << "can not move XMotor!";
        return;
    }
    m_startTimer.start();
}

bool SketchTools::sendScanRequest()
{
    const QByteArray frame = ScannerFrames::request(m_type);
    return tlBoardUartTxData(reinterpret_cast<const unsigned char *>(frame.constData()), frame.size()) == 0;
}

bool SketchTools::readScanReply(int &value)
{
    unsigned char buffer[TL_UART_RX_MAX] = {};
    if (tlBoardUartRxData(buffer, ScannerFrames::kReplySize) != 0)
        return false;
    int32_t reading = 0;
    QString why;
    if (!ScannerFrames::parseReply(m_type, buffer, ScannerFrames::kReplySize, &reading, &why)) {
        // A refused reply is only logged here, since measureOnce() may ask again; the operator
        // hears of it through giveUp().
        XLOG_WARN(why);
        return false;
    }
    value = reading;
    return true;
}

bool SketchTools::measureOnce(int &value)
{
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // A request that cannot be sent ends the attempts at once; only a missing or refused reply
        // is worth asking again.
        if (!sendScanRequest())
            break;
        m_sleep(kReplyWaitMs);
        if (readScanReply(value))
            return true;
    }
    value = 0;
    return false;
}

bool SketchTools::measureFive(int &value)
{
    m_sleep(kMeasureWaitMs);
    QVector<int> values;
    int failures = 0;
    while (values.size() < kReadings) {
        // Failures are counted over the whole series and not reset by a good reading, so the
        // series is abandoned after kMaxFailures + 1 of them.
        if (failures > kMaxFailures)
            return false;
        int v = 0;
        if (measureOnce(v))
            values << v;
        else
            ++failures;
        m_sleep(kReadingGapMs);
    }
    const auto [low, high] = std::minmax_element(values.cbegin(), values.cend());
    int sum = 0;
    for (int v : values)
        sum += v;
    // Drops one smallest and one largest reading and averages the rest, rounding positive sums up:
    // 100, 101, 102, 104, 200 give (307 + 2) / 3 = 103. The divisor holds only for five readings,
    // so it must change together with kReadings.
    value = (sum - *low - *high + 2) / 3;
    return true;
}

void SketchTools::giveUp()
{
    // The timers stop before the message appears, so no tick can begin another measurement while
    // it is open.
    stopScan();
    TLDialog::showMessage(text("error"), text("Reading data failed, please check the scanner!"), text("Confirm"), false,
                          text("Cancel"), false, 0);
}

void SketchTools::sendStep()
{
    const double p = pulsesPerMM();
    // The distance is cut to whole pulses, so a step may fall short by less than one. This does
    // not build up in the profile, as positions are read back from the device and not summed from
    // steps.
    tlMotorMove(m_handle, TL_MOTOR_X, TL_DIR_TO_END, 10 * p, p, int(std::trunc(m_step * p)));
}

void SketchTools::addPoint(double x, float diameter, float reading, int raw, bool last)
{
    m_profile.add(float(x), diameter, reading);
    const QString format = last ? QStringLiteral("end inedx : %1 (%2,%3) diameter : %4 distance : %5")
                                : QStringLiteral("inedx : %1 (%2,%3)  diameter : %4  distance : %5");
    // The number is taken after the point was added, so the log counts from 1 while origin.txt
    // counts from 0.
    qDebug().noquote() << format.arg(m_profile.readings().size())
                              .arg(x, 0, 'f', 1)
                              .arg(diameter, 0, 'f', 1)
                              .arg(reading, 0, 'f', 1)
                              .arg(raw);
}

void SketchTools::onStartPosTimeout()
{
    if (!isValid()) {
        emit sigScanState(false);
        m_startTimer.stop();
        return;
    }
    int unused = 0;
    double x = 0;
    if (tlGetXPos(m_handle, &unused, &x) != 0)
        return;
    qDebug() << "current xpos:" << x;
    // Two ticks in a row must lie within 2 mm of the start, so that an axis merely passing by is
    // not measured. With the start at 100, ticks at 60, 99 and 100 measure on the third.
    if (std::fabs(m_start - x) < kNearStartMM && std::fabs(m_start - m_previousX) < kNearStartMM) {
        int m = 0;
        if (!measureFive(m)) {
            giveUp();
            return;
        }
        tlGetXPos(m_handle, &unused, &x);
        // Raw readings are in 0.0001 mm: 15000 is 1.5 mm, which on a nominal 100 gives a diameter
        // of 2 * (50 - 1.5) = 97.
        const float r = float(m / 10000.0);
        float diameter = float(2 * (m_diameter / 2 - r));
        // The nominal diameter limits the first point only when the axis stands at least 0.1 mm
        // past the start; later points are always limited.
        if (x - m_start >= kPastStartMM)
            diameter = std::min(diameter, float(m_diameter));
        addPoint(0, diameter, r, m, false);
        m_startTimer.stop();
        sendStep();
        // Gives the motor time to get going; polled too early, it could still look at rest and the
        // same spot would be measured again.
        m_stepDelay.start();
    }
    m_previousX = x;
}

void SketchTools::onStepTimeout()
{
    unsigned char state[TL_MOTOR_STATE_BYTES] = {};
    tlGetMotorState(m_handle, TL_MOTOR_X, state);
    // A motor still moving is left alone until the next tick, so readings are taken at rest.
    if (state[0] != 0)
        return;
    int unused = 0;
    double x = 0;
    if (tlGetXPos(m_handle, &unused, &x) != 0)
        return;
    // True within 1 mm of the end and also beyond it, where the difference turns negative: an end
    // of 500 is reached at 499.2.
    const bool atEnd = m_end - x <= kNearEndMM;
    int m = 0;
    if (!measureFive(m)) {
        giveUp();
        return;
    }
    const float r = float(m / 10000.0);
    const float diameter = std::min(float(m_diameter), float(2 * (m_diameter / 2 - r)));
    if (!atEnd) {
        tlGetXPos(m_handle, &unused, &x);
        addPoint(x - m_start, diameter, r, m, false);
        sendStep();
        return;
    }
    // The last point is placed exactly at the end position, whatever small distance was left, so
    // the profile spans the whole range asked for.
    addPoint(m_end - m_start, diameter, r, m, true);
    m_stepTimer.stop();
    finishScan();
    emit sigScanState(true);
    m_homeDelay.start();
}

bool SketchTools::writeSketch()
{
    const QString sketch = path("sketch.dat");
    if (m_profile.writeSketch(sketch))
        return true;
    XLOG_ERROR(QStringLiteral("File open failed: ") + sketch);
    TLDialog::showMessage(text("error"), text("File open failed!"), text("Yes"), false, text("No"), false, 0);
    return false;
}

bool SketchTools::finishScan()
{
    // With two readings or fewer nothing is written and no message appears; a failed sketch file
    // has already been reported by writeSketch().
    if (!m_profile.finish(m_diameter) || !writeSketch())
        return false;
    // The result is not passed on: the scan counts as finished once sketch.dat is written.
    m_profile.writeOrigin(path("origin.txt"));
    return true;
}

bool SketchTools::modifyScanData()
{
    // Needs the baseline of a finished scan. Only sketch.dat is rewritten, as the raw readings in
    // origin.txt do not depend on the offset.
    m_profile.modify(m_diameter, m_dataOffset);
    return writeSketch();
}

bool SketchTools::returnHome()
{
    if (!isValid())
        return false;
    int finished = 0;
    // The state of the X move is queried first because the reset takes it as an argument; if the
    // query fails, no reset is sent.
    if (tlGetActionStop(m_handle, TL_ACTION_X_MOVE, &finished) != 0)
        return false;
    return tlXMotorReset(m_handle, finished != 0) == 0;
}
