// The page export: its checks and codes, the strips and progress, the
// file's tags, RGB pixels, CMYK pixels with the separations of separated
// images put back, and the canvas as it was afterwards.
#include "TestSupport.h"
#include "CanvasFixture.h"

#include "CmykSource.h"
#include "ColourProfiles.h"
#include "ContentRootItem.h"
#include "ExportSettings.h"
#include "RgbProfile.h"
#include "TiffFixtures.h"
#include "ZoomGraphicsView.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QSignalSpy>
#include <QUndoStack>
#include <lcms2.h>

namespace {

ExportSettings settings(int colorMode, double dpi, int region = 1)
{
    ExportSettings s;
    s.colorMode = colorMode;
    s.dpi = dpi;
    s.region = region;
    return s;
}

class Export : public CanvasFixture
{
protected:
    void TearDown() override
    {
        RgbProfile::resetInputProfile();
        resetOutputCmykProfile();
        CanvasFixture::TearDown();
    }
    QString out(const char *name = "page.tif") const { return QString::fromStdString(m_dir->file(name)); }
    // A separated file on the page, selected, at (0, 0) unless given.
    ImageItem *addSeparated(SeparatedTiff &tiff, const char *name, QPointF at = QPointF())
    {
        EXPECT_TRUE(tiff.write(out(name)));
        addPictures({out(name)});
        ImageItem *image = m_canvas->currentSelectedImage();
        EXPECT_TRUE(image && image->hasCmyk()) << name;
        if (image)
            image->setPos(at);
        return image;
    }
    // The formula instead of the profiles: a CMYK profile cannot read RGB.
    void useFormula()
    {
        const QString path = out("cmyk-as-input.icc");
        trelvo::test::writeFile(path.toStdString(), swappedCmykProfile().toStdString());
        ASSERT_TRUE(RgbProfile::setInputProfile(path));
    }
    // The file's fingerprint is the one taken before; its size shows when not.
    static void expectFingerprint(const QString &path, uint64_t expected)
    {
        const std::string bytes = trelvo::test::readFile(path.toStdString());
        EXPECT_EQ(trelvo::test::fingerprint(bytes), expected) << bytes.size() << " bytes";
    }
    // A picture at dotsPerMeter whose pixel (x, y) is f(x, y), saved as name.
    template<typename F>
    bool savePicture(const char *name, int w, int h, QImage::Format format, int dotsPerMeter, F f)
    {
        QImage picture(w, h, format);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                picture.setPixel(x, y, f(x, y));
        picture.setDotsPerMeterX(dotsPerMeter);
        picture.setDotsPerMeterY(dotsPerMeter);
        return picture.save(out(name));
    }
    // A transparent picture at dotsPerMeter with an ellipse of colour inset
    // by inset pixels, saved as name.
    bool saveEllipse(const char *name, int w, int h, int dotsPerMeter, const QColor &colour, int inset)
    {
        QImage ellipse(w, h, QImage::Format_ARGB32);
        ellipse.fill(Qt::transparent);
        {
            QPainter p(&ellipse);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(colour);
            p.drawEllipse(ellipse.rect().adjusted(inset, inset, -inset, -inset));
        }
        ellipse.setDotsPerMeterX(dotsPerMeter);
        ellipse.setDotsPerMeterY(dotsPerMeter);
        return ellipse.save(out(name));
    }
    TiffContent exportPage(const ExportSettings &s, const char *name = "page.tif")
    {
        EXPECT_EQ(m_canvas->exportAsTIFF(out(name), s, false), RipCanvas::NoError);
        return readTiff(out(name));
    }
    // A 1 px per mm separated image, channels filled by f(x, y, c).
    template<typename F>
    static SeparatedTiff separated(int w, int h, int channels, F f)
    {
        SeparatedTiff t;
        t.width = w;
        t.height = h;
        t.channels = channels;
        t.xres = t.yres = 25.4f;
        t.unit = RESUNIT_INCH;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < channels; ++c)
                    t.at(x, y, c) = uint8_t(f(x, y, c));
        return t;
    }
    QStringList leftovers() const
    {
        return QDir(QString::fromStdString(m_dir->path())).entryList(QDir::Files | QDir::Hidden);
    }
};

} // namespace

TEST_F(Export, RgbHasFullAlphaOnTheItemsAndNoneElsewhere)
{
    m_canvas->setCanvasSize(40, 20);
    ImageItem *image = addImage(10, 5);
    image->setPos(4, 6);
    const TiffContent t = exportPage(settings(0, 25.4));
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.width, 40u);
    EXPECT_EQ(t.height, 20u);
    EXPECT_EQ(t.samplesPerPixel, 4);
    EXPECT_EQ(t.photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(t.extraSamples, std::vector<uint16_t>{EXTRASAMPLE_UNASSALPHA});
    EXPECT_EQ(t.bits, 8);
    EXPECT_EQ(t.compression, COMPRESSION_NONE);
    EXPECT_EQ(t.planar, PLANARCONFIG_CONTIG);
    EXPECT_EQ(t.sampleFormat, SAMPLEFORMAT_UINT);
    EXPECT_EQ(t.rowsPerStrip, 64u);
    EXPECT_EQ(t.resolutionUnit, RESUNIT_INCH);
    EXPECT_FLOAT_EQ(t.xres, 25.4f);
    EXPECT_FLOAT_EQ(t.yres, 25.4f);
    EXPECT_TRUE(t.icc.isEmpty());
    EXPECT_FALSE(t.hasInkNames);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const uint8_t *p = t.pixel(x, y);
            const bool inside = x >= 4 && x < 14 && y >= 6 && y < 11;
            SCOPED_TRACE(testing::Message() << x << "," << y);
            if (inside) {
                EXPECT_EQ(p[3], 255);
                EXPECT_EQ(p[0], 200); // the fixture's colour (200, 40, 40)
                EXPECT_EQ(p[1], 40);
            } else {
                EXPECT_EQ(std::vector<uint8_t>(p, p + 4), std::vector<uint8_t>(4, 0));
            }
        }
    }
}

TEST_F(Export, AnA4PageIsWrittenInStripsWithProgressToAHundred)
{
    addImage(20, 20);
    QSignalSpy progress(m_canvas.get(), &RipCanvas::exportProgress);
    QSignalSpy finished(m_canvas.get(), &RipCanvas::exportFinished);
    QSignalSpy errors(m_canvas.get(), &RipCanvas::errorOccurred);
    const TiffContent t = exportPage(settings(0, 300));
    EXPECT_EQ(t.width, 2481u); // ceil(210 / 25.4 x 300)
    EXPECT_EQ(t.height, 3508u);
    EXPECT_EQ(t.strips, 55u);
    ASSERT_EQ(progress.size(), 55);
    // floor(64 n / 3508 x 100) for strips 1, 2, 3, 54 and 55.
    EXPECT_EQ(progress.at(0).at(0).toInt(), 1);
    EXPECT_EQ(progress.at(1).at(0).toInt(), 3);
    EXPECT_EQ(progress.at(2).at(0).toInt(), 5);
    EXPECT_EQ(progress.at(53).at(0).toInt(), 98);
    EXPECT_EQ(progress.at(54).at(0).toInt(), 100);
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).at(0).toString(), out());
    EXPECT_EQ(finished.at(0).at(1).value<RipCanvas::ErrorCode>(), RipCanvas::NoError);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(m_canvas->lastExportPath(), out());
    EXPECT_FALSE(m_canvas->isExporting());
}

TEST_F(Export, AnImageTheStripsHavePassedIsNotRenderedAgain)
{
    // The page is rendered in bands of rows; an image above the last band
    // must not get its export copy back there, or a tall page of many
    // images holds all of them at once.
    ImageItem *top = addImage(20, 20);
    top->setPos(10, 10);
    ImageItem *bottom = addImage(20, 20);
    bottom->setPos(10, 260);
    // The top image ends at row 354; from 20 % on the strips are past it.
    int topHeldAfter = 0;
    QObject::connect(m_canvas.get(), &RipCanvas::exportProgress, [&](int percent) {
        if (percent >= 20 && !top->highResPixmap().isNull())
            ++topHeldAfter;
    });
    const TiffContent t = exportPage(settings(0, 300));
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(topHeldAfter, 0);
    // Both are in the file.
    EXPECT_EQ(t.pixel(236, 236)[3], 255);  // 20 mm in at 300 dpi
    EXPECT_EQ(t.pixel(236, 3189)[3], 255); // 270 mm down
}

TEST_F(Export, SizesAreCheckedBeforeAnythingIsTouched)
{
    struct Row
    {
        const char *what;
        double pageW, pageH;
        bool addItem;
        QPointF itemAt;
        ExportSettings s;
        RipCanvas::ErrorCode code;
    };
    auto with = [](double dpi, double w, double h, int region = 1, int colour = 0) {
        ExportSettings s = settings(colour, dpi, region);
        s.widthMM = w;
        s.heightMM = h;
        return s;
    };
    const Row rows[] = {
        {"2540 mm at 300 dpi is 30000 pixels", 100, 100, true, {}, with(300, 2540, 0.2), RipCanvas::NoError},
        {"2541 mm is one too many", 100, 100, true, {}, with(300, 2541, 0.2), RipCanvas::ExportTooLarge},
        {"a bed of 2500 mm at 720 dpi", 2500, 1250, true, {}, with(720, 0, 0), RipCanvas::ExportTooLarge},
        {"an empty page", 100, 100, false, {}, with(300, 0, 0), RipCanvas::ExportNothingToExport},
        {"items off the page, content bounds", 100, 100, true, {150, 150}, with(300, 0, 0, 0),
         RipCanvas::ExportNothingToExport},
        {"items off the page, whole page", 10, 10, true, {150, 150}, with(25.4, 0, 0, 1), RipCanvas::NoError},
        {"a resolution that gives no pixel", 100, 100, true, {}, with(-1, 0.0001, 0.0001), RipCanvas::NoError},
        {"a huge resolution", 100, 100, true, {}, with(1e300, 0, 0), RipCanvas::ExportTooLarge},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        m_canvas->clearScene();
        m_canvas->setCanvasSize(r.pageW, r.pageH);
        if (r.addItem)
            addImage(5, 5)->setPos(r.itemAt);
        const QTransform zoom = m_canvas->contentRoot()->transform();
        QSignalSpy errors(m_canvas.get(), &RipCanvas::errorOccurred);
        QSignalSpy finished(m_canvas.get(), &RipCanvas::exportFinished);
        QFile::remove(out());
        EXPECT_EQ(m_canvas->exportAsTIFF(out(), r.s, false), r.code);
        EXPECT_EQ(QFile::exists(out()), r.code == RipCanvas::NoError);
        EXPECT_EQ(finished.size(), r.code == RipCanvas::NoError ? 1 : 0);
        ASSERT_EQ(errors.size(), r.code == RipCanvas::NoError ? 0 : 1);
        if (!errors.isEmpty()) {
            EXPECT_EQ(errors.at(0).at(0).value<RipCanvas::ErrorCode>(), r.code);
        }
        EXPECT_EQ(m_canvas->contentRoot()->transform(), zoom);
    }
}

TEST_F(Export, AFileBeyondWhatAClassicTiffHoldsIsRefusedAtTheStart)
{
    // 30000 x 30000 pixels with one spot channel: 4.5 GB of samples.
    SeparatedTiff t = separated(2, 2, 5, [](int, int, int) { return 0; });
    addSeparated(t, "spot.tif");
    ExportSettings s = settings(1, 300);
    s.widthMM = s.heightMM = 2540;
    QSignalSpy errors(m_canvas.get(), &RipCanvas::errorOccurred);
    EXPECT_EQ(m_canvas->exportAsTIFF(out(), s, false), RipCanvas::ExportTooLarge);
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(QFile::exists(out()));
    EXPECT_FALSE(m_canvas->isExporting());
}

TEST_F(Export, AnAsynchronousExportCanBeCancelledAndLeavesTheOldFileAlone)
{
    addImage(50, 50);
    trelvo::test::writeFile(out().toStdString(), "the file from before");
    QSignalSpy finished(m_canvas.get(), &RipCanvas::exportFinished);
    QSignalSpy errors(m_canvas.get(), &RipCanvas::errorOccurred);
    QSignalSpy progress(m_canvas.get(), &RipCanvas::exportProgress);
    ASSERT_EQ(m_canvas->exportAsTIFF(out(), settings(1, 300), true), RipCanvas::NoError);
    EXPECT_TRUE(m_canvas->isExporting());
    // A second start while it runs is refused and changes nothing.
    EXPECT_EQ(m_canvas->exportAsTIFF(out("other.tif"), settings(0, 300), true), RipCanvas::ExportInProgress);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.at(0).at(0).value<RipCanvas::ErrorCode>(), RipCanvas::ExportInProgress);
    ASSERT_TRUE(trelvo::test::waitUntil([&] {
        QCoreApplication::processEvents();
        return progress.size() >= 2;
    }));
    m_canvas->cancelExport();
    ASSERT_TRUE(trelvo::test::waitUntil([&] {
        QCoreApplication::processEvents();
        return !m_canvas->isExporting();
    }));
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).at(1).value<RipCanvas::ErrorCode>(), RipCanvas::ExportCancelled);
    EXPECT_EQ(errors.size(), 1); // a cancel is no error
    EXPECT_EQ(trelvo::test::readFile(out().toStdString()), "the file from before");
    EXPECT_EQ(leftovers().filter(".tif"), QStringList{"page.tif"}); // no temporary file either
    EXPECT_EQ(m_canvas->lastExportSettings().colorMode, 1);
}

TEST_F(Export, ClearingOrDestroyingTheCanvasEndsARunningExport)
{
    addImage(50, 50);
    QSignalSpy finished(m_canvas.get(), &RipCanvas::exportFinished);
    ASSERT_EQ(m_canvas->exportAsTIFF(out(), settings(0, 300), true), RipCanvas::NoError);
    QCoreApplication::processEvents();
    m_canvas->clearScene();
    EXPECT_FALSE(m_canvas->isExporting());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(finished.at(0).at(1).value<RipCanvas::ErrorCode>(), RipCanvas::ExportCancelled);
    settle();
    EXPECT_EQ(finished.size(), 1);

    addImage(50, 50);
    ASSERT_EQ(m_canvas->exportAsTIFF(out(), settings(1, 300), true), RipCanvas::NoError);
    QCoreApplication::processEvents();
    m_canvas.reset();
    settle();
    EXPECT_FALSE(QFile::exists(out()));
    EXPECT_TRUE(leftovers().filter(".tif").isEmpty());
}

TEST_F(Export, TheCanvasIsAsItWasAfterwards)
{
    ImageItem *a = addImage(10, 10);
    ImageItem *b = addImage(10, 10);
    TextItem *text = addText();
    select({a, text});
    m_canvas->setOutlinePreview(true);
    m_canvas->zoomIn();
    const QTransform zoom = m_canvas->contentRoot()->transform();
    ExportSettings s = settings(1, 50);
    s.outline = true;
    s.outlineColor = Qt::red;
    const TiffContent t = exportPage(s);
    // An outline export is RGB whatever the colour mode says.
    EXPECT_EQ(t.photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(t.samplesPerPixel, 4);
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(b->isSelected());
    EXPECT_TRUE(text->isSelected());
    EXPECT_EQ(m_canvas->contentRoot()->transform(), zoom);
    EXPECT_TRUE(a->isOutline());
    EXPECT_TRUE(m_canvas->outlinePreview());
    EXPECT_FALSE(m_canvas->scene()->property("exporting").toBool());
    EXPECT_EQ(a->targetExportDpi(), 0);
    EXPECT_TRUE(m_canvas->view()->updatesEnabled());
    EXPECT_EQ(m_canvas->lastExportSettings().outlineColor, QColor(Qt::red));
}

TEST_F(Export, ACmykPageWithoutSeparatedImagesCarriesTheOutputProfile)
{
    m_canvas->setCanvasSize(10, 10);
    addImage(5, 5);
    const TiffContent t = exportPage(settings(1, 25.4));
    EXPECT_EQ(t.photometric, PHOTOMETRIC_SEPARATED);
    EXPECT_EQ(t.samplesPerPixel, 4);
    EXPECT_TRUE(t.extraSamples.empty());
    EXPECT_FALSE(t.hasInkNames);
    EXPECT_TRUE(t.photoshop.isEmpty());
    EXPECT_EQ(t.icc, savedProfile(currentOutputCmykProfile()));
    // Uncovered paper is laid over white: no ink.
    const uint8_t *paper = t.pixel(9, 9);
    EXPECT_LE(std::max({paper[0], paper[1], paper[2], paper[3]}), 2);
}

TEST_F(Export, WithoutATransformRgbBecomesCmykByTheFormula)
{
    useFormula();
    m_canvas->setCanvasSize(10, 10);
    addImage(5, 5); // (200, 40, 40)
    const TiffContent t = exportPage(settings(1, 25.4));
    // m = 200: black 55, cyan 0, magenta and yellow floor(255 x 160 / 200).
    EXPECT_EQ(std::vector<uint8_t>(t.pixel(2, 2), t.pixel(2, 2) + 4), (std::vector<uint8_t>{0, 204, 204, 55}));
    EXPECT_EQ(std::vector<uint8_t>(t.pixel(8, 8), t.pixel(8, 8) + 4), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(Export, ASixChannelFileKeepsItsSeparationsTagsAndSamples)
{
    SeparatedTiff tiff = separated(6, 4, 6, [](int x, int y, int c) { return 10 * c + 3 * x + 40 * y + 1; });
    tiff.extraSamples = {0, 0};
    tiff.inkNames = nulJoined({"Cyan", "Magenta", "Yellow", "Black", "Gold", "Silver"});
    tiff.icc = swappedCmykProfile();
    tiff.photoshop = photoshopDisplayInfo({{0, {65535, 50000, 0, 0}}, {0, {40000, 40000, 40000, 0}}});
    ImageItem *image = addSeparated(tiff, "sep.tif");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->cmykSource()->spotColors.size(), 2);

    const TiffContent t = exportPage(settings(1, 0, 0));
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(t.width, 6u);
    EXPECT_EQ(t.height, 4u);
    EXPECT_EQ(t.samplesPerPixel, 6);
    EXPECT_EQ(t.photometric, PHOTOMETRIC_SEPARATED);
    EXPECT_EQ(t.extraSamples, (std::vector<uint16_t>{0, 0}));
    EXPECT_EQ(t.inkNames, tiff.inkNames);
    EXPECT_EQ(t.icc, tiff.icc);
    EXPECT_EQ(t.photoshop, tiff.photoshop);
    EXPECT_FLOAT_EQ(t.xres, 25.4f);
    EXPECT_EQ(t.pixels, tiff.samples);
}

TEST_F(Export, PutBackFollowsCropRotationAndMirror)
{
    // Cyan 1..6 over a 3 x 2 image, rows from the top; the spot channel 10
    // times that. Expected layouts worked out by hand.
    const int cyan[2][3] = {{1, 2, 3}, {4, 5, 6}};
    struct Row
    {
        const char *what;
        void (*change)(ImageItem *);
        int w, h;
        std::vector<int> expected; // cyan by output row
    };
    const Row rows[] = {
        {"as is", [](ImageItem *) {}, 3, 2, {1, 2, 3, 4, 5, 6}},
        {"turned clockwise", [](ImageItem *i) { i->setRotationAngle(90); }, 2, 3, {4, 1, 5, 2, 6, 3}},
        {"mirrored left to right", [](ImageItem *i) { i->setMirrorHorizontal(true); }, 3, 2, {3, 2, 1, 6, 5, 4}},
        {"mirrored top to bottom", [](ImageItem *i) { i->setMirrorVertical(true); }, 3, 2, {4, 5, 6, 1, 2, 3}},
        {"right two columns", [](ImageItem *i) { i->setCropResult(QRectF(1, 0, 2, 2), 2, 2); }, 2, 2, {2, 3, 5, 6}},
        {"cropped and turned",
         [](ImageItem *i) {
             i->setCropResult(QRectF(1, 0, 2, 2), 2, 2);
             i->setRotationAngle(-90);
         },
         2, 2, {3, 6, 2, 5}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        m_canvas->clearScene();
        SeparatedTiff tiff =
            separated(3, 2, 5, [&](int x, int y, int c) { return c == 0 ? cyan[y][x] : c == 4 ? 10 * cyan[y][x] : 0; });
        ImageItem *image = addSeparated(tiff, "grid.tif");
        ASSERT_TRUE(image);
        r.change(image);
        // Its footprint on whole millimetres: one output pixel per source pixel.
        image->setPos(image->pos() - image->mapRectToParent(image->boundingRect()).topLeft());
        const TiffContent t = exportPage(settings(1, 25.4, 0));
        ASSERT_EQ(int(t.width), r.w);
        ASSERT_EQ(int(t.height), r.h);
        ASSERT_EQ(t.samplesPerPixel, 5);
        std::vector<int> got, spots;
        for (int y = 0; y < r.h; ++y) {
            for (int x = 0; x < r.w; ++x) {
                got.push_back(t.pixel(x, y)[0]);
                spots.push_back(t.pixel(x, y)[4]);
            }
        }
        EXPECT_EQ(got, r.expected);
        std::vector<int> expectedSpots;
        for (int v : r.expected)
            expectedSpots.push_back(10 * v);
        EXPECT_EQ(spots, expectedSpots);
    }
}

TEST_F(Export, WhatIsPaintedAboveASeparatedImageMixesInByItsCoverage)
{
    useFormula();
    m_canvas->setCanvasSize(8, 4);
    SeparatedTiff tiff = separated(8, 4, 5, [](int, int, int c) { return c == 4 ? 200 : 0; });
    tiff.icc = rgbProfileBytes(); // the preview takes the formula: red 255 where no ink is
    addSeparated(tiff, "under.tif");
    // Black at half coverage over the left half, opaque black over the right.
    addPictures({writeImage("half.png", 4, 4, 25.4, QColor(0, 0, 0, 128))});
    m_canvas->currentSelectedImage()->setPos(0, 0);
    addPictures({writeImage("full.png", 4, 4, 25.4, QColor(0, 0, 0))});
    m_canvas->currentSelectedImage()->setPos(4, 0);
    const TiffContent t = exportPage(settings(1, 25.4));
    ASSERT_EQ(t.samplesPerPixel, 5);
    // Left: the render's red is 255 under 50 % black, 127, the largest of
    // the three: black 128 and cyan 0 by the formula. Mixed with the source
    // (no ink, spot 200) at o = 128: cyan 0, black (0 x 127 + 128 x 128 +
    // 127) / 255 = 64, spot (200 x 127 + 0 x 128 + 127) / 255 = 100.
    const uint8_t *left = t.pixel(1, 1);
    EXPECT_EQ(left[0], 0);
    EXPECT_EQ(left[3], 64);
    EXPECT_EQ(left[4], 100);
    // Right: opaque, the converted colour stays and the spot is gone.
    EXPECT_EQ(std::vector<uint8_t>(t.pixel(6, 2), t.pixel(6, 2) + 5), (std::vector<uint8_t>{0, 0, 0, 255, 0}));
}

TEST_F(Export, HalfTransparentTextOverASeparatedImage)
{
    m_canvas->setCanvasSize(40, 20);
    SeparatedTiff tiff = separated(40, 20, 5, [](int, int, int c) { return c == 4 ? 250 : 30; });
    addSeparated(tiff, "under.tif");
    m_canvas->addText(QStringLiteral("MMMM"), QStringLiteral("DejaVu Sans"), 40, QColor(0, 0, 0, 128), true, false);
    m_canvas->scene()->selectedItems().first()->setPos(0, 0);
    const TiffContent t = exportPage(settings(1, 25.4));
    int kept = 0, mixed = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 40; ++x) {
            const uint8_t spot = t.pixel(x, y)[4];
            EXPECT_LE(spot, 250);
            if (spot == 250)
                ++kept;
            else if (spot > 0)
                ++mixed; // about half of the spot where the text covers
        }
    }
    EXPECT_GT(kept, 100);
    EXPECT_GT(mixed, 20);
}

TEST_F(Export, StackingDecidesWhoseColoursShow)
{
    // Two opaque pictures: a separated one and an RGB one, overlapping.
    for (bool separatedOnTop : {true, false}) {
        SCOPED_TRACE(separatedOnTop ? "separated on top" : "RGB on top");
        m_canvas->clearScene();
        m_canvas->setCanvasSize(10, 10);
        SeparatedTiff tiff = separated(10, 10, 5, [](int, int, int c) { return c == 4 ? 77 : 11; });
        ImageItem *sep = addSeparated(tiff, "sep.tif");
        addPictures({writeImage("rgb.png", 10, 10, 25.4, QColor(0, 255, 0))});
        ImageItem *rgb = m_canvas->currentSelectedImage();
        rgb->setPos(0, 0);
        (separatedOnTop ? sep : rgb)->setZValue(5);
        const TiffContent t = exportPage(settings(1, 25.4));
        const std::vector<uint8_t> centre(t.pixel(5, 5), t.pixel(5, 5) + 5);
        if (separatedOnTop) {
            EXPECT_EQ(centre, (std::vector<uint8_t>{11, 11, 11, 11, 77}));
        } else {
            EXPECT_EQ(centre[4], 0);
        }
    }
}

TEST_F(Export, GroupedSeparatedImagesKeepTheirSeparations)
{
    m_canvas->setCanvasSize(10, 10);
    SeparatedTiff tiff = separated(4, 4, 6, [](int x, int, int c) { return 20 * c + x + 1; });
    ImageItem *sep = addSeparated(tiff, "sep.tif");
    TextItem *text = addText(QStringLiteral("."));
    text->setPos(8, 8);
    select({sep, text});
    m_canvas->groupSelected();
    const TiffContent t = exportPage(settings(1, 25.4));
    ASSERT_EQ(t.samplesPerPixel, 6);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(std::vector<uint8_t>(t.pixel(x, 1), t.pixel(x, 1) + 6),
                  (std::vector<uint8_t>{uint8_t(x + 1), uint8_t(x + 21), uint8_t(x + 41), uint8_t(x + 61),
                                        uint8_t(x + 81), uint8_t(x + 101)}));
}

TEST_F(Export, SpotChannelsAreCountedOverTheImagesAndNamedOncePerChannel)
{
    m_canvas->setCanvasSize(20, 4);
    SeparatedTiff one = separated(4, 4, 5, [](int, int, int c) { return c == 4 ? 90 : 0; });
    one.inkNames = nulJoined({"C", "M", "Y", "K", "Gold"});
    one.icc = swappedCmykProfile();
    SeparatedTiff three = separated(4, 4, 7, [](int, int, int c) { return c >= 4 ? 10 * c : 0; });
    three.inkNames = nulJoined({"C", "M", "Y", "K", "Red", "Green", "Blue"});
    three.icc = rgbProfileBytes();
    addSeparated(one, "one.tif", QPointF(0, 0));
    addSeparated(three, "three.tif", QPointF(10, 0));
    const TiffContent t = exportPage(settings(1, 25.4));
    ASSERT_EQ(t.samplesPerPixel, 7);
    EXPECT_EQ(t.extraSamples, (std::vector<uint16_t>{0, 0, 0}));
    // Four names collected for three spot channels: exactly one name for
    // each channel written.
    EXPECT_EQ(t.inkNames, nulJoined({"Cyan", "Magenta", "Yellow", "Black", "Gold", "Red", "Green"}));
    // Two images with different profiles: neither is named the file's.
    EXPECT_TRUE(t.icc.isEmpty());
    // The single spot goes to the first spot channel; the others stay empty.
    EXPECT_EQ(std::vector<uint8_t>(t.pixel(1, 1) + 4, t.pixel(1, 1) + 7), (std::vector<uint8_t>{90, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(t.pixel(11, 1) + 4, t.pixel(11, 1) + 7), (std::vector<uint8_t>{40, 50, 60}));
}

TEST_F(Export, GroupedImagesRenderAtTheExportResolution)
{
    // A one-pixel checker at 600 dpi that the screen copy cannot hold.
    QImage checker(600, 600, QImage::Format_RGB32);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 600; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    checker.setDotsPerMeterX(int(600 / 0.0254 + 0.5));
    checker.setDotsPerMeterY(int(600 / 0.0254 + 0.5));
    const QString path = out("checker.png");
    ASSERT_TRUE(checker.save(path));
    addPictures({path});
    ImageItem *image = m_canvas->currentSelectedImage();
    TextItem *text = addText(QStringLiteral("."));
    select({image, text});
    m_canvas->groupSelected();
    const TiffContent t = exportPage(settings(0, 600, 0));
    int exact = 0;
    for (int y = 100; y < 110; ++y)
        for (int x = 100; x < 110; ++x)
            exact += t.pixel(x, y)[0] == ((x + y) % 2 ? 255 : 0);
    EXPECT_EQ(exact, 100);
}

TEST_F(Export, ACodeTheScreenShowsAsADotStillExportsItsModules)
{
    BarcodeItem *code = addCode(0.8, 0.8);
    ASSERT_TRUE(code);
    code->setPos(10, 10);
    m_canvas->scene()->clearSelection();
    m_canvas->fitView();
    settle();

    // Seen whole, the code is a few pixels: a dot of its mean colour.
    const QImage screen = m_canvas->view()->grab().toImage();
    const QPointF centre = m_canvas->contentRoot()->mapToScene(code->mapToParent(code->boundingRect().center()));
    ASSERT_LT(code->boundingRect().width() * m_canvas->contentRoot()->transform().m11(), BarcodeItem::kMinDetailPixels);
    EXPECT_EQ(screen.pixelColor(m_canvas->view()->mapFromScene(centre)), QColor(127, 127, 127));

    // The file gets its black and white modules all the same.
    const TiffContent t = exportPage(settings(0, 300, 0));
    ASSERT_TRUE(t.ok);
    int black = 0, white = 0;
    for (uint32_t y = 0; y < t.height; ++y) {
        for (uint32_t x = 0; x < t.width; ++x) {
            const uint8_t *p = t.pixel(int(x), int(y));
            black += p[0] < 64 && p[3] == 255;
            white += p[0] > 191 && p[3] == 255;
        }
    }
    // 10 x 10 pixels of 21 x 21 modules: a flat dot would have neither.
    EXPECT_EQ(t.width * t.height, 100u);
    EXPECT_GE(black, 4);
    EXPECT_GE(white, 4);
}

TEST_F(Export, APageBeingExportedTakesNoChangeAndWritesAsItWasAtTheStart)
{
    // Two renders of 1024 rows: what changes after the first shows in the
    // second. The copy is for a paste.
    ImageItem *image = addImage(20, 100);
    image->setPos(5, 5);
    addText(QStringLiteral("Lot 42"));
    m_canvas->copySelected();
    const QTransform view = m_canvas->contentRoot()->transform();
    const int history = m_canvas->undoStack()->index();
    const std::string page = snapshot();
    ASSERT_EQ(m_canvas->exportAsTIFF(out("before.tif"), settings(1, 300, 0), false), RipCanvas::NoError);
    const std::string written = trelvo::test::readFile(out("before.tif").toStdString());

    const struct
    {
        const char *what;
        std::function<void()> change;
    } changes[] = {
        {"undo", [&] { m_canvas->undo(); }},
        {"redo", [&] { m_canvas->redo(); }},
        {"select all", [&] { m_canvas->selectAll(); }},
        {"paste", [&] { m_canvas->paste(); }},
        {"add a text", [&] { m_canvas->addText("new", "DejaVu Sans", 12, Qt::black, false, false); }},
        {"add a picture", [&] { addPictures({writeImage("more.png", 50, 50, 300)}); }},
        {"add a code",
         [&] {
             m_canvas->addBarcodeItem(BarcodeTypeQr, 58, BarcodeModeStatic, {}, "X", {}, 10, 10, Qt::black, Qt::white,
                                      {}, 12, false, false, 0, false);
         }},
        {"automatic layout", [&] { EXPECT_EQ(m_canvas->autoLayout({2, 5, true, false}), RipCanvas::ExportInProgress); }},
        {"page size", [&] { m_canvas->setCanvasSize(50, 50); }},
        {"zoom in", [&] { m_canvas->zoomIn(); }},
        {"zoom out", [&] { m_canvas->zoomOut(); }},
        {"fit", [&] { m_canvas->fitView(); }},
        {"a larger window", [&] {
             m_canvas->resize(m_canvas->size() + QSize(300, 200));
             settle();
         }},
        {"outline view", [&] { m_canvas->setOutlinePreview(true); }},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.what);
        QSignalSpy progress(m_canvas.get(), &RipCanvas::exportProgress);
        ASSERT_EQ(m_canvas->exportAsTIFF(out(), settings(1, 300, 0), true), RipCanvas::NoError);
        ASSERT_TRUE(progress.wait(5000));
        EXPECT_FALSE(m_canvas->view()->isEnabled()) << "no mouse or key reaches the page";
        c.change();
        ASSERT_TRUE(trelvo::test::waitUntil([&] {
            QCoreApplication::processEvents();
            return !m_canvas->isExporting();
        }));
        EXPECT_EQ(trelvo::test::readFile(out().toStdString()), written);
        EXPECT_EQ(m_canvas->undoStack()->index(), history);
        EXPECT_EQ(snapshot(), page);
        EXPECT_TRUE(m_canvas->view()->isEnabled());
    }
    // A change of view that waited shows afterwards: the outline view is on,
    // and the larger window has been fitted again.
    EXPECT_TRUE(m_canvas->outlinePreview());
    EXPECT_TRUE(image->isOutline());
    EXPECT_TRUE(trelvo::test::waitUntil([&] {
        QCoreApplication::processEvents();
        return m_canvas->contentRoot()->transform() != view;
    }));
}

TEST_F(Export, PagesOfManyItemsKeepTheirBytes)
{
    // A page of 300 x 180 mm (1772 x 1063 pixels at 150 dpi: two bands of
    // rows, strips cut short at the end): pictures and their copies at
    // fractional places and sizes, transparency, a separated image with two
    // spots and its copies scaled up and down, turned, cropped and mirrored,
    // a picture partly over a separated one, and a code. The files'
    // fingerprints were taken with the export as it was before it was made
    // faster: any change to a byte of them changes them.
    m_canvas->setCanvasSize(300, 180);
    // 3937 dots a metre: 100 dpi.
    ASSERT_TRUE(savePicture("gradient.png", 120, 90, QImage::Format_RGB32, 3937,
                            [](int x, int y) { return qRgb(x * 2, y * 2, (x * y) % 256); }));
    ASSERT_TRUE(saveEllipse("ellipse.png", 80, 60, 3937, QColor(20, 120, 40, 180), 4));

    addPictures({out("gradient.png")});
    ImageItem *picture = m_canvas->currentSelectedImage();
    ASSERT_TRUE(picture);
    picture->setPos(3.3, 2.7);
    for (int i = 1; i < 5; ++i) {
        auto *copy = static_cast<ImageItem *>(picture->clone());
        copy->setPhysicalSize(30.0 + 7.3 * i, 22.0 + 5.1 * i);
        copy->setPos(3.3 + 55.7 * i, 2.7 + 0.37 * i);
        m_canvas->addCanvasItem(copy);
    }
    addPictures({out("ellipse.png")});
    ImageItem *round = m_canvas->currentSelectedImage();
    ASSERT_TRUE(round);
    round->setPos(20.25, 10.5);
    round->setRotationAngle(17);

    SeparatedTiff tiff = separated(60, 50, 6, [](int x, int y, int c) { return (x * 7 + y * 13 + c * 31) % 256; });
    tiff.extraSamples = {0, 0};
    tiff.inkNames = nulJoined({"Cyan", "Magenta", "Yellow", "Black", "Gold", "Silver"});
    tiff.photoshop = photoshopDisplayInfo({{0, {65535, 50000, 0, 0}}, {0, {40000, 40000, 40000, 0}}});
    ImageItem *separatedImage = addSeparated(tiff, "sep.tif", QPointF(10.4, 70.6));
    ASSERT_TRUE(separatedImage);
    const struct
    {
        double x, y, w, h, angle;
        bool mirror, crop;
    } copies[] = {
        {80.3, 65.2, 120, 100, 0, false, false}, // scaled up
        {210.7, 70.1, 25, 21, 0, false, false},  // scaled down
        {150.2, 120.3, 60, 50, 30, false, false}, // turned
        {20.6, 130.4, 40, 30, 0, true, true},     // mirrored and cropped
    };
    for (const auto &c : copies) {
        auto *copy = static_cast<ImageItem *>(separatedImage->clone());
        if (c.crop)
            copy->setCropResult(QRectF(10, 5, 40, 30), c.w, c.h);
        else
            copy->setPhysicalSize(c.w, c.h);
        copy->setRotationAngle(c.angle);
        copy->setMirrorHorizontal(c.mirror);
        copy->setPos(c.x, c.y);
        m_canvas->addCanvasItem(copy);
    }
    // A picture over part of the large copy, half transparent.
    auto *over = static_cast<ImageItem *>(round->clone());
    over->setRotationAngle(0);
    over->setPos(100.5, 80.5);
    over->setZValue(50);
    m_canvas->addCanvasItem(over);
    BarcodeItem *code = addCode(25, 25);
    ASSERT_TRUE(code);
    code->setPos(265.3, 140.8);

    struct Case
    {
        const char *name;
        int colorMode;
        bool formula;
        uint64_t fingerprint;
    } cases[] = {
        {"RGB", 0, false, 0x0da39f6659fe3486ull},
        {"CMYK through the profiles", 1, false, 0xb54868916a4dd30dull},
        {"CMYK by the formula", 1, true, 0x75bc83bbf145dcdeull},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.formula)
            useFormula();
        const QString path = out("many.tif");
        ASSERT_EQ(m_canvas->exportAsTIFF(path, settings(c.colorMode, 150), false), RipCanvas::NoError);
        expectFingerprint(path, c.fingerprint);
    }
}

TEST_F(Export, CopiesAlikeInSizeKeepTheirBytes)
{
    // Rows of copies of one picture and of one separated image at one size
    // (which may share what they are drawn from), one of each at another
    // size and one cropped, over two bands of rows. The fingerprints were
    // taken with every copy drawn from a copy of its own.
    m_canvas->setCanvasSize(200, 190);
    ASSERT_TRUE(savePicture("alike.png", 90, 70, QImage::Format_ARGB32, 3937,
                            [](int x, int y) { return qRgba(x * 2, y * 3, (x + y) % 256, 100 + (x * y) % 156); }));
    addPictures({out("alike.png")});
    ImageItem *picture = m_canvas->currentSelectedImage();
    ASSERT_TRUE(picture);
    picture->setPhysicalSize(31.3, 24.1);
    picture->setPos(1.7, 2.2);
    SeparatedTiff tiff = separated(40, 30, 6, [](int x, int y, int c) { return (x * 11 + y * 5 + c * 41) % 256; });
    tiff.extraSamples = {0, 0};
    tiff.inkNames = nulJoined({"Cyan", "Magenta", "Yellow", "Black", "Gold", "Silver"});
    ImageItem *separatedImage = addSeparated(tiff, "alike.tif", QPointF(1.3, 100.4));
    ASSERT_TRUE(separatedImage);
    separatedImage->setPhysicalSize(27.7, 20.9);
    for (ImageItem *source : {picture, separatedImage}) {
        const QPointF at = source->pos();
        for (int i = 1; i < 6; ++i) {
            auto *copy = static_cast<ImageItem *>(source->clone());
            copy->setPos(at.x() + 32.9 * i, at.y() + (i % 2) * 45.3);
            if (i == 4)
                copy->setPhysicalSize(20.2, 15.6);
            if (i == 5)
                copy->setCropResult(QRectF(3, 2, 20, 15), 25.0, 18.5);
            m_canvas->addCanvasItem(copy);
        }
    }

    struct Case
    {
        const char *name;
        int colorMode;
        uint64_t fingerprint;
    } cases[] = {
        {"RGB", 0, 0x642b6b41c8133ce3ull},
        {"CMYK", 1, 0xb81f62d6743e58fcull},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = out("alike-page.tif");
        ASSERT_EQ(m_canvas->exportAsTIFF(path, settings(c.colorMode, 150), false), RipCanvas::NoError);
        expectFingerprint(path, c.fingerprint);
    }
}

TEST_F(Export, ReducedSeparatedImagesKeepTheirBytes)
{
    // Separated images at 1 px per mm exported at 12.7 dpi (half a pixel per
    // mm) and below: boxes of 2 x 2 source pixels and larger, whole and
    // cropped, one with an alpha channel, one under a half-transparent
    // picture, one turned. The fingerprints were taken before the rows of a
    // separated image were summed column by column.
    m_canvas->setCanvasSize(400, 300);
    SeparatedTiff tiff = separated(150, 120, 6, [](int x, int y, int c) { return (x * 5 + y * 11 + c * 37) % 256; });
    tiff.extraSamples = {0, 0};
    tiff.inkNames = nulJoined({"Cyan", "Magenta", "Yellow", "Black", "Gold", "Silver"});
    ImageItem *separatedImage = addSeparated(tiff, "reduced.tif", QPointF(3.3, 4.1));
    ASSERT_TRUE(separatedImage);
    SeparatedTiff withAlpha =
        separated(90, 70, 5, [](int x, int y, int c) { return c == 4 ? ((x / 7 + y / 5) % 3 ? 255 : 0) : (x * 3 + y * 7 + c * 50) % 256; });
    withAlpha.extraSamples = {EXTRASAMPLE_UNASSALPHA};
    ImageItem *alphaImage = addSeparated(withAlpha, "alpha.tif", QPointF(250.7, 10.2));
    ASSERT_TRUE(alphaImage);
    const struct
    {
        double x, y, w, h, angle;
        bool crop;
    } copies[] = {
        {160.2, 5.5, 61, 49, 0, false},    // a little smaller
        {10.6, 130.3, 37, 29.5, 0, false}, // a quarter
        {60.4, 130.9, 100, 80, 0, true},   // cropped
        {180.8, 140.2, 70, 56, 25, false}, // turned
    };
    for (const auto &c : copies) {
        auto *copy = static_cast<ImageItem *>(separatedImage->clone());
        if (c.crop)
            copy->setCropResult(QRectF(20, 10, 90, 70), c.w, c.h);
        else
            copy->setPhysicalSize(c.w, c.h);
        copy->setRotationAngle(c.angle);
        copy->setPos(c.x, c.y);
        m_canvas->addCanvasItem(copy);
    }
    ASSERT_TRUE(saveEllipse("reduced-over.png", 80, 60, 1969, QColor(10, 90, 200, 140), 3));
    addPictures({out("reduced-over.png")});
    ImageItem *over = m_canvas->currentSelectedImage();
    ASSERT_TRUE(over);
    over->setPos(30.5, 20.5);
    over->setZValue(50);

    struct Case
    {
        const char *name;
        double dpi;
        uint64_t fingerprint;
    } cases[] = {
        {"12.7 dpi", 12.7, 0xbb95cabcf1d44237ull},
        {"5 dpi", 5, 0x51ef7263a88df0a7ull},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = out("reduced-page.tif");
        ASSERT_EQ(m_canvas->exportAsTIFF(path, settings(1, c.dpi), false), RipCanvas::NoError);
        expectFingerprint(path, c.fingerprint);
    }
}

TEST_F(Export, APageOfManyBandsKeepsItsBytesExportedBandByBand)
{
    // A page of 100 x 600 mm (591 x 3543 pixels at 150 dpi: four bands of
    // rows, the last short), exported asynchronously as Print exports it.
    // Separated images, half-transparent pictures over them, pictures and a
    // code lie across the bands' edges, and one separated image is turned
    // there. The fingerprints were taken with the export
    // rendering and writing one band at a time, before the next band was
    // rendered while the rows of the one before it were written.
    m_canvas->setCanvasSize(100, 600);
    // 1969 dots a metre: 50 dpi.
    ASSERT_TRUE(savePicture("band-gradient.png", 50, 40, QImage::Format_RGB32, 1969,
                            [](int x, int y) { return qRgb(x * 5, y * 6, (x * y) % 256); }));
    ASSERT_TRUE(saveEllipse("band-ellipse.png", 60, 40, 1969, QColor(200, 30, 90, 150), 2));
    SeparatedTiff tiff = separated(40, 36, 6, [](int x, int y, int c) { return (x * 9 + y * 17 + c * 29) % 256; });
    tiff.extraSamples = {0, 0};
    tiff.inkNames = nulJoined({"Cyan", "Magenta", "Yellow", "Black", "Gold", "Silver"});
    ImageItem *separatedImage = addSeparated(tiff, "band.tif", QPointF(55.2, 150.3));
    ASSERT_TRUE(separatedImage);
    addPictures({out("band-gradient.png")});
    ImageItem *picture = m_canvas->currentSelectedImage();
    ASSERT_TRUE(picture);
    picture->setPos(3.1, 155.6);
    addPictures({out("band-ellipse.png")});
    ImageItem *round = m_canvas->currentSelectedImage();
    ASSERT_TRUE(round);
    round->setPos(50.7, 160.2);
    round->setZValue(50);
    // The bands meet at 173.4, 346.8 and 520.2 mm.
    for (int band = 1; band < 3; ++band) {
        const double edge = 173.4 * (band + 1);
        for (ImageItem *source : {separatedImage, picture, round}) {
            auto *copy = static_cast<ImageItem *>(source->clone());
            copy->setPos(source->pos().x() + 0.37 * band, source->pos().y() - 173.4 + edge + 1.3 * band);
            if (band == 2 && source == separatedImage)
                copy->setRotationAngle(20);
            m_canvas->addCanvasItem(copy);
        }
    }
    BarcodeItem *code = addCode(20, 20);
    ASSERT_TRUE(code);
    code->setPos(10.4, 335.9);

    struct Case
    {
        const char *name;
        int colorMode;
        uint64_t fingerprint;
    } cases[] = {
        {"RGB", 0, 0xae478bfe0f47047dull},
        {"CMYK", 1, 0xf7f297cfdc0edebbull},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = out("bands.tif");
        QSignalSpy progress(m_canvas.get(), &RipCanvas::exportProgress);
        QSignalSpy finished(m_canvas.get(), &RipCanvas::exportFinished);
        ASSERT_EQ(m_canvas->exportAsTIFF(path, settings(c.colorMode, 150), true), RipCanvas::NoError);
        ASSERT_TRUE(finished.wait(20000));
        EXPECT_EQ(finished.at(0).at(1).value<RipCanvas::ErrorCode>(), RipCanvas::NoError);
        ASSERT_EQ(progress.size(), 56); // a signal a strip
        EXPECT_EQ(progress.last().at(0).toInt(), 100);
        expectFingerprint(path, c.fingerprint);
    }
}
