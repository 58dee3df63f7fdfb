// The test-chart PRN files the program folder ships: their headers and
// patterns, and a chart folder for every head family of the head list.
#include "PrnFormat.h"
#include "TestChartMaker.h"
#include "TestSupport.h"
#include "TestTaskBuilder.h"

#include <QDir>
#include <QString>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Chart = TestChartMaker::Chart;

const Chart *chartOf(const char *file)
{
    for (const Chart &c : TestChartMaker::charts())
        if (std::strcmp(c.file, file) == 0)
            return &c;
    return nullptr;
}

// The dot level at (x, y) of a plane, read from the file's bytes.
uint32_t pixel(const std::string &file, const TL_PRN_IMAGE_INFO &info, uint32_t plane, uint32_t x, uint32_t y)
{
    const std::size_t line = info.nBytesPerLine;
    const std::size_t at = prn::kQmrxHeaderSize + (std::size_t(y) * info.nColorChannelNum + plane) * line;
    return prn::pixelAt(reinterpret_cast<const uint8_t *>(file.data() + at), x, info.nDotBit);
}

TEST(TestCharts, HeadersSizesAndInkOfEveryChart)
{
    // Pixels: 40 x 20 mm at the resolution, rounded (1133.9 and 566.9 at 720 dpi,
    // 944.9 and 472.4 at 600 dpi).
    const struct
    {
        const char *file;
        uint32_t dpi, planes, width, height;
    } rows[] = {
        {"TestFile/xp600_4C/NozzleCheck.prn", 720, 4, 1134, 567},
        {"TestFile/xp600_6C/NozzleCheck.prn", 720, 6, 1134, 567},
        {"TestFile/i3200_4C/NozzleCheck.prn", 600, 4, 945, 472},
        {"TestFile/g5i_4C/NozzleCheck.prn", 600, 4, 945, 472},
        {"TestFile/HeadVerticalDistance.prn", 720, 4, 1134, 567},
        {"TestFile/HeadLeftDistance.prn", 720, 4, 1134, 567},
        {"TestFile/HeadRightDistance.prn", 720, 4, 1134, 567},
        {"TestFile/HeadLeftTab.prn", 720, 4, 1134, 567},
        {"TestFile/HeadRightTab.prn", 720, 4, 1134, 567},
    };
    ASSERT_EQ(TestChartMaker::charts().size(), sizeof rows / sizeof rows[0]);
    for (const auto &r : rows) {
        SCOPED_TRACE(r.file);
        const Chart *chart = chartOf(r.file);
        ASSERT_NE(chart, nullptr);
        const std::string file = TestChartMaker::file(*chart);
        TL_PRN_IMAGE_INFO info{};
        ASSERT_EQ(prn::parseHeader(reinterpret_cast<const uint8_t *>(file.data()), file.size(), &info),
                  prn::ReadStatus::Ok);
        EXPECT_EQ(info.nSignature, prn::kTagQmrx);
        EXPECT_EQ(info.nXDPI, r.dpi);
        EXPECT_EQ(info.nYDPI, r.dpi);
        EXPECT_EQ(info.nColorChannelNum, r.planes);
        EXPECT_EQ(info.nWidth, r.width);
        EXPECT_EQ(info.nHeight, r.height);
        EXPECT_EQ(info.nDotBit, 2u);
        EXPECT_EQ(info.nBytesPerLine, (r.width * 2 + 7) / 8);
        EXPECT_TRUE(prn::rasterFits(info, file.size(), prn::kQmrxHeaderSize));
        EXPECT_EQ(file.size(), prn::kQmrxHeaderSize + std::size_t(info.nBytesPerLine) * r.planes * r.height);
        // Every plane prints something.
        for (uint32_t plane = 0; plane < r.planes; ++plane) {
            bool ink = false;
            for (uint32_t y = 0; y < r.height && !ink; ++y)
                for (uint32_t x = 0; x < r.width && !ink; ++x)
                    ink = pixel(file, info, plane, x, y) != 0;
            EXPECT_TRUE(ink) << "plane " << plane;
        }
    }
}

TEST(TestCharts, TheNozzleCheckGivesEachPlaneItsBand)
{
    const Chart *chart = chartOf("TestFile/xp600_4C/NozzleCheck.prn");
    ASSERT_NE(chart, nullptr);
    const std::string file = TestChartMaker::file(*chart);
    TL_PRN_IMAGE_INFO info{};
    ASSERT_EQ(prn::parseHeader(reinterpret_cast<const uint8_t *>(file.data()), file.size(), &info),
              prn::ReadStatus::Ok);
    // Bands of 567 / 4 = 141 rows; a staircase of lines 8 pixels apart, 8
    // lines to a step of 141 / 8 rows; the block from x = 1134 * 4 / 5 = 907
    // for the band's first 105 rows.
    const struct
    {
        const char *what;
        uint32_t plane, x, y, level;
    } rows[] = {
        {"first line, top of the first band", 0, 0, 0, 3},
        {"the next line starts one step lower", 0, 8, 0, 0},
        {"the next line's step", 0, 8, 18, 3},
        {"between the lines", 0, 4, 0, 0},
        {"the eighth line is back at the top", 0, 64, 0, 3},
        {"another plane's band", 1, 0, 0, 0},
        {"the second plane's band", 1, 0, 141, 3},
        {"the block", 0, 907, 0, 3},
        {"just left of the block", 0, 906, 0, 0},
        {"below the block", 0, 907, 105, 0},
        {"the last plane's block", 3, 1133, 423, 3},
        {"rows left below the bands", 3, 1133, 566, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(pixel(file, info, r.plane, r.x, r.y), r.level);
    }
}

TEST(TestCharts, EveryHeadOfTheHeadListHasItsChartsInTheProgramFolder)
{
    // The head types the parameter file's head list offers (dx5 257, dx7 258,
    // tx800 259, 5113/4720 260, xp600 261, B7 262, 3200 263, 7610 264, tx600
    // 265, D3000 266, G5I 513), each with four colours and with the light
    // colours 4 and 5 on its heads.
    const uint16_t heads[] = {257, 258, 259, 260, 261, 262, 263, 264, 265, 266, 513};
    const QDir bin(QString::fromStdString(trelvo::test::binDir()));
    for (const uint16_t head : heads) {
        for (const bool sixColours : {false, true}) {
            SCOPED_TRACE(testing::Message() << head << (sixColours ? " 6 colours" : " 4 colours"));
            TL_PRINTER_CONFIG cfg;
            std::memset(&cfg, 0, sizeof cfg);
            cfg.stHeadConfig.nHeadType = head;
            cfg.stHeadConfig.nLinePerHead = 8;
            cfg.stHeadConfig.nHeadCount = 1;
            for (int c = 0; c < 8; ++c)
                cfg.stHeadConfig.nColorPerHeadLine[0][c] = sixColours ? c % 6 : c % 4;
            const QString folder = TestTaskBuilder::chartFolder(cfg);
            const QStringList files = QDir(bin.filePath(folder)).entryList({"*.pr?"}, QDir::Files);
            ASSERT_FALSE(files.isEmpty()) << folder.toStdString();
            TL_PRN_IMAGE_INFO info{};
            EXPECT_EQ(prn::readHeader(bin.filePath(folder + "/" + files.first()).toStdString(), &info),
                      prn::ReadStatus::Ok);
            EXPECT_EQ(info.nColorChannelNum, folder.endsWith("6C") ? 6u : 4u);
        }
    }
    // The adjustment page's chart files are there as well.
    for (const char *file : {"TestFile/HeadVerticalDistance.prn", "TestFile/HeadLeftDistance.prn",
                             "TestFile/HeadRightDistance.prn", "TestFile/HeadLeftTab.prn", "TestFile/HeadRightTab.prn"}) {
        TL_PRN_IMAGE_INFO info{};
        EXPECT_EQ(prn::readHeader(bin.filePath(QLatin1String(file)).toStdString(), &info), prn::ReadStatus::Ok) << file;
    }
}

} // namespace
