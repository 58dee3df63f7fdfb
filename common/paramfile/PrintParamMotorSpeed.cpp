/*
 * Reads and writes the gear ratios, distances and speeds of the six motor groups X, Y, Z, U, IC
 * and SI. The outer reader only dispatches child groups by name, and the outer writer collects the
 * six child groups in one parent group. X and Y have hand-written pairs because they carry an
 * extra array of three print speeds and replace unusable values; the other four are described by
 * their tables alone. One correction for X depends on two fields and is therefore made by the
 * outer reader once the whole X group is in.
 */
#include "CPrintParam.h"

#include "Gbk.h"
#include "ParamLookup.h"
#include "PrintParamFields.h"

#include <cstring>

using printparam::FieldRow;

namespace {

// fPrintSpeed has no row because it is an array; it travels as a child group of its own. fAccGear
// is checked against its range only when nAccMode is 1.
const FieldRow kXRows[] = {
    PP_ROW(TL_X_MOTOR_SPEED_CONFIG, fGear, "double", "齿轮比", "", ""),
    PP_ROW(TL_X_MOTOR_SPEED_CONFIG, fCodeGear, "double", "码盘齿轮比", "", ""),
    PP_ROW(TL_X_MOTOR_SPEED_CONFIG, fAccDistance, "double", "加速距离", "", ""),
    PP_ROW(TL_X_MOTOR_SPEED_CONFIG, fMoveSpeed, "double", "移动速度", "", ""),
    PP_ROW(TL_X_MOTOR_SPEED_CONFIG, fResetSpeed, "double", "复位速度", "", ""),
    PP_ROW(TL_X_MOTOR_SPEED_CONFIG, fReturnSpeed, "double", "返回速度", "", ""),
    PP_ROW(TL_X_MOTOR_SPEED_CONFIG, fTestPrnSpeed, "double", "测试图速度", "", ""),
    PP_ROW(TL_X_MOTOR_SPEED_CONFIG, fWaveMaxSpeed, "float", "波形支持速度", "", ""),
    PP_ROW(TL_X_MOTOR_SPEED_CONFIG, nAccMode, "uint", "加速距离模式", "", ""),
    PP_ROW(TL_X_MOTOR_SPEED_CONFIG, fAccGear, "double", "加速距离系数", "标准值为0.1，正常范围：0.5-2.0", ""),
};

// As for X, the three print speeds are missing here and are handled as an array by the Y reader
// and writer.
const FieldRow kYRows[] = {
    PP_ROW(TL_Y_MOTOR_SPEED_CONFIG, fGear, "double", "齿轮比", "", ""),
    PP_ROW(TL_Y_MOTOR_SPEED_CONFIG, fRasterGear, "double", "Y光栅比", "", ""),
    PP_ROW(TL_Y_MOTOR_SPEED_CONFIG, f2Gear, "double", "Y2齿轮比", "", ""),
    PP_ROW(TL_Y_MOTOR_SPEED_CONFIG, fAccDistance, "double", "加速距离", "", ""),
    PP_ROW(TL_Y_MOTOR_SPEED_CONFIG, fMoveSpeed, "double", "移动速度", "", ""),
};

const FieldRow kZRows[] = {
    PP_ROW(TL_Z_MOTOR_SPEED_CONFIG, fGear, "double", "齿轮比", "", ""),
    PP_ROW(TL_Z_MOTOR_SPEED_CONFIG, fAccDistance, "double", "加速距离", "", ""),
    PP_ROW(TL_Z_MOTOR_SPEED_CONFIG, fSpeed, "double", "打印速度", "", ""),
};

const FieldRow kURows[] = {
    PP_ROW(TL_U_MOTOR_SPEED_CONFIG, fGear, "double", "齿轮比", "", ""),
    PP_ROW(TL_U_MOTOR_SPEED_CONFIG, fAccDistance, "double", "加速距离", "", ""),
    PP_ROW(TL_U_MOTOR_SPEED_CONFIG, fSpeed, "double", "打印速度", "", ""),
};

// Unlike the X, Y, Z and U tables, this one and kSiRows hold whole numbers, so fractions have no
// place in these two groups.
const FieldRow kIcRows[] = {
    PP_ROW(TL_IC_MOTOR_SPEED_CONFIG, nAccDistance, "uint", "加速距离", "", ""),
    PP_ROW(TL_IC_MOTOR_SPEED_CONFIG, nSpeed, "uint", "打印速度", "", ""),
};

const FieldRow kSiRows[] = {
    PP_ROW(TL_SI_MOTOR_SPEED_CONFIG, nAccDistance, "uint", "加速距离", "", ""),
    PP_ROW(TL_SI_MOTOR_SPEED_CONFIG, nSpeed, "uint", "打印速度", "", ""),
};

// Shared by the X and Y writers. The three labels, low, middle and high, name the three entries,
// so the label list and the count of 3 in the readers and writers have to change together.
const printparam::ArraySpec kPrintSpeed = {"fPrintSpeed", "打印速度", "double", 8, "低速|中速|高速", 0, "", ""};

} // namespace

// Fails only when the group itself has the wrong name. This group has no fields of its own, so its
// items are not looked at, and a motor without a child group keeps its present values.
bool CPrintParam::readMotorSpeedConfig(TL_MOTOR_SPEED_CONFIG &part, const ParamGroup &group)
{
    if (group.name != "TL_MOTOR_SPEED_CONFIG")
        return false;
    // The motor readers' results do not fail the group.
    for (const auto &child : group.groups) {
        const std::string &n = child.name;
        if (n == "TL_X_MOTOR_SPEED_CONFIG") {
            TL_X_MOTOR_SPEED_CONFIG &x = part.stXMotorSpeedConfig;
            readXMotorSpeedConfig(x, child);
            // Checked here, after the complete X group, because nAccMode and fAccGear may come in
            // either order. In mode 1 a factor of 3.0 becomes 1.0 while 0.5 and 2.0 are kept; in
            // any other mode 3.0 stays as stored.
            if (x.nAccMode == 1 && (x.fAccGear < 0.5 || x.fAccGear > 2.0))
                x.fAccGear = 1.0;
        } else if (n == "TL_Y_MOTOR_SPEED_CONFIG") {
            readYMotorSpeedConfig(part.stYMotorSpeedConfig, child);
        } else if (n == "TL_Z_MOTOR_SPEED_CONFIG") {
            readZMotorSpeedConfig(part.stZMotorSpeedConfig, child);
        } else if (n == "TL_U_MOTOR_SPEED_CONFIG") {
            readUMotorSpeedConfig(part.stUMotorSpeedConfig, child);
        } else if (n == "TL_IC_MOTOR_SPEED_CONFIG") {
            readIcMotorSpeedConfig(part.stIcMotorSpeedConfig, child);
        } else if (n == "TL_SI_MOTOR_SPEED_CONFIG") {
            readSiMotorSpeedConfig(part.stSiMotorSpeedConfig, child);
        }
    }
    return true;
}

void CPrintParam::writeMotorSpeedConfig(ParamGroup &parent, const TL_MOTOR_SPEED_CONFIG &part)
{
    // Filled by hand since there is no row table for this level. The caption is converted from
    // UTF-8 to GBK explicitly.
    ParamGroup group;
    group.alias = trelvo::text::utf8ToGbk("速度配置");
    group.name = "TL_MOTOR_SPEED_CONFIG";
    // Each call appends one child, so this sequence fixes the order of the motors in the output.
    // The reader does not depend on it.
    writeXMotorSpeedConfig(group, part.stXMotorSpeedConfig);
    writeYMotorSpeedConfig(group, part.stYMotorSpeedConfig);
    writeZMotorSpeedConfig(group, part.stZMotorSpeedConfig);
    writeUMotorSpeedConfig(group, part.stUMotorSpeedConfig);
    writeIcMotorSpeedConfig(group, part.stIcMotorSpeedConfig);
    writeSiMotorSpeedConfig(group, part.stSiMotorSpeedConfig);
    parent.groups.push_back(std::move(group));
}

// The result reports the group name and the speed array only; corrected values do not count as
// failures. readMotorSpeedConfig ignores the result, so fields read before a bad array remain in
// use.
bool CPrintParam::readXMotorSpeedConfig(TL_X_MOTOR_SPEED_CONFIG &part, const ParamGroup &group)
{
    if (group.name != "TL_X_MOTOR_SPEED_CONFIG")
        return false;
    for (const auto &item : group.items) {
        const FieldRow *row = printparam::applyItem(&part, kXRows, printparam::rowCount(kXRows), item);
        // Sets a lower limit for the test pattern speed: 150 becomes 200, and 350 is kept. The
        // check hangs on the item, so a group without it leaves the field unchecked.
        if (printparam::isRow(row, "fTestPrnSpeed") && part.fTestPrnSpeed < 200.0)
            part.fTestPrnSpeed = 200.0;
    }
    return ReadParamArray(group, "fPrintSpeed", part.fPrintSpeed, 3, "double");
}

void CPrintParam::writeXMotorSpeedConfig(ParamGroup &parent, const TL_X_MOTOR_SPEED_CONFIG &part)
{
    ParamGroup group = printparam::makeGroup("TL_X_MOTOR_SPEED_CONFIG", "X齿轮比与速度", kXRows,
                                             printparam::rowCount(kXRows), &part);
    // The array goes in as a child group beside the scalar items, under the name that
    // readXMotorSpeedConfig asks for.
    group.groups.push_back(printparam::makeArrayGroup(kPrintSpeed, part.fPrintSpeed, 3));
    parent.groups.push_back(std::move(group));
}

bool CPrintParam::readYMotorSpeedConfig(TL_Y_MOTOR_SPEED_CONFIG &part, const ParamGroup &group)
{
    if (group.name != "TL_Y_MOTOR_SPEED_CONFIG")
        return false;
    for (const auto &item : group.items) {
        const FieldRow *row = printparam::applyItem(&part, kYRows, printparam::rowCount(kYRows), item);
        // A raster ratio below 0.1, which includes 0 and negative numbers, is replaced by the
        // neutral ratio 1.0.
        if (printparam::isRow(row, "fRasterGear") && part.fRasterGear < 0.1)
            part.fRasterGear = 1.0;
    }
    // The scalar fields are already in part at this point, so a false result does not mean that
    // part is unchanged.
    return ReadParamArray(group, "fPrintSpeed", part.fPrintSpeed, 3, "double");
}

void CPrintParam::writeYMotorSpeedConfig(ParamGroup &parent, const TL_Y_MOTOR_SPEED_CONFIG &part)
{
    ParamGroup group = printparam::makeGroup("TL_Y_MOTOR_SPEED_CONFIG", "Y齿轮比与速度", kYRows,
                                             printparam::rowCount(kYRows), &part);
    // Uses the same array description as X, so both axes store their speeds under the same name,
    // each inside its own motor group.
    group.groups.push_back(printparam::makeArrayGroup(kPrintSpeed, part.fPrintSpeed, 3));
    parent.groups.push_back(std::move(group));
}

// The remaining four motors have neither an array nor a fallback value, so whatever their groups
// hold is taken over without a range check in this code.
PP_PLAIN_GROUP(readZMotorSpeedConfig, writeZMotorSpeedConfig, TL_Z_MOTOR_SPEED_CONFIG, "TL_Z_MOTOR_SPEED_CONFIG",
               "Z齿轮比与速度", kZRows)
PP_PLAIN_GROUP(readUMotorSpeedConfig, writeUMotorSpeedConfig, TL_U_MOTOR_SPEED_CONFIG, "TL_U_MOTOR_SPEED_CONFIG",
               "U齿轮比与速度", kURows)
PP_PLAIN_GROUP(readIcMotorSpeedConfig, writeIcMotorSpeedConfig, TL_IC_MOTOR_SPEED_CONFIG,
               "TL_IC_MOTOR_SPEED_CONFIG", "墨栈速度", kIcRows)
PP_PLAIN_GROUP(readSiMotorSpeedConfig, writeSiMotorSpeedConfig, TL_SI_MOTOR_SPEED_CONFIG,
               "TL_SI_MOTOR_SPEED_CONFIG", "刮片速度", kSiRows)
