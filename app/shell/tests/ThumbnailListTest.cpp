// The thumbnail list of the preview page on folders of the test's own: PRN
// previews made where missing, pictures and PDF covers, sort and search,
// the context menu and deletion, and broken files met on the way.
#include "BoxOperator.h"
#include "DeviceFixture.h"
#include "MemoryRoom.h"
#include "PngPictures.h"
#include "PreviewPictures.h"
#include "PrnTestFiles.h"
#include "ProcessStatus.h"
#include "ReadChange.h"
#include "RipTestImages.h"
#include "RowHold.h"
#include "StyleSheetScale.h"
#include "TiffFixtures.h"
#include "XListWidget.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>

#include <algorithm>

namespace {

class ThumbnailListTest : public DeviceFixture
{
protected:
    QString folder(const QString &name)
    {
        const QString path = appDir() + QLatin1Char('/') + name;
        QDir().mkpath(path);
        return path;
    }
    static void writePrn(const QString &path, uint32_t seed = 1)
    {
        const uint32_t w = 64, h = 32, planes = 4;
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(),
                                            tasks_test::qmrxFile(w, h, planes, 1,
                                                                 tasks_test::noise(w / 8 * h * planes, seed))));
    }
    static void writePicture(const QString &path, const char *format, QColor color = Qt::red)
    {
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(color);
        ASSERT_TRUE(image.save(path, format));
    }
    // Loads and waits for the end of the load.
    static void load(XListWidget &list, const QString &path, int mode)
    {
        QSignalSpy done(&list, &XListWidget::displayFinished);
        list.loadFolder(path, mode);
        ASSERT_TRUE(list.isLoading());
        ASSERT_TRUE(done.wait(20000));
        ASSERT_FALSE(list.isLoading());
    }
    static void reloadAndWait(XListWidget &list, const std::function<void()> &action)
    {
        QSignalSpy done(&list, &XListWidget::displayFinished);
        action();
        ASSERT_TRUE(done.wait(20000));
    }
    static QStringList texts(const XListWidget &list)
    {
        QStringList t;
        for (int row = 0; row < list.count(); ++row)
            t.append(list.item(row)->text());
        return t;
    }
    // What the item named tells of why its picture is refused, where the
    // pointer rests on it; empty for a picture listed as it is.
    static QString refusalShown(const XListWidget &list, const QString &name)
    {
        const int row = texts(list).indexOf(name);
        return row < 0 ? QStringLiteral("(not listed)") : list.item(row)->toolTip();
    }
    static QStringList paths(const XListWidget &list)
    {
        QStringList t;
        for (int row = 0; row < list.count(); ++row)
            t.append(list.item(row)->data(Qt::UserRole).toString());
        return t;
    }
    static void setModified(const QString &path, int secondsAgo)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime));
    }
};

} // namespace

TEST_F(ThumbnailListTest, PrintFilesGetPreviewsMadeOnceInTimeOrder)
{
    const QString dir = folder("prints");
    writePrn(dir + "/old.prn", 1);
    writePrn(dir + "/new.prt", 2);
    writePrn(dir + "/kept.prn", 3);
    // An existing preview is used as it is.
    writePicture(dir + "/kept.prn.bmp", "BMP", Qt::green);
    const QDateTime keptTime = QFileInfo(dir + "/kept.prn.bmp").lastModified();
    // A hostile header: no preview, no item, a log line; the scan goes on.
    ASSERT_TRUE(trelvo::test::writeFile((dir + "/broken.prn").toStdString(), std::string("qmrx\x40\0\0", 7)));
    setModified(dir + "/old.prn", 300);
    setModified(dir + "/kept.prn", 200);
    setModified(dir + "/new.prt", 100);
    setModified(dir + "/broken.prn", 400);

    XListWidget list;
    load(list, dir, 0);
    EXPECT_TRUE(QFileInfo::exists(dir + "/old.prn.bmp"));
    EXPECT_TRUE(QFileInfo::exists(dir + "/new.prt.bmp"));
    EXPECT_EQ(QFileInfo(dir + "/kept.prn.bmp").lastModified(), keptTime);
    // Newest first; the items stand for the print files.
    EXPECT_EQ(texts(list), (QStringList{"new.prt", "kept.prn", "old.prn"}));
    EXPECT_EQ(paths(list), (QStringList{dir + "/new.prt", dir + "/kept.prn", dir + "/old.prn"}));
    EXPECT_EQ(list.item(0)->textAlignment(), int(Qt::AlignHCenter | Qt::AlignBottom));
    EXPECT_EQ(list.item(0)->sizeHint(), QSize(200, 200));
    EXPECT_TRUE(log().contains("Failed to read image data : " + dir + "/broken.prn.bmp"));
    EXPECT_EQ(list.addedPaths().size(), 4);

    // The folder already shown is not loaded again; Refresh does.
    QSignalSpy done(&list, &XListWidget::displayFinished);
    list.loadFolder(dir, 0);
    EXPECT_FALSE(list.isLoading());
    reloadAndWait(list, [&] { list.onActionRefresh(); });
    EXPECT_EQ(list.count(), 3);

    // Name sort, then the same entry again: no second reload.
    reloadAndWait(list, [&] { list.onActionNameSort(); });
    EXPECT_EQ(texts(list), (QStringList{"kept.prn", "new.prt", "old.prn"}));
    done.clear();
    list.onActionNameSort();
    EXPECT_FALSE(list.isLoading());
    EXPECT_TRUE(done.isEmpty());

    // "Preview" makes the previews again.
    reloadAndWait(list, [&] { list.onActionPreview(); });
    EXPECT_NE(QFileInfo(dir + "/kept.prn.bmp").lastModified(), keptTime);
    EXPECT_EQ(list.count(), 3);
}

TEST_F(ThumbnailListTest, ManyPrintFilesShowTheSameThumbnailsColdAndWarm)
{
    // Previews made while the folder loads (many at once) give the same
    // thumbnails, in the same order, as previews read back from the folder.
    const QString dir = folder("many");
    QStringList newestFirst;
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("f%1.prn").arg(i, 2, 10, QLatin1Char('0'));
        writePrn(dir + '/' + name, uint32_t(i + 7));
        setModified(dir + '/' + name, 1000 - 10 * i);
        newestFirst.prepend(name);
    }
    const auto shown = [](const XListWidget &list) {
        QList<QImage> images;
        for (int row = 0; row < list.count(); ++row) {
            const QIcon icon = list.item(row)->icon();
            images.append(icon.pixmap(icon.availableSizes().value(0)).toImage());
        }
        return images;
    };
    XListWidget list;
    load(list, dir, 0);
    EXPECT_EQ(texts(list), newestFirst);
    const QList<QImage> cold = shown(list);
    for (const QString &name : newestFirst)
        EXPECT_TRUE(QFileInfo::exists(dir + '/' + name + ".bmp")) << name.toStdString();

    reloadAndWait(list, [&] { list.onActionRefresh(); });
    EXPECT_EQ(texts(list), newestFirst);
    const QList<QImage> warm = shown(list);
    ASSERT_EQ(cold.size(), 40);
    ASSERT_EQ(warm.size(), 40);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(newestFirst.at(i).toStdString());
        EXPECT_FALSE(cold.at(i).isNull());
        EXPECT_EQ(cold.at(i).format(), warm.at(i).format());
        EXPECT_TRUE(cold.at(i) == warm.at(i));
    }
}

TEST_F(ThumbnailListTest, SearchFiltersOnThePreviewPath)
{
    const QString dir = folder("findme");
    writePrn(dir + "/zzone.prn");
    writePrn(dir + "/other.prn");
    XListWidget list;
    load(list, dir, 0);
    ASSERT_EQ(list.count(), 2);
    reloadAndWait(list, [&] { list.onActionNameSort(); });

    const struct
    {
        const char *text;
        QStringList expected;
    } cases[] = {
        {"zz", {"zzone.prn"}},
        {"ZZ", {}}, // case matters
        {"findme", {"other.prn", "zzone.prn"}}, // the folder's name is part of the path
        {"", {"other.prn", "zzone.prn"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        reloadAndWait(list, [&] { list.setSearchText(QString::fromLatin1(c.text)); });
        QStringList shown = texts(list);
        shown.sort();
        EXPECT_EQ(shown, c.expected);
    }

    // A text handed in while a load runs is dropped.
    QSignalSpy done(&list, &XListWidget::displayFinished);
    list.setSearchText("zz");
    list.setSearchText("other");
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(list.searchText(), "zz");
}

TEST_F(ThumbnailListTest, PicturesAndPdfCovers)
{
    const QString dir = folder("pictures");
    writePicture(dir + "/Photo.PNG", "PNG");
    writePicture(dir + "/a.jpg", "JPG");
    writePicture(dir + "/scan.prn.bmp", "BMP");
    ASSERT_TRUE(trelvo::test::writeFile((dir + "/broken.tif").toStdString(), "not a picture"));
    // A picture whose suffix lies is read by its content.
    writePicture(dir + "/lying.bmp", "PNG");
    ASSERT_TRUE(riptest::writePdf((dir + "/doc.pdf").toStdString(), 72, 0, 1, 0, 0));
    ASSERT_TRUE(riptest::writePdf((dir + "/upper.PDF").toStdString(), 72, 1, 0, 0, 0));

    XListWidget list;
    load(list, dir, 1);
    const QString cover = dir + "/gswin_coverdoc.tif";
    ASSERT_TRUE(QFileInfo::exists(cover));
    EXPECT_FALSE(QFileInfo::exists(dir + "/gswin_coverupper.tif"));
    // A file that is no picture is listed with why.
    EXPECT_EQ(texts(list), (QStringList{"a", "broken", "doc", "lying", "Photo"}));
    EXPECT_EQ(refusalShown(list, "broken"),
              "The picture is refused: no picture of a kind the RIP takes (PNG, JPEG, BMP or TIFF)");
    EXPECT_EQ(paths(list).at(2), cover);
    EXPECT_TRUE(log().contains("Picture refused : " + dir + "/broken.tif"));

    // Next time the cover is an ordinary picture of the folder.
    const QDateTime rendered = QFileInfo(cover).lastModified();
    reloadAndWait(list, [&] { list.onActionRefresh(); });
    EXPECT_EQ(texts(list), (QStringList{"a", "broken", "doc", "lying", "Photo"}));
    EXPECT_EQ(QFileInfo(cover).lastModified(), rendered);
}

// Opening a folder in picture mode draws a cover beside each PDF within what
// a read for display may take: a PDF of a few hundred bytes stating a page
// of 200 x 200 inches (a cover of 1.6 GB at 100 dpi) gets none and is listed
// crossed with why, as a refused picture is (it was left out without a
// word), the log says why; the folder's other PDF gets its cover.
TEST_F(ThumbnailListTest, APdfPageLargerThanAReadForDisplayMayTakeGetsNoCover)
{
    const QString dir = folder("pages");
    ASSERT_TRUE(riptest::writePdf((dir + "/metres.pdf").toStdString(), 14400, 0, 1, 0, 0));
    ASSERT_TRUE(riptest::writePdf((dir + "/inch.pdf").toStdString(), 72, 1, 0, 0, 0));
    ASSERT_LT(QFileInfo(dir + "/metres.pdf").size(), 1024);
    XListWidget list;
    load(list, dir, 1);
    EXPECT_EQ(texts(list), (QStringList{"inch", "metres"}));
    EXPECT_EQ(paths(list).at(1), dir + "/metres.pdf");
    EXPECT_EQ(refusalShown(list, "metres"),
              "The picture is refused: PDF page of 14400 x 14400 points: at 100 dpi its raster of 20000 x 20000 "
              "pixels takes 1600000000 bytes, more than the 402653184 bytes a read for display may take");
    EXPECT_TRUE(QFileInfo::exists(dir + "/gswin_coverinch.tif"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/gswin_covermetres.tif"));
    EXPECT_TRUE(log().contains("getPDFCover:PDF page refused: PDF page of 14400 x 14400 points: at 100 dpi its "
                               "raster of 20000 x 20000 pixels takes 1600000000 bytes, more than the 402653184 "
                               "bytes a read for display may take"))
        << log().toStdString();
}

// A poster of 64 million pixels in one strip gets its thumbnail without the
// list holding it whole (256 MB decoded); one too large to preview (a BMP
// Qt decodes whole, 98 MB, beyond the 64 MiB a read for display may take
// here) is listed blank, as the engine reads it in rows; a small picture
// keeps the whole decode.
TEST_F(ThumbnailListTest, ALargePictureIsThumbnailedWithoutBeingHeldWhole)
{
    const trelvo::test::ScopedVariable display(MemoryRoom::displaySetting().variable, "64");
    const QString dir = folder("poster");
    writePicture(dir + "/small.png", "PNG", Qt::blue);
    // 6000 x 4100 pixels that Qt's BMP reader can only decode whole.
    ASSERT_TRUE(previewtest::writeBmp(dir + "/huge.bmp", previewtest::quadrantImage(60, 41, 1, 1), 11811, 11811,
                                      {6000, 4100}));
    ASSERT_TRUE(writeRgbStripTiff(dir + "/poster.tif", 8000, 8000, 8000, 8, PLANARCONFIG_CONTIG,
                                  [](uint32_t, uint8_t *row) {
                                      for (int x = 0; x < 8000; ++x) {
                                          row[3 * x] = x < 4000 ? 255 : 0; // red left, green right
                                          row[3 * x + 1] = x < 4000 ? 0 : 255;
                                      }
                                  }));
    XListWidget list;
    const long grownKB = peakGrowthKB([&] { load(list, dir, 1); });
    ASSERT_EQ(texts(list), (QStringList{"huge", "poster", "small"}));
    const auto thumbnail = [&](int row) {
        const QIcon icon = list.item(row)->icon();
        return icon.pixmap(icon.availableSizes().value(0)).toImage();
    };
    const QImage huge = thumbnail(0);
    EXPECT_EQ(huge.size(), QSize(200, 136));
    EXPECT_EQ(huge.pixel(100, 68), QColor(Qt::lightGray).rgb());
    EXPECT_EQ(refusalShown(list, "huge"), QString());
    const QImage poster = thumbnail(1);
    ASSERT_FALSE(poster.isNull());
    EXPECT_EQ(poster.pixel(poster.width() / 4, poster.height() / 2), qRgb(255, 0, 0));
    EXPECT_EQ(poster.pixel(poster.width() * 3 / 4, poster.height() / 2), qRgb(0, 255, 0));

    EXPECT_LT(grownKB, 64 * 1024);
}

// Posters saved as one LZW strip of more compressed bytes than a band may
// hold (a photograph hardly compresses: 81 MB for a 300-dpi A2, 161 MB for
// an A1) get their thumbnails, read from the files' own pages: the list
// allocates little of its own for them.
TEST_F(ThumbnailListTest, OneStripPostersAreThumbnailed)
{
    const QString dir = folder("posters");
    ASSERT_TRUE(previewtest::writePhotoStripTiff(dir + "/a2.tif", 4961, 7016, 300));
    ASSERT_TRUE(previewtest::writePhotoStripTiff(dir + "/a1.tif", 7016, 9933, 300));
    XListWidget list;
    const long allocatedKB = peakAnonGrowthKB([&] { load(list, dir, 1); });
    EXPECT_LT(allocatedKB, 32 * 1024);
    ASSERT_EQ(texts(list), (QStringList{"a1", "a2"}));
    for (int row = 0; row < list.count(); ++row) {
        SCOPED_TRACE(row);
        const QIcon icon = list.item(row)->icon();
        const QImage thumbnail = icon.pixmap(icon.availableSizes().value(0)).toImage();
        ASSERT_FALSE(thumbnail.isNull());
        EXPECT_EQ(thumbnail.height(), 200);
        EXPECT_TRUE(
            previewtest::sameColours(previewtest::quadrantsShown(thumbnail), previewtest::kQuadrantsInPlace, 24));
    }
}

// A picture whose file is cut short or written over with a small picture
// (as cp writes over it) while the list reads it is left out, as a picture
// that cannot be read, with a log line; the rest of the folder is listed,
// and a refresh lists the file as it is then. Whichever read the change
// meets: a 300-dpi A2 poster's one strip of 81 MB read from the file's
// pages, or a TIFF in strips that Qt's reader decodes whole.
TEST_F(ThumbnailListTest, APictureChangedWhileItIsReadIsLeftOutAndTheListGoesOn)
{
    const QString originals = folder("originals");
    ASSERT_TRUE(previewtest::writePhotoStripTiff(originals + "/a2.tif", 4961, 7016, 300));
    ASSERT_TRUE(previewtest::quadrantTiff(800, 800, PHOTOMETRIC_RGB).write(originals + "/strips.tif"));
    const QByteArray small = previewtest::quadrantTiffBytes(originals + "/replacement.tif", 60, 40);
    ASSERT_FALSE(small.isEmpty());
    const struct
    {
        const char *name;
        qint64 atRow;
    } reads[] = {{"a2", 3500}, {"strips", ReadHook::kDecode}};
    for (const auto &read : reads)
        for (const ReadChange::How how : {ReadChange::How::CutShort, ReadChange::How::CopiedOver}) {
            SCOPED_TRACE(read.name);
            SCOPED_TRACE(how == ReadChange::How::CutShort ? "cut short" : "copied over");
            const QString dir = folder(QStringLiteral("%1-%2").arg(read.name).arg(int(how)));
            const QString path = dir + "/" + read.name + ".tif";
            ASSERT_TRUE(QFile::copy(originals + "/" + read.name + ".tif", path));
            ASSERT_GT(QFileInfo(path).size(), ReadChange::kCutTo);
            writePicture(dir + "/other.png", "PNG", Qt::blue);
            XListWidget list;
            {
                const ReadChange change(path, read.atRow, how, small);
                load(list, dir, 1);
                EXPECT_TRUE(change.happened());
                EXPECT_GT(change.mappingsBefore(), 0);
            }
            EXPECT_EQ(texts(list), QStringList{"other"});
            EXPECT_EQ(log().count("Failed to read image data : " + path), 1) << log().toStdString();
            reloadAndWait(list, [&] { list.onActionRefresh(); });
            if (how == ReadChange::How::CopiedOver) {
                const int row = texts(list).indexOf(read.name);
                ASSERT_GE(row, 0) << texts(list).join(' ').toStdString();
                EXPECT_EQ(list.count(), 2);
                const QIcon icon = list.item(row)->icon();
                const QImage thumbnail = icon.pixmap(icon.availableSizes().value(0)).toImage();
                EXPECT_EQ(previewtest::quadrantsShown(thumbnail), previewtest::kQuadrantsInPlace);
            } else {
                // Cut short, its directory is gone: refused, with why.
                QStringList names{read.name, "other"};
                names.sort();
                EXPECT_EQ(texts(list), names);
                EXPECT_EQ(refusalShown(list, read.name).toStdString(), "The picture is refused: cannot open TIFF");
            }
        }
}

// A poster whose strip is damaged (zeros written into an LZW strip, its
// directory whole), in one strip or in many, cannot be decoded: it is left
// out as a picture that cannot be read, with a log line, not listed blank
// as one too large to preview.
TEST_F(ThumbnailListTest, APosterWhoseStripIsDamagedIsLeftOut)
{
    const QString dir = folder("damaged");
    ASSERT_TRUE(previewtest::writeDamagedPoster(dir + "/poster.tif", true));
    ASSERT_TRUE(previewtest::writeDamagedPoster(dir + "/strips.tif", false));
    writePicture(dir + "/other.png", "PNG", Qt::blue);
    XListWidget list;
    load(list, dir, 1);
    EXPECT_EQ(texts(list), QStringList{"other"});
    for (const char *name : {"/poster.tif", "/strips.tif"}) {
        EXPECT_EQ(log().count("Failed to read image data : " + dir + name), 1) << log().toStdString();
    }
}

// A picture whose strip would decode to far more than its pixels (a small
// file that states hundreds of samples a pixel) is listed refused without
// being decoded, however few pixels it has, as the RIP refuses it and in
// its words: 100 x 60 pixels of 65535 samples would decode to 393 MB, 1000
// x 1000 of 256 samples to 256 MB.
TEST_F(ThumbnailListTest, AHostilePictureIsListedRefusedWithoutBeingDecoded)
{
    const QString dir = folder("hostile");
    writePicture(dir + "/small.png", "PNG", Qt::blue);
    ASSERT_TRUE(previewtest::writeManySamplesTiff(dir + "/samples.tif", 100, 60, 65535));
    ASSERT_TRUE(previewtest::writeManySamplesTiff(dir + "/square.tif", 1000, 1000, 256));
    ASSERT_LT(QFileInfo(dir + "/samples.tif").size() + QFileInfo(dir + "/square.tif").size(), 64 * 1024);
    XListWidget list;
    const long grownKB = peakGrowthKB([&] { load(list, dir, 1); });
    EXPECT_LT(grownKB, 64 * 1024);
    EXPECT_EQ(texts(list), (QStringList{"samples", "small", "square"}));
    for (const char *name : {"samples", "square"}) {
        EXPECT_EQ(refusalShown(list, name), "The picture is refused: TIFF size out of range");
        EXPECT_EQ(log().count(QStringLiteral("Picture refused : %1/%2.tif (TIFF size out of range)").arg(dir, name)), 1)
            << log().toStdString();
    }
}

// Pictures are listed as the preview reads them, and held within its bound:
// a BMP stored top down with its rows in place, a banner of 2600 x 1 pixels
// (far longer than the 800 pixels a thumbnail is read at) as a row, a
// 16-bit RGB PNG with a see-through colour in its own colours; a GIF named
// as a PNG (35 bytes stating 1 x 1 round a screen of 4000 x 4000) and an ICO
// named as a BMP (a PNG of 4000 x 4000 inside) are listed refused, not
// decoded.
TEST_F(ThumbnailListTest, PicturesAreListedAsThePreviewReadsThem)
{
    const QString dir = folder("kinds");
    ASSERT_TRUE(previewtest::writeBmp(dir + "/topdown.bmp", previewtest::quadrantImage(60, 40, 1, 1), 11811, 11811,
                                      QSize(), true));
    ASSERT_TRUE(previewtest::quadrantImage(2600, 1, 1, 1).save(dir + "/banner.png", "PNG"));
    ASSERT_TRUE(pngtest::writeSeeThroughPng(dir + "/clear.png", 100, 60));
    ASSERT_TRUE(trelvo::test::writeFile((dir + "/gif.png").toStdString(),
                                        previewtest::gifOfScreen({4000, 4000}).toStdString()));
    const QString big = folder("elsewhere") + "/big.png";
    ASSERT_TRUE(pngtest::writeQuadrantPng(big, 4000, 4000, {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false}));
    QFile bigFile(big);
    ASSERT_TRUE(bigFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(trelvo::test::writeFile((dir + "/icon.bmp").toStdString(),
                                        previewtest::icoHolding(bigFile.readAll()).toStdString()));
    XListWidget list;
    const long grownKB = peakGrowthKB([&] { load(list, dir, 1); });
    EXPECT_LT(grownKB, 32 * 1024);
    EXPECT_EQ(texts(list).join(' ').toStdString(), "banner clear gif icon topdown");
    const auto thumbnail = [&](const QString &name) {
        const int row = texts(list).indexOf(name);
        const QIcon icon = row < 0 ? QIcon() : list.item(row)->icon();
        return icon.pixmap(icon.availableSizes().value(0)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage banner = thumbnail("banner");
    EXPECT_EQ(banner.size(), QSize(200, 1));
    if (!banner.isNull()) {
        EXPECT_EQ(banner.pixel(20, 0), previewtest::kQuadrants[2]);
        EXPECT_EQ(banner.pixel(180, 0), previewtest::kQuadrants[3]);
    }
    const QImage clear = thumbnail("clear");
    ASSERT_FALSE(clear.isNull());
    EXPECT_EQ(clear.pixel(clear.width() / 4, clear.height() / 2), pngtest::kOpaqueHalf);
    EXPECT_EQ(qAlpha(clear.pixel(clear.width() * 3 / 4, clear.height() / 2)), 0);
    const QImage topDown = thumbnail("topdown");
    EXPECT_FALSE(topDown.isNull());
    if (!topDown.isNull()) {
        EXPECT_EQ(previewtest::quadrantsShown(topDown), previewtest::kQuadrantsInPlace);
    }
    EXPECT_EQ(refusalShown(list, "gif"), "The picture is refused: a picture of the kind \"gif\", which the RIP does "
                                         "not take");
    EXPECT_EQ(refusalShown(list, "icon"), "The picture is refused: a picture of the kind \"ico\", which the RIP does "
                                          "not take");
    for (const char *name : {"gif.png", "icon.bmp"})
        EXPECT_EQ(log().count(QStringLiteral("Picture refused : ") + dir + "/" + name), 1) << name;
}

// A list that goes calls off the read it is making: a PNG of 6000 x 4000
// pixels read row by row, held at its row 500 as the list goes, reads
// hardly a row more (a row or two may pass before the list has said so).
TEST_F(ThumbnailListTest, AListThatGoesCallsOffItsRead)
{
    const QString dir = folder("going");
    const QString poster = dir + "/poster.png";
    ASSERT_TRUE(pngtest::writeQuadrantPng(poster, 6000, 4000, {"grey8", PNG_COLOR_TYPE_GRAY, 8, false}));
    const std::string held = QFile::encodeName(poster).toStdString();
    RowHold hold([&held](const std::string &path) { return path == held; }, 500);
    auto list = std::make_unique<XListWidget>();
    list->loadFolder(dir, 1);
    ASSERT_TRUE(trelvo::test::waitUntil([&] { return hold.reached(); }));
    hold.release();
    list.reset(); // waits for its scan
    EXPECT_LT(hold.rowsAfter(), 100);
}

// A large picture's thumbnail is scaled smoothly, not picked a pixel at a
// time: 7000 x 2400 pixels (read small) of columns one pixel wide, black
// and white by turns, show grey.
TEST_F(ThumbnailListTest, ALargePictureIsScaledSmoothly)
{
    const QString dir = folder("stripes");
    ASSERT_TRUE(writeRgbStripTiff(dir + "/stripes.tif", 7000, 2400, 2400, 8, PLANARCONFIG_CONTIG,
                                  [](uint32_t, uint8_t *row) {
                                      for (int x = 0; x < 7000; ++x)
                                          std::fill_n(row + 3 * x, 3, uint8_t(x % 2 ? 255 : 0));
                                  }));
    XListWidget list;
    load(list, dir, 1);
    ASSERT_EQ(list.count(), 1);
    const QIcon icon = list.item(0)->icon();
    const QImage thumbnail = icon.pixmap(icon.availableSizes().value(0)).toImage();
    ASSERT_EQ(thumbnail.width(), 200);
    for (int x = 0; x < thumbnail.width(); ++x) {
        SCOPED_TRACE(x);
        const int grey = qGreen(thumbnail.pixel(x, thumbnail.height() / 2));
        EXPECT_GT(grey, 64);
        EXPECT_LT(grey, 191);
    }
}

// A TIFF that states an orientation is thumbnailed as the file stores its
// rows, as the RIP prints them, whether it is decoded whole (60 x 30) or
// band by band (1000 x 500, beyond what the thumbnail samples).
TEST_F(ThumbnailListTest, ATiffIsThumbnailedAsStoredWhateverOrientationItStates)
{
    const QString dir = folder("turned");
    QStringList names;
    for (const QSize pixels : {QSize(60, 30), QSize(1000, 500)})
        for (int orientation = ORIENTATION_TOPLEFT; orientation <= ORIENTATION_LEFTBOT; ++orientation) {
            SeparatedTiff t = previewtest::quadrantTiff(pixels.width(), pixels.height(), PHOTOMETRIC_RGB);
            t.orientation = orientation;
            names.append(QStringLiteral("w%1-%2").arg(pixels.width(), 4, 10, QLatin1Char('0')).arg(orientation));
            ASSERT_TRUE(t.write(dir + "/" + names.last() + ".tif"));
        }
    XListWidget list;
    load(list, dir, 1);
    ASSERT_EQ(texts(list), names);
    for (int row = 0; row < list.count(); ++row) {
        SCOPED_TRACE(names.at(row).toStdString());
        const QIcon icon = list.item(row)->icon();
        const QImage thumbnail = icon.pixmap(icon.availableSizes().value(0)).toImage();
        EXPECT_EQ(thumbnail.size(), QSize(200, 100));
        EXPECT_EQ(previewtest::quadrantsShown(thumbnail), previewtest::kQuadrantsInPlace);
    }
}

TEST_F(ThumbnailListTest, ContextMenuFollowsTheSelection)
{
    const QString dir = folder("menu");
    writePrn(dir + "/a.prn");
    writePrn(dir + "/b.prn");
    XListWidget list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.setCutActionVisible(true);
    load(list, dir, 0);
    const QList<QAction *> actions = list.contextMenu()->actions();
    QStringList names;
    for (QAction *a : actions)
        names.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(names, (QStringList{"Print", "Delete", "Preview", "Refresh", "-", "Name Sort", "Time Sort",
                                  "Add Selected", "Delete Selected", "Vertical Cut", "Horizontal Cut"}));
    auto action = [&](const char *text) {
        for (QAction *a : actions)
            if (a->text() == QLatin1String(text))
                return a;
        return static_cast<QAction *>(nullptr);
    };

    const struct
    {
        const char *what;
        int selected;
        bool single;
        bool several;
    } cases[] = {{"none", 0, false, false}, {"one", 1, true, false}, {"two", 2, false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        list.clearSelection();
        for (int row = 0; row < c.selected; ++row)
            list.item(row)->setSelected(true);
        list.updateMenuState();
        EXPECT_EQ(action("Print")->isEnabled(), c.single);
        EXPECT_EQ(action("Delete")->isEnabled(), c.single);
        EXPECT_EQ(action("Vertical Cut")->isEnabled(), c.single);
        EXPECT_EQ(action("Horizontal Cut")->isEnabled(), c.single);
        EXPECT_EQ(action("Add Selected")->isEnabled(), c.several);
        EXPECT_EQ(action("Delete Selected")->isEnabled(), c.several);
        EXPECT_TRUE(action("Time Sort")->isChecked());
        EXPECT_TRUE(action("Vertical Cut")->isVisible());
        EXPECT_TRUE(action("Horizontal Cut")->isVisible());
    }
    list.setCutActionVisible(false);
    list.updateMenuState();
    EXPECT_FALSE(action("Vertical Cut")->isVisible());
    EXPECT_FALSE(action("Horizontal Cut")->isVisible());

    QSignalSpy added(&list, &XListWidget::sigActionAddSelected);
    action("Add Selected")->trigger();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added.first().at(0).toStringList().size(), 2);

    // The menu opens in mode 0 only.
    bool opened = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            opened = true;
            popup->close();
        }
    });
    closer.start(10);
    list.onCustomContextMenu(QPoint(1, 1));
    EXPECT_TRUE(opened);
    opened = false;
    reloadAndWait(list, [&] { list.setPreviewMode(1); });
    list.onCustomContextMenu(QPoint(1, 1));
    QTest::qWait(30);
    EXPECT_FALSE(opened);
}

TEST_F(ThumbnailListTest, DeleteAsksAndRemovesFileAndPreview)
{
    const QString dir = folder("delete");
    for (const char *name : {"a", "b", "c"})
        writePrn(dir + "/" + name + ".prn");
    XListWidget list;
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    load(list, dir, 0);
    list.onActionNameSort();
    ASSERT_TRUE(waitUntil([&] { return !list.isLoading(); }));
    ASSERT_EQ(texts(list), (QStringList{"a.prn", "b.prn", "c.prn"}));

    // "No" keeps everything.
    Operator no([](TLDialog *box) { click(box, "btn_cancel"); });
    no.arm();
    list.setCurrentRow(0);
    list.onActionDel();
    EXPECT_EQ(no.messageSeen, "Are you sure to del?");
    EXPECT_TRUE(QFileInfo::exists(dir + "/a.prn"));

    // "Yes" removes the file and its preview and reloads.
    Operator yes([](TLDialog *box) { click(box, "btn_ok"); });
    yes.arm();
    reloadAndWait(list, [&] {
        list.setCurrentRow(0);
        list.onActionDel();
    });
    EXPECT_FALSE(QFileInfo::exists(dir + "/a.prn"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/a.prn.bmp"));
    EXPECT_EQ(texts(list), (QStringList{"b.prn", "c.prn"}));

    // A file that cannot be removed is logged; the others still go.
    QFile::remove(dir + "/b.prn");
    QDir().mkpath(dir + "/b.prn/inside");
    list.selectAll();
    Operator yesAll([](TLDialog *box) { click(box, "btn_ok"); });
    yesAll.arm();
    reloadAndWait(list, [&] { list.onActionDeleteSelected(); });
    EXPECT_TRUE(log().contains("remove error:"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/c.prn"));
    EXPECT_FALSE(QFileInfo::exists(dir + "/b.prn.bmp"));
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ThumbnailListTest, SizesFollowTheWindow)
{
    XListWidget list;
    EXPECT_EQ(list.sizeHint(), QSize(200, 200));
    list.setPuctureSize(QSize(300, 300));
    const int side = static_cast<int>(200 - 40 * uiScaleFactor());
    EXPECT_EQ(list.iconSize(), QSize(side, side));
    list.setPuctureSize(QSize(50, 60));
    EXPECT_EQ(list.iconSize(), QSize(50, 60));

    const QString dir = folder("sizes");
    writePrn(dir + "/a.prn");
    load(list, dir, 0);
    list.setItemWidth(120);
    list.setItemHeight(140);
    EXPECT_EQ(list.item(0)->sizeHint(), QSize(120, 140));
    EXPECT_EQ(list.property("itemWidth").toInt(), 120);
}

TEST_F(ThumbnailListTest, ShowFolderReadsTheShownFolderAgainInItsModeAndSearch)
{
    const QString dir = folder("again");
    writePrn(dir + "/keep.prn");
    writePrn(dir + "/other.prn");
    writePicture(dir + "/photo.png", "PNG");
    XListWidget list;
    load(list, dir, 0);
    ASSERT_EQ(list.count(), 2);

    const struct
    {
        const char *what;
        int mode;
        const char *search;
        QStringList shown;
    } rows[] = {
        {"the same folder and mode", 0, "", {"keep.prn", "late.prn", "other.prn"}},
        {"a search text", 0, "keep", {"keep.prn"}},
        {"pictures", 1, "", {"photo"}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        writePrn(dir + "/late.prn"); // come since the last look: the folder is read again
        reloadAndWait(list, [&] { list.showFolder(dir, r.mode, QString::fromLatin1(r.search)); });
        QFile::remove(dir + "/late.prn");
        QFile::remove(dir + "/late.prn.bmp");
        QStringList shown = texts(list);
        shown.sort();
        EXPECT_EQ(shown, r.shown);
        EXPECT_EQ(list.previewMode(), r.mode);
        EXPECT_EQ(list.searchText(), r.search);
    }

    // Nothing while a load runs, nor for no folder.
    QSignalSpy done(&list, &XListWidget::displayFinished);
    list.showFolder(dir, 0, QString());
    list.showFolder(dir, 1, "x");
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(list.previewMode(), 0);
    list.showFolder(QString(), 1, QString());
    EXPECT_FALSE(list.isLoading());
    EXPECT_EQ(list.currentFolder(), dir);
}
