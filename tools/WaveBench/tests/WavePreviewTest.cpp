#include "WavePreviewPainter.h"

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
    EXPECT_EQ(WavePreviewPainter::scale({{0, 5}}, 400, 300).pt, 0.0);
}

} // namespace
