// The generated seed tables have the properties the diffusion relies on.
#include "SeedTables.h"

#include <gtest/gtest.h>

#include <set>

using namespace trelvo::feather;

namespace {
// Bounds the averages and the error range check, whereas the feedback checks run over all
// kSeedColumns.
constexpr int kReadColumns = 255; // column 255 is never read

// The sum is kept in double and divided by the 255 columns summed, so the fraction survives and
// the unread column has no weight.
double rowAverage(const int32_t (*table)[kSeedColumns], int row)
{
    double sum = 0;
    for (int c = 0; c < kReadColumns; ++c)
        sum += table[row][c];
    return sum / kReadColumns;
}
} // namespace

TEST(FeatherSeedTables, SeedRowsOfLevels)
{
    // Pairs sit at the edges of steps: levels 11 and 20 both give row 8, while 2540 gives row 260
    // and 2541 already 261.
    struct Case { int level; int row; };
    for (const Case &c : {Case{3, 0}, Case{10, 7}, Case{11, 8}, Case{20, 8}, Case{931, 100},
                          Case{940, 100}, Case{2531, 260}, Case{2540, 260}, Case{2541, 261},
                          Case{2549, 261}})
        EXPECT_EQ(seedRow(c.level), c.row) << "level " << c.level;
}

TEST(FeatherSeedTables, FeedbackTakesOnlyItsFourValues)
{
    // The largest value is the sum of the two middle ones, 714 + 969 = 1683.
    const std::set<int32_t> allowed{0, 714, 969, 1683};
    for (int r = 0; r < kSeedRows; ++r)
        for (int c = 0; c < kSeedColumns; ++c)
            ASSERT_TRUE(allowed.count(kSeedFeedback[r][c])) << r << "," << c;
}

TEST(FeatherSeedTables, ZeroAndFullRows)
{
    for (int r = 0; r < kSeedRows; ++r)
        for (int c = 0; c < kSeedColumns; ++c) {
            if (r <= 56 || r >= 262) {
                ASSERT_EQ(kSeedFeedback[r][c], 0) << r << "," << c;
            }
            // Rows up to 56 have no feedback but may still carry error, so only rows from 262 must
            // be zero in both tables.
            if (r >= 262) {
                ASSERT_EQ(kSeedError[r][c], 0) << r << "," << c;
            }
            if (r == 261) {
                ASSERT_EQ(kSeedFeedback[r][c], 1683) << c;
            }
        }
    // Row 260 may have columns that are not full, as long as at least 255 are; row 261 may have
    // none.
    int full260 = 0;
    for (int c = 0; c < kSeedColumns; ++c)
        full260 += kSeedFeedback[260][c] == 1683;
    EXPECT_GE(full260, 255);
}

TEST(FeatherSeedTables, ErrorRangeAndSign)
{
    int positive = 0;
    for (int r = 0; r < 262; ++r)
        for (int c = 0; c < kReadColumns; ++c) {
            ASSERT_GE(kSeedError[r][c], -4500) << r << "," << c;
            ASSERT_LE(kSeedError[r][c], 400) << r << "," << c;
            // The comparison adds 1 for each error above zero. Integer division makes the limit
            // 262 * 255 / 200 = 334, so at most 333 pass.
            positive += kSeedError[r][c] > 0;
        }
    // Samples of a settled diffusion carry almost only negative error.
    EXPECT_LT(positive, 262 * kReadColumns / 200);
}

TEST(FeatherSeedTables, RowAveragesFollowTheLevel)
{
    // Expected averages of samples: within 20 % (wider for the sparse lightest rows).
    struct Case { int row; double error; double tolerance; };
    // The expected errors are negative, so the minus sign gives EXPECT_NEAR a positive distance:
    // row 56 allows 1100 * 0.2 = 220, from -1320 to -880.
    for (const Case &c : {Case{56, -1100, 0.2}, Case{100, -1700, 0.2}, Case{128, -2050, 0.2},
                          Case{200, -2300, 0.2}, Case{250, -2720, 0.2}, Case{260, -2970, 0.2},
                          Case{261, -2700, 0.2}})
        EXPECT_NEAR(rowAverage(kSeedError, c.row), c.error, -c.error * c.tolerance)
            << "row " << c.row;
    for (int r = 0; r <= 7; ++r) {
        EXPECT_LT(rowAverage(kSeedError, r), -50) << "row " << r;
        EXPECT_GT(rowAverage(kSeedError, r), -400) << "row " << r;
    }
    EXPECT_NEAR(rowAverage(kSeedFeedback, 100), 614, 120);
    EXPECT_NEAR(rowAverage(kSeedFeedback, 200), 1283, 150);
    // Row 261 is one settled state throughout.
    for (int c = 1; c < kSeedColumns; ++c)
        EXPECT_NEAR(kSeedError[261][c], kSeedError[261][0], 10);
}
