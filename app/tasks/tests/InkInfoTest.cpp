// The ink gauge, the channel distribution and the ink statistics dialog on
// the simulated board.
#include "InkChannelShare.h"
#include "InkCounkWid.h"
#include "OwnUiStore.h"
#include "PrnTestFiles.h"
#include "SimBoardFixture.h"
#include "TLInkCountControl.h"
#include "TLPrnFileInfo.h"

#include "Gbk.h"
#include "PrnFormat.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>
#include <cstring>

using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// Runs one animation step within the call. The gauge tests run no event loop between their checks,
// so the bar moves only by the steps they ask for here.
void tick(InkCounkWid &g)
{
    QMetaObject::invokeMethod(&g, "updateValue", Qt::DirectConnection);
}

// The target from getValue() changes at once, while shownValue() follows it in steps of 3 unless
// animation is off. Values outside the range are clamped before they are stored or signalled.
TEST(InkGauge, ValuesAreClampedAndAnimatedInSteps)
{
    InkCounkWid g;
    QSignalSpy changed(&g, &InkCounkWid::valueChanged);
    g.setValue(150.0);
    EXPECT_EQ(g.getValue(), 100);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toDouble(), 100);

    g.setMinValue(100); // not below the maximum: ignored
    EXPECT_EQ(g.getMinValue(), 0);

    InkCounkWid a;
    a.setValue(25.0);
    EXPECT_TRUE(a.isAnimating());
    // Eight steps reach 24; a ninth full step would overshoot to 27, so it lands on the target 25
    // and ends the animation.
    for (int i = 1; i <= 8; ++i) {
        tick(a);
        EXPECT_DOUBLE_EQ(a.shownValue(), 3.0 * i);
    }
    EXPECT_TRUE(a.isAnimating());
    tick(a);
    EXPECT_EQ(a.shownValue(), 25);
    EXPECT_FALSE(a.isAnimating());
    a.setUnitText("1.50 ml");
    // The caption puts the percentage with one decimal above the unit text.
    EXPECT_EQ(a.captionText(), "25.0%\n1.50 ml");

    // Back down to where the bar stands during an animation: no new target signalled.
    a.setValue(40.0);
    // One step from 25 brings the bar to 28, the very value set next. The spy is created after
    // this, so the signal for 40 is not in its count.
    tick(a);
    QSignalSpy back(&a, &InkCounkWid::valueChanged);
    a.setValue(28.0);
    EXPECT_EQ(a.getValue(), 28);
    EXPECT_EQ(back.count(), 0);

    InkCounkWid jump;
    jump.setAnimation(false);
    jump.setValue(60.0);
    EXPECT_EQ(jump.shownValue(), 60);
    EXPECT_FALSE(jump.isAnimating());
}

TEST(InkGauge, NothingIsPaintedAtTheMinimum)
{
    InkCounkWid g;
    g.resize(100, 200);
    g.setUnitText("0.00 ml");
    QImage empty(g.size(), QImage::Format_ARGB32);
    empty.fill(Qt::transparent);
    QImage painted = empty;
    // DrawChildren without DrawWindowBackground leaves the widget's background out, so a changed
    // pixel can only come from the gauge's own painting.
    g.render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(painted, empty);
    // With animation on, the bar would still stand at 0 right after setValue and the picture would
    // stay empty.
    g.setAnimation(false);
    g.setValue(50.0);
    g.render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_NE(painted, empty);
}

// A plain starting state that each table row then alters. nInkCountColor maps a plane to a channel
// number, and 99 matches none of the eleven channels, so planes from 4 on go nowhere until a row
// renames them.
struct ShareFixture
{
    InkCountResult result{};
    TL_PRINTER_CONFIG cfg{};
    TL_PRINT_TASK task{};

    ShareFixture()
    {
        // Four planes of equal volume on K, C, M, Y; one head printing K to White.
        result.prnInfo.nColorChannelNum = 4;
        for (int i = 0; i < 4; ++i) {
            result.volume[i] = 2;
            cfg.stUiConfig.nInkCountColor[i] = quint32(i);
        }
        for (int i = 4; i < 15; ++i)
            cfg.stUiConfig.nInkCountColor[i] = 99;
        cfg.stHeadConfig.nHeadCount = 1;
        for (int line = 0; line < 8; ++line)
            cfg.stHeadConfig.nColorPerHeadLine[0][line] = line < 4 ? line : 8;
        cfg.stCommonConfig.stCutInkConfig.nChlIsOpen[0] = 1;
    }
};

// Each row changes a fresh fixture and names the volume expected per channel. A plane's volume
// reaches its channel only if that channel's switch is open; White must also be asked for by the
// task and is multiplied by its pass count, and an ink limit scales only channels that some head
// line prints.
TEST(InkChannelShare, PlanesGoToTheirChannelsUnderTheSwitchesAndLimits)
{
    const struct Row
    {
        const char *what;
        void (*change)(ShareFixture &);
        double expected[11]; // K C M Y LC LM LY LK White Oil Spot
    } rows[] = {
        {"four equal planes", [](ShareFixture &) {}, {2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0}},
        {"K from the first plane naming it",
         [](ShareFixture &f) {
             // Plane 5 names K as well, but plane 0 comes first, so K keeps 2 and the 7 is not
             // added.
             f.result.prnInfo.nColorChannelNum = 6;
             f.result.volume[5] = 7;
             f.cfg.stUiConfig.nInkCountColor[5] = 0;
         },
         {2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0}},
        {"white switched on, printed and asked, twice",
         [](ShareFixture &f) {
             // White gets 3 * 2 passes = 6.
             f.result.prnInfo.nColorChannelNum = 5;
             f.result.volume[4] = 3;
             f.cfg.stUiConfig.nInkCountColor[4] = 8;
             f.cfg.stCommonConfig.stCutInkConfig.nChlIsOpen[1] = 1;
             f.task.bWhiteInk = true;
             f.task.nMultyWhiteInk = 2;
         },
         {2, 2, 2, 2, 0, 0, 0, 0, 6, 0, 0}},
        {"white not asked by the task",
         [](ShareFixture &f) {
             // The same setup as the row before, but with bWhiteInk left false: the open switch
             // and the pass count alone bring no white.
             f.result.prnInfo.nColorChannelNum = 5;
             f.result.volume[4] = 3;
             f.cfg.stUiConfig.nInkCountColor[4] = 8;
             f.cfg.stCommonConfig.stCutInkConfig.nChlIsOpen[1] = 1;
             f.task.nMultyWhiteInk = 2;
         },
         {2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0}},
        {"ink limit on a printed channel only",
         [](ShareFixture &f) {
             auto &cut = f.cfg.stCommonConfig.stCutInkConfig;
             cut.bEn = true;
             for (double &p : cut.fCutInkPercent)
                 p = 100;
             cut.fCutInkPercent[1] = 50;
             f.cfg.stHeadConfig.nColorPerHeadLine[0][2] = 0; // M on no line
             cut.fCutInkPercent[2] = 50;
         },
         {2, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0}},
        {"colour channels switched off",
         [](ShareFixture &f) { f.cfg.stCommonConfig.stCutInkConfig.nChlIsOpen[0] = 0; },
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"more planes than channels and a negative head count",
         [](ShareFixture &f) {
             // Both counts are out of any sensible range; the result must be the same as in the
             // plain case.
             f.result.prnInfo.nColorChannelNum = 400;
             f.cfg.stHeadConfig.nHeadCount = -3;
         },
         {2, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        // Built anew for every row, so one row's changes cannot leak into the next.
        ShareFixture f;
        r.change(f);
        const InkChannelShare share = InkChannelShare::distribute(f.result, f.cfg, f.task);
        double total = 0;
        for (int k = 0; k < 11; ++k) {
            EXPECT_DOUBLE_EQ(share.volume[k], r.expected[k]) << "channel " << k;
            total += r.expected[k];
        }
        // The total is the sum after switches, limits and passes: 8 in the plain case, 14 with
        // white printed twice.
        EXPECT_DOUBLE_EQ(share.total, total);
        // No row puts ink on channel 4. With the colour switch off the total is 0 too, so this
        // also covers a division by zero.
        EXPECT_EQ(share.percent(4), 0);
    }
    InkChannelShare none;
    EXPECT_EQ(none.percent(0), 0); // 0 / 0
}

TEST(InkChannelShare, PrintCountsOfTheTask)
{
    TL_PRINT_TASK task{};
    task.nXPage = 2;
    task.nYPage = 3;
    // 1 copy * 2 across * 3 down = 6 prints.
    EXPECT_EQ(inkPrintCount(1, task), 6u);
    task.nXPage = -1;
    EXPECT_EQ(inkPrintCount(1, task), 0u);
    task.nXPage = 1e30f;
    // The product is far beyond the integer range, and converting such a float is undefined in
    // C++, so the answer is 0 prints.
    EXPECT_EQ(inkPrintCount(5, task), 0u);
}

// Gives the dialog tests a readable file with equal dots in four planes and a board configuration
// that maps these to K, C, M and Y. Tests may alter task before they build the dialog from it.
class InkInfoDialogTest : public tasks_test::SimBoardTest
{
protected:
    TempDir dir;
    TL_PRINT_TASK task{};

    void SetUp() override
    {
        tasks_test::SimBoardTest::SetUp();
        // The dialog reads the interface settings: a store of this program's own.
        useOwnUiStore();
        // 1-bit, 16 px, 4 planes, 1 row, 8 dots in each plane.
        const std::vector<uint8_t> raster = {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00};
        const std::string path = dir.file("ink.prn");
        ASSERT_TRUE(writeFile(path, tasks_test::qmrxFile(16, 1, 4, 1, raster)));
        trelvo::text::copyToField(task.cImageFilePath, sizeof task.cImageFilePath, path);
        ASSERT_EQ(prn::readHeader(path, &task.stPrnInfo), prn::ReadStatus::Ok);
        // One copy of this task is 1 * 2 * 1 = 2 prints, the factor the totals below are checked
        // with.
        task.nPage = 1;
        task.nXPage = 2;
        task.nYPage = 1;
        TL_PRINTER_CONFIG cfg = readConfig();
        std::memset(cfg.stUiConfig.dbInkCount, 0, sizeof cfg.stUiConfig.dbInkCount);
        for (int i = 0; i < 15; ++i) {
            cfg.stUiConfig.dbInkCount[i][0] = 10000;
            cfg.stUiConfig.dbInkCount[i][3] = 1000;
            cfg.stUiConfig.nInkCountColor[i] = quint32(i < 4 ? i : 99);
        }
        // Has more digits than the dialog shows, so the entry test can see the rounding.
        cfg.stUiConfig.dbInkCount[2][1] = 0.1234567;
        cfg.stHeadConfig.nHeadCount = 1;
        for (int line = 0; line < 8; ++line)
            cfg.stHeadConfig.nColorPerHeadLine[0][line] = line % 4;
        auto &cut = cfg.stCommonConfig.stCutInkConfig;
        cut.nChlIsOpen[0] = 1;
        // Without ink limits the four channels stay equal, at 25 % each.
        cut.bEn = false;
        saveConfig(cfg);
    }
    // The name must belong to an existing line edit: findChild returns null for an unknown one,
    // and the result is used unchecked.
    static QString text(TLPrnFileInfo &d, const char *edit)
    {
        return d.findChild<QLineEdit *>(edit)->text();
    }
};

// The count runs while the event loop does, so the test waits for its signal before it reads
// anything. It then follows a change of copies through the totals, which react to the edit, and
// the gauge texts, which wait for the button.
TEST_F(InkInfoDialogTest, CountFillsTheGaugesAndTotalsForTheCopies)
{
    TLPrnFileInfo dialog(task);
    dialog.show();
    QSignalSpy done(&dialog, &TLPrnFileInfo::sigCalculationComplete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 1; }));
    // The signal alone is not taken as proof that the columns are settled; the last one, 14, must
    // be empty and hidden first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.gauge(14)->getValue() == 0 && !dialog.channelColumn(14)->isVisible(); }));

    const InkChannelShare &share = dialog.shownShare();
    ASSERT_GT(share.volume[0], 0);
    for (int k = 0; k < 15; ++k) {
        SCOPED_TRACE(k);
        if (k < 4) {
            EXPECT_DOUBLE_EQ(dialog.gauge(k)->getValue(), 25.0);
            EXPECT_TRUE(dialog.channelColumn(k)->isVisible());
            // Two prints of the task: twice the channel's volume.
            EXPECT_EQ(dialog.gauge(k)->unitText(), QStringLiteral("%1 ml").arg(2 * share.volume[k], 0, 'f', 2));
        } else {
            EXPECT_FALSE(dialog.channelColumn(k)->isVisible());
        }
    }
    EXPECT_EQ(dialog.gauge(1)->getNormalColorStart(), QColor(0, 166, 233));
    EXPECT_EQ(text(dialog, "lineEdit_7"), "1");
    EXPECT_EQ(text(dialog, "lineEdit_5"), QString::number(2 * share.total, 'f', 4));
    const double price = text(dialog, "lineEdit_8").toDouble();
    EXPECT_GT(price, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.findChild<QProgressBar *>()->value() == 100; }));

    // Three copies: the totals follow at once, the gauge texts only on Update.
    const QString before = dialog.gauge(0)->unitText();
    dialog.findChild<QLineEdit *>("lineEdit_7")->setText("3");
    // 3 copies * 2 prints = 6 times the volume of one print.
    EXPECT_EQ(text(dialog, "lineEdit_5"), QString::number(6 * share.total, 'f', 4));
    // The price field is rounded to two decimals: up to 0.005 off, tripled to 0.015, plus 0.005
    // for the new text makes 0.02.
    EXPECT_NEAR(text(dialog, "lineEdit_8").toDouble(), 3 * price, 0.02);
    EXPECT_EQ(dialog.gauge(0)->unitText(), before);
    dialog.findChild<QPushButton *>("pushButton")->click();
    EXPECT_EQ(dialog.gauge(0)->unitText(), QStringLiteral("%1 ml").arg(6 * share.volume[0], 0, 'f', 2));
    // The recount leaves the gauges as they were.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.findChild<QProgressBar *>()->value() == 100; }));
    // The gauges show shares of the total, which do not depend on the number of copies.
    EXPECT_DOUBLE_EQ(dialog.gauge(0)->getValue(), 25.0);
}

// Choosing a combo entry shows that row of dbInkCount, and editing its price writes back to the
// same row. Labels count from 1 and rows from 0, so index 2 is the entry labelled 3.
TEST_F(InkInfoDialogTest, EntryShownAndItsPriceStored)
{
    TLPrnFileInfo dialog(task);
    auto *combo = dialog.findChild<QComboBox *>("comboBox");
    ASSERT_EQ(combo->count(), 15);
    EXPECT_EQ(combo->itemText(14), "15");
    combo->setCurrentIndex(2);
    EXPECT_EQ(text(dialog, "lineEdit"), "10000");
    // 0.1234567 is shown with six significant digits, which is also why 10000 appears without
    // decimals.
    EXPECT_EQ(text(dialog, "lineEdit_2"), "0.123457");
    EXPECT_FALSE(dialog.findChild<QLineEdit *>("lineEdit_2")->isEnabled());

    // setText emits textChanged but not editingFinished, so the price is stored as the text
    // changes, without Enter. The neighbouring row must keep its 1000.
    dialog.findChild<QLineEdit *>("lineEdit_4")->setText("2.5");
    EXPECT_EQ(readConfig().stUiConfig.dbInkCount[2][3], 2.5);
    EXPECT_EQ(readConfig().stUiConfig.dbInkCount[1][3], 1000);
    // Not a number counts as 0; a failed read stores nothing.
    dialog.findChild<QLineEdit *>("lineEdit_4")->setText("abc");
    EXPECT_EQ(readConfig().stUiConfig.dbInkCount[2][3], 0);
    // The failure hits the dialog's read, and the reads below work again. Row 0 still holding
    // 10000 shows that no blank configuration was written over the stored one.
    failConfigRead();
    dialog.findChild<QLineEdit *>("lineEdit_4")->setText("7");
    EXPECT_EQ(readConfig().stUiConfig.dbInkCount[2][3], 0);
    EXPECT_EQ(readConfig().stUiConfig.dbInkCount[0][0], 10000);
}

TEST_F(InkInfoDialogTest, AnUnreadableFileHidesEveryColumn)
{
    // Only the path changes: the task still carries the good header read in SetUp, so it is the
    // counting of the file that fails. Completion must be signalled all the same, with zero
    // totals.
    trelvo::text::copyToField(task.cImageFilePath, sizeof task.cImageFilePath, dir.file("missing.prn"));
    TLPrnFileInfo dialog(task);
    dialog.show();
    QSignalSpy done(&dialog, &TLPrnFileInfo::sigCalculationComplete);
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 1; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.channelColumn(14)->isVisible(); }));
    for (int k = 0; k < 15; ++k)
        EXPECT_FALSE(dialog.channelColumn(k)->isVisible()) << k;
    EXPECT_EQ(text(dialog, "lineEdit_5"), "0.0000");
    EXPECT_EQ(text(dialog, "lineEdit_8"), "0.00");
}

} // namespace
