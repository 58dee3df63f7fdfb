// The canvas job table and the tool bar's lock arithmetic, without a window.
#include "CanvasJobList.h"
#include "FloatingToolBarModel.h"

#include <QObject>
#include <QStandardItemModel>
#include <gtest/gtest.h>

namespace {

QString cell(const QStandardItemModel &m, int row, int column)
{
    const QStandardItem *item = m.item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

TEST(CanvasJobListTest, ARowHoldsTheJobAsTheTableShowsIt)
{
    QStandardItemModel model(0, 5);
    CanvasJobList jobs(&model);
    const QString tiff = QStringLiteral("/prog/temp/101502123.tif");
    // A fixed time makes the date column predictable.
    const int job = jobs.add(tiff, QDateTime(QDate(2026, 3, 4), QTime(10, 15, 2)), true);
    jobs.add(QStringLiteral("/prog/temp/101503000.tif"), QDateTime::currentDateTime(), false);

    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(cell(model, 0, 0), QStringLiteral("101502123"));
    EXPECT_EQ(cell(model, 0, 1), QStringLiteral("2026-03-04 10:15:02"));
    // The status item exists from the start but is empty.
    EXPECT_EQ(cell(model, 0, 2), QString());
    EXPECT_EQ(cell(model, 0, 3), QStringLiteral("Network"));
    EXPECT_EQ(cell(model, 1, 3), QStringLiteral("Custom"));
    EXPECT_EQ(cell(model, 0, 4), tiff);
    EXPECT_TRUE(jobs.isAutomatic(job));
    EXPECT_FALSE(model.item(0, 2)->isEditable());
    EXPECT_EQ(model.item(0, 0)->textAlignment(), Qt::AlignCenter);
}

TEST(CanvasJobListTest, OverlappingJobsKeepTheirOwnRows)
{
    QStandardItemModel model(0, 5);
    CanvasJobList jobs(&model);
    // Plain objects will do, as the list only needs to tell one dialog from another.
    QObject firstDialog, secondDialog;
    const int first = jobs.add(QStringLiteral("/t/a.tif"), QDateTime::currentDateTime(), true);
    jobs.setStatus(first, CanvasJobList::exportFinishedText());
    jobs.setRipDialog(first, &firstDialog);
    const int second = jobs.add(QStringLiteral("/t/b.tif"), QDateTime::currentDateTime(), false);
    jobs.setRipDialog(second, &secondDialog);

    // The first job's RIP reports after the second job's row came.
    jobs.setStatus(jobs.jobOfRipDialog(&firstDialog), CanvasJobList::rippingText(42.26));
    jobs.setStatus(second, CanvasJobList::exportingText(7));
    // 42.26 is shown with one decimal, rounded to 42.3.
    EXPECT_EQ(cell(model, 0, 2), QStringLiteral("riping:42.3%"));
    EXPECT_EQ(cell(model, 1, 2), QStringLiteral("Exporting:7%"));

    // A row removed above does not shift the statuses into another job.
    jobs.remove(first);
    // The second job has moved from row 1 to row 0, and its number must still find it.
    jobs.setStatus(second, CanvasJobList::ripFinishedText());
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(cell(model, 0, 0), QStringLiteral("b"));
    EXPECT_EQ(cell(model, 0, 2), QStringLiteral("rip finished"));

    // Jobs without a row, and dialogs of no job, change nothing.
    jobs.setStatus(first, QStringLiteral("lost"));
    jobs.setStatus(0, QStringLiteral("lost"));
    jobs.remove(first);
    // 0 stands for no job, and setStatus above ignores it, so the result of a failed lookup can be
    // passed on unchecked.
    EXPECT_EQ(jobs.jobOfRipDialog(&firstDialog), 0);
    EXPECT_EQ(jobs.jobOfRipDialog(nullptr), 0);
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(cell(model, 0, 2), QStringLiteral("rip finished"));
}

TEST(CanvasJobListTest, StatusTexts)
{
    EXPECT_EQ(CanvasJobList::exportingText(100), QStringLiteral("Exporting:100%"));
    EXPECT_EQ(CanvasJobList::rippingText(0), QStringLiteral("riping:0.0%"));
    EXPECT_EQ(CanvasJobList::exportFinishedText(), QStringLiteral("export finished"));
    EXPECT_NE(CanvasJobList::ripFailedText(), CanvasJobList::ripFinishedText());
}

TEST(FloatingToolBarModelTest, LockArithmetic)
{
    const struct
    {
        const char *what;
        // The ratio is width over height, 40 / 20 = 2. A side of 0, or one as small as 1e-13,
        // gives 1 instead, which keeps later divisions by the ratio sound.
        double w, h;
        double ratio;
    } cases[] = {
        {"40 x 20", 40, 20, 2.0},
        {"zero width falls back to 1", 0, 20, 1.0},
        {"zero height falls back to 1", 40, 0, 1.0},
        {"below the zero bound", 1e-13, 5, 1.0},
        {"negative sides keep their ratio", -10, 5, -2.0},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_DOUBLE_EQ(FloatingToolBarModel::aspectRatio(k.w, k.h), k.ratio);
    }
    // The height is the width divided by the ratio, 60 / 2 = 30, and the width is the height times
    // the ratio, 30 * 2 = 60.
    EXPECT_DOUBLE_EQ(FloatingToolBarModel::lockedHeight(60, 2.0), 30);
    EXPECT_DOUBLE_EQ(FloatingToolBarModel::lockedWidth(30, 2.0), 60);
    EXPECT_EQ(FloatingToolBarModel::rounded(2.5), 3);
    // Halves go upwards, also below zero: -2.5 becomes -2, where std::round would give -3.
    EXPECT_EQ(FloatingToolBarModel::rounded(-2.5), -2);
    EXPECT_EQ(FloatingToolBarModel::rounded(89.6), 90);
}

} // namespace
