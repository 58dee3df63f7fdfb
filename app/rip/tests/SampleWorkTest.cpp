// The sample work a fresh install carries in "Samples", read from the staged
// program folder: each picture decodes at the size and resolution it is
// shipped for and is in colour; the PRN file ripped from the colour chart has
// a whole raster of that picture's size on paper, separated into its inks.
#include "PrnFormat.h"
#include "TestSupport.h"

#include <QColor>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace {

std::string samples() { return trelvo::test::binDir() + "/Samples/"; }

// Pixels from the size on paper: round(mm / 25.4 * dpi).
const struct
{
    const char *file;
    QByteArray format;
    int width;
    int height;
    int dpi;
} kPictures[] = {
    {"Landscape.png", "png", 2362, 1772, 300},  // 200 x 150 mm
    {"Badge.jpg", "jpeg", 1417, 945, 300},      // 120 x 80 mm
    {"ColourChart.tif", "tiff", 1417, 850, 360}, // 100 x 60 mm
};

// Hue sixths that hold a saturated pixel, sampled on a grid.
int hueSixths(const QImage &image)
{
    std::set<int> sixths;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) {
            const QColor c = image.pixelColor(x, y).toHsv();
            if (c.saturation() > 120 && c.value() > 80)
                sixths.insert(c.hue() / 60);
        }
    return int(sixths.size());
}

TEST(SampleWorkTest, PicturesDecodeAtTheirPrintSizeAndResolutionInColour)
{
    for (const auto &p : kPictures) {
        SCOPED_TRACE(p.file);
        QImageReader reader(QString::fromStdString(samples() + p.file));
        reader.setDecideFormatFromContent(true);
        EXPECT_EQ(reader.format(), p.format);
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), QSize(p.width, p.height));
        EXPECT_EQ(std::lround(image.dotsPerMeterX() * 0.0254), p.dpi);
        EXPECT_EQ(std::lround(image.dotsPerMeterY() * 0.0254), p.dpi);
        EXPECT_GE(hueSixths(image), 4) << "the picture is not colourful";
    }
}

// Share of the pixels of a square of a plane that carry a dot.
double inkedShare(const std::string &file, const TL_PRN_IMAGE_INFO &info, std::size_t header, uint32_t plane,
                  uint32_t cx, uint32_t cy, uint32_t half)
{
    int inked = 0, all = 0;
    for (uint32_t y = cy - half; y < cy + half; ++y) {
        const std::size_t row = header + std::size_t(y) * info.nColorChannelNum * info.nBytesPerLine
                                + std::size_t(plane) * info.nBytesPerLine;
        const auto *line = reinterpret_cast<const uint8_t *>(file.data() + row);
        for (uint32_t x = cx - half; x < cx + half; ++x, ++all)
            inked += prn::pixelAt(line, x, info.nDotBit) != 0;
    }
    return double(inked) / all;
}

TEST(SampleWorkTest, PrnHoldsTheChartAtItsSizeOnPaperInFourInks)
{
    const std::string path = samples() + "ColourChart.prn";
    TL_PRN_IMAGE_INFO info{};
    prn::HeaderKind kind{};
    std::size_t header = 0;
    uint64_t size = 0;
    ASSERT_EQ(prn::readHeader(path, &info, &kind, &header, &size), prn::ReadStatus::Ok);
    EXPECT_EQ(kind, prn::HeaderKind::Qmrx);
    EXPECT_EQ(info.nXDPI, 720u);
    EXPECT_EQ(info.nYDPI, 1200u);
    // 1417 x 850 pixels at 360 dpi are 2834 x 2833.3 dots at 720 x 1200 dpi.
    EXPECT_EQ(info.nWidth, 2834u);
    EXPECT_EQ(info.nHeight, 2833u);
    EXPECT_EQ(info.nColorChannelNum, 4u);
    EXPECT_EQ(info.nDotBit, 2u);
    EXPECT_EQ(info.nBytesPerLine, 709u);
    EXPECT_EQ(size, 64u + 2833u * 4u * 709u) << "the raster is cut or padded";

    // The chart's full-tone patches (rows C, M, Y, K of the first column,
    // centred 15.3 mm from the left and 11.6, 17.6, 23.6, 29.6 mm from the
    // top) in the planes K, C, M, Y: each patch inks its own plane alone.
    const std::string file = trelvo::test::readFile(path);
    ASSERT_EQ(file.size(), size);
    const struct
    {
        const char *patch;
        uint32_t y;
        uint32_t plane;
    } kPatches[] = {{"C", 548, 1}, {"M", 831, 2}, {"Y", 1114, 3}, {"K", 1398, 0}};
    for (const auto &patch : kPatches) {
        SCOPED_TRACE(patch.patch);
        for (uint32_t plane = 0; plane < 4; ++plane) {
            const double share = inkedShare(file, info, header, plane, 433, patch.y, 30);
            if (plane == patch.plane)
                EXPECT_GT(share, 0.95) << "plane " << plane;
            else
                EXPECT_LT(share, 0.05) << "plane " << plane;
        }
    }
}

} // namespace
