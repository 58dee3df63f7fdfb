#pragma once
#include "TlBoardRecords.h"
#include "TlPrinterConfig.h"

#include <array>
#include <string>

namespace tlsim {

class MessageQueues;

// The motors of one board: X (carriage), Y (feed), IC (capping station),
// SI (wiper), Z (height) and motor 6 (the second feed, also the remote "U"
// axis). Positions are millimetres for X, Y, Z and motor 6 and pulses for IC
// and SI; 0 is the origin (the home switch), the far end is the travel of
// TL_STROKE_INFO. Every move runs at a constant speed on the board clock and
// ends at its target ("all pulses sent") or at a travel limit.
class MotionUnit
{
public:
    enum class Kind { Idle, Move, Jog, Reset, GearRate, Altimetry };

    explicit MotionUnit(MessageQueues &messages) : m_messages(messages) {}

    static bool isMotor(int motor);
    // Pulses per unit of position (mm, or 1 for IC and SI), from the record's gears.
    static double pulsesPerUnit(int motor, const TL_PRINTER_CONFIG &cfg);

    // Ends the moves whose time has come.
    void update(double now, const TL_PRINTER_CONFIG &cfg);

    // Each returns a TlResult. direction: TL_DIR_TO_END / TL_DIR_TO_ORIGIN.
    // A pulse move needs a speed and an acceleration above 0, as the
    // controller cannot time one without: anything else is refused with
    // TL_ERR_PARAMETER and nothing moves.
    int movePulses(double now, const TL_PRINTER_CONFIG &cfg, int motor, int direction,
                   double pulsesPerSecond, double acceleration, long long pulses, int action);
    int moveAxis(double now, const TL_PRINTER_CONFIG &cfg, int motor, int mode, double value, int action);
    int jog(double now, const TL_PRINTER_CONFIG &cfg, int motor, int direction, bool start, int action);
    int reset(double now, const TL_PRINTER_CONFIG &cfg, int motor, bool start, int action);
    int gearRate(double now, const TL_PRINTER_CONFIG &cfg, double pulses);
    int altimetry(double now, const TL_PRINTER_CONFIG &cfg, bool start);
    int stop(double now, int motor);
    void stopAll(double now);

    bool busy(int motor) const { return m_motors[motor].kind != Kind::Idle; }
    bool actionRunning(int action) const;
    double position(double now, int motor) const;
    TL_MOTOR_STATE state(int motor) const;
    uint32_t statusBits() const;
    double gearRateResult() const { return m_gearRate; }
    // Height the altimetry finds.
    void setMeasuredHeight(double mm) { m_measuredHeight = mm; }
    double limitOf(int motor, const TL_PRINTER_CONFIG &cfg) const;

private:
    struct Motor
    {
        Kind kind = Kind::Idle;
        int action = -1;
        uint32_t statusBit = 0;
        double pos = 0;        // at startMs
        double startMs = 0;
        double target = 0;
        double speed = 0;      // units per ms, signed
        bool targetIsLimit = false;
        double endMs = 0;      // for timed activities (altimetry)
        std::string stopText;
        TL_MOTOR_STATE st{0, 1, 0, 0, {0, 0, 0}};
    };

    static double defaultSpeed(int motor, const TL_PRINTER_CONFIG &cfg, bool reset);
    int start(double now, const TL_PRINTER_CONFIG &cfg, int motor, double target, double unitsPerMs,
              Kind kind, int action, uint32_t bit, const std::string &startText,
              const std::string &stopText);
    void finish(double now, int motor, bool byLimit, bool byPulses);
    double endTime(const Motor &m) const;
    void post(const std::string &text);

    MessageQueues &m_messages;
    std::array<Motor, TL_MOTOR_COUNT> m_motors{};
    double m_gearRate = 0;
    double m_gearPulses = 0;
    double m_gearStartPos = 0;
    double m_measuredHeight = 15.0;
};

} // namespace tlsim
