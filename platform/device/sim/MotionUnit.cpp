/*
 * Simulates the motors without a timer: each one stores a start position, start time, target and
 * signed speed, and its position is worked out from the time passed in. The public moves turn
 * their arguments into a target and a speed and go through start, which clamps to the travel and
 * refuses a busy motor; altimetry alone sets its motor up itself. finish is the one way back to
 * idle. Flags and status bits change only in start, altimetry and finish, so update has to run
 * with the current time before they are read.
 */
#include "MotionUnit.h"

#include "MessageQueues.h"

#include <algorithm>
#include <cmath>

namespace tlsim {

namespace {

constexpr double kAltimetryMs = 2000;

// A value out of range is replaced, not clamped: 3000 in a range of 1 to 2000 with fallback 200
// gives 200. This also keeps a gear of 0 out of the later divisions.
double orDefault(double v, double fallback, double lo, double hi)
{
    return (std::isfinite(v) && v >= lo && v <= hi) ? v : fallback;
}

// Motors other than X, Y and Z have no direction bit; their 0 adds nothing to statusBits.
uint32_t bitFor(int motor, int direction)
{
    const bool toEnd = direction == TL_DIR_TO_END;
    switch (motor) {
    case TL_MOTOR_X: return toEnd ? TL_FS_X_LEFT : TL_FS_X_RIGHT;
    case TL_MOTOR_Y: return toEnd ? TL_FS_Y_FEED : TL_FS_Y_BACK;
    case TL_MOTOR_Z: return toEnd ? TL_FS_Z_UP : TL_FS_Z_DOWN;
    default: return 0;
    }
}

// Found by action, not by motor. An action that is not in the table jogs with empty texts, which
// post drops.
struct JogTexts
{
    int action;
    const char *start;
    const char *stop;
};
const JogTexts kJogTexts[] = {
    {TL_ACTION_X_LEFT, "X motor left shift execution", "X motor left shift stop"},
    {TL_ACTION_X_RIGHT, "X motor right shift execution", "X motor right shift stop"},
    {TL_ACTION_Y_TO_HEAD, "Y end motion execution", "Y end motion stop"},
    {TL_ACTION_Y_BACK, "Y origin motion execution", "Y origin motion stop"},
    {TL_ACTION_Z_UP, "Z end motion execution", "Z end motion stop"},
    {TL_ACTION_Z_DOWN, "Z origin motion execution", "Z origin motion stop"},
};

} // namespace

// Index 5 has a slot in m_motors but is no motor. jog, reset, position and state use their index
// without this check, so their callers must pass a valid one.
bool MotionUnit::isMotor(int motor)
{
    return motor >= 0 && motor < TL_MOTOR_COUNT && motor != 5;
}

double MotionUnit::pulsesPerUnit(int motor, const TL_PRINTER_CONFIG &cfg)
{
    const TL_MOTOR_SPEED_CONFIG &s = cfg.stMotorSpeedConfig;
    switch (motor) {
    case TL_MOTOR_X: {
        // The gear counts pulses per raster dot, and dpi / 25.4 is dots per millimetre: 2 * 720 /
        // 25.4 is about 56.7 pulses per mm.
        double gear = orDefault(s.stXMotorSpeedConfig.fGear, 2.0, 1e-6, 1e6);
        double dpi = orDefault(cfg.stBoardConfig.stRasterCfgInfo.fXRasterPrecision, 720.0, 1e-6, 1e6);
        return gear * dpi / 25.4;
    }
    case TL_MOTOR_Y: return orDefault(s.stYMotorSpeedConfig.fGear, 100.0, 1e-6, 1e7);
    case TL_MOTOR_Y2: return orDefault(s.stYMotorSpeedConfig.f2Gear, 100.0, 1e-6, 1e7);
    case TL_MOTOR_Z: return orDefault(s.stZMotorSpeedConfig.fGear, 400.0, 1e-6, 1e7);
    default: return 1.0; // IC and SI count pulses
    }
}

double MotionUnit::limitOf(int motor, const TL_PRINTER_CONFIG &cfg) const
{
    const TL_STROKE_INFO &t = cfg.stBoardConfig.stStrokeInfo;
    // A travel of 0 in the record counts as not set and takes the built-in length.
    auto pick = [](uint32_t v, double fallback) { return v > 0 ? double(v) : fallback; };
    switch (motor) {
    case TL_MOTOR_X: return pick(t.nMaxTripX, 2600);
    case TL_MOTOR_Y:
    case TL_MOTOR_Y2: return pick(t.nMaxTripY, 1600);
    case TL_MOTOR_Z: return pick(t.nMaxTripZ, 120);
    case TL_MOTOR_IC: return pick(t.nMaxTripInkstack, 20000);
    case TL_MOTOR_SI: return pick(t.nMaxTripScrapink, 20000);
    default: return 0;
    }
}

// Units (mm or pulses) per millisecond.
double MotionUnit::defaultSpeed(int motor, const TL_PRINTER_CONFIG &cfg, bool reset)
{
    const TL_MOTOR_SPEED_CONFIG &s = cfg.stMotorSpeedConfig;
    double perSecond;
    switch (motor) {
    case TL_MOTOR_X:
        // X alone has a reset speed of its own; the other motors ignore the flag and reset at
        // their normal speed.
        perSecond = orDefault(reset ? s.stXMotorSpeedConfig.fResetSpeed : s.stXMotorSpeedConfig.fMoveSpeed,
                              200.0, 1.0, 2000.0);
        break;
    case TL_MOTOR_Y: perSecond = orDefault(s.stYMotorSpeedConfig.fMoveSpeed, 50.0, 1.0, 1000.0); break;
    case TL_MOTOR_Y2: perSecond = orDefault(s.stUMotorSpeedConfig.fSpeed, 20.0, 1.0, 1000.0); break;
    case TL_MOTOR_Z: perSecond = orDefault(s.stZMotorSpeedConfig.fSpeed, 5.0, 0.5, 200.0); break;
    case TL_MOTOR_IC: perSecond = orDefault(s.stIcMotorSpeedConfig.nSpeed, 4000.0, 10.0, 1e6); break;
    default: perSecond = orDefault(s.stSiMotorSpeedConfig.nSpeed, 4000.0, 10.0, 1e6); break;
    }
    // The record's speeds are per second, the board clock runs in milliseconds: 200 mm/s becomes
    // 0.2 mm/ms.
    return perSecond / 1000.0;
}

void MotionUnit::post(const std::string &text)
{
    if (!text.empty())
        m_messages.pushMessage("Action", text, TL_TRY_KIND_INFO, false);
}

double MotionUnit::endTime(const Motor &m) const
{
    if (m.kind == Kind::Altimetry)
        return m.endMs;
    // Keeps the division below from a zero speed; such a move is over as soon as it starts.
    if (m.speed == 0)
        return m.startMs;
    // 100 mm at 0.2 mm/ms ends 500 ms after the start.
    return m.startMs + std::fabs(m.target - m.pos) / std::fabs(m.speed);
}

// Only computes and stores nothing: m.pos stays the position at startMs until finish writes the
// new one.
double MotionUnit::position(double now, int motor) const
{
    const Motor &m = m_motors[motor];
    if (m.kind == Kind::Idle || m.kind == Kind::Altimetry || m.speed == 0)
        return m.pos;
    // A move whose time is up is at its target, whatever the rounding.
    if (now >= endTime(m))
        return m.target;
    double p = m.pos + m.speed * (now - m.startMs);
    return m.speed > 0 ? std::min(p, m.target) : std::max(p, m.target);
}

// Nothing is changed when the motor is busy, so a refused command leaves the running move as it
// was.
int MotionUnit::start(double now, const TL_PRINTER_CONFIG &cfg, int motor, double target, double unitsPerMs,
                      Kind kind, int action, uint32_t bit, const std::string &startText,
                      const std::string &stopText)
{
    Motor &m = m_motors[motor];
    if (m.kind != Kind::Idle)
        return TL_ERR_BUSY;
    const double limit = limitOf(motor, cfg);
    m.targetIsLimit = false;
    // A target past the travel is cut to it and marked as ended by the limit. With a 2600 mm
    // travel, a move to 2700 stops at 2600 with the mark, while a move to exactly 2600 has sent
    // all its pulses and gets none. A jog has no target of its own, so reaching an end is a limit
    // for it in either case.
    if (target >= limit) {
        m.targetIsLimit = target > limit || kind == Kind::Jog;
        target = limit;
    } else if (target <= 0) {
        m.targetIsLimit = target < 0 || kind == Kind::Jog || kind == Kind::Reset;
        target = 0;
    }
    m.kind = kind;
    m.action = action;
    m.statusBit = bit;
    m.startMs = now;
    m.target = target;
    // The sign comes from the clamped target, so it must follow the clamping above.
    m.speed = (target >= m.pos ? 1.0 : -1.0) * std::fabs(unitsPerMs);
    m.stopText = stopText;
    m.st = TL_MOTOR_STATE{1, 0, 0, 0, {0, 0, 0}};
    post(startText);
    // A move with no distance ends within this call, with its start and stop texts both posted. A
    // jog is left running, so it shows as busy until the next update or its release.
    if (target == m.pos && kind != Kind::Jog)
        finish(now, motor, m.targetIsLimit, !m.targetIsLimit);
    return TL_OK;
}

// byLimit and byPulses become the end flags of the motor state; both are false when a move is cut
// short.
void MotionUnit::finish(double now, int motor, bool byLimit, bool byPulses)
{
    Motor &m = m_motors[motor];
    if (m.kind == Kind::Altimetry) {
        // Only a measurement that ran its full time takes over the height; a cancelled one leaves
        // Z where it was.
        if (byPulses)
            m.pos = m_measuredHeight;
    } else {
        // Must come before kind and speed are reset below, since position returns the old m.pos
        // for an idle motor.
        m.pos = position(now, motor);
    }
    if (m.kind == Kind::GearRate) {
        // Divides the pulses asked for by the distance really covered; no movement gives 0 instead
        // of a division by zero.
        double moved = std::fabs(m.pos - m_gearStartPos);
        m_gearRate = moved > 0 ? m_gearPulses / moved : 0.0;
    }
    m.kind = Kind::Idle;
    m.action = -1;
    m.statusBit = 0;
    m.speed = 0;
    m.startMs = now;
    m.st = TL_MOTOR_STATE{0, 1, uint8_t(byPulses ? 1 : 0), uint8_t(byLimit ? 1 : 0), {0, 0, 0}};
    post(m.stopText);
    m.stopText.clear();
}

void MotionUnit::update(double now, const TL_PRINTER_CONFIG &)
{
    for (int i = 0; i < TL_MOTOR_COUNT; ++i) {
        Motor &m = m_motors[i];
        if (m.kind == Kind::Idle)
            continue;
        double end = endTime(m);
        // Ends the move at its own end time, not at now, so a late update does not shift it.
        // Altimetry is tested by kind because it does not set targetIsLimit, which may still hold
        // the value of an earlier Z move.
        if (now >= end)
            finish(end, i, m.kind != Kind::Altimetry && m.targetIsLimit,
                   m.kind == Kind::Altimetry || !m.targetIsLimit);
    }
}

int MotionUnit::movePulses(double now, const TL_PRINTER_CONFIG &cfg, int motor, int direction,
                           double pulsesPerSecond, double acceleration, long long pulses, int action)
{
    if (!isMotor(motor) || (direction != TL_DIR_TO_END && direction != TL_DIR_TO_ORIGIN))
        return TL_ERR_OUT_OF_BOUNDS;
    // -1 is let through because it stands for a move without a pulse limit. The acceleration is
    // only checked; it does not shape the move.
    if (pulses < -1 || !std::isfinite(pulsesPerSecond) || !std::isfinite(acceleration))
        return TL_ERR_OUT_OF_BOUNDS;
    if (pulsesPerSecond <= 0 || acceleration <= 0)
        return TL_ERR_PARAMETER;
    const double ppu = pulsesPerUnit(motor, cfg);
    const bool unlimited = pulses == -1 || pulses >= TL_PULSES_UNLIMITED;
    const double sign = direction == TL_DIR_TO_END ? 1.0 : -1.0;
    const double here = position(now, motor);
    // The huge target is cut to the travel in start and so ends as a limit. Otherwise, with 100
    // pulses per mm, 500 pulses towards the end from 10 mm give a target of 15 mm; at 1000 pulses
    // per second the speed is 0.01 mm/ms and the move takes 500 ms.
    double target = unlimited ? (sign > 0 ? 1e18 : -1e18) : here + sign * double(pulses) / ppu;
    return start(now, cfg, motor, target, pulsesPerSecond / ppu / 1000.0, Kind::Move, action, bitFor(motor, direction), "", "");
}

int MotionUnit::moveAxis(double now, const TL_PRINTER_CONFIG &cfg, int motor, int mode, double value, int action)
{
    if (!isMotor(motor) || !std::isfinite(value))
        return TL_ERR_OUT_OF_BOUNDS;
    const double here = position(now, motor);
    double target;
    switch (mode) {
    case TL_AXIS_MOVE_RELATIVE: target = here + value; break;
    case TL_AXIS_MOVE_ABSOLUTE: target = value; break;
    // Aims far past the origin so that start marks the end as a limit; an absolute move to 0 ends
    // as pulses sent instead.
    case TL_AXIS_MOVE_TO_ORIGIN: target = -1e18; break;
    case TL_AXIS_MOVE_TO_END: target = 1e18; break;
    default: return TL_ERR_OUT_OF_BOUNDS;
    }
    // The direction serves only to choose the status bit; start works out the sign of the speed
    // for itself.
    int dir = target >= here ? TL_DIR_TO_END : TL_DIR_TO_ORIGIN;
    return start(now, cfg, motor, target, defaultSpeed(motor, cfg, false), Kind::Move, action,
                 bitFor(motor, dir), "", "");
}

int MotionUnit::jog(double now, const TL_PRINTER_CONFIG &cfg, int motor, int direction, bool on, int action)
{
    Motor &m = m_motors[motor];
    if (!on) {
        // Only the jog that was started under this action is stopped, so a late release of one
        // direction cannot end a jog the other way.
        if (m.kind == Kind::Jog && m.action == action)
            finish(now, motor, false, false);
        return TL_OK;
    }
    // A repeated press is accepted without a restart; going on to start would return TL_ERR_BUSY.
    if (m.kind == Kind::Jog && m.action == action)
        return TL_OK;
    std::string startText, stopText;
    for (const JogTexts &t : kJogTexts)
        if (t.action == action) {
            startText = t.start;
            stopText = t.stop;
        }
    double target = direction == TL_DIR_TO_END ? 1e18 : -1e18;
    return start(now, cfg, motor, target, defaultSpeed(motor, cfg, false), Kind::Jog, action,
                 bitFor(motor, direction), startText, stopText);
}

int MotionUnit::reset(double now, const TL_PRINTER_CONFIG &cfg, int motor, bool on, int action)
{
    Motor &m = m_motors[motor];
    if (!on) {
        // The caller sends false when the action still runs; action 0 also
        // covers the X moves, so whatever runs under it stops.
        if (m.kind != Kind::Idle && m.action == action)
            finish(now, motor, false, false);
        return TL_OK;
    }
    // A motor other than X and Y is handled as Z, in the status bit as well as in the texts.
    uint32_t bit = motor == TL_MOTOR_X ? TL_FS_X_RESET : motor == TL_MOTOR_Y ? TL_FS_Y_RESET : TL_FS_Z_RESET;
    const char *axis = motor == TL_MOTOR_X ? "X" : motor == TL_MOTOR_Y ? "Y" : "Z";
    std::string startText = std::string(axis) + "-home reset execution";
    std::string stopText = std::string(axis) + " motor reset stop";
    return start(now, cfg, motor, -1e18, defaultSpeed(motor, cfg, true), Kind::Reset, action, bit,
                 startText, stopText);
}

int MotionUnit::gearRate(double now, const TL_PRINTER_CONFIG &cfg, double pulses)
{
    if (!std::isfinite(pulses) || pulses <= 0)
        return TL_ERR_OUT_OF_BOUNDS;
    const double here = position(now, TL_MOTOR_X);
    const double target = here + pulses / pulsesPerUnit(TL_MOTOR_X, cfg);
    // start makes the same check, but too late: the two fields below would already have been
    // overwritten while a running measurement still needs them.
    if (m_motors[TL_MOTOR_X].kind != Kind::Idle)
        return TL_ERR_BUSY;
    m_gearPulses = pulses;
    m_gearStartPos = here;
    return start(now, cfg, TL_MOTOR_X, target, defaultSpeed(TL_MOTOR_X, cfg, false), Kind::GearRate,
                 TL_ACTION_X_GEAR_RATE, TL_FS_X_LEFT, "", "");
}

int MotionUnit::altimetry(double now, const TL_PRINTER_CONFIG &cfg, bool on)
{
    Motor &m = m_motors[TL_MOTOR_Z];
    if (!on) {
        if (m.kind == Kind::Altimetry)
            finish(now, TL_MOTOR_Z, false, false);
        return TL_OK;
    }
    if (m.kind != Kind::Idle)
        return TL_ERR_BUSY;
    // Set up without start because Z has no target here: speed stays 0, endMs alone decides the
    // end, and position keeps giving the old height meanwhile.
    m.kind = Kind::Altimetry;
    m.action = TL_ACTION_ALTIMETRY;
    m.statusBit = TL_FS_ALTIMETRY;
    m.startMs = now;
    m.endMs = now + kAltimetryMs;
    m.speed = 0;
    m.st = TL_MOTOR_STATE{1, 0, 0, 0, {0, 0, 0}};
    // Keeps the result inside the Z travel: with a travel of 120, a height of 150 is stored as
    // 120.
    m_measuredHeight = std::clamp(m_measuredHeight, 0.0, limitOf(TL_MOTOR_Z, cfg));
    return TL_OK;
}

// Stopping an idle motor is no error and posts nothing. A move whose time is already up ends at
// its target, but without an end flag unless update ran first.
int MotionUnit::stop(double now, int motor)
{
    if (!isMotor(motor))
        return TL_ERR_OUT_OF_BOUNDS;
    if (m_motors[motor].kind != Kind::Idle)
        finish(now, motor, false, false);
    return TL_OK;
}

void MotionUnit::stopAll(double now)
{
    for (int i = 0; i < TL_MOTOR_COUNT; ++i)
        if (isMotor(i))
            stop(now, i);
}

bool MotionUnit::actionRunning(int action) const
{
    // The kind test keeps idle motors, whose action is -1, from matching.
    for (const Motor &m : m_motors)
        if (m.kind != Kind::Idle && m.action == action)
            return true;
    return false;
}

// The end flags of the last move stay readable here until the next one starts.
TL_MOTOR_STATE MotionUnit::state(int motor) const
{
    return m_motors[motor].st;
}

uint32_t MotionUnit::statusBits() const
{
    uint32_t bits = 0;
    for (const Motor &m : m_motors)
        if (m.kind != Kind::Idle)
            bits |= m.statusBit;
    return bits;
}

} // namespace tlsim
