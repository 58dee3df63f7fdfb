/*
 * Table-driven checks pin down how wave selections are stored, timed and shown as text. Selections
 * pack one waveform number per hex digit, lowest digit first, and the period and preview tests
 * resolve those digits against the same small set from sampleWaves. The node text tests then cover
 * conversion between raw 16-bit values and the volts and microseconds an operator types, including
 * what is refused.
 */
#include "NodeText.h"
#include "WaveGroup.h"

#include <gtest/gtest.h>

namespace {

TEST(WaveGroup, HexFieldTexts)
{
    // Parsing skips leading blanks, takes the prefix as optional and stops at the first non-hex
    // character. Text without digits gives 0, and more than 32 bits saturates instead of wrapping.
    const struct
    {
        const char *text;
        uint32_t value;
    } cases[] = {
        {"0X1f", 0x1f}, {"  0x10zz", 0x10}, {"1ff", 0x1ff}, {"", 0}, {"zz", 0}, {"0x", 0},
        {"0XFFFFFFFF", 0xFFFFFFFFu}, {"123456789AB", 0xFFFFFFFFu}, {"-5", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseHexField(QString::fromLatin1(c.text)), c.value) << c.text;
    // The second argument is a width in bits, one digit per four: 8 gives two digits, 16 gives
    // four.
    EXPECT_EQ(formatHexField(0xa, 8), "0X0a");
    EXPECT_EQ(formatHexField(0, 16), "0X0000");
    EXPECT_EQ(formatHexField(0xdeadbeef, 32), "0Xdeadbeef");
}

WaveformSet sampleWaves()
{
    // Sample times add up to 30 for waveform 1, 100 for 3, 1000 for 8 and 131070 for 15; the
    // tests' expected periods build on these sums.
    WaveformSet waves;
    resetWaveforms(waves);
    waves[1].nodes = {{0, 10, 0}, {0, 20, 0}};
    waves[3].nodes = {{0, 100, 0}};
    waves[8].nodes = {{0, 1000, 0}};
    waves[15].nodes = {{0, 65535, 0}, {0, 65535, 0}};
    return waves;
}

TEST(WaveGroup, DotModePeriods)
{
    const WaveformSet waves = sampleWaves();
    const struct
    {
        const char *what;
        uint8_t num0;
        uint32_t sel0;
        uint8_t num1;
        uint32_t sel1;
        // The period is the larger of the two groups' sums, not their total. For 0x31 with two
        // entries, digits 1 and 3 give 30 + 100 = 130. A ninth entry wraps round to digit 0, so
        // waveform 3 counts twice.
        uint32_t period;
    } cases[] = {
        {"waveforms 1 and 3", 2, 0x31, 0, 0, 130},
        {"entry 8 repeats entry 0", 9, 0x00000003, 0, 0, 100 * 2},
        {"group 1 larger", 1, 0x1, 1, 0x8, 1000},
        {"repeated waveform counts each time", 3, 0x111, 0, 0, 90},
        {"no entries", 0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0},
        {"large sums stay in 32 bits", 255, 0xFFFFFFFF, 0, 0, 255u * 131070u},
    };
    for (const auto &c : cases) {
        HeadTypeTablePtr table = std::make_unique<HeadTypeTable>();
        table->nHeadTypeNums = 1;
        table->heads[0].nPrintDotModeNum = 1;
        WaveDotMode &m = table->heads[0].dotModes[0];
        m.byWaveNum_0 = c.num0;
        m.dwWaveSel_0 = c.sel0;
        m.byWaveNum_1 = c.num1;
        m.dwWaveSel_1 = c.sel1;
        // A stale value is planted so that the case without entries proves the period is
        // overwritten with 0.
        m.dwPeriod = 12345;
        computeDotModePeriods(*table, waves);
        EXPECT_EQ(m.dwPeriod, c.period) << c.what;
    }
}

TEST(WaveGroup, CombinedPointsHaveASeparatorAfterEachNonEmptyWaveform)
{
    const WaveformSet waves = sampleWaves();
    // Entries: waveform 1 (marked), 2 (empty), 3 (not marked).
    const WaveGroup group{3, 0x321, 0x1};
    const std::vector<PreviewPoint> points = groupPoints(group, waves);
    // Two nodes and a separator, nothing for the empty waveform, then one node and a separator
    // make five. A separator has -1 volts, and its time is 1 when the entry's mark bit is set,
    // otherwise -1.
    ASSERT_EQ(points.size(), 5u);
    EXPECT_FLOAT_EQ(points[1].micros, 1.6f);
    EXPECT_FLOAT_EQ(points[2].volts, -1.0f);
    EXPECT_FLOAT_EQ(points[2].micros, 1.0f);
    EXPECT_FLOAT_EQ(points[4].volts, -1.0f);
    EXPECT_FLOAT_EQ(points[4].micros, -1.0f);
    EXPECT_EQ(WaveGroup({0x108, 0, 0}).entryCount(), 8u) << "count bounded to the stored byte";
}

TEST(NodeText, ValuesRoundTripThroughTheirDisplayForms)
{
    const struct
    {
        uint16_t voltage;
        uint16_t time;
        const char *volts;
        const char *micros;
    } cases[] = {{3, 53, "0.123", "4.24"}, {100, 1, "4.102", "0.08"}, {65535, 65535, "2687.959", "5242.80"}};
    for (const auto &c : cases) {
        EXPECT_EQ(nodetext::voltage(c.voltage), c.volts);
        EXPECT_EQ(nodetext::sampleTime(c.time), c.micros);
        WaveNode node{0, 0, 0};
        // Parsing has to round: 0.123 V is slightly under three voltage steps, and truncation
        // would return 2.
        EXPECT_EQ(nodetext::parse(c.volts, c.micros, "-7", node), nodetext::Field::None);
        EXPECT_EQ(node.voltage, c.voltage);
        EXPECT_EQ(node.sampleTime, c.time);
        EXPECT_EQ(node.offsetFrequency, -7);
    }
}

TEST(NodeText, TypedValuesAreReadOrRefused)
{
    const struct
    {
        const char *v, *t, *f;
        nodetext::Field result;
        uint16_t voltage;
    } cases[] = {
        {"4.1", "1", "0", nodetext::Field::None, 100},
        {"abc", "", "x", nodetext::Field::None, 0},
        {"  2.05V", "0", "0", nodetext::Field::None, 50},
        {"2688", "0", "0", nodetext::Field::Voltage, 1},
        {"-1", "0", "0", nodetext::Field::Voltage, 1},
        {"1e9", "0", "0", nodetext::Field::Voltage, 1},
        {"0", "5243", "0", nodetext::Field::SampleTime, 1},
        {"0", "0", "32768", nodetext::Field::OffsetFrequency, 1},
        {"0", "0", "-32769", nodetext::Field::OffsetFrequency, 1},
    };
    for (const auto &c : cases) {
        // Starting from 1 shows that a refusal leaves the voltage alone, even when a later field
        // is the one refused.
        WaveNode node{1, 1, 1};
        EXPECT_EQ(nodetext::parse(c.v, c.t, c.f, node), c.result) << c.v << " " << c.t << " " << c.f;
        EXPECT_EQ(node.voltage, c.voltage) << c.v;
    }
    EXPECT_EQ(nodetext::leadingInteger("99999999999999999999999"), std::numeric_limits<long long>::max());
    EXPECT_EQ(nodetext::leadingInteger(" -12x"), -12);
}

} // namespace
