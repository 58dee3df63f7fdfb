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

// File names in the information panels: broken at a separator where one
// lies in the line's second half, the rest of the last line elided in its
// middle with the extension kept. Widths are those of the texts named.
TEST(TaskInfoText, FileNamesFitTheirLines)
{
    const QFont font;
    const QFontMetrics m(font);
    const auto width = [&](const char *text) { return m.horizontalAdvance(QString::fromUtf8(text)); };
    const struct
    {
        const char *what;
        const char *name;
        int width;
        int lines;
        const char *first;    // the first line as shown
        const char *last;     // the last line, when it is whole (null: elided)
    } rows[] = {
        {"fits on one line", "short.prn", width("short.prn"), 2, "short.prn", "short.prn"},
        {"after the last separator", "Order_2024_Banner_Front_final.prn", width("Order_2024_Ban"), 2, "Order_2024_",
         nullptr},
        {"a space and a hyphen", "Front-Window Display.prn", width("Front-Window Dis"), 2, "Front-Window ",
         "Display.prn"},
        {"a separator too early is passed over", "ab_cdefghijklmnop.prn", width("ab_cdefgh"), 2, "ab_cdefgh", nullptr},
        {"no separator at all", "海报海报海报海报海报.prn", width("海报海报海"), 2, "海报海报海", nullptr},
        {"one line only", "Order_2024_Banner_final.prn", width("Order_2024_Ban"), 1, nullptr, nullptr},
        {"narrower than a character", "WW.prn", 1, 2, "W", nullptr},
        {"empty", "", width("abc"), 2, "", ""},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const QString name = QString::fromUtf8(r.name);
        const QStringList lines = fitFileName(name, r.width, font, r.lines).split('\n');
        ASSERT_LE(lines.size(), r.lines);
        if (r.first) {
            EXPECT_EQ(lines.first().toStdString(), r.first);
        }
        if (r.last) {
            EXPECT_EQ(lines.last().toStdString(), r.last);
            EXPECT_EQ(lines.join(QString()).toStdString(), r.name); // nothing left out
        } else if (r.width > 1) {
            EXPECT_TRUE(lines.last().contains(QChar(0x2026))) << lines.last().toStdString();
            EXPECT_TRUE(lines.last().endsWith(name.right(1))) << lines.last().toStdString();
        }
        if (r.width > 1) {
            for (const QString &line : lines)
                EXPECT_LE(m.horizontalAdvance(line), r.width) << line.toStdString();
        }
    }
}

} // namespace
