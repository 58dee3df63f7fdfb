/*
 * Carries out device requests through the printer library's C calls and turns their result codes
 * into bools or values. Axis commands first find their row in kAxes, which ties a letter to a
 * motor number and a move function; a letter without a row fails before the library is called. The
 * object keeps nothing but the handle, so each method asks the device afresh and state can change
 * between two calls.
 */
#include "RemoteDevice.h"

#include "ConfigRecordEdit.h"
#include "DeviceCommand.h"
#include "QtGbk.h"
#include "RemoteKeyValues.h"
#include "XLogger.h"

#include <memory>

namespace {

struct AxisRow
{
    char letter;
    int motor; // for tlGetMotorState
    int (*move)(TLHANDLE, int, double);
};

// One row per axis that can be moved. The U axis goes by TL_MOTOR_Y2 when its motor state is asked
// for, but has a move function of its own.
constexpr AxisRow kAxes[] = {
    {'X', TL_MOTOR_X, &tlXMotorMove},
    {'Y', TL_MOTOR_Y, &tlYMotorMove},
    {'Z', TL_MOTOR_Z, &tlZMotorMove},
    {'U', TL_MOTOR_Y2, &tlUMotorMove},
};

const AxisRow *axisRow(char letter)
{
    for (const AxisRow &row : kAxes)
        if (row.letter == letter)
            return &row;
    return nullptr;
}

const AxisRow *axisRow(const QString &name)
{
    return name.size() == 1 ? axisRow(char(name.at(0).unicode())) : nullptr;
}

} // namespace

bool RemoteDevice::isValid() const
{
    // A zero handle is settled here without asking DeviceCommand.
    return m_handle != 0 && DeviceCommand::isValid(m_handle);
}

unsigned RemoteDevice::functionStatus(bool *ok) const
{
    unsigned status = 0;
    const int result = tlGetFunctionStatus(m_handle, &status);
    if (ok)
        *ok = result == 0;
    // A failed call and an idle device both give 0; a caller that must tell them apart passes ok.
    return result == 0 ? status : 0;
}

unsigned RemoteDevice::printState() const
{
    // kNotConnected shares no bit with the print masks (0x80000000 & 0x380000 is 0), so a test for
    // printing is false on a disconnected device.
    return isValid() ? functionStatus() : kNotConnected;
}

double RemoteDevice::printProgress() const
{
    return DeviceCommand::printProgress(m_handle);
}

bool RemoteDevice::position(char axis, double *value) const
{
    *value = 0;
    switch (axis) {
    case 'X': {
        // The X call also fills an int that has no use here, but it needs somewhere to write it.
        int unused = 0;
        return tlGetXPos(m_handle, &unused, value) == 0;
    }
    case 'Y': return tlGetYPos(m_handle, value) == 0;
    case 'Z': return tlGetZPos(m_handle, value) == 0;
    case 'U': return tlGetUPos(m_handle, value) == 0;
    default: return false;
    }
}

int RemoteDevice::moveAxis(const QString &motor, int mode, double distance) const
{
    const AxisRow *row = axisRow(motor);
    if (!row || mode < 0 || mode > 3)
        return -2;
    return row->move(m_handle, mode, distance);
}

bool RemoteDevice::boardId(unsigned *high, unsigned *low) const
{
    *high = 0;
    *low = 0;
    return tlGetFlashId(m_handle, high, low) == 0;
}

RemoteDevice::PrintImage RemoteDevice::printImage() const
{
    PrintImage p;
    int unused = 0;
    p.ok = tlGetPrintImageStatus(m_handle, &unused, &p.progress, &p.page, &p.yPage, &p.areaPerHour, &p.length) == 0;
    return p;
}

bool RemoteDevice::clean() const
{
    if (!isValid()) {
        XLOG_ERROR(QStringLiteral("device disconnected!"));
        return false;
    }
    bool read = false;
    // The status must be read and be 0. Without the read flag, a failed call, which also returns
    // 0, would pass for an idle device.
    if (functionStatus(&read) != 0 || !read) {
        XLOG_ERROR(QStringLiteral("device is in action!"));
        return false;
    }
    // A record that could not be read would clean head 0 alone.
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    if (!ConfigRecordEdit::read(m_handle, record.get(), "remote cleaning"))
        return false;
    return tlCleanStart(m_handle, record->stHeadConfig.nHeadCount) == 0;
}

bool RemoteDevice::altimetry() const
{
    int finished = 0;
    // The device itself says which way the toggle goes: a finished measurement passes true to
    // tlZAltimetry, one still running passes false.
    if (tlGetActionStop(m_handle, TL_ACTION_ALTIMETRY, &finished) != 0)
        return false;
    return tlZAltimetry(m_handle, finished != 0) == 0;
}

bool RemoteDevice::outState(unsigned *bits) const
{
    *bits = 0;
    unsigned value = 0;
    if (tlGetMB24vOut(m_handle, &value) != 0)
        return false;
    *bits = value;
    return true;
}

bool RemoteDevice::inSignal(unsigned *word) const
{
    *word = 0;
    unsigned char mainBoard[TL_IO_STATE_BYTES] = {};
    unsigned char headBoard[TL_IO_STATE_BYTES] = {};
    const int mb = tlMBGetIOState(m_handle, mainBoard);
    const int hb = tlHBGetIOState(m_handle, headBoard);
    unsigned short reg4498 = 0;
    unsigned short reg4496 = 0;
    tlReadUint16(m_handle, 4498, &reg4498);
    tlReadUint16(m_handle, 4496, &reg4496);
    if (mb != 0 || hb != 0)
        return false;
    unsigned value = 0;
    // Each input is a byte of its own, and any nonzero value sets its bit: inputs 0 and 3 active
    // give 1 + 8 = 9.
    for (int i = 0; i <= 10; ++i)
        if (mainBoard[i] != 0)
            value |= 1u << i;
    // The mask keeps the high byte out of the bits that follow: 0x1203 leaves 0x03, which lands as
    // 0x1800.
    value |= unsigned(reg4498 & 0xff) << 11;
    value |= unsigned(reg4496) << 19;
    *word = value;
    return true;
}

bool RemoteDevice::setOut(int output, int value) const
{
    return tlMB24vOut(m_handle, output, value != 0) == 0;
}

bool RemoteDevice::motoGet(const QByteArray &text, QByteArray *answer) const
{
    // The text needs at least two characters, and only its last one picks the axis: "Get MOTO X"
    // gives 'X'. A moving axis at 12.5 is then answered as ",RUN=1,POS=12.50".
    const AxisRow *row = text.size() > 1 ? axisRow(text.back()) : nullptr;
    if (!row)
        return false;
    unsigned char state[TL_MOTOR_STATE_BYTES] = {};
    tlGetMotorState(m_handle, row->motor, state);
    double pos = 0;
    if (!position(row->letter, &pos))
        return false;
    *answer = QByteArray(",RUN=") + (state[0] != 0 ? "1" : "0") + ",POS=" + QByteArray::number(pos, 'f', 2);
    return true;
}

bool RemoteDevice::motoSet(const QByteArray &text) const
{
    const RemoteKeyValues::MotoMove move = RemoteKeyValues::motoMove(trelvo::text::fromGbkBytes(text));
    const AxisRow *row = axisRow(move.axis);
    // An axis that is none of the four moves nothing: that is no success.
    const int result = row ? row->move(m_handle, move.mode, move.distance) : -2;
    XLOG_INFO(QStringLiteral("Action State:%1").arg(result));
    return result == 0;
}
