// PDF pages as TIFFs through Ghostscript: the cover beside the PDF and the
// page for the RIP in the temp folder.
#include "LogCapture.h"
#include "PDFViewManager.h"
#include "RipTestImages.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <tiffio.h>

#include <memory>

using trelvo::test::TempDir;

namespace {

struct TiffFacts
{
    bool ok = false;
    uint32_t width = 0, height = 0;
    uint16_t samples = 0, compression = 0, pages = 0;
};

TiffFacts readTiff(const QString &path)
{
    TiffFacts f;
    TIFF *t = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!t)
        return f;
    f.ok = true;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &f.width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &f.height);
    TIFFGetField(t, TIFFTAG_SAMPLESPERPIXEL, &f.samples);
    TIFFGetField(t, TIFFTAG_COMPRESSION, &f.compression);
    f.pages = TIFFNumberOfDirectories(t);
    TIFFClose(t);
    return f;
}

class PdfCoverTest : public ::testing::Test
{
protected:
    void SetUp() override { LogCapture::instance(); }
    TempDir dir{"pdfcover"};
    QString app = QString::fromStdString(dir.path());
};

} // namespace

TEST_F(PdfCoverTest, CoverBesideThePdfAtOneHundredDpi)
{
    trelvo::test::writeFile((app + "/System/UiConfig.ini").toStdString(), "[config]\ntifDpi=200\n");
    QDir().mkpath(app + "/jobs");
    const QString pdf = app + "/jobs/a.b.pdf";
    ASSERT_TRUE(riptest::writePdf(pdf.toStdString(), 72, 0, 0, 1, 0)); // one inch
    PDFViewManager manager(app, nullptr);
    EXPECT_EQ(manager.resolution(), 200u);
    ASSERT_TRUE(manager.getPDFCover(pdf, QString()));
    const TiffFacts cover = readTiff(app + "/jobs/gswin_covera.b.tif");
    ASSERT_TRUE(cover.ok);
    EXPECT_EQ(cover.width, 100u);
    EXPECT_EQ(cover.samples, 4);

    const QString claimed = manager.claimTiffCover(pdf);
    EXPECT_EQ(claimed, app + "/temp/a.b.tif");
    ASSERT_TRUE(manager.getTiffCover(pdf, claimed));
    const TiffFacts page = readTiff(app + "/temp/a.b.tif");
    ASSERT_TRUE(page.ok);
    EXPECT_EQ(page.width, 200u);
    EXPECT_EQ(page.compression, COMPRESSION_LZW);
    EXPECT_EQ(page.pages, 1);
}

TEST_F(PdfCoverTest, ResolutionDefaultsTo800AndBadInputIsRefused)
{
    PDFViewManager manager(app, nullptr);
    EXPECT_EQ(manager.resolution(), 800u);
    const QString notPdf = app + "/fake.pdf";
    trelvo::test::writeFile(notPdf.toStdString(), "hello");
    struct Row
    {
        const char *what;
        std::function<bool()> run;
        const char *logged;
    } rows[] = {
        {"empty path", [&] { return manager.getTiffCover(QString(), app + "/temp/x.tif"); }, "getTiffCover:Input path invalid!"},
        {"missing file", [&] { return manager.getPDFCover(app + "/none.pdf", QString()); }, "getPDFCover:Input path invalid!"},
        {"not a PDF, page", [&] { return manager.getTiffCover(notPdf, app + "/temp/x.tif"); }, "getTiffCover:RIP convert error!"},
        {"output name too long", [&] { return manager.getPDFCover(notPdf, app + "/" + QString(600, 'x') + ".tif"); }, "Path too long"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const int mark = LogCapture::instance().mark();
        EXPECT_FALSE(row.run());
        EXPECT_TRUE(LogCapture::instance().since(mark).contains(row.logged)) << LogCapture::instance().since(mark).toStdString();
    }
    const int mark = LogCapture::instance().mark();
    EXPECT_FALSE(manager.getPDFCover(notPdf, QString()));
    EXPECT_FALSE(LogCapture::instance().since(mark).contains("RIP convert error!"));
}

TEST_F(PdfCoverTest, APercentInTheOutputNameIsNoPageTemplate)
{
    const QString pdf = app + "/100%.pdf";
    ASSERT_TRUE(riptest::writePdf(pdf.toStdString(), 36, 1, 0, 0, 0));
    PDFViewManager manager(app, nullptr);
    ASSERT_TRUE(manager.getPDFCover(pdf, QString()));
    EXPECT_TRUE(QFileInfo::exists(app + "/gswin_cover100%.tif"));
}

// "temp" holds peers' uploads: a page takes a name of its own and leaves
// every file there as it was.
TEST_F(PdfCoverTest, APageTakesAFreeNameAndNeverAFileItDidNotMake)
{
    const QString pdf = app + "/report.pdf";
    ASSERT_TRUE(trelvo::test::writeFile((app + "/temp/report.tif").toStdString(), "a peer's picture"));
    ASSERT_TRUE(trelvo::test::writeFile((app + "/temp/report_1.tif").toStdString(), "another"));
    ASSERT_TRUE(QFile::link(app + "/elsewhere.tif", app + "/temp/report_2.tif")); // a link, even a dangling one
    PDFViewManager manager(app, nullptr);
    EXPECT_EQ(manager.claimTiffCover(pdf), app + "/temp/report_3.tif");
    EXPECT_EQ(manager.claimTiffCover(pdf), app + "/temp/report_4.tif") << "a name once given is taken";
    EXPECT_EQ(trelvo::test::readFile((app + "/temp/report.tif").toStdString()), "a peer's picture");
    EXPECT_EQ(trelvo::test::readFile((app + "/temp/report_1.tif").toStdString()), "another");
    EXPECT_FALSE(QFileInfo::exists(app + "/elsewhere.tif"));
}

// A PDF of a few hundred bytes may state a page of metres: its first page is
// drawn only where its raster (4 bytes a pixel at the resolution it is drawn
// at) fits what it may take, what a read for display may take for a cover
// the list then reads, the memory room for the page the RIP rips as its ink
// picture (both set small here where the row says), and the free space of
// the disk it is written to (a disk of a few MiB where the row says).
// Refused, nothing is written and the log says why, with the sizes. The
// page of 200 x 200 inches made a cover of 1.6 GB.
TEST_F(PdfCoverTest, APageLargerThanItMayTakeIsNotDrawn)
{
    trelvo::test::writeFile((app + "/System/UiConfig.ini").toStdString(), "[config]\ntifDpi=200\n");
    const std::string small = dir.file("small");
    const struct
    {
        const char *what;
        int sizePt;
        const char *variable, *mebibytes; // the setting made small, if any
        bool cover;                       // getPDFCover, else getTiffCover
        std::uint64_t diskMiB;            // written to a disk of this size; 0: the machine's
        std::string refusal;              // empty: drawn
    } rows[] = {
        {"a cover of 200 x 200 inches", 14400, nullptr, nullptr, true, 0,
         "getPDFCover:PDF page refused: PDF page of 14400 x 14400 points: at 100 dpi its raster of 20000 x 20000 "
         "pixels takes 1600000000 bytes, more than the 402653184 bytes a read for display may take"},
        {"a cover of 10 x 10 inches in 1 MiB", 720, "TRELVO_DISPLAY_READ_MB", "1", true, 0,
         "getPDFCover:PDF page refused: PDF page of 720 x 720 points: at 100 dpi its raster of 1000 x 1000 pixels "
         "takes 4000000 bytes, more than the 1048576 bytes a read for display may take"},
        {"a cover of an inch in 1 MiB", 72, "TRELVO_DISPLAY_READ_MB", "1", true, 0, ""},
        {"a page of 10 x 10 inches in a room of 1 MiB", 720, "TRELVO_MEMORY_ROOM_MB", "1", false, 0,
         "getTiffCover:PDF page refused: PDF page of 720 x 720 points: at 200 dpi its raster of 2000 x 2000 pixels "
         "takes 16000000 bytes, more than the 1048576 bytes of the memory room"},
        {"a page of an inch in a room of 1 MiB", 72, "TRELVO_MEMORY_ROOM_MB", "1", false, 0, ""},
        {"a cover of 10 x 10 inches on a disk of 2 MiB", 720, nullptr, nullptr, true, 2,
         "getPDFCover:PDF page refused: PDF page of 720 x 720 points: at 100 dpi its raster of 1000 x 1000 pixels "
         "takes 4000000 bytes, more than the 2097152 bytes free on the disk of " + small},
        {"a page of 10 x 10 inches on a disk of 8 MiB", 720, nullptr, nullptr, false, 8,
         "getTiffCover:PDF page refused: PDF page of 720 x 720 points: at 200 dpi its raster of 2000 x 2000 pixels "
         "takes 16000000 bytes, more than the 8388608 bytes free on the disk of " + small},
        {"a page of an inch on a disk of 8 MiB", 72, nullptr, nullptr, false, 8, ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<trelvo::test::ScopedVariable> setting;
        if (row.variable)
            setting = std::make_unique<trelvo::test::ScopedVariable>(row.variable, row.mebibytes);
        std::unique_ptr<trelvo::test::SmallDisk> disk;
        if (row.diskMiB > 0) {
            disk = std::make_unique<trelvo::test::SmallDisk>(small, row.diskMiB << 20);
            if (!disk->mounted())
                GTEST_SKIP() << disk->why();
        }
        const QString pdf = app + "/page.pdf";
        ASSERT_TRUE(riptest::writePdf(pdf.toStdString(), row.sizePt, 0, 0, 1, 0));
        PDFViewManager manager(app, nullptr);
        const QString out = row.diskMiB > 0 ? QString::fromStdString(small) + "/out.tif" : app + "/out.tif";
        QFile::remove(out);
        const int mark = LogCapture::instance().mark();
        const bool drawn = row.cover ? manager.getPDFCover(pdf, out) : manager.getTiffCover(pdf, out);
        EXPECT_EQ(drawn, row.refusal.empty());
        EXPECT_EQ(readTiff(out).ok, drawn);
        if (!drawn) {
            EXPECT_FALSE(QFileInfo::exists(out));
            const QString log = LogCapture::instance().since(mark);
            EXPECT_TRUE(log.contains(QString::fromStdString(row.refusal))) << log.toStdString();
        }
    }
}
