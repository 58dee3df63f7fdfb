// What remote commands read from and do to the simulated board, checked from
// the board's side.
#include "DeviceFixture.h"
#include "RemoteDevice.h"

namespace {

using RemoteDeviceTest = DeviceFixture;

// Drives RemoteDevice against the simulated board and compares what it returns with the calls the
// board received. A test opens a ready device, clears the recorded calls where it counts them, and
// runs a method. commands() then counts by prefix, so "tlCleanStart" counts cleaning starts with
// whatever arguments, and a longer text counts one exact form. Tests advance simulated time to let
// actions end, and make a chosen board call fail to see how the error comes back.
int commands(const char *prefix)
{
    return tlsimCountCommands(prefix);
}

} // namespace

TEST_F(RemoteDeviceTest, AxisMovesOnlyForTheFourAxesAndModes)
{
    const RemoteDevice device(openReady());
    const struct
    {
        // Axis names are matched whole and by case: "x" and "XY" are refused with -2, just as
        // modes -1 and 4 are.
        const char *motor;
        int mode;
        double distance;
        int result;
        const char *sent; // nullptr: nothing reaches the board
    } rows[] = {
        {"X", 0, 12.5, 0, "tlXMotorMove mode=0 value=12.500"},
        {"U", 1, 3, 0, "tlUMotorMove mode=1 value=3.000"},
        {"x", 0, 1, -2, nullptr},
        {"Y", 4, 1, -2, nullptr},
        {"Y", -1, 1, -2, nullptr},
        {"XY", 0, 1, -2, nullptr},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.motor);
        tlsimClearCommands();
        EXPECT_EQ(device.moveAxis(QString::fromLatin1(r.motor), r.mode, r.distance), r.result);
        tlsimAdvanceTime(5000);
        // Summing all four axes also catches a move sent to the wrong one. The space after each
        // name keeps calls such as tlXMotorMoveToLeft out of the count.
        const int moves =
            commands("tlXMotorMove ") + commands("tlYMotorMove ") + commands("tlZMotorMove ") + commands("tlUMotorMove ");
        EXPECT_EQ(moves, r.sent ? 1 : 0);
        if (r.sent) {
            EXPECT_EQ(commands(r.sent), 1);
        }
    }
}

TEST_F(RemoteDeviceTest, MotoTextsMoveAndReport)
{
    const RemoteDevice device(openReady());
    tlsimClearCommands();
    // Spaces around the signs are accepted, and without a MODE the move uses mode 0.
    EXPECT_TRUE(device.motoSet("Set MOTO = Y , DISTANCE = 100"));
    EXPECT_EQ(commands("tlYMotorMove mode=0 value=100.000"), 1);
    // An axis that is none of the four moves nothing and is no success.
    EXPECT_FALSE(device.motoSet("Set MOTO=Q,MODE=1,DISTANCE=5"));
    // The keywords are matched by case, so this moves nothing although its axis and mode are
    // valid.
    EXPECT_FALSE(device.motoSet("set moto=X,MODE=1,DISTANCE=5"));
    EXPECT_EQ(commands("tlXMotorMove"), 0);
    EXPECT_TRUE(log().contains("Action State:-2"));

    // Moving: RUN=1; at rest: RUN=0 and where it stopped.
    QByteArray answer;
    // Asked before time advances, while the axis still moves. The position is not fixed yet, so
    // only the start of the answer is compared.
    ASSERT_TRUE(device.motoGet("Get MOTO Y", &answer));
    EXPECT_TRUE(answer.startsWith(",RUN=1,POS=")) << answer.constData();
    tlsimAdvanceTime(60000);
    double y = 0;
    // The expected position is read from the board itself and printed with two decimals, so the
    // test does not assume where the axis stopped.
    ASSERT_EQ(tlGetYPos(device.handle(), &y), 0);
    ASSERT_TRUE(device.motoGet("Get MOTO Y", &answer));
    EXPECT_EQ(answer, ",RUN=0,POS=" + QByteArray::number(y, 'f', 2));
    for (const char *bad : {"Get MOTO y", "Get MOTO Q", "Y"})
        EXPECT_FALSE(device.motoGet(bad, &answer)) << bad;
}

// The word holds the inputs from bit 0, the low byte of register 4498 from bit 11 and register
// 4496 from bit 19. Here that is 0x415 + 0x55800 + 0x80000 = 0xD5C15.
TEST_F(RemoteDeviceTest, InputWordPacksBoardInputsAndRegisters)
{
    const RemoteDevice device(openReady());
    for (const char *input : {"mb_input.0", "mb_input.10", "mb_input.11"})
        ASSERT_EQ(tlsimSetValue(nullptr, input, 1), 0);
    // Only the low byte 0xAB goes into the word; the 0x100 must not spill into bit 19.
    const unsigned short reg4498 = 0x1AB;
    const unsigned short reg4496 = 0xE001; // its top three bits fall outside the word
    ASSERT_EQ(tlWriteUint16(device.handle(), 4498, &reg4498), 0);
    ASSERT_EQ(tlWriteUint16(device.handle(), 4496, &reg4496), 0);
    // Starts with stray bits: bit 1 would survive if the call only added bits to the old word.
    unsigned word = 7;
    ASSERT_TRUE(device.inSignal(&word));
    // Inputs 0, 2 and 4 are the origin switches of X, Y and Z, closed at rest.
    EXPECT_EQ(word, 0x1u | 0x4u | 0x10u | 0x400u | (0xABu << 11) | (0x1u << 19));

    // A failed read also zeroes the word, so the last good inputs are not left in it.
    ASSERT_EQ(tlsimFailNext("tlHBGetIOState", 11), 0);
    EXPECT_FALSE(device.inSignal(&word));
    EXPECT_EQ(word, 0u);

    unsigned bits = 0;
    // Outputs are counted from 1, so output 3 is bit 2, or 0x4; 17 is refused.
    EXPECT_TRUE(device.setOut(3, 1));
    EXPECT_FALSE(device.setOut(17, 1));
    ASSERT_TRUE(device.outState(&bits));
    EXPECT_EQ(bits, 0x4u);
}

TEST_F(RemoteDeviceTest, CleaningStartsOnlyOnAnIdleConnectedDevice)
{
    EXPECT_FALSE(RemoteDevice(0).clean());
    EXPECT_TRUE(log().contains("device disconnected!"));
    // Without a device the state is not 0, so it cannot be taken for an idle board.
    EXPECT_EQ(RemoteDevice(0).printState(), 0x80000000u);

    const RemoteDevice device(openReady());
    EXPECT_EQ(device.printState(), 0u);
    const int heads = readConfig().stHeadConfig.nHeadCount;
    tlsimClearCommands();
    ASSERT_TRUE(device.clean());
    EXPECT_EQ(commands(QStringLiteral("tlCleanStart heads=%1").arg(heads).toLatin1().constData()), 1);
    EXPECT_NE(device.printState(), 0u);
    EXPECT_FALSE(device.clean());
    EXPECT_TRUE(log().contains("device is in action!"));
    EXPECT_EQ(commands("tlCleanStart"), 1);

    // A configuration that cannot be read cleans nothing.
    tlsimAdvanceTime(600000);
    // The board must be idle first, or clean() would be refused for being in action and the failed
    // configuration read would not be tested.
    ASSERT_EQ(device.printState(), 0u);
    ASSERT_EQ(tlsimFailNext("tlReadCfgPara", 11), 0);
    EXPECT_FALSE(device.clean());
    EXPECT_EQ(commands("tlCleanStart"), 1);
}

TEST_F(RemoteDeviceTest, BoardIdAltimetryAndPositions)
{
    const RemoteDevice device(openReady());
    // Two different words, so that swapping high and low would show.
    ASSERT_EQ(tlsimSetFlashId(nullptr, 0x1a2b, 0xFFFFFFFF), 0);
    unsigned high = 0, low = 0;
    ASSERT_TRUE(device.boardId(&high, &low));
    EXPECT_EQ(high, 0x1a2bu);
    EXPECT_EQ(low, 0xFFFFFFFFu);

    tlsimClearCommands();
    // The same call switches: the first starts the measurement and the second stops it.
    EXPECT_TRUE(device.altimetry());
    EXPECT_TRUE(device.altimetry());
    EXPECT_EQ(commands("tlZAltimetry start=1"), 1);
    EXPECT_EQ(commands("tlZAltimetry start=0"), 1);

    double pos = -1;
    for (char axis : {'X', 'Y', 'Z', 'U'})
        EXPECT_TRUE(device.position(axis, &pos)) << axis;
    EXPECT_FALSE(device.position('Q', &pos));
    // Only the next read fails. The position is then set to 0.0, which an axis can really have, so
    // callers must check the return value.
    ASSERT_EQ(tlsimFailNext("tlGetZPos", 11), 0);
    EXPECT_FALSE(device.position('Z', &pos));
    EXPECT_EQ(pos, 0.0);
}
