/*
 * Pins down how a screen width picks the interface scale factor and how that factor turns size
 * tokens in a style sheet into pixel values, leaving the other text as it is.
 */
#include "StyleSheetScale.h"

#include <gtest/gtest.h>

namespace {

TEST(StyleSheetScale, FactorFollowsTheScreenWidthSteps)
{
    // Each step is probed on both sides: 1939 still gives 1.0 and 1940 gives 1.25, with further
    // steps at 2580, 2900 and 3380. A width of 0 gives 1.0.
    const std::pair<int, double> widths[] = {
        {1366, 1.0}, {1920, 1.0},  {1939, 1.0},  {1940, 1.25}, {2560, 1.25}, {2579, 1.25},
        {2580, 1.5}, {2880, 1.5},  {2899, 1.5},  {2900, 1.75}, {3200, 1.75}, {3379, 1.75},
        {3380, 2.0}, {3840, 2.0},  {0, 1.0},
    };
    for (const auto &[width, factor] : widths)
        EXPECT_EQ(uiScaleFactorForWidth(width), factor) << width;
    // The offscreen test screen is narrow; the factor is fixed once chosen.
    EXPECT_EQ(uiScaleFactor(), 1.0);
}

TEST(StyleSheetScale, TokensScaleByTheFactorTable)
{
    const double factors[] = {1.0, 1.25, 1.5, 1.75, 2.0};
    // WSIZE results are cut, not rounded: 14 at 1.25 is 17.5 and becomes 17px. SIZESEP_10 is no
    // plain product, as 1.5 gives 22px.
    const std::pair<const char *, std::array<const char *, 5>> tokens[] = {
        {"WSIZE_1", {"1px", "1px", "1px", "1px", "2px"}},
        {"WSIZE_3", {"3px", "3px", "4px", "5px", "6px"}},
        {"WSIZE_14", {"14px", "17px", "21px", "24px", "28px"}},
        {"WSIZE_300", {"300px", "375px", "450px", "525px", "600px"}},
        {"SIZESEP_10", {"13px", "16px", "22px", "29px", "35px"}},
    };
    for (const auto &[token, results] : tokens) {
        for (int i = 0; i < 5; ++i) {
            // Scaling works in place, so each factor needs a fresh copy of the token.
            QString text = token;
            scaleStyleSheet(text, factors[i]);
            EXPECT_EQ(text, results[i]) << token << " at " << factors[i];
        }
    }
}

TEST(StyleSheetScale, OnlyTokensChangeInOnePass)
{
    // A number too large for a 32-bit int becomes 0px. Replaced text is not scanned again, so
    // WSIZE_WSIZE_2 ends as WSIZE_4px.
    const std::tuple<const char *, double, const char *> cases[] = {
        {"QLabel { font: normal WSIZE_14 \"SimSun\"; color: #14AA14; margin: 3px; }", 2.0,
         "QLabel { font: normal 28px \"SimSun\"; color: #14AA14; margin: 3px; }"},
        {"WSIZE_0", 1.5, "0px"},
        {"WSIZE_99999999999", 2.0, "0px"},
        {"SIZESEP and SIZESEP_x", 2.0, "SIZESEP and SIZESEP_x"},
        {"WSIZE_WSIZE_2", 2.0, "WSIZE_4px"},
        {"a WSIZE_2 b WSIZE_4 c", 1.25, "a 2px b 5px c"},
    };
    for (const auto &[in, factor, out] : cases) {
        QString text = in;
        scaleStyleSheet(text, factor);
        EXPECT_EQ(text, out) << in;
    }
}

} // namespace
