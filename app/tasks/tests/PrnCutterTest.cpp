/*
 * Runs PrnCutter on small made-up rasters and compares the halves it writes, byte for byte, with
 * ranges of the source. A typical test writes a source into its own temporary folder, cuts it by
 * rows or across its lines, and reads the halves back through prn::readHeader. The halves come
 * back in a fixed order that the tests index by: top before bottom, right before left. Later tests
 * cut again over existing files, to pin down which names may be replaced and what a failed cut may
 * leave behind. The last test covers PrnCutJobs instead, where destruction has to raise the cancel
 * flag before it waits for the running job.
 */
#include "PrnCutJobs.h"
#include "PrnCutter.h"
#include "PrnTestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/resource.h>

#include <csignal>
#include <map>
#include <memory>

#include <gtest/gtest.h>

using trelvo::test::TempDir;
using trelvo::test::readFile;
using trelvo::test::writeFile;

namespace {

// A PRN file taken apart for comparison. The raster is everything after the header up to the end
// of the file, so surplus bytes in a half show up in size and content checks.
struct Prn
{
    TL_PRN_IMAGE_INFO info{};
    std::size_t headerBytes = 0;
    std::string raster;
};

Prn load(const QString &path)
{
    Prn p;
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // that returns void. After a failed read the test goes on with whatever the header reader left
    // in p.
    EXPECT_EQ(prn::readHeader(path.toStdString(), &p.info, nullptr, &p.headerBytes), prn::ReadStatus::Ok);
    p.raster = readFile(path.toStdString()).substr(p.headerBytes);
    return p;
}

// The tests' folders hold no file of an operator's: a cut there may replace
// whatever lies under a half's name.
bool everyHalfIsTheCuts(const QString &)
{
    return true;
}

class CutTest : public ::testing::Test
{
protected:
    // Tests here cut the same source name several times in one folder and expect the plain half
    // names each time. That works only if the cutter may replace the halves of the round before,
    // so the permission is set before any cut.
    CutTest() { cutter.setOwnHalves(everyHalfIsTheCuts); }

    TempDir dir;
    PrnCutter cutter;

    QString put(const std::string &name, const std::string &bytes)
    {
        // A failed write is recorded but the path is returned all the same, so the cut that
        // follows may fail as well.
        EXPECT_TRUE(writeFile(dir.file(name), bytes));
        return QString::fromStdString(dir.file(name));
    }
    static bool exists(const QString &p) { return QFile::exists(p); }
};

} // namespace

TEST_F(CutTest, NamesFollowTheBaseName)
{
    EXPECT_EQ(PrnCutter::halfPath("/jobs/poster.final.prn", "_half_top.prn"), "/jobs/poster.final_half_top.prn");
    EXPECT_EQ(PrnCutter::halfPath("/jobs/poster.prn", "_half_right.prn"), "/jobs/poster_half_right.prn");
}

TEST_F(CutTest, HorizontalHalvesRejoinToTheSource)
{
    // Rows hold their index, so every row of a half is identifiable.
    struct Case {
        // The middle is rows / 2 rounded up, and each half runs 512 rows past it, clipped to the
        // raster. For 5000 rows the top holds 0..3011 and the bottom 1988..4999; for 5001 the
        // middle is 2501, so the top gains a row and the bottom starts at 1989. With 600 rows, 300
        // + 512 passes the end, so both halves hold the whole raster.
        uint32_t rows, topRows, bottomRows, bottomFirst;
    } cases[] = {
        {5000, 3012, 3012, 1988},
        {5001, 3013, 3012, 1989},
        {600, 600, 600, 0}, // short raster: no repeated rows, headers say what is there
        {1, 1, 1, 0},
    };
    for (const auto &c : cases) {
        const uint32_t bpl = 2, planes = 2; // 8 px at 2-bit
        // One row is 2 planes of 2 bytes, which is where the factor 4 in the offsets below comes
        // from.
        std::vector<uint8_t> raster(std::size_t(c.rows) * bpl * planes);
        for (uint32_t r = 0; r < c.rows; ++r) {
            raster[r * 4] = uint8_t(r);
            raster[r * 4 + 1] = uint8_t(r >> 8);
            raster[r * 4 + 2] = uint8_t(r >> 16);
            raster[r * 4 + 3] = 0xA5;
        }
        const QString src = put("poster.prn", tasks_test::qmrxFile(8, c.rows, planes, 2, raster));
        const PrnCutter::Result res = cutter.cutHorizontal(src);
        ASSERT_TRUE(res.ok) << c.rows;
        ASSERT_EQ(res.halves.size(), 2);
        EXPECT_TRUE(res.halves[0].endsWith("poster_half_top.prn"));
        const Prn top = load(res.halves[0]), bottom = load(res.halves[1]);
        const std::string srcRaster(raster.begin(), raster.end());
        EXPECT_EQ(top.info.nHeight, c.topRows) << c.rows;
        EXPECT_EQ(bottom.info.nHeight, c.bottomRows) << c.rows;
        // The rows around the middle are expected unchanged in both halves. This differs from a
        // vertical cut, where the dots of the shared strip are divided between the halves.
        EXPECT_EQ(top.raster, srcRaster.substr(0, std::size_t(c.topRows) * 4)) << c.rows;
        EXPECT_EQ(bottom.raster, srcRaster.substr(std::size_t(c.bottomFirst) * 4)) << c.rows;
        // Everything but the height is the source header.
        EXPECT_EQ(top.info.nWidth, 8u);
        EXPECT_EQ(bottom.info.nBytesPerLine, bpl);
    }
}

TEST_F(CutTest, HorizontalCutOfEachVariantKeepsItsHeader)
{
    using tasks_test::header;
    // Three rows of 2 planes with 2 bytes each. That is far below the 512 rows a half reaches past
    // the middle, so the top half must equal the source.
    const std::string rows(4 * 3, '\x11');
    const std::string byhx = header(prn::kTagAtcm, 84, {{8, 8}, {12, 3}, {16, 2}, {20, 2}, {24, 720}, {28, 720}, {36, 2}, {60, 77}});
    const std::string legacy = header(0x01020304, 48, {{4, 720}, {8, 720}, {12, 2}, {16, 3}, {20, 8}, {28, 2}, {32, 2}, {44, 99}});
    for (const std::string &h : {byhx, legacy}) {
        const QString src = put("v.prn", h + rows);
        const auto res = cutter.cutHorizontal(src);
        ASSERT_TRUE(res.ok);
        const std::string top = readFile(res.halves[0].toStdString());
        ASSERT_EQ(top.size(), h.size() + rows.size());
        EXPECT_EQ(top.substr(h.size()), rows);
        // The header is compared as raw bytes, not through readHeader, so values such as the 77 at
        // offset 60 or the 99 at offset 44 must come through the cut too.
        EXPECT_EQ(top.substr(0, h.size()), h); // three rows, no change in the height
    }
}

TEST_F(CutTest, TruncatedRasterCutsTheRowsThatExist)
{
    // A row is 2 bytes here: 8 pixels at 2 bits in a single plane.
    std::vector<uint8_t> raster(2000 * 2, 0x3C);
    std::string bytes = tasks_test::qmrxFile(8, 5000, 1, 2, raster); // promises 5000 rows, holds 2000
    bytes += "x"; // and a partial row
    const QString src = put("short.prn", bytes);
    const auto res = cutter.cutHorizontal(src);
    ASSERT_TRUE(res.ok);
    const Prn top = load(res.halves[0]), bottom = load(res.halves[1]);
    // The cut counts the 2000 whole rows in the file, not the 5000 of the header: 1000 + 512 =
    // 1512 rows for each half. The single extra byte is not a row and must appear in neither half,
    // which the size checks confirm.
    EXPECT_EQ(top.info.nHeight, 1512u);
    EXPECT_EQ(top.raster.size(), 1512u * 2);
    EXPECT_EQ(bottom.info.nHeight, 1512u);
    EXPECT_EQ(bottom.raster.size(), 1512u * 2);
}

TEST_F(CutTest, VerticalHalvesShareTheSeamWithoutDoubleDots)
{
    // 1-bit, 4100 px (odd 513 bytes per line), 3 rows of 2 planes.
    const uint32_t w = 4100, bpl = 513, rows = 3, planes = 2;
    const auto raster = tasks_test::noise(std::size_t(bpl) * planes * rows, 7);
    const QString src = put("wide.prn", tasks_test::qmrxFile(w, rows, planes, 1, raster));
    // The mask is noise with another seed than the raster, so the seam is divided irregularly and
    // a mix-up of mask and raster bytes would not cancel out.
    const auto mask = tasks_test::noise(std::size_t(PrnCutter::maskBytesNeeded(1)), 3);
    const QByteArray maskBytes(reinterpret_cast<const char *>(mask.data()), int(mask.size()));
    const auto res = cutter.cutVertical(src, maskBytes);
    ASSERT_TRUE(res.ok);
    ASSERT_EQ(res.halves.size(), 2);
    EXPECT_TRUE(res.halves[0].endsWith("wide_half_right.prn"));
    const Prn right = load(res.halves[0]), left = load(res.halves[1]);
    // The middle byte is m = 513 / 2 = 256, and the overlap is o = 64 bytes to either side, 512
    // pixels at 1 bit. The left half gets bytes 0..319 (lb = 320) and the right half bytes
    // 192..512 (rb = 321), so bytes 192..319 are in both.
    const uint32_t m = bpl / 2, o = 64, lb = m + o, rb = bpl - (m - o);
    EXPECT_EQ(left.info.nBytesPerLine, lb);
    EXPECT_EQ(right.info.nBytesPerLine, rb);
    EXPECT_EQ(left.info.nWidth, lb * 8);           // source pixels 0..2559
    // The right width is counted from the source width, 4100 - 1536 = 2564, and not as rb * 8 =
    // 2568, because the last byte of a line holds only 4 real pixels.
    EXPECT_EQ(right.info.nWidth, w - (m - o) * 8); // source pixels 1536..4099
    EXPECT_EQ(left.info.nHeight, rows);
    ASSERT_EQ(left.raster.size(), std::size_t(lb) * planes * rows);
    ASSERT_EQ(right.raster.size(), std::size_t(rb) * planes * rows);
    // Each plane of a row is a line of its own in the raster, so the 3 rows give 6 lines to check.
    for (uint32_t n = 0; n < rows * planes; ++n) {
        const uint8_t *s = raster.data() + n * bpl;
        const auto *l = reinterpret_cast<const uint8_t *>(left.raster.data()) + n * lb;
        const auto *r = reinterpret_cast<const uint8_t *>(right.raster.data()) + n * rb;
        for (uint32_t i = 0; i < bpl; ++i) {
            // A byte outside a half counts as 0. The OR check below then demands that bytes 0..191
            // come whole from the left half and 320..512 whole from the right, while in the shared
            // strip each dot must be in exactly one half.
            const uint8_t fromLeft = i < lb ? l[i] : 0;
            const uint8_t fromRight = i >= m - o ? r[i - (m - o)] : 0;
            ASSERT_EQ(fromLeft & fromRight, 0) << "dot printed twice, line " << n << " byte " << i;
            ASSERT_EQ(fromLeft | fromRight, s[i]) << "line " << n << " byte " << i;
        }
    }
}

TEST_F(CutTest, VerticalMaskDecidesTheSeam)
{
    // 2-bit raster of all dots; a mask of 0xFF gives the seam to the right.
    const uint32_t w = 40000, bpl = 10000;
    std::vector<uint8_t> raster(bpl, 0xFF);
    const QString src = put("p.prn", tasks_test::qmrxFile(w, 1, 1, 2, raster));
    // With all dots set, the seam shows the mask itself: a set mask bit sends the dot to the right
    // half, a clear one to the left.
    for (char fill : {'\xff', '\0'}) {
        const QByteArray mask(int(PrnCutter::maskBytesNeeded(2)), fill);
        const auto res = cutter.cutVertical(src, mask);
        ASSERT_TRUE(res.ok);
        const Prn right = load(res.halves[0]), left = load(res.halves[1]);
        // The overlap is fixed in pixels, so at 2 bits it takes twice the bytes: 10000 / 2 + 128 =
        // 5128 bytes, or 20512 pixels at 4 per byte.
        EXPECT_EQ(left.info.nBytesPerLine, 5128u);
        EXPECT_EQ(left.info.nWidth, 20512u);
        // The shared strip is 2 * 128 = 256 bytes: the end of the left line and the start of the
        // right one.
        const std::string leftSeam = left.raster.substr(5128 - 256), rightSeam = right.raster.substr(0, 256);
        EXPECT_EQ(leftSeam, std::string(256, fill == '\0' ? '\xff' : '\0'));
        EXPECT_EQ(rightSeam, std::string(256, fill));
    }
}

TEST_F(CutTest, FailuresLeaveNoHalves)
{
    using tasks_test::header;
    const QByteArray goodMask(int(PrnCutter::maskBytesNeeded(1)), '\x0f');
    const std::string wide = tasks_test::qmrxFile(4096, 2, 1, 1, std::vector<uint8_t>(1024, 1));
    // Each case gets a source file of its own name, so halves left by one case cannot be mistaken
    // for those of another. In "narrow", 1000 pixels make 125 bytes per line with the middle at
    // byte 62, which leaves no room for 64 bytes of overlap on the left.
    struct Case {
        const char *name;
        std::string bytes;
        bool vertical;
        QByteArray mask;
    } cases[] = {
        {"flag", "qm", false, {}},
        {"head", std::string("qmrx") + std::string(20, '\0'), false, {}},
        {"zeroRow", header(prn::kTagQmrx, 64, {{16, 10}, {20, 8}}), false, {}},
        {"hugeRow", header(prn::kTagQmrx, 64, {{12, 0xFFFFFFFFu}, {16, 10}, {20, 8}, {24, 16}}), false, {}},
        {"hugeLine", header(prn::kTagQmrx, 64, {{12, 100u << 20}, {16, 10}, {20, 8}, {24, 1}}), true, goodMask},
        {"noMask", wide, true, {}},
        {"smallMask", wide, true, QByteArray(2048, '\1')},
        {"zeroWidth", header(prn::kTagQmrx, 64, {{12, 600}, {16, 1}, {20, 0}, {24, 1}}) + std::string(600, '\1'), true, goodMask},
        {"narrow", tasks_test::qmrxFile(1000, 2, 1, 1, std::vector<uint8_t>(250, 1)), true, goodMask},
        {"shortLines", header(prn::kTagQmrx, 64, {{12, 1024}, {16, 0}, {20, 8192}, {24, 1}}), true, goodMask},
    };
    for (const auto &c : cases) {
        const QString src = put(std::string(c.name) + ".prn", c.bytes);
        const auto res = c.vertical ? cutter.cutVertical(src, c.mask) : cutter.cutHorizontal(src);
        // The one case in the table that must succeed. It has to skip the checks below, since its
        // halves do exist.
        if (std::string(c.name) == "shortLines") {
            // No whole row in the file: two halves with headers of 0 rows.
            EXPECT_TRUE(res.ok);
            continue;
        }
        EXPECT_FALSE(res.ok) << c.name;
        // All four suffixes are checked whichever way the case was cut, so a half written under a
        // name of the other direction is noticed too.
        for (const char *suffix : {"_half_top.prn", "_half_bottom.prn", "_half_left.prn", "_half_right.prn"})
            EXPECT_FALSE(exists(PrnCutter::halfPath(src, suffix))) << c.name << suffix;
    }
    EXPECT_FALSE(cutter.cutHorizontal(QString::fromStdString(dir.file("missing.prn"))).ok);
}

TEST(PrnCutLength, OnlyFrom100mm)
{
    // Length in mm is pixels * 25.4 / dpi, so 720 pixels at 182 dpi give 100.48 mm. The limit
    // itself is long enough: 1000 pixels at 254 dpi are exactly 100 mm and pass.
    struct Case {
        uint32_t pixels, dpi;
        bool horizontal, ok;
    } cases[] = {
        {720, 182, true, true},   // 100.48 mm
        {1000, 254, true, true},  // exactly 100 mm
        {999, 254, true, false},  // 99.9 mm
        {999, 254, false, false},
        {1000, 254, false, true},
        {5, 0, true, true},       // no resolution: no number to refuse
    };
    for (const auto &c : cases) {
        // Only the pair of the tested direction is filled: height and vertical resolution for a
        // horizontal cut, width and horizontal resolution for a vertical one. Reading the other
        // pair would find a resolution of 0 and accept the length, so the 999 pixel cases would
        // fail.
        TL_PRN_IMAGE_INFO info{};
        (c.horizontal ? info.nHeight : info.nWidth) = c.pixels;
        (c.horizontal ? info.nYDPI : info.nXDPI) = c.dpi;
        EXPECT_EQ(PrnCutter::longEnoughToCut(info, c.horizontal), c.ok) << c.pixels << "/" << c.dpi;
    }
}

namespace {

// Names in the folder other than the given ones: temporary halves left behind.
QStringList strayFiles(const TempDir &dir, const QStringList &known)
{
    QStringList stray;
    for (const QString &name : QDir(QString::fromStdString(dir.path())).entryList(QDir::Files))
        if (!known.contains(name))
            stray << name;
    return stray;
}

// Fills each row with a pattern that starts at r * 31 modulo 256, so neighbouring rows differ and
// a half shifted by a few rows is detected. The pattern repeats after 256 rows.
std::vector<uint8_t> numberedRows(uint32_t rows, uint32_t rowBytes)
{
    std::vector<uint8_t> raster(std::size_t(rows) * rowBytes);
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t i = 0; i < rowBytes; ++i)
            raster[std::size_t(r) * rowBytes + i] = uint8_t(r * 31 + i);
    return raster;
}

} // namespace

TEST_F(CutTest, FailedReCutLeavesTheEarlierHalvesAlone)
{
    // A good cut first: its halves may already be queued tasks.
    const std::string good = tasks_test::qmrxFile(4096, 3000, 2, 1, numberedRows(3000, 1024));
    // 0x0f splits each seam byte between the halves: the low four bits go right, the high four
    // left.
    const QByteArray mask(int(PrnCutter::maskBytesNeeded(1)), '\x0f');
    const QString src = put("poster.prn", good);
    const auto horizontal = cutter.cutHorizontal(src);
    const auto vertical = cutter.cutVertical(src, mask);
    ASSERT_TRUE(horizontal.ok && vertical.ok);
    // The two cuts use different suffixes, so the folder now holds four halves beside the source.
    // All four are checked after each failure, not only those of the direction that failed.
    QStringList halves = horizontal.halves + vertical.halves;
    std::map<QString, std::string> before;
    QStringList names{"poster.prn"};
    for (const QString &h : halves) {
        before[h] = readFile(h.toStdString());
        names << QFileInfo(h).fileName();
    }

    using tasks_test::header;
    struct Case {
        const char *name;
        std::string source; // what the source became
        bool vertical;
        QByteArray mask;
        long fileLimit = 0; // bytes a file may grow to: a full disk
        // Value of the cancel flag before the cut begins, so these cases are told to stop from the
        // start.
        bool stopped = false;
    } cases[] = {
        {"beingRewritten", "", false, {}},
        {"flag", "qm", true, mask},
        {"shortHeader", std::string("qmrx") + std::string(20, '\0'), false, {}},
        {"hugeRow", header(prn::kTagQmrx, 64, {{12, 0xFFFFFFFFu}, {16, 10}, {20, 8}, {24, 16}}), false, {}},
        {"noMask", good, true, {}},
        {"diskFullTop", good, false, {}, 256 << 10},
        {"diskFullLeft", good, true, mask, 256 << 10},
        {"programEnds", good, false, {}, 0, true},
        {"programEndsVertical", good, true, mask, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The source has to be written before the file limit is lowered. The good one is about 3
        // MB and would itself run into the 256 KB limit.
        ASSERT_TRUE(writeFile(src.toStdString(), c.source));
        PrnCutter again;
        std::atomic<bool> stop{c.stopped};
        again.setCancelFlag(&stop);
        rlimit saved{};
        if (c.fileLimit) {
            // Writes past the limit fail with EFBIG instead of ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
            rlimit limit = saved;
            // Only the soft limit is lowered. The hard limit stays as it was, which lets the
            // process raise the soft one back to the saved value afterwards. Both limited halves
            // are far larger than 262144 bytes: the top has 2012 * 1024 = 2060288 bytes of raster,
            // the left 320 * 2 * 3000 = 1920000.
            limit.rlim_cur = rlim_t(c.fileLimit);
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        }
        const auto res = c.vertical ? again.cutVertical(src, c.mask) : again.cutHorizontal(src);
        if (c.fileLimit) {
            // The limit covers the whole process, so it is restored before any result is checked
            // and before the next case writes its source.
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
        }
        EXPECT_FALSE(res.ok);
        for (const QString &h : halves)
            EXPECT_EQ(readFile(h.toStdString()), before[h]) << h.toStdString();
        // The source and the four earlier halves are the known names. Anything else is a partly
        // written file the failed cut did not remove, or a half under a new name.
        EXPECT_EQ(strayFiles(dir, names), QStringList());
    }
}

TEST_F(CutTest, ReCutReplacesTheHalvesWhole)
{
    const QString src = put("job.prn", tasks_test::qmrxFile(64, 2000, 1, 2, numberedRows(2000, 16)));
    const QStringList written = cutter.cutHorizontal(src).halves;
    ASSERT_EQ(written.size(), 2);
    // From here on only the two halves of the first cut may be replaced. The list is captured by
    // reference while the cutter belongs to the fixture, so the cutter must not be used after this
    // body ends.
    cutter.setOwnHalves([&](const QString &path) { return written.contains(path); });
    const std::string oldTop = readFile(PrnCutter::halfPath(src, "_half_top.prn").toStdString());
    // The source is ripped again, shorter; the new halves replace the old ones.
    put("job.prn", tasks_test::qmrxFile(64, 1200, 1, 2, std::vector<uint8_t>(1200 * 16, 0x5A)));
    const auto res = cutter.cutHorizontal(src);
    ASSERT_TRUE(res.ok);
    const Prn top = load(res.halves[0]), bottom = load(res.halves[1]);
    // 1200 / 2 + 512 = 1112 rows, fewer than the 1512 of the first cut. Writing over the old file
    // without shortening it would leave 400 old rows at the end, and the raster comparison would
    // show them.
    EXPECT_EQ(top.info.nHeight, 1112u);
    EXPECT_EQ(top.raster, std::string(1112 * 16, '\x5A'));
    EXPECT_EQ(bottom.raster, std::string(1112 * 16, '\x5A'));
    EXPECT_EQ(strayFiles(dir, {"job.prn", "job_half_top.prn", "job_half_bottom.prn"}), QStringList());
}

// A file under a half's name that no cut wrote is the operator's: it keeps
// its name and bytes, and both halves take the first free pair of names.
TEST_F(CutTest, AFileUnderAHalfsNameThatNoCutWroteKeepsItsName)
{
    const std::string poster = tasks_test::qmrxFile(4096, 3000, 2, 1, numberedRows(3000, 1024));
    const QByteArray mask(int(PrnCutter::maskBytesNeeded(1)), '\x0f');
    // Both halves share one number. When poster_half_top.prn and poster_half_bottom_1.prn are
    // taken, the plain pair and pair 1 are each blocked by one file, so both halves take 2
    // although poster_half_top_1.prn is free. A leading '@' marks a name to be created as a
    // symbolic link instead of a file.
    const struct
    {
        const char *what;
        bool vertical;
        QStringList before; // the operator's files, before the cut
        QStringList halves; // the names the halves take, in task order
    } rows[] = {
        {"top taken", false, {"poster_half_top.prn"}, {"poster_half_top_1.prn", "poster_half_bottom_1.prn"}},
        {"bottom taken", false, {"poster_half_bottom.prn"}, {"poster_half_top_1.prn", "poster_half_bottom_1.prn"}},
        {"first numbers taken too", false, {"poster_half_top.prn", "poster_half_bottom_1.prn"},
         {"poster_half_top_2.prn", "poster_half_bottom_2.prn"}},
        {"left taken", true, {"poster_half_left.prn"}, {"poster_half_right_1.prn", "poster_half_left_1.prn"}},
        {"a link in the way", false, {"@poster_half_top.prn"}, {"poster_half_top_1.prn", "poster_half_bottom_1.prn"}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        const TempDir caseDir;
        const QString dir = QString::fromStdString(caseDir.path());
        const QString src = dir + "/poster.prn";
        ASSERT_TRUE(writeFile(src.toStdString(), poster));
        QStringList names{"poster.prn"};
        for (QString name : r.before) {
            const bool link = name.startsWith('@');
            name.remove('@');
            names << name;
            if (link)
                ASSERT_TRUE(QFile::link(dir + "/nowhere.prn", dir + "/" + name));
            else
                ASSERT_TRUE(writeFile((dir + "/" + name).toStdString(), "the operator's own"));
        }
        PrnCutter fresh;
        // Disowns every path, so any file already under a half's name counts as the operator's.
        fresh.setOwnHalves([](const QString &) { return false; });
        const PrnCutter::Result res = r.vertical ? fresh.cutVertical(src, mask) : fresh.cutHorizontal(src);
        ASSERT_TRUE(res.ok);
        QStringList took;
        for (const QString &h : res.halves)
            took << QFileInfo(h).fileName();
        // Compares order as well as names, so the right half must still come before the left one
        // when the names are numbered.
        EXPECT_EQ(took, r.halves);
        for (const QString &name : r.before) {
            // The link has no content to compare. What matters for it is checked below: writing
            // through the link would have created nowhere.prn.
            if (!name.startsWith('@')) {
                EXPECT_EQ(readFile((dir + "/" + name).toStdString()), "the operator's own") << name.toStdString();
            }
        }
        EXPECT_FALSE(QFileInfo::exists(dir + "/nowhere.prn"));
        EXPECT_EQ(strayFiles(caseDir, names + took), QStringList());
    }
}

TEST_F(CutTest, KernelCopyAndBufferedCopyGiveTheSameHalves)
{
    // The sizes vary how the copied ranges lie in the file. For "odd" a row is 3 * 77 = 231 bytes,
    // so the bottom half starts at 64 + 1989 * 231 = 459523, on no block boundary. "short" has 700
    // rows, fewer than 350 + 512, so both halves are the full raster.
    struct Case {
        const char *name;
        uint32_t rows, planes, bpl;
    } cases[] = {
        {"short", 700, 1, 3},
        {"odd", 5001, 3, 77},
        {"wide", 2600, 2, 1024},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString src = put("copy.prn", tasks_test::qmrxFile(c.bpl * 4, c.rows, c.planes, 2,
                                                                  tasks_test::noise(std::size_t(c.rows) * c.planes * c.bpl, c.rows)));
        std::vector<std::string> halves[2];
        for (bool kernel : {false, true}) {
            PrnCutter one;
            // Both rounds write to the same paths, so the second must be allowed to replace the
            // first. Otherwise it would move to numbered names.
            one.setOwnHalves(everyHalfIsTheCuts);
            one.setKernelCopy(kernel);
            const auto res = one.cutHorizontal(src);
            ASSERT_TRUE(res.ok);
            // The bytes are read within the round, because the next round replaces these files.
            // The bool serves as the index: 0 for the buffered copy, 1 for the kernel copy.
            for (const QString &h : res.halves)
                halves[kernel].push_back(readFile(h.toStdString()));
        }
        ASSERT_EQ(halves[0].size(), 2u);
        EXPECT_TRUE(halves[0] == halves[1]);
        // Equal halves could still be equally wrong, so the top half is also compared with the
        // source. The file on disk is that of the last round, the kernel copy; 64 is the size of
        // the source's header.
        const Prn top = load(PrnCutter::halfPath(src, "_half_top.prn"));
        const std::string all = readFile(src.toStdString()).substr(64);
        EXPECT_EQ(top.raster, all.substr(0, top.raster.size()));
    }
}

TEST(PrnCutJobs, EndingRaisesTheCancelFlagBeforeWaiting)
{
    auto jobs = std::make_unique<PrnCutJobs>();
    const std::atomic<bool> *flag = jobs->cancelFlag();
    std::atomic<bool> started{false}, sawCancel{false};
    jobs->run([&] {
        started = true;
        // A long cut: it runs until it is told to stop.
        sawCancel = trelvo::test::waitUntil([&] { return flag->load(); }, std::chrono::seconds(10));
    });
    // The job must be running before the owner goes away; otherwise the test would not show how a
    // cut in progress is ended.
    ASSERT_TRUE(trelvo::test::waitUntil([&] { return started.load(); }));
    // Destruction has to last until the job has returned: the job still reads the flag and writes
    // to locals of this test, and sawCancel is checked right afterwards.
    jobs.reset();
    EXPECT_TRUE(sawCancel);
}
