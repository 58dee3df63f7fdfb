#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Records of the printer's action programs: a step carries one parameter set
// per step kind, only the set of its own kind is meaningful. The control
// board gives the values their meaning; here they are stored and passed on.
// These records cross the boundaries of ActionBlocksBase, StepRunner,
// ActionBlocks and JobPlanner, which are built with one standard library.

// Step kinds and their XML element names.
enum TL_ACTIONBLOCKS_KIND : int32_t {
    TL_AB_XMOTOR = 0,
    TL_AB_YMOTOR = 1,
    TL_AB_ZMOTOR = 2,
    TL_AB_ICMOTOR = 3,
    TL_AB_SIMOTOR = 4,
    TL_AB_SWITCH = 5,
    TL_AB_FLASH = 6,
    TL_AB_WAIT_MOTOR = 7,
    TL_AB_WAIT = 8,
    TL_AB_X_RESET = 9,
    TL_AB_HEADINKPUMP = 10,
    TL_AB_IF = 11,
    TL_AB_ENDIF = 12,
    TL_AB_KIND_COUNT = 13
};

// X, Y and Z motor moves.
typedef struct tagTL_ACTIONBLOCKS_MOTOR
{
    bool show = false;        // shown on the cleaning screen
    int32_t Dir = 0;          // 1 towards the origin, 0 towards the end point
    double Distance = 0.0;    // used when DistanceMode is 0
    int32_t DistanceMode = 0; // 0 by Distance, else preset position n
    int32_t Speed = 0;        // used when nSpeedMode is 0
    int32_t nSpeedMode = 0;   // 0 Speed, 1 configured moving speed
    bool operator==(const tagTL_ACTIONBLOCKS_MOTOR &o) const
    {
        return show == o.show && Dir == o.Dir && Distance == o.Distance && DistanceMode == o.DistanceMode
               && Speed == o.Speed && nSpeedMode == o.nSpeedMode;
    }
} TL_ACTIONBLOCKS_MOTOR;

// Ink-stack and wiper motor moves: Distance is whole.
typedef struct tagTL_ACTIONBLOCKS_AUXMOTOR
{
    bool show = false;
    int32_t Dir = 0;
    int32_t Distance = 0;
    int32_t DistanceMode = 0;
    int32_t Speed = 0;
    int32_t nSpeedMode = 0;
    bool operator==(const tagTL_ACTIONBLOCKS_AUXMOTOR &o) const
    {
        return show == o.show && Dir == o.Dir && Distance == o.Distance && DistanceMode == o.DistanceMode
               && Speed == o.Speed && nSpeedMode == o.nSpeedMode;
    }
} TL_ACTIONBLOCKS_AUXMOTOR;

// Start of a conditional block (also read on its end).
typedef struct tagTL_ACTIONBLOCKS_CONDITION
{
    bool is5VJudge = false;    // tests the 5 V input port
    bool isLowlevel = false;   // level on which the condition holds
    bool isFlashJudge = false; // tests the flash-spray switch
    bool isFlashOpen = false;  // flash state on which it holds
    bool operator==(const tagTL_ACTIONBLOCKS_CONDITION &o) const
    {
        return is5VJudge == o.is5VJudge && isLowlevel == o.isLowlevel && isFlashJudge == o.isFlashJudge
               && isFlashOpen == o.isFlashOpen;
    }
} TL_ACTIONBLOCKS_CONDITION;

// Wait until a motor has stopped.
typedef struct tagTL_ACTIONBLOCKS_WAITMOTOR
{
    bool show = false;
    int32_t type = 0; // 0 X, 1 Y, 2 ink stack, 3 wiper, 4 Z
    bool operator==(const tagTL_ACTIONBLOCKS_WAITMOTOR &o) const { return show == o.show && type == o.type; }
} TL_ACTIONBLOCKS_WAITMOTOR;

// Fixed wait.
typedef struct tagTL_ACTIONBLOCKS_WAIT
{
    bool show = false;
    int32_t time = 0;     // ms, when TimeMode is 0
    int32_t TimeMode = 0; // 0 time, 1 waste-ink pumping, 2 ink pumping, 3 wait after pumping
    bool operator==(const tagTL_ACTIONBLOCKS_WAIT &o) const
    {
        return show == o.show && time == o.time && TimeMode == o.TimeMode;
    }
} TL_ACTIONBLOCKS_WAIT;

// Flash spraying.
typedef struct tagTL_ACTIONBLOCKS_FLASH
{
    bool show = false;
    int32_t time = 0;
    int32_t time_mode = 0; // 0 time, 1 configured cleaning flash time
    int32_t hz = 0;
    int32_t hz_mode = 0; // 0 hz, 1 configured cleaning flash frequency
    int32_t delayed_time = 0;
    bool pump_ink = false;
    bool operator==(const tagTL_ACTIONBLOCKS_FLASH &o) const
    {
        return show == o.show && time == o.time && time_mode == o.time_mode && hz == o.hz && hz_mode == o.hz_mode
               && delayed_time == o.delayed_time && pump_ink == o.pump_ink;
    }
} TL_ACTIONBLOCKS_FLASH;

// Print-head ink pumps: a set head flag switches that head's pump.
typedef struct tagTL_ACTIONBLOCKS_INKPUMP
{
    bool show = false;
    bool head1 = false;
    bool head2 = false;
    bool head3 = false;
    bool head4 = false;
    bool head5 = false;
    bool head6 = false;
    bool head7 = false;
    bool head8 = false;
    bool operator==(const tagTL_ACTIONBLOCKS_INKPUMP &o) const
    {
        return show == o.show && head1 == o.head1 && head2 == o.head2 && head3 == o.head3 && head4 == o.head4
               && head5 == o.head5 && head6 == o.head6 && head7 == o.head7 && head8 == o.head8;
    }
} TL_ACTIONBLOCKS_INKPUMP;

// 24 V output.
typedef struct tagTL_ACTIONBLOCKS_SWITCH
{
    bool isLowlevel = false;
    int32_t Signal = 0; // output port
    bool operator==(const tagTL_ACTIONBLOCKS_SWITCH &o) const
    {
        return isLowlevel == o.isLowlevel && Signal == o.Signal;
    }
} TL_ACTIONBLOCKS_SWITCH;

// One step.
typedef struct tagTL_ACTIONBLOCKS_NODE
{
    int32_t item = 0; // row within the group, from 0
    int32_t kind = 0; // TL_ACTIONBLOCKS_KIND
    tagTL_ACTIONBLOCKS_CONDITION condition;
    tagTL_ACTIONBLOCKS_MOTOR xmotor;
    tagTL_ACTIONBLOCKS_MOTOR ymotor;
    tagTL_ACTIONBLOCKS_MOTOR zmotor;
    tagTL_ACTIONBLOCKS_AUXMOTOR icmotor;
    tagTL_ACTIONBLOCKS_AUXMOTOR simotor;
    tagTL_ACTIONBLOCKS_WAITMOTOR wait_motor;
    tagTL_ACTIONBLOCKS_WAIT wait;
    tagTL_ACTIONBLOCKS_FLASH flash;
    bool x_reset = false; // show flag of the carriage reset
    tagTL_ACTIONBLOCKS_INKPUMP headinkpump;
    tagTL_ACTIONBLOCKS_SWITCH switch24v;
    std::string remarks;
    bool operator==(const tagTL_ACTIONBLOCKS_NODE &o) const
    {
        return item == o.item && kind == o.kind && condition == o.condition && xmotor == o.xmotor
               && ymotor == o.ymotor && zmotor == o.zmotor && icmotor == o.icmotor && simotor == o.simotor
               && wait_motor == o.wait_motor && wait == o.wait && flash == o.flash && x_reset == o.x_reset
               && headinkpump == o.headinkpump && switch24v == o.switch24v && remarks == o.remarks;
    }
    bool operator!=(const tagTL_ACTIONBLOCKS_NODE &o) const { return !(*this == o); }
} TL_ACTIONBLOCKS_NODE;

// A named, numbered group of steps in row order.
typedef struct tagTL_ACTIONBLOCKS_GROUP
{
    int32_t item = 0;
    std::string name;
    std::vector<tagTL_ACTIONBLOCKS_NODE> nodes;
    bool operator==(const tagTL_ACTIONBLOCKS_GROUP &o) const
    {
        return item == o.item && name == o.name && nodes == o.nodes;
    }
    bool operator!=(const tagTL_ACTIONBLOCKS_GROUP &o) const { return !(*this == o); }
} TL_ACTIONBLOCKS_GROUP;
