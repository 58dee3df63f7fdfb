#include "WaveNodeFile.h"
#include "WavePreviewPainter.h"

#include "TestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage draw(const std::vector<PreviewPoint> &points, int w = 400, int h = 300)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    WavePreviewPainter::paint(painter, w, h, points, QStringLiteral("T"));
    return image;
}

TEST(WavePreview, ScaleOfTwoWaveforms)
{
    const std::vector<PreviewPoint> points = {{4.1f, 50}, {-1, 1}, {4.1f, 50}, {-1, -1}};
    const auto s = WavePreviewPainter::scale(points, 400, 300);
    EXPECT_FLOAT_EQ(s.base, 4.1f);
    EXPECT_NEAR(s.pv, 125 / 5.1, 1e-4);   // excursion from the separators' -1
    EXPECT_DOUBLE_EQ(s.pt, 340.0 / 100.0);
}

TEST(WavePreview, CombinedSequenceAlternatesColoursAndMarksChannels)
{
    const std::vector<PreviewPoint> points = {{4.1f, 50}, {-1, 1}, {4.1f, 50}, {-1, -1}};
    const QImage image = draw(points);
    // Both waveforms run along the axis: the first red, the second blue.
    EXPECT_EQ(image.pixelColor(125, 150), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(295, 150), QColor(0, 0, 255));
    // The marked separator drops a line 40 pixels below the end of the first waveform.
    EXPECT_EQ(image.pixelColor(210, 170), QColor(255, 0, 0));
    // The unmarked one draws nothing below the second.
    EXPECT_EQ(image.pixelColor(384, 185), QColor(Qt::white));
}

TEST(WavePreview, DegenerateScalesStayFiniteAndTheAxesAreDrawn)
{
    const struct
    {
        const char *what;
        std::vector<PreviewPoint> points;
        int h;
    } cases[] = {
        {"no points", {}, 300},
        {"all at 0 V", {{0, 5}, {0, 7}}, 300},
        {"zero times", {{3, 0}, {5, 0}}, 300},
        {"one long node: time step under a pixel", {{2, 5242.8f}}, 300},
        {"window too low for a voltage scale", {{2, 5}, {40, 5}}, 45},
        {"huge excursion", {{0, 1}, {2687.9f, 1}}, 300},
    };
    for (const auto &c : cases) {
        const QImage image = draw(c.points, 400, c.h);
        EXPECT_EQ(image.pixelColor(40, c.h - 21), QColor(Qt::black)) << c.what;
        EXPECT_EQ(image.pixelColor(398, 2), QColor(Qt::white)) << c.what;
    }
    EXPECT_EQ(WavePreviewPainter::scale({{0, 0}, {-1, 1}}, 400, 300).pt, 0.0);
}

// The shipped XP600 waveforms rise, hold and fall back to 0 V, then rest at
// 0 V: 0.8, 2.0, 3.2, 2.0 and 4.8 us. The whole waveform fits the picture,
// so the fall is drawn: it crosses half height halfway between the end of
// the hold (6.0 of 12.8 us) and its own end (8.0 us).
TEST(WavePreview, TheShippedWaveformsAreDrawnToTheirEnd)
{
    const std::string file = trelvo::test::binDir() + "/wave/XP600/PWV.bat";
    WaveformSet waves;
    resetWaveforms(waves);
    ASSERT_EQ(WaveNodeFile::decode(QByteArray::fromStdString(trelvo::test::readFile(file)), waves).result,
              WaveNodeFile::LoadResult::Loaded);
    const int w = 400, h = 300, mid = h / 2, top = mid - (h - 50) / 2;
    const double pixelsPerMicro = (w - 60) / 12.8;
    const int x = int(40 + 7.0 * pixelsPerMicro), y = (top + mid) / 2;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(waves[std::size_t(i)].nodes.size(), 5u);
        const QImage image = draw(waveformPoints(waves[std::size_t(i)]), w, h);
        bool red = false;
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                red = red || image.pixelColor(x + dx, y + dy) == QColor(255, 0, 0);
        EXPECT_TRUE(red) << "no fall near " << x << "," << y;
    }
}

} // namespace
