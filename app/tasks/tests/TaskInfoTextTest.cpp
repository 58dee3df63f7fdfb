// The task information texts and the pass choices, with the divisions a
// hostile header or an unset configuration would make.
#include "TaskInfoText.h"

#include <QFontMetrics>

#include <cmath>

#include <gtest/gtest.h>

namespace {

TL_PRN_IMAGE_INFO info(uint32_t w, uint32_t h, uint32_t xdpi, uint32_t ydpi)
{
    TL_PRN_IMAGE_INFO i{};
    i.nWidth = w;
    i.nHeight = h;
    i.nXDPI = xdpi;
    i.nYDPI = ydpi;
    i.nDotBit = 2;
    return i;
}

TEST(TaskInfoText, LabelsOfAHeader)
{
    const struct
    {
        const char *what;
        TL_PRN_IMAGE_INFO header;
        const char *resolution, *width, *height, *area;
    } rows[] = {
        // 7200 x 3600 px at 720 dpi both ways: 254 x 127 mm.
        {"poster", info(7200, 3600, 720, 720), "720 X 720", "254.00 mm", "127.00 mm", "0.032 m2"},
        {"zero resolutions", info(100, 100, 0, 0), "0 X 0", "0.00 mm", "0.00 mm", "0.000 m2"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(TaskInfoText::resolution(r.header), r.resolution);
        EXPECT_EQ(TaskInfoText::widthMM(r.header), r.width);
        EXPECT_EQ(TaskInfoText::heightMM(r.header), r.height);
        EXPECT_EQ(TaskInfoText::area(r.header), r.area);
        EXPECT_EQ(TaskInfoText::dotDepth(r.header), "2 bit");
    }
}

TEST(TaskInfoText, PassChoices)
{
    const struct
    {
        const char *what;
        TL_PRN_IMAGE_INFO header;
        double precision;
        unsigned groups;
        double lineDpi;
        QList<int> choices;
    } rows[] = {
        {"precision 720, one pass in Y", info(1, 1, 1440, 150), 720, 1, 150, {2, 4, 8}},
        {"two passes in Y", info(1, 1, 1440, 600), 720, 2, 150, {4, 8, 16}},
        {"precision below 4", info(1, 1, 1440, 150), 3, 1, 150, {480, 1440, 0}},
        {"no precision", info(1, 1, 1440, 150), 0, 1, 150, {0, 0, 0}},
        {"no head groups", info(1, 1, 1440, 150), 720, 0, 150, {0, 0, 0}},
        {"no line resolution", info(1, 1, 1440, 150), 720, 1, 0, {0, 0, 0}},
        {"zero header", info(1, 1, 0, 0), 720, 1, 150, {0, 0, 0}},
        {"not a number", info(1, 1, 1440, 150), std::nan(""), 1, 150, {0, 0, 0}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(TaskInfoText::passChoices(r.header, r.precision, r.groups, r.lineDpi), r.choices);
    }
}

TEST(TaskInfoText, WrapsToTheWidth)
{
    QFont font;
    const QFontMetrics m(font);
    const int w = m.horizontalAdvance(QStringLiteral("abcd"));
    EXPECT_EQ(wrapTextToWidth("abcdefgh", w, font), "abcd\nefgh");
    EXPECT_EQ(wrapTextToWidth("ab\ncd", w, font), "ab\ncd");
    EXPECT_EQ(wrapTextToWidth("WW", 1, font), "W\nW");
    EXPECT_EQ(wrapTextToWidth("", w, font), "");
}

} // namespace
