// The sketch tool: scanner frames both ways, the outline and its files, and
// a scan of the simulated board's surface.
#include "AppCenterConfig.h"
#include "DeviceFixture.h"
#include "ScannerFrames.h"
#include "SketchProfile.h"
#include "SketchTools.h"

#include <QDataStream>
#include <QFile>
#include <QSignalSpy>

namespace {

// Takes ints so that values above 127, and expressions such as crc >> 8, can be listed without a
// cast; each is cut to one byte.
QByteArray bytes(std::initializer_list<int> b)
{
    QByteArray out;
    for (int v : b)
        out.append(char(v));
    return out;
}

TEST(ScannerFrames, RequestsAsTheBoardTakesThem)
{
    // Pinned from the scanners' frames with each pair's bytes exchanged
    // (MEIJI: 01 03 25 12 00 02 and its Modbus check sum 6F 02).
    EXPECT_EQ(ScannerFrames::request(ScannerFrames::Meiji), bytes({0x03, 0x01, 0x12, 0x25, 0x02, 0x00, 0x02, 0x6F}));
    // Here too the bytes of each pair are exchanged: the scanner itself gets 02 43 B0 01 03 F2.
    EXPECT_EQ(ScannerFrames::request(ScannerFrames::Fastus), bytes({0x43, 0x02, 0x01, 0xB0, 0xF2, 0x03}));
    const unsigned char frame[] = {0x01, 0x03, 0x25, 0x12, 0x00, 0x02};
    // The check sum goes out low byte first. 0x026F is therefore 6F 02 in the scanner's frame, and
    // 02 6F once the pair is exchanged.
    EXPECT_EQ(ScannerFrames::crcModbus(frame, 6), 0x026F);
}

TEST(ScannerFrames, Replies)
{
    // A MEIJI reply of 12345 with its check sum, whole and behind a stray byte.
    const unsigned char meiji[] = {0x01, 0x03, 0x04, 0x00, 0x00, 0x30, 0x39, 0x00, 0x00};
    // Covers the seven bytes before the check sum; the last two bytes of the array are only its
    // place.
    const uint16_t crc = ScannerFrames::crcModbus(meiji, 7);
    // The MEIJI value is the big-endian number after 01 03 04: 0x3039 = 12345. A FASTUS reply has
    // two data bytes between 02 06 and the end byte 03, and data of 0 stands for 350000.
    const struct
    {
        const char *what;
        int type;
        // Nine bytes in each row, the length of a whole MEIJI reply. A stray byte in front pushes
        // the last one out, so the shifted MEIJI reply has to be accepted with only the first byte
        // of its check sum.
        QByteArray reply;
        bool ok;
        int32_t value;
    } rows[] = {
        {"MEIJI", 0, bytes({1, 3, 4, 0, 0, 0x30, 0x39, crc & 0xFF, crc >> 8}), true, 12345},
        {"MEIJI after a stray byte", 0, bytes({0, 1, 3, 4, 0, 0, 0x30, 0x39, crc & 0xFF}), true, 12345},
        {"MEIJI wrong length byte", 0, bytes({1, 3, 2, 0, 0, 0x30, 0x39, crc & 0xFF, crc >> 8}), false, 0},
        {"MEIJI bad check sum", 0, bytes({1, 3, 4, 0, 0, 0x30, 0x38, crc & 0xFF, crc >> 8}), false, 0},
        {"MEIJI cut short", 0, bytes({1, 3, 4, 0, 0, 0, 0, 0, 0}), false, 0},
        {"FASTUS 00 00", 1, bytes({2, 6, 0, 0, 3, 0, 0, 0, 0}), true, 350000},
        {"FASTUS 01 2C", 1, bytes({2, 6, 0x01, 0x2C, 3, 0, 0, 0, 0}), true, 380100},
        {"FASTUS FF FF", 1, bytes({2, 6, 0xFF, 0xFF, 3, 0, 0, 0, 0}), true, 350200},
        {"FASTUS after a stray byte", 1, bytes({0, 2, 6, 0x01, 0x2C, 3, 0, 0, 0}), true, 380100},
        {"FASTUS out of range", 1, bytes({2, 6, 0x7F, 0xFF, 3, 0, 0, 0, 0}), false, 0},
        {"FASTUS without its end byte", 1, bytes({2, 6, 0x01, 0x2C, 0, 0, 0, 0, 0}), false, 0},
        {"garbage", 1, bytes({0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}), false, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // Starts at -1 so that the 0 expected in the failing rows shows that parseReply clears the
        // value itself.
        int32_t value = -1;
        QString why;
        EXPECT_EQ(ScannerFrames::parseReply(r.type, reinterpret_cast<const unsigned char *>(r.reply.constData()),
                                            r.reply.size(), &value, &why),
                  r.ok);
        EXPECT_EQ(value, r.value);
        // A reason is given when the reply is refused, and only then.
        EXPECT_EQ(why.isEmpty(), r.ok);
    }
    int32_t value = 0;
    // Five bytes are too few for a reply. The reason may be left out by passing a null pointer.
    EXPECT_FALSE(ScannerFrames::parseReply(0, meiji, 5, &value, nullptr));
    EXPECT_DOUBLE_EQ(ScannerFrames::hexTextValue("012c"), 301.75);
    EXPECT_DOUBLE_EQ(ScannerFrames::hexTextValue("fff"), 4110.9375);
    EXPECT_DOUBLE_EQ(ScannerFrames::hexTextValue("zz"), 0);
}

TEST(SketchProfile, DenseProfileAndItsFile)
{
    trelvo::test::TempDir dir("sketch");
    SketchProfile p;
    // A step of 5 mm over 100 mm: 21 points.
    for (int i = 0; i <= 20; ++i)
        p.add(float(i * 5), 50, 2.0f + (i % 3) * 0.5f);
    ASSERT_TRUE(p.finish(50));
    EXPECT_FLOAT_EQ(p.baseline(), 2.0f);
    EXPECT_EQ(p.points().size(), 21);
    const QVector<QPointF> dense = p.dense();
    // The outline is filled in at steps of 0.1 mm: 100 mm give 1000 steps and so 1001 points, both
    // ends included.
    ASSERT_EQ(dense.size(), 1001);
    EXPECT_NEAR(dense[1].x(), 0.1, 1e-6);

    const QString path = QString::fromStdString(dir.file("sketch.dat"));
    ASSERT_TRUE(p.writeSketch(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QDataStream in(&f);
    in.setByteOrder(QDataStream::LittleEndian);
    // By default QDataStream reads a float as eight bytes and in big-endian order. Both settings
    // must match the file, or each value after the first count would be wrong.
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    qint32 n1 = 0, n2 = 0;
    in >> n1;
    EXPECT_EQ(n1, 1001);
    float x = 0, y = 0;
    // Runs past the dense points to reach the second block, which has its own count and holds the
    // measured points.
    for (int i = 0; i < n1; ++i)
        in >> x >> y;
    in >> n2;
    EXPECT_EQ(n2, 21);
    in >> x >> y;
    EXPECT_FLOAT_EQ(x, 0);
    EXPECT_FLOAT_EQ(y, 50); // (25 - 2 + 2) x 2
    // Two counts of 4 bytes, and 8 bytes for each pair of floats: 4 + 8008 + 4 + 168 = 8184.
    // Anything extra in the file would show here.
    EXPECT_EQ(f.size(), 4 + 1001 * 8 + 4 + 21 * 8);

    ASSERT_TRUE(p.writeOrigin(QString::fromStdString(dir.file("origin.txt"))));
    const QStringList lines = QString::fromStdString(trelvo::test::readFile(dir.file("origin.txt"))).split('\n');
    EXPECT_EQ(lines[0], "min-height : 2.00");
    EXPECT_EQ(lines[2], "index : 1    height : 2.50");
}

TEST(SketchProfile, ADroppedPointTakesItsReadingWithIt)
{
    SketchProfile p;
    p.add(0, 0, 1.0f);
    p.add(0.05f, 0, 9.0f); // too near the first: dropped when finishing
    p.add(5, 0, 2.0f);
    p.add(10, 0, 3.0f);
    ASSERT_TRUE(p.finish(20));
    ASSERT_EQ(p.points().size(), 3);
    // finish() drops the point but keeps its reading, so from here on the position of a point no
    // longer equals the position of its reading.
    EXPECT_EQ(p.readings().size(), 4);
    p.modify(20, 1.0);
    // Each point keeps its own reading: (10 - r + 0.5 + baseline) x 2, at most 20.
    const float baseline = p.baseline(); // (1 + 2) / 2
    EXPECT_FLOAT_EQ(baseline, 1.5f);
    // Reading 2.0 gives (10 - 2 + 2) x 2 = 20. Taking the reading by the point's position would
    // use the dropped 9.0 and give 6.
    EXPECT_FLOAT_EQ(p.points()[1].diameter, (10 - 2.0f + 0.5f + 1.5f) * 2);
    EXPECT_FLOAT_EQ(p.points()[2].diameter, (10 - 3.0f + 0.5f + 1.5f) * 2);
    // Its reading of 1.0 would give 22 before the limit.
    EXPECT_FLOAT_EQ(p.points()[0].diameter, 20); // limited to the nominal diameter

    SketchProfile few;
    few.add(0, 1, 1);
    few.add(1, 1, 1);
    // Two points are refused, whereas the three that were left above were enough.
    EXPECT_FALSE(few.finish(10));
}

class SketchToolsTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        handle = openReady();
        // The scanner answers at 9600 baud.
        const unsigned short divisor = 5208;
        ASSERT_EQ(tlWriteUint16(handle, TL_REG_UART_DIVISOR, &divisor), 0);
    }

    // The board opened by SetUp; each test hands it to its own SketchTools.
    TLHANDLE handle = 0;
};

TEST_F(SketchToolsTest, ReadingsOfTheBoardsScanner)
{
    SketchTools tools;
    tools.setSleep(boardSleep());
    tools.setDeviceHandle(handle);
    for (int type : {0, 1}) {
        SCOPED_TRACE(type);
        tools.setScanDevice(type);
        int value = 0;
        ASSERT_TRUE(tools.measureOnce(value));
        // 35 mm under the carriage at the origin, to about 0.01 mm.
        EXPECT_NEAR(value, 350000, 150);
    }
    // One stray byte is tolerated for both scanners, while a short reply or none makes the reading
    // fail.
    const struct
    {
        const char *fault;
        int type;
        bool read;
    } faults[] = {{"scanner_stray_byte", 0, true},  {"scanner_stray_byte", 1, true},
                  {"scanner_short_reply", 0, false}, {"scanner_short_reply", 1, false},
                  {"scanner_silent", 0, false}};
    for (const auto &f : faults) {
        SCOPED_TRACE(std::string(f.fault) + " " + std::to_string(f.type));
        ASSERT_EQ(tlsimSetFault(f.fault, true), 0);
        tools.setScanDevice(f.type);
        // Neither 0 nor a real reading, so the check below shows that a failed reading sets the
        // value to 0.
        int value = -1;
        EXPECT_EQ(tools.measureOnce(value), f.read);
        EXPECT_EQ(value != 0, f.read);
        // Cleared after each row, or its fault would still be on for the next one. The checks in
        // between don't leave the loop when they fail, so this line is reached.
        tlsimSetFault(f.fault, false);
    }
}

TEST_F(SketchToolsTest, AScanWritesTheOutlineAndGoesHome)
{
    SketchTools tools;
    tools.setSleep(boardSleep());
    tools.setIntervals(5, 5, 5);
    tools.setOutputDir(appDir());
    // Connected before the scan starts, so that its end can't be missed.
    QSignalSpy done(&tools, &SketchTools::sigScanState);
    tools.setDeviceHandle(handle);
    tools.setDiameter(80);
    tools.setStartPos(20);
    tools.setEndPos(40);
    tools.setScanStep(5);
    tools.executeAction();
    // The scan goes on after executeAction returns. Each turn moves the board's clock by 200 ms,
    // which is what lets the carriage reach its positions.
    ASSERT_TRUE(waitUntil([&] {
        tlsimAdvanceTime(200);
        return done.count() == 1;
    }));
    EXPECT_TRUE(done.at(0).at(0).toBool());
    // Positions count from the start, so the way from 20 to 40 in steps of 5 gives five readings.
    EXPECT_EQ(tools.profile().readings().size(), 5); // 0, 5, 10, 15 and the end at 20
    EXPECT_TRUE(QFile::exists(appDir() + "/sketch.dat"));
    EXPECT_TRUE(QFile::exists(appDir() + "/origin.txt"));
    // The way home is checked in a second wait because the end of the scan may be signalled before
    // the carriage is sent back.
    ASSERT_TRUE(waitUntil([&] {
        tlsimAdvanceTime(200);
        return tlsimCountCommands("tlXMotorReset") == 1;
    }));
    EXPECT_FALSE(tools.isScanning());
}

} // namespace
