// Registers, inputs and outputs, sensors, identity, the serial line, maintenance bits.
#include "SimFixture.h"

namespace {

// Drives the board calls that read or change single values through the simulator: registers, flash
// spraying, maintenance actions, outputs, sensors, identity and the scanner on the serial line.
// The tests act through the tl calls and set up board-side conditions through the tlsim calls,
// with a board from openReady unless its absence is the point. Timed actions follow the board
// clock, which the tests move with advance, so the order of clock steps and status reads matters.
// Persistence is checked by calling restart and opening again.
class BoardIo : public SimFixture
{
};

TEST_F(BoardIo, RegistersKeepWhatIsWrittenAcrossARestart)
{
    TLHANDLE h = openReady();
    const unsigned value = 0x56781234;
    // A 32-bit write covers two neighbouring 16-bit registers, low half first: 0x56781234 leaves
    // 0x1234 at 0x120 and 0x5678 at 0x121.
    ASSERT_EQ(tlWriteUint(h, 0x120, &value), 0);
    unsigned short low = 0, high = 0;
    ASSERT_EQ(tlReadUint16(h, 0x120, &low), 0);
    ASSERT_EQ(tlReadUint16(h, 0x121, &high), 0);
    EXPECT_EQ(low, 0x1234);
    EXPECT_EQ(high, 0x5678);
    const unsigned short ink = 0x0005;
    ASSERT_EQ(tlWriteUint16(h, 0x1190, &ink), 0);

    // The values are read back through a handle opened after the restart, so they have to outlast
    // the first session.
    restart();
    h = openReady();
    unsigned back = 0;
    ASSERT_EQ(tlReadUint(h, 0x120, &back), 0);
    EXPECT_EQ(back, value);
    unsigned short got = 0;
    ASSERT_EQ(tlReadUint16(h, 0x1190, &got), 0);
    EXPECT_EQ(got, 0x0005);
    ASSERT_EQ(tlReadUint16(h, 0x4000, &got), 0);
    EXPECT_EQ(got, 0) << "never written";
}

TEST_F(BoardIo, FlashSprayingShowsInTheWordTheRegisterAndTheFlag)
{
    TLHANDLE h = openReady();
    ASSERT_EQ(tlFlash(h, true, 250), 0);
    // Compared whole, not masked: spraying must set 0x10 and no other bit may be up.
    EXPECT_EQ(status(h), 0x10u);
    bool on = false;
    ASSERT_EQ(tlGetFlashEnable(h, &on), 0);
    EXPECT_TRUE(on);
    unsigned short reg = 0;
    ASSERT_EQ(tlReadUint16(h, 0x1006, &reg), 0);
    // Only bit 0 is compared, so the test makes no claim about the other bits of this register.
    EXPECT_EQ(reg & 1, 1);
    ASSERT_EQ(tlFlash(h, false, 0), 0);
    ASSERT_EQ(tlReadUint16(h, 0x1006, &reg), 0);
    EXPECT_EQ(reg & 1, 0);
    // Writing bit 0 of the control word switches spraying too.
    const unsigned short start = 0x0001;
    ASSERT_EQ(tlWriteUint16(h, 0x1006, &start), 0);
    ASSERT_EQ(tlGetFlashEnable(h, &on), 0);
    EXPECT_TRUE(on);
}

// Timed maintenance actions: call, bit, duration.
struct Timed
{
    const char *name;
    // Takes a handle alone; calls with a further argument go through wrappers such as cleanAll so
    // that they fit the table.
    int (*start)(TLHANDLE);
    unsigned bit;
    // Board time in milliseconds from the start until the bit clears by itself.
    double ms;
};

int cleanAll(TLHANDLE h) { return tlCleanStart(h, 4); }
int addInk(TLHANDLE h) { return tlAddInkStart(h, 36); }

TEST_F(BoardIo, MaintenanceActionsRunWithTheirBits)
{
    TLHANDLE h = openReady();
    const Timed cases[] = {
        {"clean", cleanAll, 0x8, 5000},
        {"cut", tlCut, 0x1000000, 3000},
        {"locate", TlXYMarginLocate, 0x2000000, 3000},
    };
    // The cases share one handle, and tlCut is refused on a busy machine, so each action must be
    // over before the next row starts.
    for (const Timed &c : cases) {
        ASSERT_EQ(c.start(h), 0) << c.name;
        EXPECT_EQ(status(h), c.bit) << c.name;
        // Pins the end of the action to a 2 ms window: the cut still shows its bit after 2999 ms
        // and has dropped it after 3001 ms.
        advance(c.ms - 1);
        EXPECT_EQ(status(h), c.bit) << c.name;
        advance(2);
        EXPECT_EQ(status(h), 0u) << c.name;
    }
    ASSERT_EQ(addInk(h), 0);
    EXPECT_EQ(status(h), 0x40000u);
    EXPECT_EQ(tlCut(h), TL_ERR_BUSY) << "cutting needs an idle machine";
    advance(60000);
    EXPECT_EQ(status(h), 0x40000u) << "adding ink runs until stopped";
    ASSERT_EQ(tlAddInkStop(h), 0);
    EXPECT_EQ(status(h), 0u);
}

TEST_F(BoardIo, CleaningStepsAndStop)
{
    TLHANDLE h = openReady();
    ASSERT_EQ(tlCleanStart(h, 4), 0);
    EXPECT_EQ(finished(h, 20), 0);
    // The step is read at 0, 1000, 2000 and 3000 ms and must be 0 to 3. The loop leaves the clock
    // at 4000 ms, before the 5000 ms at which a cleaning ends by itself, so the stop below meets
    // one still running.
    for (int step = 0; step < 4; ++step) {
        double v = -1;
        ASSERT_EQ(tlGetActionStatus(h, 20, &v), 0);
        EXPECT_EQ(int(v), step);
        advance(1000);
    }
    ASSERT_EQ(tlCleanStop(h), 0);
    double v = -1;
    ASSERT_EQ(tlGetActionStatus(h, 20, &v), 0);
    EXPECT_EQ(int(v), 4) << "X reset closes the cleaning";
    // A stop does not finish the action at once: step 4 still has to run, and it is over within
    // 600 ms.
    advance(600);
    EXPECT_EQ(finished(h, 20), 1);
    EXPECT_EQ(status(h), 0u);
}

TEST_F(BoardIo, OutputsInputsAndSensors)
{
    TLHANDLE h = openReady();
    // Switches on outputs 1, 6, 11 and 16. Output 6 then goes off again, which must leave the
    // others on.
    for (int n = 1; n <= 16; n += 5)
        ASSERT_EQ(tlMB24vOut(h, n, 1), 0);
    ASSERT_EQ(tlMB24vOut(h, 6, 0), 0);
    unsigned bits = 0;
    ASSERT_EQ(tlGetMB24vOut(h, &bits), 0);
    // Output n is reported in bit n - 1, so outputs 1, 11 and 16 appear in bits 0, 10 and 15.
    EXPECT_EQ(bits, (1u << 0) | (1u << 10) | (1u << 15));

    ASSERT_EQ(tlsimSetValue(nullptr, "mb_input.12", 1), 0);
    unsigned char in[TL_IO_STATE_BYTES + 4];
    // The four bytes past the state area keep this fill unless the call writes too far.
    std::memset(in, 0xCC, sizeof in);
    ASSERT_EQ(tlMBGetIOState(h, in), 0);
    EXPECT_EQ(in[12], 1);
    EXPECT_EQ(in[0], 1) << "X at its origin switch";
    EXPECT_EQ(in[TL_IO_STATE_BYTES], 0xCC) << "exactly 32 bytes written";

    bool ok = false;
    ASSERT_EQ(tlGetHeadBoard42V(h, &ok), 0);
    EXPECT_TRUE(ok);
    tlsimSetValue(nullptr, "supply_42v_ok", 0);
    ASSERT_EQ(tlGetHeadBoard42V(h, &ok), 0);
    EXPECT_FALSE(ok);

    unsigned short raw = 0;
    ASSERT_EQ(tlGetTemperature(h, 1, &raw), 0);
    // The call delivers 16 bits, so the configured value is cut to its low 16 bits before the
    // comparison.
    EXPECT_EQ(raw, readConfig().stHeadConfig.nHeadTemperature[1] & 0xFFFF);
    tlsimSetValue(nullptr, "temperature.1", 4059);
    ASSERT_EQ(tlGetTemperature(h, 1, &raw), 0);
    EXPECT_EQ(raw, 4059);

    tlsimSetValue(nullptr, "led_error", 7);
    unsigned short led = 0;
    ASSERT_EQ(tlGetLEDErrorNo(h, &led), 0);
    EXPECT_EQ(led, 7);

    ASSERT_EQ(tlSetBoardTestEn(h, true), 0);
    advance(1000);
    double speed = 0;
    // The error counters start at -1, so a call that leaves them unwritten gives a sum of -3 and
    // fails the check.
    int packets = 0, e1 = -1, e2 = -1, e3 = -1;
    ASSERT_EQ(tlGetBoardTestState(h, &speed, &packets, &e1, &e2, &e3), 0);
    EXPECT_GT(speed, 0.0);
    EXPECT_EQ(packets, 100);
    EXPECT_EQ(e1 + e2 + e3, 0);
}

TEST_F(BoardIo, IdentityIsStablePerBoardAndSettable)
{
    TLHANDLE usb = openReady();
    TLHANDLE net = tlOpen(0, "192.168.0.2", 0);
    unsigned hi1 = 0, lo1 = 0, hi2 = 0, lo2 = 0;
    ASSERT_EQ(tlGetFlashId(usb, &hi1, &lo1), 0);
    ASSERT_EQ(tlGetFlashId(net, &hi2, &lo2), 0);
    EXPECT_NE(hi1, 0u);
    // The identity is a pair of words; two boards may share one half as long as the other differs.
    EXPECT_TRUE(hi1 != hi2 || lo1 != lo2);
    restart();
    usb = openReady();
    unsigned hi3 = 0, lo3 = 0;
    ASSERT_EQ(tlGetFlashId(usb, &hi3, &lo3), 0);
    EXPECT_EQ(hi3, hi1);
    EXPECT_EQ(lo3, lo1);

    TL_MB_INFOR mb{0x1A2B, {1, 2, 3, 200}, 0x00CD};
    ASSERT_EQ(tlsimSetMbInfor(nullptr, &mb), 0);
    unsigned type = 0, logic = 0, id = 0;
    ASSERT_EQ(tlGetMbInfor(usb, &type, &logic, &id), 0);
    EXPECT_EQ(type, 0x1A2Bu);
    EXPECT_EQ(id, 0xCDu);
    // Reads the word byte by byte in memory order, so index 3 is the last of {1, 2, 3, 200}. As a
    // signed char, 200 becomes 200 - 256 = -56.
    const auto *bytes = reinterpret_cast<const signed char *>(&logic);
    EXPECT_EQ(bytes[3], -56) << "shown as 1.2.3.-56";
}

// The distance scanner on the board UART.
struct ScanCase
{
    const char *name;
    std::vector<unsigned char> request;
    // Goes to register 275 and sets the board's line speed in inverse proportion: 5208 belongs to
    // 9600 and 434 to 115200, the product being 49,996,800 both times.
    unsigned short divisor;
    int scannerBaud;
    const char *fault;
    bool answers;
    // Expected first reply byte; looked at only when answers is true.
    unsigned char first;
};

TEST_F(BoardIo, ScannerAnswersRequestsAtItsSpeed)
{
    TLHANDLE h = openReady();
    const std::vector<unsigned char> meiji = {0x03, 0x01, 0x12, 0x25, 0x02, 0x00, 0x02, 0x6F};
    const std::vector<unsigned char> fastus = {0x43, 0x02, 0x01, 0xB0, 0xF2, 0x03};
    const ScanCase cases[] = {
        {"meiji 9600", meiji, 5208, 9600, nullptr, true, 0x01},
        {"fastus 115200", fastus, 434, 115200, nullptr, true, 0x02},
        {"wrong speed", meiji, 434, 9600, nullptr, false, 0},
        {"silent", meiji, 5208, 9600, "scanner_silent", false, 0},
        {"stray byte", fastus, 5208, 9600, "scanner_stray_byte", true, 0x00},
        {"unknown frame", {0x01, 0x02, 0x03}, 5208, 9600, nullptr, false, 0},
    };
    for (const ScanCase &c : cases) {
        // Divisor and scanner speed are both set for every row, because a value left by the row
        // before would decide whether the two sides match.
        ASSERT_EQ(tlWriteUint16(h, 275, &c.divisor), 0);
        tlsimSetValue(nullptr, "scanner_baud", c.scannerBaud);
        if (c.fault)
            tlsimSetFault(c.fault, true);
        ASSERT_EQ(tlBoardUartTxData(c.request.data(), int(c.request.size())), 0) << c.name;
        unsigned char reply[256] = {};
        const int rc = tlBoardUartRxData(reply, 9);
        // Only success or failure is compared; the error code of a missing answer is left open.
        EXPECT_EQ(rc == 0, c.answers) << c.name;
        if (c.answers) {
            EXPECT_EQ(reply[0], c.first) << c.name;
        }
        // The fault stays on until cleared: a scanner left silent would also fail the rows that
        // follow.
        if (c.fault)
            tlsimSetFault(c.fault, false);
    }
}

TEST_F(BoardIo, ScannerReadsTheSurfaceUnderTheCarriage)
{
    TLHANDLE h = openReady();
    tlsimSetValue(nullptr, "scanner_base_mm", 1.2345);
    const unsigned short divisor = 5208;
    tlWriteUint16(h, 275, &divisor);
    const unsigned char meiji[] = {0x03, 0x01, 0x12, 0x25, 0x02, 0x00, 0x02, 0x6F};
    ASSERT_EQ(tlBoardUartTxData(meiji, 8), 0);
    unsigned char r[256] = {};
    ASSERT_EQ(tlBoardUartRxData(r, 9), 0);
    EXPECT_EQ(r[1], 0x03);
    EXPECT_EQ(r[2], 0x04);
    // Bytes 3 to 6 hold the height with the highest byte first, in steps of 0.0001 mm: 12345 is
    // 0x3039 and arrives as 00 00 30 39. Each shifted byte is widened to unsigned first, so a high
    // byte of 0x80 or more does not overflow int.
    const int32_t value = int32_t((uint32_t(r[3]) << 24) | (uint32_t(r[4]) << 16) | (uint32_t(r[5]) << 8) | r[6]);
    EXPECT_EQ(value, 12345) << "1.2345 mm at X = 0";
    EXPECT_NE(tlBoardUartRxData(r, 9), 0) << "one reply per request";
}

// The serial calls take no handle, so the library itself has to notice that no board is open. For
// that reason this test leaves out openReady.
TEST_F(BoardIo, SerialLineNeedsAnOpenBoard)
{
    const unsigned char frame[] = {0x43, 0x02, 0x01, 0xB0, 0xF2, 0x03};
    EXPECT_EQ(tlBoardUartTxData(frame, 6), TL_ERR_CONNECTION);
}

} // namespace
