// The main window's side of the PRN cuts and of its own ink counter: what the
// operator sees, the halves written and the files handed on to be added.
#include "AppCenterConfig.h"
#include "BoxOperator.h"
#include "DeviceFixture.h"
#include "Gbk.h"
#include "PostedEvents.h"
#include "PrnCutter.h"
#include "PrnTestFiles.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TrelvoPrinterClassic.h"
#include "WindowStart.h"
#include "XListWidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace {

using trelvo::test::readFile;
using trelvo::test::writeFile;

// Asks for the program folder at each call, so the result follows the configuration object set at
// that moment.
QString maskPath(unsigned depth)
{
    return AppCenterEnvConfig::instance()->config()->appDirPath() + QString("/SpecialPRN/SaveInkHaze_%1.prn").arg(depth);
}

// Runs the real window with short delays. A test starts a cut through the window's slot, looks at
// the box that opens at once, calls settle(), and then checks the files written and the paths
// posted as event 1027.
class CutWindowTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        ensureProcessSettings();
        // The delay is static and is read for windows created later, so it is set before the
        // constructor and put back to 500 in TearDown().
        TrelvoPrinterClassic::setStartupDelayMs(30);
        window = std::make_unique<TrelvoPrinterClassic>(readConfig(), 0, false);
        window->setCutEventPauseMs(1);
        ASSERT_TRUE(window_start::started(*window));
        added = std::make_unique<PostedEvents>(); // after the window: sees what it takes
    }
    // Boxes go first, then the window, then the event record, which thus exists for as long as the
    // window can post. The masks lie in the program folder and not in the test's temporary one, so
    // they must be deleted here or the next test would find them.
    void TearDown() override
    {
        closeBoxes();
        window->close();
        window.reset();
        added.reset();
        for (unsigned depth : {1u, 4u})
            QFile::remove(maskPath(depth));
        TrelvoPrinterClassic::setStartupDelayMs(500);
        DeviceFixture::TearDown();
    }

    // Returns the full path, in the form the window's slots take.
    QString put(const std::string &name, const std::string &bytes)
    {
        EXPECT_TRUE(writeFile(dir.file(name), bytes));
        return QString::fromStdString(dir.file(name));
    }
    // Lets the cuts end and the GUI thread take what they posted.
    void settle()
    {
        // The order matters: only after the cuts have ended are all their events posted. The plain
        // sendPostedEvents() then delivers them but leaves deferred deletions alone, so these need
        // the second call.
        window->waitForCuts();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void closeBoxes()
    {
        while (TLDialog *box = openBox()) {
            box->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    static QString boxText(TLDialog *box) { return box->findChild<QLabel *>("label_message")->text(); }
    // Looks for the halves of both cuts, so a test also notices if the wrong kind of cut ran.
    static bool halvesExist(const QString &src)
    {
        for (const char *s : {"_half_top.prn", "_half_bottom.prn", "_half_left.prn", "_half_right.prn"})
            if (QFile::exists(PrnCutter::halfPath(src, s)))
                return true;
        return false;
    }

    trelvo::test::TempDir dir{"cutwindow"};
    std::unique_ptr<TrelvoPrinterClassic> window;
    std::unique_ptr<PostedEvents> added;
};

// Each half is half the height plus 512 rows: 3000 / 2 + 512 = 2012. The two overlap by 1024 rows,
// so the bottom half starts at source row 3000 - 2012 = 988.
TEST_F(CutWindowTest, HorizontalCutAddsTopThenBottomAndClosesTheWait)
{
    // 3000 rows at 720 dpi: 105.8 mm.
    std::vector<uint8_t> raster(3000 * 2);
    // Each row holds its own number, low byte first, so no two rows are equal and a half that
    // starts at the wrong row is noticed.
    for (std::size_t r = 0; r < 3000; ++r)
        raster[r * 2] = uint8_t(r), raster[r * 2 + 1] = uint8_t(r >> 8);
    const QString src = put("poster.prn", tasks_test::qmrxFile(8, 3000, 1, 2, raster));

    window->onPreviewItemHorizontalCut(src);
    // The wait box is already open when the slot returns; the cut itself goes on in the
    // background.
    TLDialog *wait = openBox();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(TLDialog::openMode(), TLDialog::ModeUntilDone);
    EXPECT_EQ(boxText(wait), "The segmentation task is in progress, please wait!");
    // The operator cannot dismiss the wait: it closes when the cut is done.
    EXPECT_TRUE(wait->findChild<QPushButton *>("btn_ok")->isHidden());

    settle();
    EXPECT_EQ(openBox(), nullptr);
    EXPECT_FALSE(TLDialog::isOpen());
    const QString top = PrnCutter::halfPath(src, "_half_top.prn");
    const QString bottom = PrnCutter::halfPath(src, "_half_bottom.prn");
    // The order is part of the result, as the files are added in the order of these events.
    EXPECT_EQ(added->texts(1027), (QStringList{top, bottom}));
    TL_PRN_IMAGE_INFO info{};
    ASSERT_EQ(prn::readHeader(top.toStdString(), &info), prn::ReadStatus::Ok);
    EXPECT_EQ(info.nHeight, 2012u);
    ASSERT_EQ(prn::readHeader(bottom.toStdString(), &info), prn::ReadStatus::Ok);
    EXPECT_EQ(info.nHeight, 2012u);
    const std::string source(raster.begin(), raster.end());
    // Behind the 64 header bytes come the rows, 2 bytes each, from row 988 to the source's end.
    EXPECT_EQ(readFile(bottom.toStdString()).substr(64), source.substr(988 * 2));
}

// Each half is 2048 + 512 = 2560 pixels wide, 320 bytes at 1 bit. The right half starts at source
// byte 512 - 320 = 192, so bytes 192 to 319 are the seam that both share and the mask divides.
TEST_F(CutWindowTest, VerticalCutAddsRightThenLeftWithTheMask)
{
    // 1-bit, 4096 px at 720 dpi (144 mm), 512 bytes per line, 2 rows.
    const auto raster = tasks_test::noise(512 * 2, 5);
    const QString src = put("wide.prn", tasks_test::qmrxFile(4096, 2, 1, 1, raster));
    QDir().mkpath(QFileInfo(maskPath(1)).path());
    // The mask has to be in place before the cut is asked for, because the window looks for it
    // then.
    ASSERT_TRUE(writeFile(maskPath(1).toStdString(), std::string(std::size_t(PrnCutter::maskBytesNeeded(1)), '\xff')));

    window->onPreviewItemVerticalCut(src);
    ASSERT_NE(openBox(), nullptr);
    EXPECT_EQ(TLDialog::openMode(), TLDialog::ModeUntilDone);
    settle();
    EXPECT_FALSE(TLDialog::isOpen());
    const QString right = PrnCutter::halfPath(src, "_half_right.prn");
    const QString left = PrnCutter::halfPath(src, "_half_left.prn");
    // The right half comes first here, unlike the horizontal cut with its top half first.
    EXPECT_EQ(added->texts(1027), (QStringList{right, left}));
    // A full mask gives the whole seam (bytes 192..319) to the right half.
    const std::string r = readFile(right.toStdString()).substr(64);
    const std::string l = readFile(left.toStdString()).substr(64);
    ASSERT_EQ(r.size(), 320u * 2);
    ASSERT_EQ(l.size(), 320u * 2);
    // Checks the first line only: the right half holds source bytes 192 to 511 unchanged, and the
    // left half's last 128 bytes are blank since every seam dot went right.
    EXPECT_EQ(r.substr(0, 320), std::string(reinterpret_cast<const char *>(raster.data()) + 192, 320));
    EXPECT_EQ(l.substr(192, 128), std::string(128, '\0'));
}

// Covers two stages: the window finds no mask file and refuses before it opens the wait, and a cut
// started directly with an empty mask gives up by itself.
TEST_F(CutWindowTest, MissingMaskIsReportedAndLeavesNoHalves)
{
    // 4-bit, 2048 px at 360 dpi (144 mm): mask "SaveInkHaze_4.prn", which is not there.
    QFile::remove(maskPath(4));
    const QString src = put("deep.prn", tasks_test::qmrxFile(2048, 2, 1, 4, std::vector<uint8_t>(1024 * 2, 0x77), 360, 360));
    window->onPreviewItemVerticalCut(src);
    TLDialog *box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(boxText(box), "Failed to open special prn file!");
    settle();
    EXPECT_TRUE(added->texts(1027).isEmpty());
    EXPECT_FALSE(halvesExist(src));
    // The first message has to be gone, or the isOpen() check below could not tell it from the
    // wait.
    closeBoxes();

    // A cut that gets no mask at all aborts: it writes no half, the wait closes.
    TLDialog::showMessage("information", "wait", "Yes", false, "No", false, TLDialog::ModeUntilDone);
    // Goes past the slot that loads the mask and opens the wait, which is why the test opened a
    // wait box by hand.
    window->startVerticalCut(src, QByteArray());
    settle();
    EXPECT_FALSE(TLDialog::isOpen());
    EXPECT_TRUE(added->texts(1027).isEmpty());
    EXPECT_FALSE(halvesExist(src));
    EXPECT_TRUE(log().contains("startVerticalCut"));
}

// Each refusal must show one ordinary message, post nothing and write no half. The size limit
// applies to the side being cut: the height for a horizontal cut, the width for a vertical one. At
// 720 dpi 2000 pixels are 2000 / 720 x 25.4 = 70.6 mm.
TEST_F(CutWindowTest, RefusedFilesShowWhyAndCutNothing)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        bool horizontal;
        const char *message; // "%1": the file
        const char *title;
    };
    const Case cases[] = {
        {"short.prn", tasks_test::qmrxFile(8, 2000, 1, 2, std::vector<uint8_t>(4000, 1)), true,
         "The print file must not be lower than 100mm!", "error"}, // 70.6 mm
        {"narrow.prn", tasks_test::qmrxFile(2000, 1, 1, 1, std::vector<uint8_t>(250, 1)), false,
         "The print file must not be lower than 100mm!", "error"}, // 70.6 mm wide
        {"photo.jpg", std::string("\xff\xd8\xff\xe0", 4) + std::string(20, 'J'), true,
         "File header structure data invalid!", "error"},
        // A legacy header of width 0, refused as its double click refuses it.
        {"zeros.prn", std::string(200, '\0'), false,
         "The print file %1 states a resolution or size of 0 and was not added.", "warning"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString src = put(c.name, c.bytes);
        if (c.horizontal)
            window->onPreviewItemHorizontalCut(src);
        else
            window->onPreviewItemVerticalCut(src);
        TLDialog *box = openBox();
        ASSERT_NE(box, nullptr);
        // Mode 0 is an ordinary message, so the wait was never opened.
        EXPECT_EQ(TLDialog::openMode(), 0);
        // The message names the file with native separators; putting "%1" back for the path allows
        // a fixed expected text, as the folder differs from run to run.
        EXPECT_EQ(boxText(box).replace(QDir::toNativeSeparators(src), "%1"), c.message);
        EXPECT_EQ(box->findChild<QLabel *>("label_title")->text(), c.title);
        settle();
        EXPECT_TRUE(added->texts(1027).isEmpty());
        EXPECT_FALSE(halvesExist(src));
        closeBoxes();
    }
    // No file, no path: nothing at all.
    for (const QString &path : {QString(), QString::fromStdString(dir.file("gone.prn"))}) {
        // Both cuts return silently for an empty path and for a file that does not exist.
        window->onPreviewItemHorizontalCut(path);
        window->onPreviewItemVerticalCut(path);
        EXPECT_EQ(openBox(), nullptr);
    }
}

// A program folder as a fresh install has it: the staged folder's settings,
// parameter files and feathering masks, with the cut entry shown in the
// thumbnail list.
class FreshInstallCutTest : public DeviceFixture
{
protected:
    // The staged copy must be complete and set as the program folder before the window is created,
    // so that the window works with these settings and masks and not with those of the test
    // program's folder.
    void SetUp() override
    {
        DeviceFixture::SetUp();
        ensureProcessSettings();
        ASSERT_TRUE(trelvo::test::copyStaged(fresh.path(), {"System", "SoftConfig", "SpecialPRN"}));
        center = std::make_unique<AppCenterConfig>(QString::fromStdString(fresh.path()));
        previousCenter = AppCenterEnvConfig::instance()->config();
        // Hands over a plain pointer: center stays owned by the fixture, so the previous object
        // must be set again before center is destroyed.
        AppCenterEnvConfig::instance()->setConfig(center.get());
        TL_PRINTER_CONFIG cfg = readConfig();
        // Makes the cut entries appear in the list's context menu; pickFromMenu() fails if the
        // entry is hidden.
        cfg.stUiConfig.nPrnDivideShowMode = 1;
        saveConfig(cfg);
        TrelvoPrinterClassic::setStartupDelayMs(30);
        window = std::make_unique<TrelvoPrinterClassic>(cfg, 0, false);
        window->setCutEventPauseMs(1);
        ASSERT_TRUE(window_start::started(*window));
        added = std::make_unique<PostedEvents>();
    }
    void TearDown() override
    {
        while (TLDialog *box = openBox()) {
            box->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        window->close();
        window.reset();
        added.reset();
        // Only after the window is gone, which may use the program folder until then.
        AppCenterEnvConfig::instance()->setConfig(previousCenter);
        TrelvoPrinterClassic::setStartupDelayMs(500);
        DeviceFixture::TearDown();
    }

    // Right-clicks the list's only thumbnail and picks the menu entry.
    void pickFromMenu(XListWidget *list, const QString &entry)
    {
        const QPoint at = list->visualItemRect(list->item(0)).center();
        // Selects the thumbnail first, as an operator would before opening the menu.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        bool picked = false;
        QTimer chooser;
        // The menu keeps control in its own event loop until it closes, so code after sendEvent()
        // cannot operate it. This timer fires inside that loop, looks for the open menu every 5 ms
        // and does the picking from there.
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Stopped before the click, so that events handled during it cannot start a second
            // pick.
            chooser.stop();
            for (QAction *action : menu->actions())
                if (action->text() == entry && action->isVisible() && action->isEnabled()) {
                    // Clicks at the entry's place in the menu and does not trigger the action
                    // directly, so the way through the real menu is tested.
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                    picked = true;
                }
            if (!picked)
                menu->close();
        });
        chooser.start(5);
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        // Returns once the menu has closed, by the pick or by close(); without that close() a menu
        // lacking the entry would hold the test forever.
        QApplication::sendEvent(list->viewport(), &rightClick);
        ASSERT_TRUE(picked) << entry.toStdString();
    }

    trelvo::test::TempDir fresh{"freshcut"};
    std::unique_ptr<AppCenterConfig> center;
    IAppCenterConfig *previousCenter = nullptr;
    std::unique_ptr<TrelvoPrinterClassic> window;
    std::unique_ptr<PostedEvents> added;
};

// Goes the operator's whole way, from the thumbnail list through the menu to the written halves,
// with the staged mask and not one made by the test. The source has a dot at every place, so each
// seam bit shows which half received it.
TEST_F(FreshInstallCutTest, VerticalCutFromTheListSplitsTheSeamWithTheShippedMask)
{
    // 2-bit, as the heads print: 4096 px at 720 dpi (144 mm), 1024 bytes per
    // line, 2 planes, 3 rows, every pixel a large dot.
    const uint32_t lineBytes = 1024, lines = 2 * 3;
    const QString folder = QString::fromStdString(file("jobs"));
    QDir().mkpath(folder);
    const QString src = folder + "/wide.prn";
    ASSERT_TRUE(writeFile(src.toStdString(),
                          tasks_test::qmrxFile(4096, 3, 2, 2, std::vector<uint8_t>(lineBytes * lines, 0xFF))));
    auto *list = window->findChild<XListWidget *>("listWidget_itemPreview");
    ASSERT_NE(list, nullptr);
    list->resize(600, 400);
    list->loadFolder(folder, 0);
    // The folder is read in the background, so the thumbnail can only be clicked once loading has
    // ended.
    ASSERT_TRUE(waitUntil([&] { return !list->isLoading() && list->count() == 1; }));

    pickFromMenu(list, "Vertical Cut");
    window->waitForCuts();
    QCoreApplication::sendPostedEvents();
    if (TLDialog *box = openBox())
        ADD_FAILURE() << "a box is left open: " << box->findChild<QLabel *>("label_message")->text().toStdString();

    const QString right = PrnCutter::halfPath(src, "_half_right.prn");
    const QString left = PrnCutter::halfPath(src, "_half_left.prn");
    // Stops here if the cut did not deliver both halves, since the checks below index into their
    // contents.
    ASSERT_EQ(added->texts(1027), (QStringList{right, left}));
    // Seam: source bytes 384 to 639, the left half's last 256 bytes of 640
    // and the right half's first 256. Every dot goes to exactly one half,
    // and both halves print a part of the seam.
    const std::string l = readFile(left.toStdString()).substr(64);
    const std::string r = readFile(right.toStdString()).substr(64);
    ASSERT_EQ(l.size(), 640u * lines);
    ASSERT_EQ(r.size(), 640u * lines);
    uint64_t rightDots = 0;
    for (uint32_t n = 0; n < lines; ++n)
        for (uint32_t i = 0; i < 256; ++i) {
            const auto a = uint8_t(l[n * 640 + 384 + i]), b = uint8_t(r[n * 640 + i]);
            // Together the two checks put each dot in exactly one half: a 0 bit in the OR would be
            // a lost dot, a 1 bit in the AND a dot printed twice.
            ASSERT_EQ(uint8_t(a | b), 0xFF) << "line " << n << ", seam byte " << i;
            ASSERT_EQ(uint8_t(a & b), 0) << "line " << n << ", seam byte " << i;
            rightDots += uint64_t(__builtin_popcount(b));
        }
    // The seam holds 6 x 256 x 8 = 12288 bits. The mask's chance rises evenly from about 0 to 1
    // across it, so about half should go right. An all-0 or all-1 mask passes the checks above but
    // gives a share of 0 or 1 and fails here.
    const double share = double(rightDots) / (lines * 256 * 8);
    EXPECT_GT(share, 0.4);
    EXPECT_LT(share, 0.6);
}

// Counting must not block the window, so the counter lives on a running thread of its own, and its
// result reaches the window as a signal.
TEST_F(CutWindowTest, OwnInkCounterCountsOnItsThreadAndHandsTheResultToTheWindow)
{
    TLInkCountControl *counter = window->inkCounter();
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->thread(), window->inkCounterThread());
    EXPECT_TRUE(window->inkCounterThread()->isRunning());
    EXPECT_NE(counter->thread(), QThread::currentThread());

    // 1-bit, 16 px, 1 plane, 2 rows: 12 dots.
    const std::string path = dir.file("ink.prn");
    // Each row is 2 bytes: 0x0F gives 4 dots and 0xFF gives 8, the other bytes none.
    ASSERT_TRUE(writeFile(path, tasks_test::qmrxFile(16, 2, 1, 1, {0x0F, 0x00, 0xFF, 0x00})));
    TL_PRINT_TASK task;
    std::memset(&task, 0, sizeof task);
    trelvo::text::copyToField(task.cImageFilePath, sizeof task.cImageFilePath, path);
    ASSERT_EQ(prn::readHeader(path, &task.stPrnInfo), prn::ReadStatus::Ok);
    TL_PRINTER_CONFIG cfg = readConfig();
    // Clears every other ink setting so that only the two below enter the result. With 10000 the
    // 12 dots give a volume of 12, and the 3 makes the cost 12 x 3 = 36.
    std::memset(cfg.stUiConfig.dbInkCount, 0, sizeof cfg.stUiConfig.dbInkCount);
    cfg.stUiConfig.dbInkCount[0][0] = 10000;
    cfg.stUiConfig.dbInkCount[0][3] = 3;
    saveConfig(cfg);

    // Connected after the window's slot: runs once the window has the result.
    int finished = 0;
    // The window as context object makes the lambda run on the GUI thread, so finished needs no
    // lock.
    QObject::connect(counter, &TLInkCountControl::sigCountFinished, window.get(), [&] { ++finished; });
    // Set once before the first signal; both rounds count this same task.
    counter->setTask(task);
    for (int round = 1; round <= 2; ++round) { // a second count does not add to the first
        emit window->sigToInkCount();
        // Handles events while it waits; without that the finished signal from the other thread
        // would not be delivered.
        ASSERT_TRUE(waitUntil([&] { return finished == round; }));
        EXPECT_DOUBLE_EQ(window->inkCountResult().volume[0], 12.0);
        EXPECT_DOUBLE_EQ(window->inkCountResult().totalCost, 36.0);
        EXPECT_EQ(window->inkCountResult().prnInfo.nWidth, 16u);
        EXPECT_STREQ(window->inkCountTask().cImageFilePath, path.c_str());
    }
}

} // namespace
