#include "ImageReader.h"
#include "MemoryRoom.h"
#include "PdfToTiff.h"
#include "RipJobRunner.h"
#include "RipTestBin.h"
#include "RipTestImages.h"
#include "RipText.h"
#include "TestSupport.h"
#include "TrelvoRip.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>


using trelvo::test::TempDir;

namespace {

// An engine whose job blocks until the test opens the gate, with progress
// readings the test sets.
class FakeEngine : public IImageRipApi
{
public:
    bool Init() override { return true; }
    bool Release() override { return true; }
    void Reserved() override {}
    bool Rip(const __STRUCT_RIP_PATH_INFO *paths, const __STRUCT_RIP_PARAM *) override
    {
        std::unique_lock<std::mutex> lock(m);
        ++ripCalls;
        seenImage = ripcore::utf16ToUtf8(paths->strImagePath, kRipPathChars);
        seenPrn = ripcore::utf16ToUtf8(paths->strPrnPath, kRipPathChars);
        peakBeforeRip = MemoryRoom::process().peakHeld();
        ripcore::ImageReader reader;
        if (reader.open(seenImage))
            seenInfo = reader.info();
        inRip = true;
        cv.notify_all();
        cv.wait(lock, [this] { return open; });
        inRip = false;
        done = total.load() > 0 ? total.load() : -1;
        return result;
    }
    void GetProgress(int *s, int *t, int *d) override
    {
        *s = state;
        *t = total;
        *d = done;
    }
    void Reset() override
    {
        ++resets;
        state = 0;
        total = 0;
        done = -1;
    }
    void waitInRip()
    {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [this] { return inRip; });
    }
    void openGate()
    {
        std::lock_guard<std::mutex> lock(m);
        open = true;
        cv.notify_all();
    }

    std::mutex m;
    std::condition_variable cv;
    bool open = true;
    bool inRip = false;
    bool result = true;
    int ripCalls = 0;
    std::atomic<int> resets{0};
    std::atomic<int> state{0}, total{0}, done{-1};
    std::string seenImage, seenPrn;
    ripcore::ImageInfo seenInfo;
    std::uint64_t peakBeforeRip = 0; // the room's, as the engine is called
};

// Waits for the job thread to end (it never takes long; the bound only
// keeps a broken build from hanging).
template <typename Busy> bool waitIdle(Busy busy)
{
    for (int i = 0; i < 60000 && busy(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return !busy();
}

struct Paths
{
    char16_t p[4][kRipPathChars] = {};
    Paths(const std::string &image, const std::string &prn)
    {
        ripcore::utf8ToUtf16Field(image, p[0], kRipPathChars);
        ripcore::utf8ToUtf16Field(prn, p[1], kRipPathChars);
    }
};

} // namespace

TEST(RipJobRunner, PdfExtensionRule)
{
    struct Case
    {
        const char *path;
        bool pdf;
    } cases[] = {{"/x/doc.pdf", true},      {"/x/photo.PDF", false}, {"/x/a.b/image", false},
                 {"C:\\a.pdf\\image", false}, {"doc.pdf.png", false},  {".pdf", true}};
    for (const Case &c : cases)
        EXPECT_EQ(RipJobRunner::isPdfPath(c.path), c.pdf) << c.path;
}

TEST(RipJobRunner, LoadFlagsFromTheRipFolder)
{
    const std::string rip = riptest::binDir() + "/RIP";
    struct Case
    {
        const char *missing;
        uint32_t flags;
    } cases[] = {{"", 0},
                 {"libtiff.so", 0x1001},
                 {"libquill.so", 0x1010},
                 {"opencv_world420.so", 0x1100},
                 {"Rip.so", 0x1000}};
    for (const Case &c : cases) {
        TempDir dir("ripfolder");
        for (const char *f : {"libtiff.so", "libquill.so", "opencv_world420.so", "Rip.so"})
            if (std::strcmp(f, c.missing) != 0) {
                ASSERT_EQ(symlink((rip + "/" + f).c_str(), dir.file(f).c_str()), 0);
            }
        RipJobRunner runner(dir.path());
        EXPECT_EQ(runner.stateCode(), c.flags) << c.missing;
        EXPECT_EQ(runner.progress(), c.flags ? -1.0 : 100.0);
        Paths paths("a.png", "a.prn");
        __STRUCT_RIP_PARAM p = defaultRipParam();
        if (c.flags) {
            EXPECT_FALSE(runner.start(paths.p, &p));
        }
    }
    // An engine library without the factory pair is not taken.
    TempDir dir("ripfolder");
    for (const char *f : {"libtiff.so", "libquill.so", "opencv_world420.so"})
        ASSERT_EQ(symlink((rip + "/" + f).c_str(), dir.file(f).c_str()), 0);
    ASSERT_EQ(symlink((rip + "/libquill.so").c_str(), dir.file("Rip.so").c_str()), 0);
    EXPECT_EQ(RipJobRunner(dir.path()).stateCode(), 0x1000u);
}

TEST(RipJobRunner, ProgressAndRefusalWhileAJobRuns)
{
    FakeEngine engine;
    RipJobRunner runner(&engine);
    EXPECT_EQ(runner.resultCode(), 0);
    EXPECT_EQ(runner.progress(), 100.0);
    engine.open = false;
    Paths first("/img/one.png", "/out/one.prn");
    __STRUCT_RIP_PARAM p = defaultRipParam();
    ASSERT_TRUE(runner.start(first.p, &p));
    engine.waitInRip();
    EXPECT_EQ(runner.resultCode(), 1);

    struct Reading
    {
        int state, total, done;
        double percent;
    } readings[] = {{1, 0, 0, 0.0}, {2, 20, 5, 25.0}, {2, 20, -1, 0.0}, {2, 20, 20, 100.0}, {2, 3, 1, 100.0 / 3}};
    for (const Reading &r : readings) {
        engine.state = r.state;
        engine.total = r.total;
        engine.done = r.done;
        EXPECT_DOUBLE_EQ(runner.progress(), r.percent) << r.done << "/" << r.total;
    }
    engine.total = 20;
    engine.done = 5;
    Paths second("/img/two.png", "/out/two.prn");
    EXPECT_FALSE(runner.start(second.p, &p));
    engine.openGate();
    ASSERT_TRUE(waitIdle([&] { return runner.busy(); }));
    EXPECT_EQ(engine.seenImage, "/img/one.png"); // the second start changed nothing
    EXPECT_EQ(runner.resultCode(), 0);
    EXPECT_EQ(runner.progress(), 100.0);
    EXPECT_EQ(engine.resets.load(), 1);
}

TEST(RipJobRunner, EngineNotIdleOrFailing)
{
    FakeEngine engine;
    RipJobRunner runner(&engine);
    Paths paths("/img/one.png", "/out/one.prn");
    __STRUCT_RIP_PARAM p = defaultRipParam();
    engine.state = 1; // white pretreatment of another caller
    EXPECT_FALSE(runner.start(paths.p, &p));
    EXPECT_EQ(engine.ripCalls, 0);
    engine.state = 0;
    engine.result = false;
    ASSERT_TRUE(runner.start(paths.p, &p));
    ASSERT_TRUE(waitIdle([&] { return runner.busy(); }));
    EXPECT_EQ(runner.resultCode(), -2);
    EXPECT_FALSE(runner.start(nullptr, &p));
    EXPECT_FALSE(runner.start(paths.p, nullptr));
}

TEST(RipJobRunner, PdfGoesThroughATemporaryTiffThatIsRemoved)
{
    TempDir dir("trelvorip");
    FakeEngine engine;
    RipJobRunner runner(&engine);
    runner.setTempFolder(dir.path());
    const std::string pdf = dir.file("doc.pdf");
    ASSERT_TRUE(riptest::writePdf(pdf, 9, 1, 0, 0, 0)); // 9 pt = 100 dots at 800 dpi
    // A file named like the PDF's stem must survive.
    ASSERT_TRUE(trelvo::test::writeFile(dir.file("doc.tif"), "keep me"));
    Paths paths(pdf, dir.file("doc.prn"));
    __STRUCT_RIP_PARAM p = defaultRipParam();
    // The page's raster is reserved from the room while it is drawn.
    MemoryRoom::process().resetPeak();
    ASSERT_TRUE(runner.start(paths.p, &p));
    ASSERT_TRUE(waitIdle([&] { return runner.busy(); }));
    EXPECT_EQ(runner.resultCode(), 0);
    EXPECT_EQ(engine.peakBeforeRip, 100u * 100u * 4u);
    EXPECT_EQ(MemoryRoom::process().held(), 0u);
    EXPECT_NE(engine.seenImage, pdf);
    EXPECT_EQ(engine.seenImage.substr(engine.seenImage.size() - 4), ".tif");
    EXPECT_EQ(engine.seenInfo.model, ripcore::ColorModel::Cmyk);
    EXPECT_EQ(engine.seenInfo.width, 100);
    EXPECT_EQ(access(engine.seenImage.c_str(), F_OK), -1); // removed afterwards
    EXPECT_EQ(trelvo::test::readFile(dir.file("doc.tif")), "keep me");

    // A PDF that is not there: conversion fails, the engine is not called.
    int calls = engine.ripCalls;
    Paths missing(dir.file("gone.pdf"), dir.file("gone.prn"));
    ASSERT_TRUE(runner.start(missing.p, &p));
    ASSERT_TRUE(waitIdle([&] { return runner.busy(); }));
    EXPECT_EQ(runner.resultCode(), -1);
    EXPECT_EQ(engine.ripCalls, calls);
    // Upper-case extension: handed to the engine unchanged.
    Paths upper(dir.file("photo.PDF"), dir.file("p.prn"));
    ASSERT_TRUE(runner.start(upper.p, &p));
    ASSERT_TRUE(waitIdle([&] { return runner.busy(); }));
    EXPECT_EQ(engine.seenImage, dir.file("photo.PDF"));
}

TEST(PdfToTiff, ArgumentsKeepSaferAndEscapeTheOutputName)
{
    auto args = PdfToTiff::arguments("/in/-dNOSAFER.pdf", "/tmp/out%d.tif", 800);
    ASSERT_GE(args.size(), 3u);
    EXPECT_EQ(std::count(args.begin(), args.end(), "-dSAFER"), 1);
    EXPECT_EQ(std::count(args.begin(), args.end(), "-dNOSAFER"), 0);
    EXPECT_EQ(args[args.size() - 2], "-f"); // the input can never read as an option
    EXPECT_EQ(args.back(), "/in/-dNOSAFER.pdf");
    EXPECT_NE(std::find(args.begin(), args.end(), "-sOutputFile=/tmp/out%%d.tif"), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), "-sDEVICE=tiff32nc"), args.end());
    EXPECT_NE(std::find(args.begin(), args.end(), "-r800"), args.end());
}

// A PDF's first page is sized from the page itself, never from text the
// interpreter prints before it, which the document's own strings fill: a
// title "Page 1 of 2 - shop window banner" left a page unsized (neither
// covered nor ripped), "Page 1 MediaBox: [0 0 10 10]" sized a page of 14400
// points as 10, also on a line of its own. A page so sized is drawn; so is
// one in a folder whose name holds ':', which the interpreter's list of
// readable files would split.
TEST(PdfToTiff, APagesSizeIsReadFromThePageItself)
{
    TempDir dir("pdfsize");
    const struct
    {
        const char *name;
        int sizePt;
        std::string title;
        std::string folder;
    } rows[] = {
        {"a title naming a page count", 595, "Page 1 of 2 - shop window banner", ""},
        {"a title naming a page line", 1440, "Page 1 MediaBox: [0 0 10 10]", ""},
        {"a title whose second line names a page line", 1440, "banner\nPage 1 MediaBox: [0 0 10 10]", ""},
        {"a folder whose name holds ':'", 72, "", "a:b"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const std::string folder = row.folder.empty() ? dir.path() : dir.file(row.folder);
        ASSERT_EQ(::system(("mkdir -p '" + folder + "'").c_str()), 0);
        const std::string pdf = folder + "/page.pdf", tiff = folder + "/page.tif";
        ASSERT_TRUE(riptest::writePdf(pdf, row.sizePt, 0, 1, 0, 0, row.title));
        double w = 0, h = 0;
        ASSERT_TRUE(PdfToTiff::pageSize(pdf, &w, &h));
        EXPECT_EQ(w, row.sizePt);
        EXPECT_EQ(h, row.sizePt);
        PdfToTiff::Options options;
        options.resolution = 10;
        options.maxBytes = std::uint64_t(64) << 20;
        EXPECT_EQ(PdfToTiff::run(pdf, tiff, options), PdfToTiff::Result::Ok);
        ripcore::ImageReader reader;
        ASSERT_TRUE(reader.open(tiff)) << reader.error();
        EXPECT_EQ(reader.info().width, (row.sizePt * 10 + 36) / 72);
    }
}

// A conversion the interpreter ends well without drawing the page (it
// cannot draw a page of 14400 points at 800 dpi, and leaves an empty file)
// is a conversion that failed, not one that succeeded.
TEST(PdfToTiff, APageTheInterpreterDoesNotDrawIsAFailedConversion)
{
    TempDir dir("pdfdrawn");
    const std::string pdf = dir.file("huge.pdf"), tiff = dir.file("huge.tif");
    ASSERT_TRUE(riptest::writePdf(pdf, 14400, 0, 1, 0, 0));
    EXPECT_FALSE(PdfToTiff::convert(pdf, tiff, 800));
    std::string why;
    EXPECT_EQ(PdfToTiff::run(pdf, tiff, PdfToTiff::Options(), &why), PdfToTiff::Result::NotDrawn);
    EXPECT_EQ(why, "the interpreter drew no page of " + pdf);
}

// The library's PDF road is bounded by the process's memory room: the page
// becomes the engine's ink picture, 4 bytes a pixel as its raster. A PDF of
// a few hundred bytes stating a page of 3000 x 3000 points (33333 x 33333
// pixels at 800 dpi: a TIFF of 4.29 GB was written, and the job "ripped")
// is not drawn in a room of 64 MiB set here: the job ends as a conversion
// that failed, and leaves no file behind.
TEST(TrelvoRipExports, APdfPageTheRoomCannotHoldIsNotDrawnAndTheJobFails)
{
    TempDir dir("trelvorip");
    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "64");
    const trelvo::test::ScopedVariable temp("TMPDIR", dir.path());
    const std::string pdf = dir.file("metres.pdf");
    ASSERT_TRUE(riptest::writePdf(pdf, 3000, 0, 1, 0, 0));
    ASSERT_LT(trelvo::test::readFile(pdf).size(), 1024u);
    Paths paths(pdf, dir.file("metres.prn"));
    __STRUCT_RIP_PARAM p = defaultRipParam();
    ASSERT_TRUE(waitIdle([] { return tlRipResultCode() == 1; }));
    ASSERT_TRUE(tlRipStart(paths.p, &p));
    ASSERT_TRUE(waitIdle([] { return tlRipResultCode() == 1; }));
    EXPECT_EQ(tlRipResultCode(), -1);
    EXPECT_EQ(access(dir.file("metres.prn").c_str(), F_OK), -1);
    // Nothing but the PDF in the folder the job's temporary TIFF was made in.
    std::vector<std::string> left;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"metres.pdf"});
}

// The exported functions with the stand-in engine, end to end.
TEST(TrelvoRipExports, RipsPngCmykTiffAndPdf)
{
    ASSERT_EQ(tlRipStateCode(), 0);
    TempDir dir("trelvorip");
    const uint8_t yellowHalf[4] = {0, 0, 255, 0};
    ASSERT_TRUE(riptest::writeSolidImage(dir.file("a.png"), 60, 40, 0, 255, 255));
    ASSERT_TRUE(riptest::writeCmykTiff(dir.file("b.tif"), 60, 40, yellowHalf));
    // magenta, 9 pt square: drawn at 800 dpi, ripped at 720 dpi to 90 dots
    ASSERT_TRUE(riptest::writePdf(dir.file("c.pdf"), 9, 0, 1, 0, 0));
    struct Case
    {
        std::string image;
        uint32_t w;
        double k, c, m, y;
    } cases[] = {// 60 px stating no density: 96 dpi, 450 dots at 720 dpi
                 {dir.file("a.png"), 450, 0, 1, 0, 0},
                 {dir.file("b.tif"), 450, 0, 0, 0, 0.5},
                 {dir.file("c.pdf"), 90, 0, 0, 1, 0}};
    for (const Case &t : cases) {
        const std::string prnPath = t.image + ".prn";
        Paths paths(t.image, prnPath);
        __STRUCT_RIP_PARAM p = defaultRipParam();
        ASSERT_TRUE(waitIdle([] { return tlRipResultCode() == 1; }));
        ASSERT_TRUE(tlRipStart(paths.p, &p)) << t.image;
        double last = 0.0;
        ASSERT_TRUE(waitIdle([&] {
            double now = tlRipProgress();
            EXPECT_GE(now, 0.0);
            EXPECT_LE(now, 100.0);
            last = now;
            return tlRipResultCode() == 1;
        }));
        EXPECT_EQ(tlRipResultCode(), 0) << t.image;
        EXPECT_EQ(tlRipProgress(), 100.0);
        riptest::PrnContent c = riptest::readPrn(prnPath);
        ASSERT_TRUE(c.ok) << prnPath;
        EXPECT_EQ(c.info.nWidth, t.w);
        const double expected[4] = {t.k, t.c, t.m, t.y};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(c.coverage[std::size_t(i)], expected[i], 0.05) << t.image << " plane " << i;
    }
    // A job the engine refuses ends with -2.
    Paths bad(dir.file("none.png"), dir.file("none.prn"));
    __STRUCT_RIP_PARAM p = defaultRipParam();
    ASSERT_TRUE(tlRipStart(bad.p, &p));
    ASSERT_TRUE(waitIdle([] { return tlRipResultCode() == 1; }));
    EXPECT_EQ(tlRipResultCode(), -2);
}

// A PDF page is drawn only where the disk its raster is written to has room
// for it: a PDF of a few hundred bytes stating 3000 x 3000 points (4.4 GB at
// 800 dpi) with its temporary TIFF on a disk of 64 MiB is refused, by name,
// before anything is drawn; the job ends as a conversion that failed, and
// leaves nothing on the disk.
TEST(RipJobRunner, APdfPageLargerThanTheDiskItIsWrittenToIsRefusedByName)
{
    TempDir dir("trelvorip");
    const std::string small = dir.file("small");
    const trelvo::test::SmallDisk disk(small, std::uint64_t(64) << 20);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    FakeEngine engine;
    RipJobRunner runner(&engine);
    runner.setTempFolder(small);
    const std::string pdf = dir.file("metres.pdf");
    ASSERT_TRUE(riptest::writePdf(pdf, 3000, 0, 1, 0, 0));
    ASSERT_LT(trelvo::test::readFile(pdf).size(), 1024u);
    Paths paths(pdf, dir.file("metres.prn"));
    __STRUCT_RIP_PARAM p = defaultRipParam();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(runner.start(paths.p, &p));
    const bool ended = waitIdle([&] { return runner.busy(); });
    const std::string said = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ended);
    EXPECT_EQ(runner.resultCode(), RipJobRunner::kConversionFailed);
    EXPECT_EQ(engine.ripCalls, 0);
    EXPECT_NE(said.find("PDF page of 3000 x 3000 points: at 800 dpi its raster of 33333 x 33333 pixels takes "
                        "4444355556 bytes, more than the 67108864 bytes free on the disk of "
                        + small + "\nConversion failed!\n"),
              std::string::npos)
        << said;
    EXPECT_TRUE(std::filesystem::is_empty(small));
}
