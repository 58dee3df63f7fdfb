/*
 * Checks how a print file or an image in memory becomes a task record, and how that record then
 * lives in the task lists. A task draws on the saved settings, the file's header and the printer
 * configuration of the simulated board, so tests save the configuration and the settings before
 * creating the task. The code image takes its own path: settings are loaded with loadQREncodeInfo,
 * rendered by flushTaskQREncode and owned by a store that all tasks share. Ids are issued so that
 * no two tasks share one, also across lists. Where no task can be made, the tests expect false, in
 * several cases with a logged reason.
 */
#include "CodeImageStore.h"
#include "HistoryTaskManager.h"
#include "PrintTaskManager.h"
#include "TaskConfigManager.h"
#include "TaskIdIssuer.h"
#include "TaskRecord.h"
#include "LogCapture.h"
#include "PrnTestFiles.h"
#include "SimBoardFixture.h"

#include "Gbk.h"

#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>
#include <cstring>

using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// Adds a valid print file to the simulated board, so that each test varies only the setting, name
// or configuration it is about.
class TaskCreationTest : public tasks_test::SimBoardTest
{
protected:
    TempDir programDir;
    std::string prnPath;

    void SetUp() override
    {
        tasks_test::SimBoardTest::SetUp();
        // 720 x 600 dpi, 100 x 10 px, 4 planes; the header holds 7 passes.
        std::string bytes = tasks_test::header(prn::kTagQmrx, 64,
                                               {{4, 720}, {8, 600}, {12, 25}, {16, 10}, {20, 100}, {24, 4}, {28, 2}, {32, 7}});
        // Image data to match the header: 25 bytes per line, 4 planes and 10 lines make 1000 zero
        // bytes.
        bytes += std::string(25 * 4 * 10, '\0');
        // The Chinese letters and the space make every task from this file pass through the
        // conversion to the local code page.
        prnPath = programDir.file("jobs/海报 1.prn");
        ASSERT_TRUE(writeFile(prnPath, bytes));
    }
    TaskConfigManager manager() { return TaskConfigManager(QString::fromStdString(programDir.path()), nullptr); }
    // Clears the record byte by byte, so a field that creation or a flush leaves alone reads as 0
    // in the checks.
    static TL_PRINT_TASK_EA zeroTask()
    {
        TL_PRINT_TASK_EA t;
        std::memset(&t, 0, sizeof t);
        return t;
    }
};

} // namespace

TEST_F(TaskCreationTest, FileTaskTakesSettingsHeaderAndConfiguration)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    // These values give the pass count checked below: 720/180 is 4, 600/(2*150) is 2, and 4 x 2 is
    // 8.
    cfg.stHeadConfig.fPrintDPI = 180;
    cfg.stHeadConfig.nHeadsVerGroup = 2;
    cfg.stHeadConfig.fHeadLineDPI = 150;
    cfg.stCommonConfig.stMarginConfig.fX1Margin = 12.5;
    cfg.stCommonConfig.stSpecailPrintConfig.nPrintColorOrder = 3;
    cfg.stCommonConfig.stSpecailPrintConfig.nSectionWidth = 44;
    cfg.stCommonConfig.stEclosionConfig.nEclosionMode = 2;
    // Keeps the code image out of this task, so no rendering takes part in the result.
    cfg.stUiConfig.nQrCodeShowMode = 0;
    saveConfig(cfg);

    TaskConfigManager m(QString::fromStdString(programDir.path()), nullptr);
    m.setTaskPage(3);
    m.setTaskXPage(2);
    m.setTaskXSpace(1.5);
    m.setTaskReverse(true);
    TL_PRINT_TASK_EA task = zeroTask();
    ASSERT_TRUE(m.createPrintTask(task, QString::fromStdString(prnPath)));
    const TL_PRINT_TASK &t = task.stTask;
    EXPECT_EQ(t.ePass, 8); // trunc(720/180) * trunc(600/(2*150))
    // The 7 passes of the file's header are not taken over; the pass count comes from the
    // configuration alone.
    EXPECT_EQ(t.stPrnInfo.nPassNum, 0u);
    EXPECT_EQ(t.stPrnInfo.nWidth, 100u);
    // The print region starts as the whole image, 100 x 10 pixels.
    EXPECT_EQ(t.Roi.x, 0u);
    EXPECT_EQ(t.Roi.w, 100u);
    EXPECT_EQ(t.Roi.h, 10u);
    EXPECT_EQ(t.nPage, 3u);
    EXPECT_EQ(t.nXPage, 2.0f);
    EXPECT_EQ(t.nYPage, 1.0f);
    EXPECT_DOUBLE_EQ(t.fXSpace, 1.5);
    EXPECT_TRUE(t.isReverse);
    EXPECT_EQ(t.nPrintColorOrder, 3);
    EXPECT_EQ(t.nSectionWidth, 44);
    EXPECT_DOUBLE_EQ(t.fXMargin, 12.5);
    EXPECT_EQ(t.nEclosionMode, 2u);
    EXPECT_FALSE(t.bPasssEclosionEn);
    // The id is a time stamp down to the millisecond: 14 digits for date and time plus 3. The
    // bytes after it must all be zero, which the combined check below shows in one go.
    EXPECT_EQ(std::strlen(task.szTaskId), 17u);
    EXPECT_EQ(task.szTaskId[17] | task.szTaskId[18] | task.szTaskId[19], 0);
    EXPECT_FALSE(task.isMemoryTask);
    EXPECT_FALSE(task.isMemoryTaskTail);
    EXPECT_EQ(TaskRecord::filePath(t), QString::fromStdString(prnPath));
    // The record holds the name in GBK, so it is converted back before it is compared.
    EXPECT_EQ(QString::fromStdString(trelvo::text::gbkToUtf8(t.cImageFileName)), QStringLiteral("海报 1.prn"));

    // A print resolution of 0 must not end in a division by zero: the task is still made, with 0
    // passes.
    cfg.stHeadConfig.fPrintDPI = 0;
    saveConfig(cfg);
    TL_PRINT_TASK_EA zero = zeroTask();
    ASSERT_TRUE(m.createPrintTask(zero, QString::fromStdString(prnPath)));
    EXPECT_EQ(zero.stTask.ePass, 0);

    TL_PRINT_TASK_EA missing = zeroTask();
    EXPECT_FALSE(m.createPrintTask(missing, QString::fromStdString(programDir.file("none.prn"))));

    // A path the record cannot hold whole is refused, not cut to another name.
    const std::string longPath = programDir.file(std::string(200, 'd') + "/" + std::string(100, 'f') + ".prn");
    // The folder and the file name are each short enough for common file systems, but together
    // they add 305 characters to the path. The file really exists, so the refusal is about length.
    ASSERT_TRUE(writeFile(longPath, trelvo::test::readFile(prnPath)));
    TL_PRINT_TASK_EA tooLong = zeroTask();
    EXPECT_FALSE(m.createPrintTask(tooLong, QString::fromStdString(longPath)));
}

TEST_F(TaskCreationTest, MarginModesAndInkGroups)
{
    // The X show mode 2 gives margin mode 1. The task's own margin is switched on only in the row
    // where both show modes are 2, and then for the file task alone.
    struct Case {
        uint32_t xShow, yShow;
        uint32_t xMarginMode;
        bool fileMargin;
    } cases[] = {{2, 1, 1, false}, {2, 2, 1, true}, {1, 2, 0, false}};
    // One manager serves all cases although the configuration changes between them, so each
    // creation has to read it afresh.
    TaskConfigManager m(QString::fromStdString(programDir.path()), nullptr);
    for (const auto &c : cases) {
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stUiConfig.nXMarginShowMode = c.xShow;
        cfg.stUiConfig.nYMarginShowMode = c.yShow;
        cfg.stUiConfig.nQrCodeShowMode = 0;
        // The four entries stand for colour, white, oil and spot in that order, so colour and oil
        // are open here.
        const int32_t open[4] = {1, 0, 1, 0};
        std::memcpy(cfg.stCommonConfig.stCutInkConfig.nChlIsOpen, open, sizeof open);
        // Each group gets a different number, so a mix-up would show. Only oil is open, so only
        // its 3 reaches the task; the 2 and the 4 of the closed groups become 0.
        cfg.stCommonConfig.stSpecailPrintConfig.nMultyWhiteInk = 2;
        cfg.stCommonConfig.stSpecailPrintConfig.nMultyOil = 3;
        cfg.stCommonConfig.stSpecailPrintConfig.nMultySpot = 4;
        saveConfig(cfg);
        TL_PRINT_TASK_EA file = zeroTask(), mem = zeroTask();
        ASSERT_TRUE(m.createPrintTask(file, QString::fromStdString(prnPath)));
        TL_PRN_IMAGE_INFO info{};
        info.nWidth = 1000;
        info.nHeight = 500;
        ASSERT_TRUE(m.createMemoryTask(mem, info));
        EXPECT_EQ(file.stTask.nXMarginMode, c.xMarginMode) << c.xShow << c.yShow;
        EXPECT_EQ(file.stTask.bTaskMarginEnable, c.fileMargin) << c.xShow << c.yShow;
        EXPECT_FALSE(mem.stTask.bTaskMarginEnable);
        // The ink groups come from the configuration, so a file task and a memory task must agree
        // on them.
        for (const TL_PRINT_TASK_EA *t : {&file, &mem}) {
            EXPECT_TRUE(t->stTask.bColorInk);
            EXPECT_FALSE(t->stTask.bWhiteInk);
            EXPECT_TRUE(t->stTask.bOilInk);
            EXPECT_FALSE(t->stTask.bSpotInk);
            EXPECT_EQ(t->stTask.nMultyWhiteInk, 0);
            EXPECT_EQ(t->stTask.nMultyOil, 3);
            EXPECT_EQ(t->stTask.nMultySpot, 0);
            EXPECT_EQ(t->stTask.nMultyColorInk, 0);
        }
    }
}

TEST_F(TaskCreationTest, MemoryTaskWritesItsPassesBack)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stHeadConfig.fPrintDPI = 180;
    cfg.stHeadConfig.nHeadsVerGroup = 2;
    cfg.stHeadConfig.fHeadLineDPI = 150;
    saveConfig(cfg);
    TaskConfigManager m(QString::fromStdString(programDir.path()), nullptr);
    TL_PRINT_TASK_EA task = zeroTask();
    // There is no file header here: the caller describes the image, and width, height and
    // resolution all come from this structure.
    TL_PRN_IMAGE_INFO info{};
    info.nXDPI = 720;
    info.nYDPI = 600;
    info.nWidth = 1000;
    info.nHeight = 500;
    ASSERT_TRUE(m.createMemoryTask(task, info));
    EXPECT_EQ(task.stTask.ePass, 8);
    // The pass count, 4 x 2 as for a file, also goes back into the caller's structure and not just
    // into the task.
    EXPECT_EQ(info.nPassNum, 8u);
    EXPECT_EQ(task.stTask.stPrnInfo.nPassNum, 8u);
    EXPECT_EQ(task.stTask.Roi.w, 1000u);
    EXPECT_EQ(task.stTask.Roi.h, 500u);
    EXPECT_TRUE(task.isMemoryTask);
    EXPECT_TRUE(task.isMemoryTaskTail);
    // With no file behind the task, the name and path fields carry fixed texts instead.
    EXPECT_STREQ(task.stTask.cImageFileName, "PRINT:MEM");
    EXPECT_STREQ(task.stTask.cImageFilePath, "RIP - Image");
}

TEST_F(TaskCreationTest, NoTaskWithoutAConfiguration)
{
    TaskConfigManager m(QString::fromStdString(programDir.path()), nullptr);
    TL_PRINT_TASK_EA task = zeroTask();
    // Arms a single failure, which the next read uses up. That is why it is armed again for the
    // memory task, and why the third attempt succeeds.
    failConfigRead();
    EXPECT_FALSE(m.createPrintTask(task, QString::fromStdString(prnPath)));
    TL_PRN_IMAGE_INFO info{};
    failConfigRead();
    EXPECT_FALSE(m.createMemoryTask(task, info));
    EXPECT_TRUE(m.createMemoryTask(task, info)); // the next read works again
}

TEST_F(TaskCreationTest, QrCodeIntoTheTask)
{
    TaskConfigManager m(QString::fromStdString(programDir.path()), nullptr);
    int calls = 0;
    bool renderOk = true;
    // Stands in for the barcode library, so the pixels are known and the calls can be counted. On
    // failure the renderer passes its message back through the text field.
    m.setCodeRenderer([&](EncodeInof *r) {
        ++calls;
        if (!renderOk) {
            std::strcpy(r->szText, "library says no");
            return false;
        }
        // Top half black, bottom half grey, so the flip shows.
        const int stride = (r->nPixelWidth * 8 + 31) / 32 * 4;
        for (int y = 0; y < r->nPixelHeight; ++y)
            std::memset(r->pData + y * stride, y < r->nPixelHeight / 2 ? 0 : 128, std::size_t(stride));
        return true;
    });
    TL_PRINT_TASK_EA task = zeroTask();
    // The code takes its resolution from the task's image, so it has to be set before the flush.
    task.stTask.stPrnInfo.nXDPI = 720;
    task.stTask.stPrnInfo.nYDPI = 600;

    m.setQREnabled(false);
    m.loadQREncodeInfo();
    // Switched off is not a failure: the call succeeds and leaves the task as it was.
    EXPECT_TRUE(m.flushTaskQREncode(task));
    EXPECT_FALSE(task.stTask.stEncodeInof.isFlg); // unchanged

    m.setQREnabled(true);
    m.setQRText("ABC");
    m.setQRWidth(0);
    m.setQRHeight(21);
    // The setters change the settings; loading them again makes the next flush work with the new
    // values, so each change below is followed by a load.
    m.loadQREncodeInfo();
    // A width of 0 is refused before the renderer is called, as the count at the end shows.
    EXPECT_FALSE(m.flushTaskQREncode(task)); // size 0

    m.setQRWidth(21);
    m.loadQREncodeInfo();
    renderOk = false;
    const std::string log = tasks_test::errorsDuring([&] {
        EXPECT_FALSE(m.flushTaskQREncode(task)); // a failed render is no success
    });
    EXPECT_NE(log.find("QR code render failed: library says no"), std::string::npos) << log;
    EXPECT_FALSE(task.stTask.stEncodeInof.isFlg);

    renderOk = true;
    const std::string logo = programDir.file("logo.png");
    // The content is no real picture. It is enough for the file to exist for the box to be drawn.
    ASSERT_TRUE(writeFile(logo, "png"));
    m.setQRLogoPath(QString::fromStdString(logo));
    m.loadQREncodeInfo();
    ASSERT_TRUE(m.flushTaskQREncode(task));
    const EncodeInof &q = task.stTask.stEncodeInof;
    EXPECT_TRUE(q.isFlg);
    EXPECT_STREQ(q.szText, "ABC");
    EXPECT_EQ(q.nDataSize, 504u); // 24-byte rows x 21
    EXPECT_EQ(q.nXDpi, 720);
    EXPECT_EQ(q.nPixelWidth, 21);
    ASSERT_NE(q.pData, nullptr);
    // The 24 is the padded row length, not the 21 pixels of the image.
    const auto px = [&](int x, int y) { return q.pData[y * 24 + x]; };
    // Flipped: the black half is now at the bottom.
    EXPECT_EQ(px(0, 0), 128);
    // The flip turns row y into row 20 - y. The renderer painted rows 0 to 9 black, so they end up
    // as rows 20 down to 11.
    EXPECT_EQ(px(0, 20), 0);
    // Logo box drawn on rows 8 and 13 before the flip: rows 12 and 7 after.
    for (int x = 8; x <= 13; ++x) {
        EXPECT_EQ(px(x, 12), 0) << x;
        // Row 7 lies in the grey part after the flip, so black pixels here can only come from the
        // box.
        EXPECT_EQ(px(x, 7), 0) << x;
    }
    EXPECT_EQ(px(8, 10), 0);
    EXPECT_EQ(px(13, 10), 0);
    // Inside the frame the box is filled with white, which clears the code there to make room for
    // the logo.
    EXPECT_EQ(px(10, 10), 255);
    EXPECT_EQ(px(7, 10), 128); // outside the box the code shows (row 10 stays row 10)

    // The image stays valid for every copy of the task, whatever comes later.
    const TL_PRINT_TASK_EA copy = task;
    // A different height makes the next flush render a new image, which must not reuse the memory
    // the copy still points to.
    m.setQRHeight(30);
    m.loadQREncodeInfo();
    TL_PRINT_TASK_EA other = zeroTask();
    ASSERT_TRUE(m.flushTaskQREncode(other));
    EXPECT_EQ(copy.stTask.stEncodeInof.pData[12 * 24 + 8], 0);

    // An emptied text stops the code rather than printing the old one.
    m.setQRText("");
    m.loadQREncodeInfo();
    // Makes sure there is a code to be cleared, otherwise the last check on this flag would prove
    // nothing.
    ASSERT_TRUE(other.stTask.stEncodeInof.isFlg);
    const std::string empty = tasks_test::errorsDuring([&] { EXPECT_FALSE(m.flushTaskQREncode(other)); });
    EXPECT_NE(empty.find("QR code data param invalid!"), std::string::npos) << empty;
    EXPECT_FALSE(other.stTask.stEncodeInof.isFlg);
    // The three calls are the failed render, the one with the logo and the one 30 rows high. The
    // switched-off, zero-width and empty-text flushes did not get that far.
    EXPECT_EQ(calls, 3);
}

// The task road renders through the barcode library when the interface shows
// QR codes.
TEST_F(TaskCreationTest, FileTaskCarriesTheRenderedCode)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    // With this mode set, creating the task also loads and flushes the code, so the test makes
    // neither call itself. It sets no renderer either, so the default one is used.
    cfg.stUiConfig.nQrCodeShowMode = 1;
    saveConfig(cfg);
    TaskConfigManager m(QString::fromStdString(programDir.path()), nullptr);
    m.setQREnabled(true);
    m.setQRText("HELLO 42");
    m.setQRMode(58); // QR code
    m.setQRWidth(40);
    m.setQRHeight(40);
    TL_PRINT_TASK_EA task = zeroTask();
    ASSERT_TRUE(m.createPrintTask(task, QString::fromStdString(prnPath)));
    const EncodeInof &q = task.stTask.stEncodeInof;
    ASSERT_TRUE(q.isFlg);
    ASSERT_NE(q.pData, nullptr);
    // 40 pixels of one byte each already fill whole groups of 4 bytes, so the rows have no padding
    // and every byte counted below is a pixel.
    EXPECT_EQ(q.nDataSize, 40u * 40u);
    int black = 0, white = 0;
    for (uint32_t i = 0; i < q.nDataSize; ++i)
        (q.pData[i] == 0 ? black : white) += 1;
    // Of the 1600 pixels, more than 100 must be black and more than 100 not, which rules out a
    // blank or solid image without relying on the exact pattern.
    EXPECT_GT(black, 100);
    EXPECT_GT(white, 100);
    EXPECT_STREQ(q.szText, "HELLO 42");
}

TEST(TaskIdIssuerTest, StepsOnPastIssuedAndUsedIds)
{
    // Two milliseconds before a full hour, so that a few steps carry over into the minute and the
    // hour.
    const QDateTime t0(QDate(2024, 3, 1), QTime(12, 59, 59, 998));
    const QSet<QString> used = {"20240301130010000", "20240301130010001"};
    // An id is the current time, or one millisecond after the last one issued if the clock has not
    // passed that. After 12:59:59.999 comes 13:00:00.000, a step in time and not in digits. The
    // later time, t0 plus 10.001 seconds, is 13:00:09.999; the step after it skips 13:00:10.000
    // and .001, which are in use, and gives .002.
    struct Step {
        const char *what;
        QDateTime now;
        const char *id;
    } steps[] = {
        {"first", t0, "20240301125959998"},
        {"same millisecond", t0, "20240301125959999"},
        {"same again, into the next minute", t0, "20240301130000000"},
        {"the clock went back an hour", t0.addSecs(-3600), "20240301130000001"},
        {"later", t0.addMSecs(10001), "20240301130009999"},
        {"the next two are in use", t0.addMSecs(10001), "20240301130010002"},
    };
    // One issuer runs through all steps, because it has to remember the last id it gave out.
    TaskIdIssuer issuer;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(issuer.next(s.now, [&](const QString &id) { return used.contains(id); }).toStdString(), s.id);
    }
}

// Files added together (a drop of several files, a hot folder) each get an
// id of their own, so a look-up by id finds the right task.
TEST_F(TaskCreationTest, FilesAddedTogetherGetIdsOfTheirOwn)
{
    TaskConfigManager m(QString::fromStdString(programDir.path()), nullptr);
    // Room for 300 tasks, so that all 200 below fit, with space for the held one after them.
    PrintTaskManager list(QString::fromStdString(programDir.path()), 300, nullptr);
    QSet<QString> ids;
    for (int i = 0; i < 200; ++i) {
        TL_PRINT_TASK_EA task = zeroTask();
        ASSERT_TRUE(m.createPrintTask(task, QString::fromStdString(prnPath)));
        // The loop number is kept in the page count, so a task found by id can be recognised as
        // the right one.
        task.stTask.nPage = uint32_t(i);
        ASSERT_TRUE(list.addTask(task));
        ids << TaskRecord::taskId(task);
    }
    // A set drops duplicates, so 200 entries mean that 200 different ids were issued, even when
    // several tasks were made within one millisecond.
    EXPECT_EQ(ids.size(), 200);
    TL_PRINT_TASK_EA found;
    ASSERT_TRUE(list.getTask(&found, list.taskIdAt(150)));
    EXPECT_EQ(found.stTask.nPage, 150u);

    // An id still held by a list (here one far ahead, as after a clock
    // change) is not handed out again.
    const QString ahead = QDateTime::currentDateTime().addSecs(3600).toString(TaskIdIssuer::kFormat);
    TL_PRINT_TASK_EA held = zeroTask();
    trelvo::text::copyToField(held.szTaskId, sizeof held.szTaskId, ahead.toStdString());
    ASSERT_TRUE(list.addTask(held));
    // No list is passed in: the check is static and finds an id held by any living list.
    EXPECT_TRUE(TaskRecordList::isIdInUse(ahead));
    // A new issuer remembers no earlier ids, so it can only learn from the callback that this one
    // is taken.
    TaskIdIssuer issuer;
    EXPECT_NE(issuer.next(QDateTime::currentDateTime().addSecs(3600), TaskRecordList::isIdInUse), ahead);
}

// The record holds the path in the local code page: a name with characters
// it lacks (Korean, say) would become a task naming a file that does not
// exist. Such a file is refused with a message naming it.
TEST_F(TaskCreationTest, PathsTheLocalCodePageCannotHoldAreRefused)
{
    TaskConfigManager m(QString::fromStdString(programDir.path()), nullptr);
    // Every case gets the same valid content, so only the path can decide whether a task is made.
    const std::string bytes = trelvo::test::readFile(prnPath);
    struct Case {
        const char *what;
        const char *relative;
        bool made;
    } cases[] = {
        {"Chinese name", "jobs/海报 2.prn", true},
        {"Korean name", "jobs/포스터.prn", false},
        {"Korean folder", "작업/a.prn", false},
        {"emoji", "jobs/a😀.prn", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = programDir.file(c.relative);
        ASSERT_TRUE(writeFile(path, bytes));
        TL_PRINT_TASK_EA task = zeroTask();
        bool made = false;
        const std::string log = tasks_test::errorsDuring(
            [&] { made = m.createPrintTask(task, QString::fromStdString(path)); });
        EXPECT_EQ(made, c.made);
        if (c.made) {
            EXPECT_EQ(TaskRecord::filePath(task.stTask), QString::fromStdString(path));
            EXPECT_TRUE(TaskRecord::isFilePresent(task));
        } else {
            // The log shows the path as UTF-8 in percent form, with slashes and spaces left as
            // they are, so the expected text is built the same way.
            const QString named = QString::fromStdString(path).toUtf8().toPercentEncoding("/ ");
            EXPECT_NE(log.find("cannot hold: "), std::string::npos) << log;
            EXPECT_NE(log.find(named.toStdString()), std::string::npos) << log;
            // A refused path leaves nothing in the record, not even a part of it.
            EXPECT_EQ(task.stTask.cImageFilePath[0], 0);
        }
    }
}

// Variable-data tasks make a new code image each: an image lives while a
// list holds a task using it (or while it is among the newest few), not for
// the life of the program.
TEST_F(TaskCreationTest, CodeImagesGoWithTheLastTaskUsingThem)
{
    TaskConfigManager m(QString::fromStdString(programDir.path()), nullptr);
    int serial = 0;
    m.setCodeRenderer([&](EncodeInof *r) {
        // Every image differs, as the serial numbers of variable data do.
        std::memset(r->pData, 255, r->nDataSize);
        // The running number overwrites the first bytes of an otherwise white image, so no two
        // images are equal.
        std::memcpy(r->pData, &serial, sizeof serial);
        ++serial;
        return true;
    });
    m.setQREnabled(true);
    m.setQRText("SN");
    m.setQRWidth(40);
    m.setQRHeight(40);
    m.loadQREncodeInfo();
    // The store is shared by the whole program, so the exact counts below hold only as long as no
    // other list still holds a code image.
    CodeImageStore &store = CodeImageStore::instance();
    // Returns a plain task record that belongs to no list, so the record alone does not keep its
    // image alive.
    const auto render = [&] {
        TL_PRINT_TASK_EA t = zeroTask();
        EXPECT_TRUE(m.flushTaskQREncode(t));
        return t;
    };

    // A task waiting to print and one in the history keep their images.
    PrintTaskManager list(QString::fromStdString(programDir.path()));
    HistoryTaskManager history(QString::fromStdString(programDir.path()));
    history.setFilePath(QString::fromStdString(programDir.file("TrelvoPrinter/historyTask.dat")));
    TL_PRINT_TASK_EA waiting = render();
    // A fixed id of one letter, used further down to find this task and to remove it.
    trelvo::text::copyToField(waiting.szTaskId, sizeof waiting.szTaskId, "W");
    ASSERT_TRUE(list.addTask(waiting));
    TL_PRINT_TASK_EA printed = render();
    ASSERT_TRUE(history.addHistoryTask(printed));
    // The 40 x 40 pixels are copied now, to tell later whether the image kept its content while
    // many others came and went.
    const std::vector<uint8_t> waitingPixels(waiting.stTask.stEncodeInof.pData,
                                             waiting.stTask.stEncodeInof.pData + 1600);

    // Many more tasks that no list keeps: only the newest few images stay.
    for (int i = 0; i < 50; ++i)
        render();
    // The two extra images are the one of the waiting task and the one in the history. The 50
    // renders push both out of the newest few, so only the lists keep them.
    EXPECT_EQ(store.liveCount(), CodeImageStore::kRecentImages + 2);
    TL_PRINT_TASK_EA out;
    ASSERT_TRUE(list.getTask(&out, "W"));
    // The address must be unchanged before the pixels behind it are compared.
    ASSERT_EQ(out.stTask.stEncodeInof.pData, waiting.stTask.stEncodeInof.pData);
    EXPECT_TRUE(std::equal(waitingPixels.begin(), waitingPixels.end(), out.stTask.stEncodeInof.pData));

    // The task leaves the list: once it is no longer among the newest, its
    // image goes; the history's stays.
    ASSERT_TRUE(list.removeTask("W"));
    for (int i = 0; i < CodeImageStore::kRecentImages; ++i)
        render();
    // One fewer than before: only the history still holds an image from outside the newest few.
    EXPECT_EQ(store.liveCount(), CodeImageStore::kRecentImages + 1);
    ASSERT_TRUE(history.getTask(&out, 0));
    // The store still knows this address, so the image can be held again and its pixels read.
    EXPECT_TRUE(store.hold(out.stTask.stEncodeInof));
    EXPECT_EQ(out.stTask.stEncodeInof.pData[0], printed.stTask.stEncodeInof.pData[0]);

    // A record whose address is no image of this run enters a list without
    // it: the address is never followed.
    TL_PRINT_TASK_EA stale = printed;
    // Sets the address as a plain number that belongs to no image in the store, like one read back
    // from an earlier run.
    stale.stTask.stEncodeInof.pDataValue = 0xDEADBEEF;
    ASSERT_TRUE(list.addTask(stale));
    // The list became empty when "W" was removed, so this record is now the first entry.
    ASSERT_TRUE(list.getTaskAt(&out, 0));
    EXPECT_EQ(out.stTask.stEncodeInof.pData, nullptr);
    // Only the address is cleared; the mark that the task carries a code stays set.
    EXPECT_TRUE(out.stTask.stEncodeInof.isFlg);
}

