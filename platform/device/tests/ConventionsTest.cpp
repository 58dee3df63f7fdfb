// The conventions every caller relies on: results, untouched outputs,
// action numbers and status bits.
#include "SimFixture.h"

#include <functional>

namespace {

// Pins down the rules shared by the whole call interface, mostly through tables run by one loop
// each. A failing call returns a set code and leaves its outputs alone, and a successful one
// writes exactly its documented width. Actions are tied to an action number, polled with
// tlGetActionStop, and often to a bit of the status word. Output buffers are filled with a known
// byte beforehand, so any stray write shows. A new call is covered by adding a row to the fitting
// table.
class Conventions : public SimFixture
{
};

// Calls with a sentinel-filled output: with handle 0, an unknown handle or a
// closed handle they must fail and leave the output as the caller set it.
struct OutputCall
{
    const char *name;
    // Hands the raw buffer to the call under the type it writes. The buffers have 64 bytes, so a
    // new row must not need more.
    std::function<int(TLHANDLE, unsigned char *)> call;
};

// Outputs other than the one under test are passed as null where the call has several.
// tlGetFlashId is given both halves of the same buffer, at bytes 0 and 4.
const OutputCall kOutputCalls[] = {
    {"tlGetFunctionStatus", [](TLHANDLE h, unsigned char *o) { return tlGetFunctionStatus(h, reinterpret_cast<unsigned *>(o)); }},
    {"tlGetActionStop", [](TLHANDLE h, unsigned char *o) { return tlGetActionStop(h, 0, reinterpret_cast<int *>(o)); }},
    {"tlGetActionStatus", [](TLHANDLE h, unsigned char *o) { return tlGetActionStatus(h, 21, reinterpret_cast<double *>(o)); }},
    {"tlGetBoardRunState", [](TLHANDLE h, unsigned char *o) { return tlGetBoardRunState(h, reinterpret_cast<unsigned *>(o)); }},
    {"tlGetXPos", [](TLHANDLE h, unsigned char *o) { return tlGetXPos(h, nullptr, reinterpret_cast<double *>(o)); }},
    {"tlGetMotorState", [](TLHANDLE h, unsigned char *o) { return tlGetMotorState(h, 0, o); }},
    {"tlMBGetIOState", [](TLHANDLE h, unsigned char *o) { return tlMBGetIOState(h, o); }},
    {"tlReadUint16", [](TLHANDLE h, unsigned char *o) { return tlReadUint16(h, 0x10, reinterpret_cast<unsigned short *>(o)); }},
    {"tlGetFlashId", [](TLHANDLE h, unsigned char *o) { return tlGetFlashId(h, reinterpret_cast<unsigned *>(o), reinterpret_cast<unsigned *>(o + 4)); }},
    {"tlGetTemperature", [](TLHANDLE h, unsigned char *o) { return tlGetTemperature(h, 0, reinterpret_cast<unsigned short *>(o)); }},
    {"tlGetPrintImageStatus", [](TLHANDLE h, unsigned char *o) {
         return tlGetPrintImageStatus(h, nullptr, reinterpret_cast<double *>(o), nullptr, nullptr, nullptr, nullptr);
     }},
    {"tlGetCommPort", [](TLHANDLE h, unsigned char *o) { return tlGetCommPort(h, o); }},
};

TEST_F(Conventions, NoUsableHandleFailsAndLeavesOutputsAlone)
{
    TLHANDLE open = openReady();
    // Covers no handle, a number that was not handed out and a negative one. Closed handles are
    // tested in LateCallsAfterCloseAllFailSafely.
    const TLHANDLE handles[] = {0, open + 1000, -1};
    for (const OutputCall &c : kOutputCalls) {
        for (TLHANDLE h : handles) {
            // The buffer is made and filled anew for every call, so a changed byte belongs to the
            // call named in the message.
            unsigned char out[64];
            std::memset(out, 0xA5, sizeof out);
            EXPECT_EQ(c.call(h, out), TL_ERR_NOT_SUPPORTED) << c.name << " handle " << h;
            for (unsigned char b : out)
                ASSERT_EQ(b, 0xA5) << c.name << " wrote with handle " << h;
        }
    }
    // tlIsValid is kept out of the table: on an open handle with the link down it succeeds and
    // reports false, which would break the second loop below.
    bool valid = true;
    EXPECT_NE(tlIsValid(0, &valid), 0);
    EXPECT_TRUE(valid) << "the flag is left as the caller set it";

    // The open handle of a board whose link is down fails with 11, just as cleanly.
    ASSERT_EQ(tlsimSetPlugged("0.0.0.0", false), 0);
    for (const OutputCall &c : kOutputCalls) {
        unsigned char out[64];
        std::memset(out, 0xA5, sizeof out);
        // A known handle without a link gives a different code from an unknown handle, so callers
        // can tell a lost board from a closed one.
        EXPECT_EQ(c.call(open, out), TL_ERR_CONNECTION) << c.name;
        for (unsigned char b : out)
            ASSERT_EQ(b, 0xA5) << c.name << " wrote while the link is down";
    }
}

// A successful call writes its output at the documented width and not a byte
// more: callers pass bools, shorts and exactly sized arrays.
struct WidthCall
{
    const char *name;
    // Number of bytes the call may write, counted from the start of the buffer.
    std::size_t width;
    std::function<int(TLHANDLE, unsigned char *)> call;
};

TEST_F(Conventions, SuccessfulCallsWriteExactlyTheirWidth)
{
    TLHANDLE h = openReady();
    // These casts only keep the table short. The rows capture them by reference, so they have to
    // live as long as the table.
    auto u = [](unsigned char *o) { return reinterpret_cast<unsigned *>(o); };
    auto d = [](unsigned char *o) { return reinterpret_cast<double *>(o); };
    auto us = [](unsigned char *o) { return reinterpret_cast<unsigned short *>(o); };
    auto b = [](unsigned char *o) { return reinterpret_cast<bool *>(o); };
    const WidthCall calls[] = {
        {"tlIsValid", 1, [&](TLHANDLE x, unsigned char *o) { return tlIsValid(x, b(o)); }},
        {"tlGetHeadBoard42V", 1, [&](TLHANDLE x, unsigned char *o) { return tlGetHeadBoard42V(x, b(o)); }},
        {"tlGetFlashEnable", 1, [&](TLHANDLE x, unsigned char *o) { return tlGetFlashEnable(x, b(o)); }},
        {"tlGetCommPort", 1, [&](TLHANDLE x, unsigned char *o) { return tlGetCommPort(x, o); }},
        {"tlGetLEDErrorNo", 2, [&](TLHANDLE x, unsigned char *o) { return tlGetLEDErrorNo(x, us(o)); }},
        {"tlGetTemperature", 2, [&](TLHANDLE x, unsigned char *o) { return tlGetTemperature(x, 1, us(o)); }},
        {"tlReadUint16", 2, [&](TLHANDLE x, unsigned char *o) { return tlReadUint16(x, 0x1190, us(o)); }},
        {"tlGetActionStop", 4, [&](TLHANDLE x, unsigned char *o) { return tlGetActionStop(x, 17, reinterpret_cast<int *>(o)); }},
        {"tlGetFunctionStatus", 4, [&](TLHANDLE x, unsigned char *o) { return tlGetFunctionStatus(x, u(o)); }},
        {"tlGetBoardRunState", 4, [&](TLHANDLE x, unsigned char *o) { return tlGetBoardRunState(x, u(o)); }},
        {"tlGetMB24vOut", 4, [&](TLHANDLE x, unsigned char *o) { return tlGetMB24vOut(x, u(o)); }},
        {"tlReadUint", 4, [&](TLHANDLE x, unsigned char *o) { return tlReadUint(x, 0x1006, u(o)); }},
        {"tlGetPrintImageStatus first output", 4, [&](TLHANDLE x, unsigned char *o) {
             return tlGetPrintImageStatus(x, reinterpret_cast<int *>(o), nullptr, nullptr, nullptr, nullptr, nullptr);
         }},
        {"tlGetActionStatus", 8, [&](TLHANDLE x, unsigned char *o) { return tlGetActionStatus(x, 21, d(o)); }},
        {"tlGetXPos", 8, [&](TLHANDLE x, unsigned char *o) { return tlGetXPos(x, nullptr, d(o)); }},
        {"tlGetYPos", 8, [&](TLHANDLE x, unsigned char *o) { return tlGetYPos(x, d(o)); }},
        {"tlGetZPos", 8, [&](TLHANDLE x, unsigned char *o) { return tlGetZPos(x, d(o)); }},
        {"tlGetUPos", 8, [&](TLHANDLE x, unsigned char *o) { return tlGetUPos(x, d(o)); }},
        {"tlGetMotorState", TL_MOTOR_STATE_BYTES, [&](TLHANDLE x, unsigned char *o) { return tlGetMotorState(x, 6, o); }},
        {"tlMBGetIOState", TL_IO_STATE_BYTES, [&](TLHANDLE x, unsigned char *o) { return tlMBGetIOState(x, o); }},
        {"tlHBGetIOState", TL_IO_STATE_BYTES, [&](TLHANDLE x, unsigned char *o) { return tlHBGetIOState(x, o); }},
    };
    for (const WidthCall &c : calls) {
        // The buffer is written as double and other wide types, and a plain char array has no such
        // alignment by itself.
        alignas(8) unsigned char out[64];
        std::memset(out, 0xA5, sizeof out);
        ASSERT_EQ(c.call(h, out), 0) << c.name;
        // Looks only at the bytes past the width: after a 2-byte call, bytes 2 to 63 must still be
        // 0xA5. What was written inside the width is not judged here.
        for (std::size_t i = c.width; i < sizeof out; ++i)
            ASSERT_EQ(out[i], 0xA5) << c.name << " wrote byte " << i;
    }
    // The device list writes the address with its end mark and no further.
    char address[TL_DEVICE_ADDRESS_SIZE + 8];
    // The array is 8 bytes longer than the size passed to the call, so a write past that size is
    // caught too.
    std::memset(address, 0x5A, sizeof address);
    TLHANDLE listed = 0;
    ASSERT_EQ(tlGetDevice(0, &listed, address, TL_DEVICE_ADDRESS_SIZE), 0);
    EXPECT_EQ(listed, h);
    EXPECT_STREQ(address, "0.0.0.0");
    for (std::size_t i = std::strlen("0.0.0.0") + 1; i < sizeof address; ++i)
        ASSERT_EQ(address[i], 0x5A) << "address byte " << i;
}

TEST_F(Conventions, LateCallsAfterCloseAllFailSafely)
{
    TLHANDLE h = openReady();
    ASSERT_EQ(tlCloseAll(), 0);
    unsigned s = 7;
    EXPECT_EQ(tlGetFunctionStatus(h, &s), TL_ERR_NOT_SUPPORTED);
    EXPECT_EQ(s, 7u);
    bool valid = true;
    // The result is ignored on purpose: a caller that looks only at the flag sees its own value,
    // not false.
    tlIsValid(h, &valid);
    EXPECT_TRUE(valid);
    EXPECT_EQ(tlXMotorMoveToLeft(h, true), TL_ERR_NOT_SUPPORTED);
    // A second close and an exit without any open are harmless.
    EXPECT_EQ(tlCloseAll(), 0);
}

TEST_F(Conventions, ConfigurationAndQueuesWorkBeforeInit)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    EXPECT_STREQ(cfg.stBoardBaseCfg.BoardIp[0], "0.0.0.0");
    int index = 0, kind = 0, code = 0, flag = 0;
    char msg[256], b1[32], b2[32];
    // An empty queue is reported by a non-zero result, which is how callers know when to stop
    // reading.
    EXPECT_NE(tlGetErrorInfo(&index, msg, 256, b1, 32, b2, 32, &kind, &code, &flag), 0);
    char ev[260], text[260];
    int answer = 0;
    SYSTEMTIME t;
    EXPECT_NE(tlGetTryInfo(&index, ev, 260, text, 260, &kind, &answer, &t), 0);
    EXPECT_EQ(tlInit(), 0);
    EXPECT_EQ(tlInit(), 0) << "tlInit is idempotent";
}

TEST_F(Conventions, ActionsThatNeverRanReportFinished)
{
    TLHANDLE h = openReady();
    // The list includes the unknown numbers 99 and -3. They count as finished too, so a loop that
    // polls a wrong number ends at once.
    for (int action : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 18, 19, 20, 22, 23, 11, 99, -3})
        EXPECT_EQ(finished(h, action), 1) << "action " << action;
}

TEST_F(Conventions, InitialisationPhaseThenIdle)
{
    TLHANDLE h = 0;
    // Opened directly, because openReady gives a board that is already idle and the initialisation
    // phase would be missed.
    ASSERT_EQ(tlOpenAll(&h, 2000, 0), 0);
    unsigned run = 0;
    ASSERT_EQ(tlGetBoardRunState(h, &run), 0);
    // Run state and status word must agree: both are non-zero during initialisation and both are
    // zero once it is over.
    EXPECT_NE(run, 0u);
    EXPECT_NE(status(h) & 0x3u, 0u);
    advance(2000);
    ASSERT_EQ(tlGetBoardRunState(h, &run), 0);
    EXPECT_EQ(run, 0u);
    EXPECT_EQ(status(h), 0u);
}

// Each jog: its call, its action number and its status bit.
struct JogCase
{
    const char *name;
    // True starts the jog and false stops it; the same function serves both presses.
    int (*call)(TLHANDLE, bool);
    int action;
    // Zero for the two U jogs, which have no bit in the status word.
    unsigned bit;
    // Index for motorState; the U jogs are looked up under TL_MOTOR_Y2.
    int motor;
};

const JogCase kJogs[] = {
    {"X left", tlXMotorMoveToLeft, 3, 0x40, TL_MOTOR_X},
    {"X right", tlXMotorMoveToRight, 4, 0x20, TL_MOTOR_X},
    {"Y feed", tlYMotorMoveToHead, 5, 0x80, TL_MOTOR_Y},
    {"Y back", tlYMotorMoveToBack, 6, 0x100, TL_MOTOR_Y},
    {"Z up", tlZMotorMoveToUp, 7, 0x200, TL_MOTOR_Z},
    {"Z down", tlZMotorMoveToDown, 8, 0x400, TL_MOTOR_Z},
    {"U up", tlMZMotorMoveToUp, 22, 0, TL_MOTOR_Y2},
    {"U down", tlMZMotorMoveToDown, 23, 0, TL_MOTOR_Y2},
};

TEST_F(Conventions, JogsFollowTheStartOrStopConvention)
{
    TLHANDLE h = openReady();
    for (const JogCase &j : kJogs) {
        // Away from the origin first, so that the origin jogs have room.
        tlXMotorMove(h, TL_AXIS_MOVE_ABSOLUTE, 100);
        tlYMotorMove(h, TL_AXIS_MOVE_ABSOLUTE, 100);
        tlZMotorMove(h, TL_AXIS_MOVE_ABSOLUTE, 50);
        tlUMotorMove(h, TL_AXIS_MOVE_ABSOLUTE, 100);
        // One minute of board time lets all four moves end. The check that follows makes sure that
        // no leftover bit is taken for the jog's own.
        advance(60000);
        ASSERT_EQ(status(h), 0u) << j.name;

        ASSERT_EQ(finished(h, j.action), 1) << j.name;
        ASSERT_EQ(j.call(h, true), 0) << j.name;
        advance(100);
        EXPECT_EQ(finished(h, j.action), 0) << j.name << " runs";
        // Compared whole, so no other bit may be up. For the U jogs this expects 0 while the motor
        // runs, and the motor state below is what proves the movement.
        EXPECT_EQ(status(h), j.bit) << j.name;
        EXPECT_NE(motorState(h, j.motor).bMoving, 0) << j.name;
        // The second press sends false and stops it.
        ASSERT_EQ(j.call(h, false), 0) << j.name;
        // The clock is not moved after the stop, so the action, the status bit and the motor state
        // must all change within the call itself.
        EXPECT_EQ(finished(h, j.action), 1) << j.name;
        EXPECT_EQ(status(h), 0u) << j.name;
        TL_MOTOR_STATE st = motorState(h, j.motor);
        EXPECT_EQ(st.bMoving, 0) << j.name;
        // A stopped jog counts as arrived although it had no target, so code waiting for arrival
        // does not hang.
        EXPECT_NE(st.bArrived, 0) << j.name;
    }
}

// Arguments out of range give only the codes the program shows.
struct BadCall
{
    const char *name;
    std::function<int(TLHANDLE)> call;
    // The exact code matters: an index or value out of range gives TL_ERR_OUT_OF_BOUNDS, a missing
    // pointer TL_ERR_PARAMETER.
    int expected;
};

TEST_F(Conventions, BadArgumentsGiveTheDocumentedCodes)
{
    TLHANDLE h = openReady();
    unsigned char buf[64] = {};
    // Several rows sit right at a limit: outputs 0 and 17 enclose the valid 1 to 16, and 0x10000
    // is the first address that no longer fits in 16 bits. In the "flash past region" row, 0x2FFF0
    // plus 64 bytes ends at 0x30030, so start and length have to be checked together.
    const BadCall cases[] = {
        {"motor 5", [&](TLHANDLE x) { return tlMotorMove(x, 5, 0, 1000, 100, 10); }, TL_ERR_OUT_OF_BOUNDS},
        {"direction 2", [&](TLHANDLE x) { return tlMotorMove(x, 1, 2, 1000, 100, 10); }, TL_ERR_OUT_OF_BOUNDS},
        {"axis mode 4", [&](TLHANDLE x) { return tlXMotorMove(x, 4, 1.0); }, TL_ERR_OUT_OF_BOUNDS},
        {"24 V output 0", [&](TLHANDLE x) { return tlMB24vOut(x, 0, 1); }, TL_ERR_OUT_OF_BOUNDS},
        {"24 V output 17", [&](TLHANDLE x) { return tlMB24vOut(x, 17, 1); }, TL_ERR_OUT_OF_BOUNDS},
        {"wave voltage 7", [&](TLHANDLE x) { return tlSetWave(x, 7.0f); }, TL_ERR_OUT_OF_BOUNDS},
        {"status id 5", [&](TLHANDLE x) { double v; return tlGetActionStatus(x, 5, &v); }, TL_ERR_OUT_OF_BOUNDS},
        {"register 0x10000", [&](TLHANDLE x) { unsigned short v; return tlReadUint16(x, 0x10000, &v); }, TL_ERR_OUT_OF_BOUNDS},
        {"flash past region", [&](TLHANDLE x) { return tlSpiFlash(x, 0, 1, buf, 0x2FFF0, 64); }, TL_ERR_OUT_OF_BOUNDS},
        {"flash region 3", [&](TLHANDLE x) { return tlSpiFlash(x, 3, 1, buf, 0, 64); }, TL_ERR_OUT_OF_BOUNDS},
        {"flash no buffer", [&](TLHANDLE x) { return tlSpiFlash(x, 0, 1, nullptr, 0, 64); }, TL_ERR_PARAMETER},
        {"clean head 9 of 4", [&](TLHANDLE x) { return tlCleanStart(x, 9); }, TL_ERR_OUT_OF_BOUNDS},
        {"ink channel 0", [&](TLHANDLE x) { return tlAddInkStart(x, 0); }, TL_ERR_OUT_OF_BOUNDS},
        {"no task", [&](TLHANDLE x) { return tlPrintSendTask(x, nullptr, nullptr); }, TL_ERR_PARAMETER},
        {"no config", [&](TLHANDLE x) { return tlReadCfgPara(x, nullptr); }, TL_ERR_PARAMETER},
        {"temperature head 32", [&](TLHANDLE x) { unsigned short v; return tlGetTemperature(x, 32, &v); }, TL_ERR_OUT_OF_BOUNDS},
        {"negative pulses", [&](TLHANDLE x) { return tlMotorMove(x, 1, 0, 1000, 100, -5); }, TL_ERR_OUT_OF_BOUNDS},
    };
    for (const BadCall &c : cases)
        EXPECT_EQ(c.call(h), c.expected) << c.name;
    // One check after the loop is enough, as the clock was not moved and a motion started by a bad
    // row would still show its bit.
    EXPECT_EQ(status(h), 0u) << "nothing was started";
}

TEST_F(Conventions, InjectedOneShotFailureHitsOnlyTheNextCall)
{
    TLHANDLE h = openReady();
    // The failure is tied to the function by name and used up by one call, so the second
    // tlGetFunctionStatus below works normally.
    ASSERT_EQ(tlsimFailNext("tlGetFunctionStatus", TL_ERR_CONNECTION), 0);
    unsigned s = 0x1234;
    EXPECT_EQ(tlGetFunctionStatus(h, &s), TL_ERR_CONNECTION);
    EXPECT_EQ(s, 0x1234u);
    EXPECT_EQ(tlGetFunctionStatus(h, &s), 0);
    EXPECT_EQ(s, 0u);
    // A wrong fault name is refused, so a typing error can be noticed by checking the result.
    EXPECT_NE(tlsimSetFault("no_such_fault", true), 0);
}

TEST_F(Conventions, RefusedCommandsAnswerBusyAndStartNothing)
{
    TLHANDLE h = openReady();
    // Unlike tlsimFailNext, this fault holds for every following command until it is switched off.
    ASSERT_EQ(tlsimSetFault("refuse_commands", true), 0);
    EXPECT_EQ(tlXMotorReset(h, true), TL_ERR_BUSY);
    EXPECT_EQ(tlCleanStart(h, 4), TL_ERR_BUSY);
    EXPECT_EQ(status(h), 0u);
    ASSERT_EQ(tlsimSetFault("refuse_commands", false), 0);
    // The same reset that was refused above now starts, which shows that the fault alone was the
    // cause.
    EXPECT_EQ(tlXMotorReset(h, true), 0);
}

} // namespace
