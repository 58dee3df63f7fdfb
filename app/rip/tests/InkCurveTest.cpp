// Ink-curve files, the ink limits window and the ink-curve window.
#include "InkCurveFile.h"
#include "LogCapture.h"
#include "TestSupport.h"
#include "WaveChart.h"
#include "curve.h"
#include "cutink.h"

#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QtEndian>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

using trelvo::test::TempDir;

namespace {

// The file's integers are little-endian, so expected bytes are built this way whatever the host's
// byte order.
QByteArray le32(qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

// Gives each test its own program folder with an empty RIP/Config, so a default curve file exists
// only if the test writes one.
class InkCurveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogCapture::instance();
        QDir(app).mkpath("RIP/Config");
    }
    QByteArray readAll(const QString &path)
    {
        return QByteArray::fromStdString(trelvo::test::readFile(path.toStdString()));
    }
    // Declaration order matters: app is built from dir, and defaultFile from app.
    TempDir dir{"inkcurve"};
    QString app = QString::fromStdString(dir.path());
    QString defaultFile = app + "/RIP/Config/CurveData.bin";
};

} // namespace

// The size adds up as 12 header bytes, 6 curves of 256 doubles (12288), 6 point lists of a 4-byte
// count and 21 records of 5 bytes (654), and 9 limits as doubles (72): 13026 in all.
TEST_F(InkCurveTest, DefaultsMakeAFileOf13026Bytes)
{
    InkCurveFile f;
    EXPECT_EQ(f.points[0].size(), 21u);
    // Steps of 5 percent of 255 with the fraction dropped: 5 percent is 12.75 and gives 12, 25
    // percent is 63.75 and gives 63.
    const int expectedLevels[] = {0, 12, 25, 38, 51, 63, 76, 89, 102, 114, 127, 140, 153, 165, 178, 191, 204, 216, 229, 242, 255};
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(f.points[3][std::size_t(i)].index, expectedLevels[i]);
    const QByteArray bytes = f.toBytes();
    EXPECT_EQ(bytes.size(), InkCurveFile::kDefaultFileBytes);
    EXPECT_EQ(bytes.left(5), "CURVE");
    EXPECT_EQ(bytes.mid(8, 4), le32(6));
    // The file the build stages is these defaults.
    EXPECT_EQ(QByteArray::fromStdString(trelvo::test::readFile(trelvo::test::binDir() + "/RIP/Config/CurveData.bin")), bytes);
}

TEST_F(InkCurveTest, DamagedFilesGiveDefaultsAndAreKeptAsideOnSave)
{
    // Each value set here differs from its default, so the rows below can tell loaded data from
    // defaults: curve value 7, 21 points and limit 1.0.
    InkCurveFile good;
    good.curves[1][7] = 42;
    good.points[2] = {{0, {}, true}, {255, {}, false}};
    good.limits[4] = 0.33;
    const QByteArray whole = good.toBytes();
    // The point lists start after the header and the six curves, at byte 12300. Channel 0 comes
    // first and still has its 21 default points, so the edits below hit known offsets.
    const int pointsAt = 12 + 6 * 2048;
    QByteArray zeroCount = whole;
    zeroCount.replace(pointsAt, 4, le32(0)); // channel 0: no points
    // The 21 records go along with the count; otherwise the reader would take them for the next
    // channel's list.
    zeroCount.remove(pointsAt + 4, 21 * 5);
    QByteArray level300 = whole;
    // Skips the 4-byte count and the first byte of the first record to reach its level, then sets
    // one above the highest level, 255.
    level300.replace(pointsAt + 4 + 1, 4, le32(300));

    struct Row
    {
        const char *what;
        QByteArray bytes;
        InkCurveFile::Load result;
        double curve1At7;
        std::size_t points2;
        double limit4;
        bool logged;
    } rows[] = {
        {"whole", whole, InkCurveFile::Load::Loaded, 42, 2, 0.33, false},
        {"no limits", whole.left(whole.size() - 72), InkCurveFile::Load::LimitsMissing, 42, 2, 1.0, false},
        {"cut in the limits", whole.left(whole.size() - 10), InkCurveFile::Load::LimitsMissing, 42, 2, 1.0, false},
        {"count 0 keeps the default points", zeroCount, InkCurveFile::Load::Loaded, 42, 2, 0.33, false},
        {"bad header", "CURVX" + whole.mid(5), InkCurveFile::Load::BadHeader, 7, 21, 1.0, false},
        {"eleven bytes", whole.left(11), InkCurveFile::Load::BadHeader, 7, 21, 1.0, false},
        {"cut in the curves", whole.left(5000), InkCurveFile::Load::Damaged, 7, 21, 1.0, true},
        {"cut in the points", whole.left(pointsAt + 30), InkCurveFile::Load::Damaged, 7, 21, 1.0, true},
        {"count 257", QByteArray(whole).replace(pointsAt, 4, le32(257)), InkCurveFile::Load::Damaged, 7, 21, 1.0, true},
        {"count -1", QByteArray(whole).replace(pointsAt, 4, le32(-1)), InkCurveFile::Load::Damaged, 7, 21, 1.0, true},
        {"level 300", level300, InkCurveFile::Load::Damaged, 7, 21, 1.0, true},
    };
    // A file cut in its limits loses all of them but keeps its curves and points. Damage before
    // the limits must leave nothing of the file behind, even where the curves were read whole, as
    // in the file cut 30 bytes into the points.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const QString path = app + "/c.bin";
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), row.bytes.toStdString()));
        InkCurveFile f;
        // Only messages after the mark count, so a row is not judged by the damage an earlier row
        // logged.
        const int mark = LogCapture::instance().mark();
        EXPECT_EQ(f.load(path), row.result);
        EXPECT_EQ(f.curves[1][7], row.curve1At7);
        EXPECT_EQ(f.points[2].size(), row.points2);
        EXPECT_EQ(f.limits[4], row.limit4);
        EXPECT_EQ(LogCapture::instance().since(mark).contains("Ink curve file damaged"), row.logged);
    }
    EXPECT_EQ(InkCurveFile().load(app + "/none.bin"), InkCurveFile::Load::Missing);

    const QString path = app + "/d.bin";
    ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), whole.left(5000).toStdString()));
    InkCurveFile f;
    // The object has to meet the damage itself: the save that follows moves the damaged file aside
    // instead of overwriting it.
    f.load(path);
    // A fixed clock makes the time stamp in the kept file's name predictable.
    f.setClock([] { return QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)); });
    ASSERT_TRUE(f.save(path));
    EXPECT_EQ(readAll(path + ".bad-20260102030405"), whole.left(5000));
    EXPECT_EQ(readAll(path).size(), InkCurveFile::kDefaultFileBytes);
}

TEST_F(InkCurveTest, InkLimitsWindowConvertsAndClamps)
{
    cutink window;
    // 0.29 * 100 is slightly below 29 in doubles, so a conversion that cut the fraction would show
    // 28.
    const double loaded[9] = {0.29, 0.0, 5.0, 0.555, 0.7, 0.8, 1.5, 2.5, 3.5};
    std::memcpy(window.limits, loaded, sizeof loaded);
    window.refreshSpinBoxes();
    auto box = [&](const char *name) { return window.findChild<QSpinBox *>(name)->value(); };
    EXPECT_EQ(box("spinBox_cutC"), 29);
    EXPECT_EQ(box("spinBox_cutM"), 1);   // clamped up
    EXPECT_EQ(box("spinBox_cutY"), 100); // clamped down
    // The seventh limit may pass 100 percent, unlike the third, which is clamped there.
    EXPECT_EQ(box("spinBox_cut2c"), 150);
    bool reported = false;
    QObject::connect(&window, &cutink::aboutToClose, [&] { reported = true; });
    window.findChild<QSpinBox *>("spinBox_cutK")->setValue(60);
    // Cancel leaves the stored limits alone and sends no signal, but the 60 stays in the box, so
    // the OK below still stores 0.60.
    window.on_btn_cancel_clicked();
    EXPECT_EQ(window.limits[3], 0.555);
    EXPECT_FALSE(reported);
    window.on_btn_Ok_clicked();
    EXPECT_TRUE(reported);
    // OK writes back what the boxes show, so the clamped values replace the loaded ones: 0.0
    // becomes 0.01 and 5.0 becomes 1.0.
    const double stored[9] = {0.29, 0.01, 1.0, 0.60, 0.7, 0.8, 1.5, 2.5, 3.5};
    for (int i = 0; i < 9; ++i)
        EXPECT_DOUBLE_EQ(window.limits[i], stored[i]) << i;
}

TEST_F(InkCurveTest, WindowOnAMissingDefaultFileShowsIdentityAndSavesIt)
{
    curve window(nullptr, 0, QString(), app);
    EXPECT_EQ(window.filePath(), defaultFile);
    auto *table = window.findChild<QTableWidget *>("tbw_XY");
    ASSERT_EQ(table->rowCount(), 21);
    EXPECT_EQ(table->item(4, 0)->text(), "20");
    EXPECT_EQ(table->item(4, 1)->text(), "20.00");
    // The row stands for 5 percent but shows the curve at its whole level: 12 / 2.55 = 4.71. Row 4
    // falls on level 51 exactly and shows 20.00.
    EXPECT_EQ(table->item(1, 1)->text(), "4.71");
    EXPECT_FALSE(table->item(1, 0)->flags() & Qt::ItemIsEditable);
    auto *channels = window.findChild<QComboBox *>("cmb_channels");
    EXPECT_EQ(channels->count(), 4);
    QTest::mouseClick(window.findChild<QPushButton *>("btn_okSave"), Qt::LeftButton);
    EXPECT_EQ(readAll(defaultFile).size(), InkCurveFile::kDefaultFileBytes);
}

TEST_F(InkCurveTest, TypedValuesGoIntoTheChartWithAPointWhereNoneWas)
{
    InkCurveFile sparse;
    // With only the two end points, row 10 has no control point of its own, so typing there has to
    // add one.
    sparse.points[0] = {{0, {}, true}, {255, {}, true}};
    sparse.curves[4][9] = 77; // LC, untouched in four-channel mode
    QDir(app).mkpath("RIP/Scheme/Matte");
    ASSERT_TRUE(sparse.save(app + "/RIP/Scheme/Matte/Matte.bin"));

    // Given a scheme folder, the window takes the file named after that folder instead of the
    // default one.
    curve window(nullptr, 0, app + "/RIP/Scheme/Matte", app);
    EXPECT_EQ(window.filePath(), app + "/RIP/Scheme/Matte/Matte.bin");
    auto *table = window.findChild<QTableWidget *>("tbw_XY");
    struct Row
    {
        const char *what;
        int row;
        QString typed;
        double expected; // at the row's level; -1: unchanged
    } rows[] = {
        {"50 percent at row 10", 10, "50", 50 * 2.549999952316284},
        {"out of range", 12, "101", -1},
        {"not a number", 14, "abc", -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // The same float arithmetic as the table's levels: row 10 is 50 percent, 127.5 before the
        // cut, so level 127.
        const int level = int(float(5 * row.row) * 2.55f);
        const double before = window.chart()->pCurveInk[0][level];
        table->setCurrentCell(row.row, 1);
        // Stands in for the user's double click, which comes before the typing.
        emit table->itemDoubleClicked(table->item(row.row, 1));
        table->item(row.row, 1)->setText(row.typed);
        EXPECT_EQ(window.chart()->pCurveInk[0][level], row.expected < 0 ? before : row.expected);
        table->setCurrentCell(row.row + 1, 0); // moving on refills
    }
    std::vector<int> levels;
    for (const Control_Poinr &p : window.chart()->vecPoint[0])
        levels.push_back(p.index);
    // Only the accepted value added a point; the two refused ones left none at their levels.
    EXPECT_EQ(levels, (std::vector<int>{0, 127, 255}));
    EXPECT_EQ(table->item(10, 1)->text(), "50.00");

    QTest::mouseClick(window.findChild<QPushButton *>("btn_okSave"), Qt::LeftButton);
    InkCurveFile back;
    ASSERT_EQ(back.load(window.filePath()), InkCurveFile::Load::Loaded);
    EXPECT_EQ(back.curves[4][9], 77);
    EXPECT_EQ(back.points[0].size(), 3u);
}

// The reset is checked in the file before anything is saved by hand. Setting one limit afterwards
// must not lose the others the file held.
TEST_F(InkCurveTest, ResetRewritesTheFileAtOnceAndLimitsSaveTheWholeFile)
{
    InkCurveFile bent;
    bent.curves[1][50] = 10;
    bent.limits[5] = 0.45;
    ASSERT_TRUE(bent.save(defaultFile));
    {
        curve window(nullptr, 2, QString(), app);
        auto *channels = window.findChild<QComboBox *>("cmb_channels");
        EXPECT_EQ(channels->count(), 6);
        channels->setCurrentIndex(1);
        QTest::mouseClick(window.findChild<QPushButton *>("btn_ChnReset"), Qt::LeftButton);
        InkCurveFile back;
        back.load(defaultFile);
        // Back to identity, where level 50 maps to 50 instead of the 10 saved above.
        EXPECT_EQ(back.curves[1][50], 50);

        window.inkLimits()->findChild<QSpinBox *>("spinBox_cutC")->setValue(80);
        window.inkLimits()->on_btn_Ok_clicked();
        back.load(defaultFile);
        EXPECT_DOUBLE_EQ(back.limits[0], 0.8);
        EXPECT_DOUBLE_EQ(back.limits[5], 0.45); // LM carried through
    }
}
