// The engine loader and the job runner: against a scriptable engine for the
// progress readings, busy and failing engines and the job's end, and against
// the engine stand-in for a whole job.
#include "FakeRipEngine.h"
#include "LogCapture.h"
#include "RipJobDriver.h"
#include "RipJobFill.h"
#include "RipPluginLoader.h"
#include "RipTestImages.h"
#include "RowHold.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using trelvo::test::TempDir;

namespace {

// Finds the test engines beside the test program. applicationDirPath needs the application object,
// so this may be called from inside a test but not from a static initialiser.
std::string testLibrary(const char *name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

// Keeps the poll that met the condition, so the end event is returned from the very call that
// reported it instead of being asked for again. A timeout is a non-fatal failure here: the last
// poll is returned and the caller's own comparison still runs.
RipJobDriver::Poll pollUntilEnd(RipJobDriver &driver)
{
    RipJobDriver::Poll p;
    EXPECT_TRUE(trelvo::test::waitUntil([&] {
        p = driver.poll();
        return p.event == RipJobDriver::Event::Finished || p.event == RipJobDriver::Event::Failed;
    }));
    return p;
}

__STRUCT_RIP_PATH_INFO pathsFor(const QString &image, const QString &prn)
{
    // Zeroed, so the profile and curve paths stay empty; these jobs start with no more than a
    // picture and a PRN.
    __STRUCT_RIP_PATH_INFO paths{};
    RipJobFill::setField(paths.strImagePath, kRipPathChars, image);
    RipJobFill::setField(paths.strPrnPath, kRipPathChars, prn);
    return paths;
}

class RipJobDriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LogCapture::instance();
        // The PDF tests expect the converted pages in this folder, and put files of their own
        // beside them.
        QDir().mkpath(appDir + "/temp");
    }
    // Members are built in this order, and appDir is read from dir. The engine belongs to the
    // fixture and so outlives the drivers, which are locals of the tests and hold its address
    // while their job thread may still be inside it.
    TempDir dir{"ripdriver"};
    QString appDir = QString::fromStdString(dir.path());
    FakeRipEngine engine;
};

} // namespace

// Three rows fail before an entry is made. The fourth gets as far as CreateHandle and leaves an
// entry with a null object, although the caller gets null just as in the others; that is why the
// count is checked beside the pointer and the error text.
TEST(RipPluginLoader, LoadsWhatHasBothExportsAndFreesOnlyItsOwnEntry)
{
    // Counts are compared with this start value, not with 0, so entries held elsewhere in the
    // process don't matter.
    const int before = pluginHandleCount();
    struct Row
    {
        const char *what;
        std::string path;
        bool object;
        int entriesAdded;
        const char *error;
    } rows[] = {
        {"missing file", testLibrary("no_such_engine.so"), false, 0, "no_such_engine.so"},
        {"no FreeHandle", testLibrary("fake_engine_no_free.so"), false, 0, "no FreeHandle"},
        {"no CreateHandle", testLibrary("fake_engine_no_create.so"), false, 0, "no CreateHandle"},
        {"CreateHandle gives null", testLibrary("fake_engine_null.so"), false, 1, "gave no object"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const int count = pluginHandleCount();
        IImageRipApi *object = loadPluginHandle(row.path.c_str());
        EXPECT_EQ(object != nullptr, row.object);
        EXPECT_EQ(pluginHandleCount() - count, row.entriesAdded);
        EXPECT_TRUE(pluginLoadError().contains(row.error)) << pluginLoadError().toStdString();
    }
    freePluginHandle(nullptr); // the null entry of the last row goes
    EXPECT_EQ(pluginHandleCount(), before);

    const std::string rip = trelvo::test::binDir() + "/RIP/Rip.so";
    IImageRipApi *a = loadPluginHandle(rip.c_str());
    IImageRipApi *b = loadPluginHandle(rip.c_str());
    // Loading the same file twice gives two objects and two entries, each freed by its own
    // pointer.
    ASSERT_TRUE(a && b && a != b);
    EXPECT_EQ(pluginHandleCount(), before + 2);
    freePluginHandle(b);
    // done starts at 0 and has to come back as -1, which shows that a's code ran after b was
    // freed. Had freeing b unloaded the library they share, this call would jump into code that is
    // no longer mapped.
    int state = 0, total = 0, done = 0;
    a->GetProgress(&state, &total, &done); // the library is still there
    EXPECT_EQ(done, -1);
    freePluginHandle(b); // no longer an entry: nothing happens
    EXPECT_EQ(pluginHandleCount(), before + 1);
    freePluginHandle(a);
    EXPECT_EQ(pluginHandleCount(), before);
}

// Holds the engine inside Rip and feeds it one reading after another. A Reading is state, total,
// done: {2, 200, 25} gives 25 / 200 = 12.5 percent, and a total of 0 yields no event rather than a
// division.
TEST_F(RipJobDriverTest, ProgressReadingsAsThePollReportsThem)
{
    RipJobDriver driver(&engine, appDir);
    engine.setBlocking(true);
    ASSERT_TRUE(driver.start(pathsFor(appDir + "/a.png", appDir + "/a.prn"), defaultRipParam()));
    // Waits until the job thread is inside Rip, so that the readings are polled while a job is
    // surely running.
    ASSERT_TRUE(engine.waitInRip());
    struct Row
    {
        const char *what;
        FakeRipEngine::Reading reading;
        RipJobDriver::Event event;
        double percent;
    } rows[] = {
        {"white ink pretreatment", {1, 0, 0}, RipJobDriver::Event::WhitePretreatment, 0},
        {"25 of 200", {2, 200, 25}, RipJobDriver::Event::Progress, 12.5},
        {"not yet sized", {2, 0, -1}, RipJobDriver::Event::None, 0},
        // The engine says done while Rip still runs: not the end yet.
        {"done = total inside Rip", {3, 200, 200}, RipJobDriver::Event::None, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        engine.set(row.reading);
        const RipJobDriver::Poll p = driver.poll();
        EXPECT_EQ(p.event, row.event);
        EXPECT_DOUBLE_EQ(p.percent, row.percent);
        EXPECT_EQ(driver.state(), 1);
    }
    // The second start is refused while the first job runs and must leave no trace: further down
    // the PRN path is still a.prn and Rip was called once.
    EXPECT_FALSE(driver.canStart());
    EXPECT_FALSE(driver.start(pathsFor(appDir + "/b.png", appDir + "/b.prn"), defaultRipParam()));
    engine.release();
    const RipJobDriver::Poll end = pollUntilEnd(driver);
    EXPECT_EQ(end.event, RipJobDriver::Event::Finished);
    EXPECT_EQ(driver.state(), 2);
    EXPECT_EQ(driver.prnPath(), appDir + "/a.prn");
    EXPECT_EQ(engine.ripCalls, 1);
}

// The outcome is what Rip returned, whatever the engine last reported: {3, 10, 10} ends as
// Finished or Failed depending on ripResult, and a job whose last reading was 4 of 10 still
// finishes.
TEST_F(RipJobDriverTest, TheJobEndsWhenItsThreadReturnsWithItsOwnResult)
{
    struct Row
    {
        const char *what;
        FakeRipEngine::Reading lastReading;
        bool ripResult;
        RipJobDriver::Event event;
    } rows[] = {
        {"success, engine reports done", {3, 10, 10}, true, RipJobDriver::Event::Finished},
        {"success, engine never reports done", {2, 10, 4}, true, RipJobDriver::Event::Finished},
        {"failure", {4, 0, -1}, false, RipJobDriver::Event::Failed},
        {"failure after reporting done", {3, 10, 10}, false, RipJobDriver::Event::Failed},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // The engine is shared by the rows, so the reading left by the row before is cleared
        // first.
        engine.set({0, 0, -1});
        RipJobDriver driver(&engine, appDir);
        // Set before start, since the job thread may call Rip and return at once.
        engine.result = row.ripResult;
        engine.setBlocking(false);
        ASSERT_TRUE(driver.start(pathsFor(appDir + "/a.png", appDir + "/a.prn"), defaultRipParam()));
        // This may land before or after Rip returns; the expected event is the same either way.
        engine.set(row.lastReading);
        EXPECT_EQ(pollUntilEnd(driver).event, row.event);
        EXPECT_EQ(driver.state(), 2);
        // Back to 0 after the end, also in the row whose last reading was 4 of 10.
        EXPECT_EQ(driver.progress(), 0.0);
    }
}

TEST_F(RipJobDriverTest, TwoDriversRunSideBySideEachWithItsResult)
{
    // Declared before the drivers, so it is destroyed after them, when their threads have ended.
    FakeRipEngine other;
    RipJobDriver ok(&engine, appDir), failing(&other, appDir);
    // Holds the first engine alone; the second is free to return its failure at once.
    engine.setBlocking(true);
    other.result = false;
    ASSERT_TRUE(ok.start(pathsFor(appDir + "/a.png", appDir + "/a.prn"), defaultRipParam()));
    ASSERT_TRUE(failing.start(pathsFor(appDir + "/b.png", appDir + "/b.prn"), defaultRipParam()));
    // The failing job ends first; the other one's later end is its own.
    EXPECT_EQ(pollUntilEnd(failing).event, RipJobDriver::Event::Failed);
    // Still inside Rip, this driver must not pick up the other one's failure.
    EXPECT_EQ(ok.poll().event, RipJobDriver::Event::None);
    engine.release();
    EXPECT_EQ(pollUntilEnd(ok).event, RipJobDriver::Event::Finished);
}

// The driver leaves its scope while Rip is still held, and a second thread lets go about 50 ms
// later. A destructor that didn't wait would reach the checks with released still false.
TEST_F(RipJobDriverTest, TheDestructorWaitsForTheJobThread)
{
    std::atomic<bool> released{false};
    {
        RipJobDriver driver(&engine, appDir);
        engine.setBlocking(true);
        ASSERT_TRUE(driver.start(pathsFor(appDir + "/a.png", appDir + "/a.prn"), defaultRipParam()));
        ASSERT_TRUE(engine.waitInRip());
        std::thread releaser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // Set before the engine is let go: from then on the destructor may return at any
            // moment, and the flag is read right after it.
            released = true;
            engine.release();
        });
        // Joining here would release the engine before the driver is destroyed, and the destructor
        // would have nothing left to wait for.
        releaser.detach();
    }
    EXPECT_TRUE(released.load());
    EXPECT_FALSE(engine.isInRip());
}

// What decides is the third argument of start, not the folder: a picture in temp stays, whether
// the job succeeds or fails, unless that argument names it. The temp/.. row reaches a settings
// file outside temp through a path that begins like one inside it.
TEST_F(RipJobDriverTest, OnlyTheFileTheJobWasToldToRemoveGoesWhateverItsFolder)
{
    // The row with temp/../System writes its file here.
    QDir().mkpath(appDir + "/System");
    struct Row
    {
        const char *what;
        QString source;
        bool removeSource; // the program made it for this job
        bool ripResult;
        bool removed;
    } rows[] = {
        {"a caller's picture in temp", appDir + "/temp/up.png", false, true, false},
        {"a caller's picture in temp, the job failed", appDir + "/temp/again.png", false, false, false},
        {"a caller's picture elsewhere", appDir + "/up.png", false, true, false},
        {"temp/.. to System", appDir + "/temp/../System/RipSavePara.xml", false, true, false},
        {"a page made for the job", appDir + "/temp/page.tif", true, true, true},
        {"a page made for the job, the job failed", appDir + "/temp/page2.tif", true, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Written anew for each row, so a file missing afterwards was removed by this row's job.
        ASSERT_TRUE(trelvo::test::writeFile(row.source.toStdString(), "x"));
        engine.result = row.ripResult;
        RipJobDriver driver(&engine, appDir);
        ASSERT_TRUE(driver.start(pathsFor(row.source, appDir + "/a.prn"), defaultRipParam(),
                                 row.removeSource ? row.source : QString()));
        // The result isn't compared, as the rows mix success and failure. The file is looked for
        // while the driver still lives, so the removal must be done by the time the end is
        // reported.
        pollUntilEnd(driver);
        EXPECT_EQ(!QFileInfo::exists(row.source), row.removed);
    }
}

// Follows the picture's path through three jobs on one driver: a PDF becomes a TIFF in temp, a
// name already taken gets _1, and a suffix in capitals isn't converted.
TEST_F(RipJobDriverTest, PdfSourcesRipThroughATiffOfTheirFirstPage)
{
    const QString pdf = appDir + "/photo.pdf";
    ASSERT_TRUE(riptest::writePdf(pdf.toStdString(), 18, 0, 1, 0, 0));
    // Four characters and no page; it serves the last job, where just the path handed to the
    // engine matters.
    ASSERT_TRUE(trelvo::test::writeFile((appDir + "/upper.PDF").toStdString(), "%PDF"));
    RipJobDriver driver(&engine, appDir);
    ASSERT_TRUE(driver.start(pathsFor(pdf, appDir + "/photo.prn"), defaultRipParam()));
    EXPECT_EQ(pollUntilEnd(driver).event, RipJobDriver::Event::Finished);
    EXPECT_EQ(driver.imagePath(), appDir + "/temp/photo.tif");
    // imagePath is what the driver says, seenPaths what Rip received. Both must name the page, not
    // the PDF.
    EXPECT_EQ(RipJobFill::fieldText(engine.seenPaths.strImagePath, kRipPathChars), appDir + "/temp/photo.tif");
    EXPECT_TRUE(QFileInfo(appDir + "/temp/photo.tif").size() > 0);

    // A picture of the same name that someone else put into "temp" stays as
    // it is; the page takes a name of its own.
    ASSERT_TRUE(trelvo::test::writeFile((appDir + "/temp/photo.tif").toStdString(), "a peer's picture"));
    ASSERT_TRUE(driver.start(pathsFor(pdf, appDir + "/photo.prn"), defaultRipParam()));
    EXPECT_EQ(pollUntilEnd(driver).event, RipJobDriver::Event::Finished);
    EXPECT_EQ(driver.imagePath(), appDir + "/temp/photo_1.tif");
    EXPECT_TRUE(QFileInfo(appDir + "/temp/photo_1.tif").size() > 0);
    // Compared by content, since a page written over it would leave the same name behind.
    EXPECT_EQ(trelvo::test::readFile((appDir + "/temp/photo.tif").toStdString()), "a peer's picture");

    // Capitals: handed over as it is.
    ASSERT_TRUE(driver.start(pathsFor(appDir + "/upper.PDF", appDir + "/u.prn"), defaultRipParam()));
    pollUntilEnd(driver);
    EXPECT_EQ(RipJobFill::fieldText(engine.seenPaths.strImagePath, kRipPathChars), appDir + "/upper.PDF");
}

// start accepts the job although the PDF is broken; the failure arrives through poll. Rip must not
// be called at all, or the stale bad.tif in temp could be ripped in place of the page.
TEST_F(RipJobDriverTest, AFailedPdfConversionEndsTheJobAndNoOlderPageIsRipped)
{
    const QString bad = appDir + "/bad.pdf";
    ASSERT_TRUE(trelvo::test::writeFile(bad.toStdString(), "not a pdf at all"));
    ASSERT_TRUE(trelvo::test::writeFile((appDir + "/temp/bad.tif").toStdString(), "an older page"));
    RipJobDriver driver(&engine, appDir);
    const int mark = LogCapture::instance().mark();
    ASSERT_TRUE(driver.start(pathsFor(bad, appDir + "/bad.prn"), defaultRipParam()));
    EXPECT_EQ(pollUntilEnd(driver).event, RipJobDriver::Event::Failed);
    EXPECT_EQ(engine.ripCalls, 0);
    // The older file is not the program's: it stays, and the name the job
    // took for its page goes with the failure.
    EXPECT_EQ(trelvo::test::readFile((appDir + "/temp/bad.tif").toStdString()), "an older page");
    // An exact list: a leftover page under another name would show up as a second entry.
    EXPECT_EQ(QDir(appDir + "/temp").entryList(QDir::Files), QStringList{"bad.tif"});
    EXPECT_TRUE(LogCapture::instance().since(mark).contains("pdf file convert error :" + bad));
}

// Runs a job from load to free with the engine library and a picture on disk. The parameters and
// the result are looked up in the log, and the PRN is read back from its file.
TEST_F(RipJobDriverTest, AWholeJobThroughTheEngineStandIn)
{
    const std::string rip = trelvo::test::binDir() + "/RIP/Rip.so";
    IImageRipApi *real = loadPluginHandle(rip.c_str());
    ASSERT_TRUE(real);
    real->Init();
    const QString png = appDir + "/cyan.png";
    ASSERT_TRUE(riptest::writeSolidImage(png.toStdString(), 40, 30, 0, 255, 255));
    {
        // Lives in its own block: it holds the engine pointer, so it must be gone before Release
        // and freePluginHandle below.
        RipJobDriver driver(real, appDir);
        ASSERT_TRUE(driver.canStart());
        driver.resetEngine();
        const int mark = LogCapture::instance().mark();
        ASSERT_TRUE(driver.start(pathsFor(png, appDir + "/cyan.prn"), defaultRipParam()));
        EXPECT_EQ(pollUntilEnd(driver).event, RipJobDriver::Event::Finished);
        const QString log = LogCapture::instance().since(mark);
        EXPECT_TRUE(log.contains("RIP start:\nbrightness:0\ncontrast:0\n")) << log.toStdString();
        EXPECT_TRUE(log.contains("strPrnOrder:KCMY\nWhiteSpot[0]: enable=false, type=0, density=100, indent=0\n"));
        EXPECT_TRUE(log.contains("RIP result :1"));
        const riptest::PrnContent prn = riptest::readPrn((appDir + "/cyan.prn").toStdString());
        ASSERT_TRUE(prn.ok);
        // Four channels, as many as the order KCMY logged above has letters.
        EXPECT_EQ(prn.info.nColorChannelNum, 4u);
        EXPECT_TRUE(driver.canStart()); // idle again
    }
    real->Release();
    freePluginHandle(real);
}

// A job nobody waits for any more (its dialog goes while it runs, and the
// dialog calls it off before it waits for it) ends at the next row the
// engine stand-in reads: the job fails with the engine's reason and no PRN
// is left. The read is held at row 100 of 2000 until the call-off.
TEST_F(RipJobDriverTest, AJobNobodyWaitsForIsCalledOffAtItsNextRow)
{
    const std::string rip = trelvo::test::binDir() + "/RIP/Rip.so";
    IImageRipApi *real = loadPluginHandle(rip.c_str());
    ASSERT_TRUE(real);
    real->Init();
    const QString png = appDir + "/tall.png";
    ASSERT_TRUE(riptest::writeSolidImage(png.toStdString(), 64, 2000, 0, 255, 255));
    // The hold compares plain path strings, so the picture's name is put into the encoding Qt uses
    // for file names on disk.
    const std::string name = QFile::encodeName(png).toStdString();
    {
        // Stops the reading of this one picture at row 100. Declared before the driver, so it is
        // still there while the driver's destructor waits for the job.
        RowHold hold([&name](const std::string &path) { return path == name; }, 100);
        // Both functions are looked up for this engine object: one lets the driver report the
        // engine's reason for a failure, the other lets callOff reach the running job.
        RipJobDriver driver(real, appDir, pluginLastErrorFunction(real), pluginCancelFunction(real));
        driver.resetEngine();
        ASSERT_TRUE(driver.start(pathsFor(png, appDir + "/tall.prn"), defaultRipParam()));
        // Calling off sooner could hit a job that hasn't begun to read; from here on its position
        // is known.
        ASSERT_TRUE(trelvo::test::waitUntil([&] { return hold.reached(); }));
        // Called while the reader stands still, before the release. The other way round, an
        // unknown number of rows could pass first and the limit of one row below would mean
        // nothing.
        driver.callOff();
        hold.release();
        EXPECT_EQ(pollUntilEnd(driver).event, RipJobDriver::Event::Failed);
        EXPECT_EQ(driver.failure(), "cancelled");
        EXPECT_LE(hold.rowsAfter(), 1);
        EXPECT_FALSE(QFileInfo::exists(appDir + "/tall.prn"));
        // The .part name is checked too, so that half-written output can't stay behind under it.
        EXPECT_FALSE(QFileInfo::exists(appDir + "/tall.prn.part"));
    }
    real->Release();
    freePluginHandle(real);
}
