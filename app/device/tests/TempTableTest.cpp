// Nozzle temperature tables: files, heater codes and their edges.
#include "DeviceFixture.h"
#include "NozzleTempTable.h"
#include "OpenDeviceManager.h"

#include <QStringList>

#include <cmath>

namespace {

// One value per line, as parse() expects it. An empty list becomes an empty text, which the "none"
// and "empty" cases use as a table without entries.
QByteArray lines(const QList<double> &values)
{
    QStringList out;
    for (double v : values)
        out << QString::number(v);
    return out.join('\n').toUtf8();
}

// Each value is computed from its index instead of by repeated adding, so rounding errors do not
// build up over a long table.
QList<double> range(double from, double step, int count)
{
    QList<double> v;
    for (int i = 0; i < count; ++i)
        v << from + step * i;
    return v;
}

TEST(NozzleTempTable, ModelFolders)
{
    const struct
    {
        uint16_t code;
        // Codes without an entry of their own, here 300 and 0, fall back to the I3200 folder.
        const char *folder;
    } cases[] = {{257, "/TX800"}, {259, "/TX800"}, {261, "/TX800"}, {262, "/TX800"}, {265, "/TX800"},
                 {266, "/TX800"}, {258, "/DX7"},   {260, "/I3200"}, {263, "/I3200"}, {264, "/7610"},
                 {267, "/I1600"}, {513, "/G5"},    {300, "/I3200"}, {0, "/I3200"}};
    for (const auto &c : cases)
        EXPECT_EQ(NozzleTempTable::modelFolder(c.code), c.folder) << c.code;
    EXPECT_EQ(NozzleTempTable::filePath("/app", 258), "/app/Temperature/DX7/tempCali.ini");
}

TEST(NozzleTempTable, ParsingKeepsNumbersOnlyAndAtMostAHundred)
{
    NozzleTempTable t;
    // Spaces around a number are dropped. Letters, empty lines and a decimal comma are skipped
    // without leaving a gap, so 30 becomes entry 1 and not entry 4.
    t.parse("  25.5  \nletters\n\n1,5\n30\n");
    EXPECT_EQ(t.count(), 2);
    EXPECT_DOUBLE_EQ(t.values()[0], 25.5);
    EXPECT_DOUBLE_EQ(t.values()[1], 30);
    EXPECT_DOUBLE_EQ(t.values()[2], 0);

    t.parse(lines(range(1, 1, 120)));
    EXPECT_EQ(t.count(), 100);
    EXPECT_DOUBLE_EQ(t.values()[99], 100);
    // The place after the hundredth entry can be read and holds 0; the conversions use such zeros
    // as the end of a table's last segment.
    EXPECT_DOUBLE_EQ(t.values()[100], 0);
}

// The head page's conversions, pinned from the calibration rules: entry i
// is the temperature of code 41 x i, segments interpolate, no match is 0.
TEST(NozzleTempTable, HeadPageConversions)
{
    struct Case
    {
        const char *what;
        QList<double> table;
        QList<QPair<int, double>> codes;   // code -> degrees
        // A segment holds its lower temperature but not its upper one. The peak 102 thus belongs
        // neither to the rise before it nor to the fall after it and gives 0, the answer for no
        // match. 81.5 lies 20.5 codes into the segment at 41, and 61.5 is cut to 61. 10 lies in
        // the fall from 102 to 0: 82 + 92/102 x 41 = 118.98, cut to 118.
        QList<QPair<double, int>> temps;   // degrees -> code
    };
    const Case cases[] = {
        {"rising", {20, 61, 102}, {{0, 20}, {40, 60}, {41, 61}, {4059, 0}, {65535, 0}},
         {{20, 0}, {61, 41}, {81.5, 61}, {102, 0}, {150, 0},
          {10, 118}}}, // the fall to the entries not read is a segment too
        {"falling", {80, 39}, {{41, 39}, {20, 60}}, {{59.5, 20}, {80, 0}, {39, 41}}},
        {"none", {}, {{100, 0}}, {{35, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NozzleTempTable t;
        t.parse(lines(c.table));
        for (const auto &p : c.codes)
            EXPECT_NEAR(t.codeToTemperature(static_cast<uint16_t>(p.first)), p.second, 1e-6) << p.first;
        for (const auto &p : c.temps)
            EXPECT_EQ(t.temperatureToCode(p.first), p.second) << p.first;
    }
    NozzleTempTable empty;
    EXPECT_FALSE(empty.isUsable());
    EXPECT_EQ(empty.temperatureToCode(std::nan("")), 0);
}

// The heater code that the device-open worker and the engineering page both
// store: the first of the 99 segments (entries not read are 0) that holds
// the temperature, interpolated and truncated, 0 when none does; bit 0 then
// tells a falling table from a rising one.
TEST(NozzleTempTable, HeaterCodes)
{
    struct Case
    {
        const char *what;
        QList<double> table;
        double temperature;
        // The short tables end in a fall to 0. With 41 values the last is 60 at code 1640, so 10
        // degrees gives 1640 + 50/60 x 41 = 1674.17, cut to 1674. With ten falling values the last
        // is 71 at 369, so 0 degrees is a full segment further, 410, and bit 0 makes it 411.
        int code; // -1: no conversion, the stored code stays
    };
    const Case cases[] = {
        {"rising segment: 61.5, truncated, bit 0 cleared", range(20, 1, 100), 21.5, 60},
        {"falling segment: 82, bit 0 set", range(80, -0.5, 100), 79.0, 83},
        {"on a table value", range(20, 1, 100), 22.0, 82},
        {"above a rising table: no segment holds it", range(20, 1, 100), 500, 0},
        {"120 degrees on a table of 0 to 99 degrees", range(0, 1, 100), 120, 0},
        {"below a short table: the fall to the entries not read", range(20, 1, 41), 10, 1674},
        {"above a short table", range(20, 1, 41), 70, 0},
        {"falling table below its end", range(80, -1, 10), 0, 411},
        {"one value is no table", {25}, 25, -1},
        {"empty", {}, 25, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NozzleTempTable t;
        t.parse(lines(c.table));
        // Starts at a value that no row expects, so a conversion that reports success without
        // writing the code fails the comparison.
        uint32_t code = 0xFFFFFFFF;
        EXPECT_EQ(t.heaterCode(c.temperature, &code), c.code >= 0);
        if (c.code >= 0) {
            EXPECT_EQ(code, uint32_t(c.code));
        }
    }
}

// The direction decides bit 0 of the heater code. One object is parsed three times, so the answer
// must follow the latest table.
TEST(NozzleTempTable, Direction)
{
    NozzleTempTable t;
    t.parse(lines(range(20, 1, 100)));
    EXPECT_FALSE(t.isFalling());
    t.parse(lines(range(80, -0.5, 100)));
    EXPECT_TRUE(t.isFalling());
    t.parse(lines(range(80, -1, 10))); // fewer than 41 values: compared with the last one read
    EXPECT_TRUE(t.isFalling());
}

class TempConfigTest : public DeviceFixture
{
protected:
    void setHead(uint16_t headType, float hotTemp)
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stHeadConfig.nHeadType = headType;
        cfg.stActionConfig.stWhiteCtrConfig.fHotTemp = hotTemp;
        // A marker that no conversion in these tests yields: finding 7777 afterwards proves that
        // the code was not stored.
        cfg.stActionConfig.stWhiteCtrConfig.nHotVoltage = 7777;
        saveConfig(cfg);
    }
    void writeTable(const char *folder, const QByteArray &text)
    {
        // A failed ASSERT in a helper leaves just the helper; the test itself runs on and then
        // fails at its later checks.
        ASSERT_TRUE(trelvo::test::writeFile(file(std::string("Temperature/") + folder + "/tempCali.ini"),
                                            text.toStdString()));
    }
};

TEST_F(TempConfigTest, WorkerStoresTheHeaterCodeInTheRecord)
{
    setHead(261, 21.5f);
    writeTable("TX800", lines(range(20, 1, 100)));
    // Constructing the worker is enough to load the table and store the code, since the checks
    // that follow come before any call to LoadTempConfig.
    OpenDeviceManager worker(nullptr, config());
    EXPECT_EQ(worker.tempTable().count(), 100);
    EXPECT_EQ(readConfig().stActionConfig.stWhiteCtrConfig.nHotVoltage, 60u); // 61, bit 0 cleared
    EXPECT_TRUE(log().contains("Temperature file : " + appDir() + "/Temperature/TX800/tempCali.ini ,flg: 0"));

    // Puts the marker back too, so the 83 below must come from the second load and cannot be a
    // leftover.
    setHead(261, 79.0f);
    writeTable("TX800", lines(range(80, -0.5, 100)));
    EXPECT_TRUE(worker.LoadTempConfig());
    EXPECT_EQ(readConfig().stActionConfig.stWhiteCtrConfig.nHotVoltage, 83u); // 82, bit 0 set
}

// The shipped table holds 0 to 99 degrees: 120 is in no segment.
TEST_F(TempConfigTest, AHeaterTemperatureAboveTheShippedTableStoresCodeZero)
{
    setHead(261, 120.0f);
    writeTable("TX800", QByteArray::fromStdString(
                            trelvo::test::readFile(trelvo::test::binDir() + "/Temperature/TX800/tempCali.ini")));
    OpenDeviceManager worker(nullptr, config());
    EXPECT_EQ(worker.tempTable().count(), 100);
    // No matching segment still counts as a result: the 0 is written over the marker, unlike with
    // a missing table, which leaves the record as it was.
    EXPECT_EQ(readConfig().stActionConfig.stWhiteCtrConfig.nHotVoltage, 0u);
}

TEST_F(TempConfigTest, MissingTableLeavesTheRecordAlone)
{
    // Head type 258 reads from the DX7 folder, where this test puts no table.
    setHead(258, 30.0f);
    OpenDeviceManager worker(nullptr, config());
    EXPECT_FALSE(worker.LoadTempConfig());
    EXPECT_EQ(readConfig().stActionConfig.stWhiteCtrConfig.nHotVoltage, 7777u);
    EXPECT_TRUE(log().contains("Nozzle temp table file not found: " + appDir() + "/Temperature/DX7/tempCali.ini"));
}

TEST_F(TempConfigTest, UnreadableRecordIsNeverWrittenBack)
{
    setHead(261, 21.5f);
    writeTable("TX800", lines(range(20, 1, 100)));
    // Set after setHead(), which reads the record as well and could use up the failure. This way
    // it meets the read made while the worker is constructed.
    tlsimFailNext("tlReadCfgPara", 11);
    OpenDeviceManager worker(nullptr, config());
    EXPECT_EQ(readConfig().stActionConfig.stWhiteCtrConfig.nHotVoltage, 7777u);
}

} // namespace
