// The RIP dialog offscreen: what the operator sees and what reaches the engine.
#include "MemoryRoom.h"
#include "PDFViewManager.h"
#include "PicturePool.h"
#include "PngPictures.h"
#include "PreviewPictures.h"
#include "RIPSchemeWidget.h"
#include "ReadChange.h"
#include "RipDlg.h"
#include "RipJobFill.h"
#include "RipSchemeFile.h"
#include "RipTestImages.h"
#include "RipWindowFixture.h"
#include "RowHold.h"
#include "TiffFixtures.h"
#include "WidgetDriver.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabWidget>
#include <QThreadPool>
#include <QtEndian>

#include <cmath>
#include <functional>
#include <cstdlib>

namespace {

class RipDlgTest : public RipWindowFixture
{
protected:
    std::unique_ptr<RipDlg> make()
    {
        auto d = std::make_unique<RipDlg>(app, store.get(), nullptr, messenger());
        d->setIntervals(5, 5, 20, 40);
        return d;
    }
    template <typename T>
    static T *child(QObject *o, const char *name)
    {
        T *w = o->findChild<T *>(name);
        EXPECT_TRUE(w) << name;
        return w;
    }
    static QLineEdit *edit(QObject *o, const char *name) { return child<QLineEdit>(o, name); }
    static QPushButton *button(QObject *o, const char *name) { return child<QPushButton>(o, name); }

    // A PNG of w x h millimetres (one pixel per millimetre).
    QString picture(const QString &name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::cyan);
        image.setDotsPerMeterX(1000);
        image.setDotsPerMeterY(1000);
        const QString path = app + "/" + name;
        image.save(path);
        return path;
    }
    static bool waitPreview(RipDlg &d)
    {
        return trelvo::test::waitUntil([&] {
            QCoreApplication::processEvents();
            return d.findChild<QPushButton *>("btn_turnLeft")->isEnabled();
        });
    }
    // What the operator sees of a picture that gave no preview, once the
    // dialog's check has run on what the read gave: an empty preview area
    // (not "too large"), no turn buttons, the saved width kept.
    static void expectNoPreview(RipDlg &d, const char *savedWidth)
    {
        QTest::qWait(50);
        auto *area = child<QLabel>(&d, "label_10");
        EXPECT_TRUE(area->text().isEmpty()) << area->text().toStdString();
        EXPECT_TRUE(area->pixmap(Qt::ReturnByValue).isNull());
        EXPECT_FALSE(button(&d, "btn_turnLeft")->isEnabled());
        EXPECT_EQ(edit(&d, "lineEdit")->text(), savedWidth);
    }
    // A new dialog showing the picture's preview; none, and a failure, where
    // no preview comes.
    std::unique_ptr<RipDlg> previewOf(const QString &path)
    {
        auto d = make();
        d->setImagePath(path);
        if (waitPreview(*d))
            return d;
        ADD_FAILURE() << "no preview of " << path.toStdString();
        return nullptr;
    }
    // A new dialog given the picture, once its read has said why it gives no
    // preview: checks what the operator sees (expectNoPreview) and returns
    // what was logged meanwhile.
    QString logOfNoPreview(const QString &path, const char *savedWidth)
    {
        auto d = make();
        const int mark = LogCapture::instance().mark();
        d->setImagePath(path);
        EXPECT_TRUE(trelvo::test::waitUntil([&] {
            QCoreApplication::processEvents();
            return LogCapture::instance().since(mark).contains("ansyRun");
        }));
        expectNoPreview(*d, savedWidth);
        XLogger::instance()->flush();
        return LogCapture::instance().since(mark);
    }
    // What the preview area says of a picture refused, once it says it;
    // the turn buttons stay off and Width keeps the saved size.
    std::string refusalShown(const QString &path, const char *savedWidth)
    {
        auto d = make();
        d->setImagePath(path);
        auto *area = child<QLabel>(d.get(), "label_10");
        EXPECT_TRUE(trelvo::test::waitUntil([&] {
            QCoreApplication::processEvents();
            return !area->text().isEmpty();
        }));
        EXPECT_TRUE(area->pixmap(Qt::ReturnByValue).isNull());
        EXPECT_FALSE(button(d.get(), "btn_turnLeft")->isEnabled());
        EXPECT_EQ(edit(d.get(), "lineEdit")->text(), savedWidth);
        return area->text().toStdString();
    }
    static bool waitEnd(QSignalSpy &spy)
    {
        return trelvo::test::waitUntil([&] {
            QCoreApplication::processEvents();
            return spy.count() > 0;
        });
    }
    // The header of a PRN the engine wrote.
    static TL_PRN_IMAGE_INFO prnHeader(const QString &path)
    {
        const riptest::PrnContent prn = riptest::readPrn(path.toStdString());
        EXPECT_TRUE(prn.ok) << path.toStdString();
        return prn.info;
    }
    // Starts a job of the dialog, waits for its end and reads the header of
    // the PRN it wrote; empty for a job that failed or did not end.
    static TL_PRN_IMAGE_INFO ripped(RipDlg &d, const std::function<void()> &start)
    {
        QSignalSpy finished(&d, &RipDlg::sigRipTaskFinished);
        start();
        if (!waitEnd(finished) || !finished.at(0).at(0).toBool()) {
            ADD_FAILURE() << "the job did not end well";
            return {};
        }
        return prnHeader(finished.at(0).at(3).toString());
    }
    static TL_PRN_IMAGE_INFO rippedByStart(RipDlg &d)
    {
        return ripped(d, [&] { QTest::mouseClick(button(&d, "btn_RIP"), Qt::LeftButton); });
    }
};

} // namespace

TEST_F(RipDlgTest, WithoutAnEngineTheDialogSaysSoAndRefusesEveryJob)
{
    auto d = make();
    EXPECT_FALSE(d->engineReady());
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].title, "error");
    EXPECT_EQ(boxes[0].text, "The Rip.dll load error!");
    EXPECT_FALSE(boxes[0].modal);
    EXPECT_FALSE(d->RipFileFun(picture("a.png", 10, 10), app + "/a.prn", 0, 0, 0, 0));
    EXPECT_FALSE(d->RipLayoutFileFun(app + "/a.tif"));
    EXPECT_EQ(d->ripState(), 0);
    // Closing does not ask.
    QSignalSpy closed(d.get(), &RipDlg::windowClosed);
    d->onBtnCloseClicked();
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(RipDlgTest, ControlsStartFromTheSavedSettingsAndListCompleteSchemes)
{
    linkEngine();
    for (const char *name : {"B", "A"})
        QDir(app).mkpath(QString("RIP/Scheme/") + name);
    trelvo::test::writeFile((app + "/RIP/Scheme/A/A.ini").toStdString(), "[config]\n");
    trelvo::test::writeFile((app + "/RIP/Scheme/A/A.bin").toStdString(), "x");
    trelvo::test::writeFile((app + "/RIP/Scheme/B/B.ini").toStdString(), "[config]\n");
    trelvo::test::writeFile((app + "/RIP/ICC Profile/RGB/b.icc").toStdString(), "x");
    trelvo::test::writeFile((app + "/RIP/ICC Profile/RGB/A.icc").toStdString(), "x");
    store->setRIPScheme("a"); // not exactly a listed name
    store->setIccRgbProfile("b.icc");
    store->setEnableOutputSize(false);
    store->setColorChan("6C");
    store->setWhiteSpot(2, true, 55.5, 3, 4);
    store->setIsSetShow(false);
    auto d = make();
    EXPECT_TRUE(d->engineReady());
    auto *schemes = child<QComboBox>(d.get(), "comboBox_2");
    ASSERT_EQ(schemes->count(), 1);
    EXPECT_EQ(schemes->currentText(), "A");
    EXPECT_TRUE(schemes->isEnabled()); // Schem defaults to true
    auto *rgb = child<QComboBox>(d.get(), "comboBox_ICC_RGB");
    EXPECT_EQ(rgb->count(), 3);
    EXPECT_EQ(rgb->itemText(0), "");
    EXPECT_EQ(rgb->currentText(), "b.icc");
    EXPECT_EQ(edit(d.get(), "lineEdit")->text(), "0.0");
    EXPECT_TRUE(child<QRadioButton>(d.get(), "rdbtn6c")->isChecked());
    EXPECT_EQ(d->param().nLightCount, 2);
    EXPECT_TRUE(child<QCheckBox>(d.get(), "ckb_White3")->isChecked());
    EXPECT_EQ(edit(d.get(), "ledit_DensityWhite3")->text(), "55.5");
    EXPECT_EQ(child<QComboBox>(d.get(), "cmb_SrcWhite3")->currentText(), "Color Density");
    EXPECT_FALSE(edit(d.get(), "ledit_DensityWhite1")->isEnabled());
    EXPECT_EQ(d->param().WhiteSpot[2].indent, 3);
    EXPECT_TRUE(child<QGroupBox>(d.get(), "groupBox_14")->isHidden());
    EXPECT_EQ(child<QComboBox>(d.get(), "comboBox_3")->currentText(), "SCREEN268M");
    EXPECT_EQ(button(d.get(), "btn_RIP")->text(), "RIP Start");
    EXPECT_EQ(child<QLabel>(d.get(), "label_16")->text(), "RGB:");
    EXPECT_EQ(d->windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
}

TEST_F(RipDlgTest, PreviewSizeAndTheAspectLink)
{
    linkEngine();
    store->setRIPScale(true);
    auto d = make();
    d->setImagePath(picture("a.b.png", 100, 50));
    EXPECT_EQ(edit(d.get(), "lineEdit_PrnPath")->text(), app + "/a.prn");
    ASSERT_TRUE(waitPreview(*d));
    QLineEdit *width = edit(d.get(), "lineEdit"), *height = edit(d.get(), "lineEdit_2");
    EXPECT_EQ(width->text(), "100.0");
    EXPECT_EQ(height->text(), "50.0");
    EXPECT_FALSE(child<QLabel>(d.get(), "label_10")->pixmap(Qt::ReturnByValue).isNull());
    struct Row
    {
        QLineEdit *typed;
        const char *text;
        QLineEdit *other;
        const char *expected;
    } rows[] = {{width, "200", height, "100.0"}, {width, "5", height, "100.0"}, {width, "6", height, "3.0"},
                {height, "40", width, "80.0"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        row.typed->setText(row.text);
        EXPECT_EQ(row.other->text(), row.expected);
    }
    EXPECT_EQ(width->text(), "80.0"); // the set field does not set the other one back
    child<QRadioButton>(d.get(), "radioButton_3")->setChecked(false);
    width->setText("300");
    EXPECT_EQ(height->text(), "40");
}

// The size the operator sees and the job is ripped at comes from the file's
// own resolution, whatever size the preview is decoded at.
TEST_F(RipDlgTest, PictureSizeComesFromTheFilesOwnResolution)
{
    linkEngine();
    store->setSchem(false);
    store->setEnableOutputSize(true);
    store->setNDpiX(50); // a small raster: the job only has to end
    store->setNDpiY(50);
    // A magenta picture of w x h pixels at 300 dpi (11811 dots per metre) in
    // format; "unresolved" is a JPEG whose JFIF header names no unit (aspect
    // only), "CMYK" a TIFF in magenta ink, "bare" an RGB TIFF that states no
    // resolution, "absurd" one that states 9e8 dpi, "bareBMP" a BMP that
    // states no density.
    const auto write = [this](const char *name, const char *format, int w, int h) {
        const QString path = app + "/" + name;
        const QByteArray kind(format);
        const bool cmyk = kind == "CMYK";
        if (cmyk || kind == "bare" || kind == "absurd") {
            SeparatedTiff t;
            t.width = w;
            t.height = h;
            t.xres = t.yres = kind == "bare" ? 0 : kind == "absurd" ? 9e8f : 300;
            t.unit = RESUNIT_INCH;
            t.photometric = cmyk ? PHOTOMETRIC_SEPARATED : PHOTOMETRIC_RGB;
            t.channels = cmyk ? 4 : 3;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    for (const int c : cmyk ? std::vector<int>{1} : std::vector<int>{0, 2})
                        t.at(x, y, c) = 255;
            EXPECT_TRUE(t.write(path));
            return path;
        }
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        image.setDotsPerMeterX(11811);
        image.setDotsPerMeterY(11811);
        if (kind == "bareBMP") {
            EXPECT_TRUE(previewtest::writeBmp(path, image, 0, 0));
            return path;
        }
        const bool unresolved = kind == "unresolved";
        EXPECT_TRUE(image.save(path, unresolved ? "JPG" : format));
        if (unresolved) {
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite));
            QByteArray bytes = f.readAll();
            EXPECT_EQ(bytes.mid(6, 5), QByteArray("JFIF\0", 5));
            bytes[13] = 0; // units: none
            for (const int at : {14, 16}) { // densities 1:1
                bytes[at] = 0;
                bytes[at + 1] = 1;
            }
            f.seek(0);
            f.write(bytes);
        }
        return path;
    };
    const struct
    {
        const char *name;
        const char *format;
        int w, h;
        const char *width, *height; // as the Size fields show them
    } rows[] = {
        // 3000 px at 300 dpi = 254 mm; the preview is decoded at 1200 px.
        {"big.jpg", "JPG", 3000, 1500, "254.0", "127.0"},
        {"big.png", "PNG", 3000, 1500, "254.0", "127.0"},
        {"big.tif", "TIFF", 3000, 1500, "254.0", "127.0"},
        {"bigcmyk.tif", "CMYK", 3000, 1500, "254.0", "127.0"},
        {"small.jpg", "JPG", 600, 300, "50.8", "25.4"},
        {"small.png", "PNG", 600, 300, "50.8", "25.4"},
        {"small.tif", "TIFF", 600, 300, "50.8", "25.4"},
        {"small.bmp", "BMP", 600, 300, "50.8", "25.4"},
        // Without a resolution, or with an absurd one, 96 dpi whatever the
        // read and the screen: 3000 px = 793.7 mm, 300 px = 79.4 mm.
        {"bigbare.jpg", "unresolved", 3000, 1500, "793.7", "396.8"},
        {"smallbare.jpg", "unresolved", 600, 300, "158.7", "79.4"},
        {"bigbare.tif", "bare", 3000, 1500, "793.7", "396.8"},
        {"smallbare.tif", "bare", 300, 200, "79.4", "52.9"},
        {"absurd.tif", "absurd", 300, 200, "79.4", "52.9"},
        {"smallbare.bmp", "bareBMP", 300, 200, "79.4", "52.9"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto d = make();
        d->setImagePath(write(row.name, row.format, row.w, row.h));
        ASSERT_TRUE(waitPreview(*d));
        EXPECT_EQ(edit(d.get(), "lineEdit")->text().toStdString(), row.width);
        EXPECT_EQ(edit(d.get(), "lineEdit_2")->text().toStdString(), row.height);
        const QImage shown = child<QLabel>(d.get(), "label_10")->pixmap(Qt::ReturnByValue).toImage();
        EXPECT_LE(shown.width(), 300);
        // Magenta, within what JPEG changes of a plain colour.
        const QColor centre = shown.pixelColor(shown.rect().center());
        EXPECT_NEAR(centre.red(), 255, 8);
        EXPECT_NEAR(centre.green(), 0, 8);
        EXPECT_NEAR(centre.blue(), 255, 8);
    }
    // With "Size" on the job is ripped at the size shown.
    auto d = make();
    d->setImagePath(app + "/big.png");
    ASSERT_TRUE(waitPreview(*d));
    d->show();
    QSignalSpy finished(d.get(), &RipDlg::sigRipTaskFinished);
    QTest::mouseClick(button(d.get(), "btn_RIP"), Qt::LeftButton);
    ASSERT_TRUE(waitEnd(finished));
    EXPECT_FLOAT_EQ(d->param().fLenX, 254.0f);
    EXPECT_FLOAT_EQ(d->param().fLenY, 127.0f);
}

TEST_F(RipDlgTest, APictureThatDoesNotDecodeShowsNoPreview)
{
    linkEngine();
    store->setOutputWidth(70);
    auto d = make();
    const QString bad = app + "/broken.png";
    trelvo::test::writeFile(bad.toStdString(), std::string("\x89PNG\r\n\x1a\n", 8) + std::string(40, 'z'));
    const int mark = LogCapture::instance().mark();
    d->setImagePath(bad);
    QTest::qWait(100);
    EXPECT_FALSE(button(d.get(), "btn_turnLeft")->isEnabled());
    EXPECT_EQ(edit(d.get(), "lineEdit")->text(), "70.0"); // the saved size stays
    EXPECT_EQ(d->pictureWidthMM(), 0.0);
    XLogger::instance()->flush();
    EXPECT_TRUE(LogCapture::instance().since(mark).contains("ansyRun")) << LogCapture::instance().since(mark).toStdString();
}

// A poster whose strip is damaged (zeros written into an LZW strip, its
// directory whole), in one strip or in many, cannot be decoded: it gets no
// preview and the log says so, as any picture that does not decode; it is
// not "too large to preview", and the saved size stays.
TEST_F(RipDlgTest, APosterWhoseStripIsDamagedIsNotTooLargeButUndecodable)
{
    linkEngine();
    store->setOutputWidth(70);
    for (const bool oneStrip : {true, false}) {
        SCOPED_TRACE(oneStrip ? "one strip" : "strips");
        const QString path = app + (oneStrip ? "/poster.tif" : "/strips.tif");
        ASSERT_TRUE(previewtest::writeDamagedPoster(path, oneStrip));
        const QString log = logOfNoPreview(path, "70.0");
        EXPECT_TRUE(log.contains("load image failed")) << log.toStdString();
        EXPECT_FALSE(log.contains("too large")) << log.toStdString();
    }
}

// A picture too large to preview gets none: the preview area says so, and
// Width and Height take its own size, at the density its header states (96
// dpi where it states none), for the RIP to take. Refused, in the words
// every road says it with: one whose decode and ink picture the memory room
// could never hold (a progressive JPEG of 12000 x 12000 pixels, 290 MB of
// coefficients and 576 MB of ink picture, in a room of 512 MiB set here).
// Too large to preview only, the engine reading it in rows: a BMP of 6000 x
// 4100 pixels, which Qt decodes whole, 98 MB at 4 bytes a pixel, beyond the
// 64 MiB a read for display may take here; to be read row by row, a strip
// of more compressed bytes than a band may hold whose bits libtiff must
// reverse, which it would copy whole (a band of 1 MB here).
TEST_F(RipDlgTest, APictureTooLargeToPreviewSaysSo)
{
    linkEngine();
    store->setOutputWidth(70);
    const trelvo::test::ScopedVariable display(MemoryRoom::displaySetting().variable, "64");
    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "512");
    const QImage sample = previewtest::quadrantImage(60, 41, 1, 1);
    const std::string tooLarge = "The picture is too large to preview.";
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        qint64 bandBytes;
        const char *width, *height;
        std::string said;
    } rows[] = {
        // 300 dpi in the header (11811 dots a metre): 508.0 x 347.1 mm.
        {"big.bmp", [&](const QString &path) { return previewtest::writeBmp(path, sample, 11811, 11811, {6000, 4100}); },
         RipPreviewLoader::kMaxBandBytes, "508.0", "347.1", tooLarge},
        {"bare.bmp", [&](const QString &path) { return previewtest::writeBmp(path, sample, 0, 0, {6000, 4100}); },
         RipPreviewLoader::kMaxBandBytes, "1587.3", "1084.7", tooLarge},
        {"huge.jpg",
         [](const QString &path) {
             return trelvo::test::writeFile(path.toStdString(), previewtest::jpegStating({12000, 12000}).toStdString());
         },
         RipPreviewLoader::kMaxBandBytes, "3048.0", "3048.0",
         "The picture is refused: picture of 12000 x 12000 pixels: its decode and its ink picture takes 866200576 "
         "bytes, more than the 536870912 bytes of the memory room"},
        {"reversed.tif",
         [](const QString &path) { return previewtest::writePhotoStripTiff(path, 1300, 1300, 300, FILLORDER_LSB2MSB); },
         qint64(1) << 20, "110.1", "110.1", "The picture is too large to preview."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto d = make();
        d->setPreviewBandBytes(row.bandBytes);
        const QString path = app + "/" + row.name;
        ASSERT_TRUE(row.write(path));
        d->setImagePath(path);
        QLabel *area = child<QLabel>(d.get(), "label_10");
        ASSERT_TRUE(trelvo::test::waitUntil([&] {
            QCoreApplication::processEvents();
            return !area->text().isEmpty();
        }));
        EXPECT_EQ(area->text().toStdString(), row.said);
        EXPECT_FALSE(button(d.get(), "btn_turnLeft")->isEnabled());
        EXPECT_EQ(edit(d.get(), "lineEdit")->text().toStdString(), row.width);
        EXPECT_EQ(edit(d.get(), "lineEdit_2")->text().toStdString(), row.height);
    }
}

// A picture of a kind the RIP does not rip, whatever it is named, gets no
// preview and is not decoded: a GIF stating 1 x 1 pixel round a screen of
// 4000 x 4000, an ICO stating 256 x 256 round a PNG of 4000 x 4000; nor does
// one the RIP does not rip as it is coded: a TIFF in tiles, or one stating
// 65535 x 65534 pixels in a file of kilobytes. Width and Height keep the
// saved size, not the size the picture states; the preview area says why,
// in the words every road says it with.
TEST_F(RipDlgTest, APictureOfAKindTheRipDoesNotTakeShowsNoPreviewNorItsStatedSize)
{
    linkEngine();
    store->setOutputWidth(70);
    const QString big = app + "/big.png";
    ASSERT_TRUE(pngtest::writeQuadrantPng(big, 4000, 4000, {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false}));
    QFile bigFile(big);
    ASSERT_TRUE(bigFile.open(QIODevice::ReadOnly));
    // The bytes of a file a writer made.
    const auto made = [this](const char *name, const std::function<bool(const QString &)> &write) {
        const QString path = app + "/made-" + name;
        QFile file(path);
        return write(path) && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *why;
    } rows[] = {
        {"screen.png", previewtest::gifOfScreen({4000, 4000}), "a picture of the kind \"gif\", which the RIP does not take"},
        {"icon.bmp", previewtest::icoHolding(bigFile.readAll()), "a picture of the kind \"ico\", which the RIP does not take"},
        {"tiles.tif", made("tiles.tif", [](const QString &path) {
             SeparatedTiff t = previewtest::quadrantTiff(3000, 1500, PHOTOMETRIC_RGB);
             t.tiled = true;
             t.tileSide = 64;
             return t.write(path);
         }),
         "unsupported TIFF layout (8/16-bit contiguous strips only)"},
        {"huge.tif", made("huge.tif", [](const QString &path) { return writeRgbStripTiff(path, 65535, 65534, 1, 16); }),
         "TIFF file holds less data than the image it claims"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(row.bytes.isEmpty());
        const QString path = app + "/" + row.name;
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), row.bytes.toStdString()));
        EXPECT_EQ(refusalShown(path, "70.0"), std::string("The picture is refused: ") + row.why);
    }
}

// A BMP stored top down is previewed as any BMP, at its own size; a banner
// far longer than the preview (a PNG of 2600 x 1 pixels, read row by row)
// shows a row of a pixel, not nothing.
TEST_F(RipDlgTest, ATopDownBmpAndABannerArePreviewed)
{
    linkEngine();
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        const char *width, *height; // at 300 dpi
        int rowsShown;              // 0: half the area's width, the quadrants in place
    } rows[] = {
        {"topdown.bmp",
         [](const QString &path) {
             return previewtest::writeBmp(path, previewtest::quadrantImage(600, 300, 1, 1), 11811, 11811, QSize(), true);
         },
         "50.8", "25.4", 0},
        {"banner.png",
         [](const QString &path) { return previewtest::quadrantImage(2600, 1, 11811, 11811).save(path, "PNG"); },
         "220.1", "0.1", 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = app + "/" + row.name;
        ASSERT_TRUE(row.write(path));
        const auto d = previewOf(path);
        if (!d)
            continue;
        QLabel *area = child<QLabel>(d.get(), "label_10");
        const QImage shown = area->pixmap(Qt::ReturnByValue).toImage();
        EXPECT_EQ(shown.width(), area->width());
        EXPECT_EQ(shown.height(), row.rowsShown ? row.rowsShown : area->width() / 2);
        if (!row.rowsShown) {
            EXPECT_EQ(previewtest::quadrantsShown(shown), previewtest::kQuadrantsInPlace);
        }
        EXPECT_EQ(edit(d.get(), "lineEdit")->text().toStdString(), row.width);
        EXPECT_EQ(edit(d.get(), "lineEdit_2")->text().toStdString(), row.height);
    }
}

// A preview nobody will see is called off at its next row: that of a
// picture another has replaced in the dialog, or of a dialog that went. A
// PNG of 6000 x 4000 pixels read row by row, held at its row 500 while the
// dialog turns to another picture or goes, reads no row after it.
TEST_F(RipDlgTest, APreviewNobodyWillSeeIsCalledOff)
{
    linkEngine();
    const QString poster = app + "/poster.png";
    ASSERT_TRUE(pngtest::writeQuadrantPng(poster, 6000, 4000, {"grey8", PNG_COLOR_TYPE_GRAY, 8, false}));
    const QString other = picture("other.png", 60, 40);
    const std::string held = QFile::encodeName(poster).toStdString();
    const struct
    {
        const char *what;
        std::function<void(std::unique_ptr<RipDlg> &)> leave;
    } rows[] = {
        {"another picture", [&](std::unique_ptr<RipDlg> &d) { d->setImagePath(other); }},
        {"the dialog closed", [](std::unique_ptr<RipDlg> &d) { d.reset(); }},
    };
    // The dialog reads its preview on the picture readers' pool.
    const auto readsEnded = [] { return PicturePool::instance()->waitForDone(20000); };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        RowHold hold([&held](const std::string &path) { return path == held; }, 500);
        // The read it holds ends before the hold does, however the row ends.
        const auto letGo = qScopeGuard([&] {
            hold.release();
            readsEnded();
        });
        auto d = make();
        d->setImagePath(poster);
        ASSERT_TRUE(trelvo::test::waitUntil([&] { return hold.reached(); }));
        row.leave(d);
        hold.release();
        EXPECT_TRUE(readsEnded());
        EXPECT_EQ(hold.rowsAfter(), 0);
        if (d) {
            ASSERT_TRUE(waitPreview(*d));
            EXPECT_EQ(edit(d.get(), "lineEdit")->text(), "60.0"); // the other picture's
        }
    }
}

// A poster saved as one LZW strip, of more compressed bytes than a band may
// hold (a photograph hardly compresses), is previewed, at the real bound:
// the 300-dpi A2 and A1 posters, in their own sizes.
TEST_F(RipDlgTest, AOneStripPosterIsPreviewed)
{
    linkEngine();
    const struct
    {
        const char *name;
        QSize pixels;
        const char *width, *height;
    } rows[] = {
        {"a2.tif", {4961, 7016}, "420.0", "594.0"},
        {"a1.tif", {7016, 9933}, "594.0", "841.0"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = app + "/" + row.name;
        ASSERT_TRUE(previewtest::writePhotoStripTiff(path, uint32_t(row.pixels.width()), uint32_t(row.pixels.height()),
                                                     300));
        ASSERT_GT(QFileInfo(path).size(), RipPreviewLoader::kMaxBandBytes);
        auto d = make();
        d->setImagePath(path);
        ASSERT_TRUE(waitPreview(*d));
        const QImage shown = child<QLabel>(d.get(), "label_10")->pixmap(Qt::ReturnByValue).toImage();
        EXPECT_LT(shown.width(), shown.height());
        EXPECT_TRUE(previewtest::sameColours(previewtest::quadrantsShown(shown), previewtest::kQuadrantsInPlace, 24));
        EXPECT_EQ(edit(d.get(), "lineEdit")->text().toStdString(), row.width);
        EXPECT_EQ(edit(d.get(), "lineEdit_2")->text().toStdString(), row.height);
        QFile::remove(path);
    }
}

// A picture whose file is cut short, written over with a small picture (as
// cp writes over it) or zeroed in place (its size kept, no page lost) while
// the dialog reads its preview gets none, as a picture that cannot be read:
// nothing in the preview area (it is not "too large"), the saved size kept,
// one log line; the dialog goes on, and shows the file as it is when it is
// chosen again. Whichever read the change meets: a 300-dpi A2 poster's one
// strip of 81 MB read from the file's pages, a TIFF in strips or a 20-MP BMP
// that Qt's reader decodes whole, or a TIFF whose file was empty when it
// was opened and filled before its decode (as a copy under way leaves it),
// which Qt's reader reads without mapping it.
TEST_F(RipDlgTest, APictureChangedWhileItIsReadShowsNoPreviewAndTheDialogGoesOn)
{
    linkEngine();
    store->setOutputWidth(70);
    const QByteArray small = previewtest::quadrantTiffBytes(app + "/replacement.tif", 60, 40);
    ASSERT_FALSE(small.isEmpty());
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        qint64 atRow;
        bool emptyWhenOpened = false;
    } reads[] = {
        {"a2.tif", [](const QString &path) { return previewtest::writePhotoStripTiff(path, 4961, 7016, 300); }, 3500},
        {"strips.tif", [](const QString &path) { return previewtest::quadrantTiff(1000, 800, PHOTOMETRIC_RGB).write(path); },
         ReadHook::kDecode},
        {"photo.bmp",
         [](const QString &path) {
             return previewtest::writeBmp(path, previewtest::quadrantImage(5472, 3648, 1, 1), 11811, 11811);
         },
         ReadHook::kDecode},
        {"filled.tif", [](const QString &path) { return previewtest::quadrantTiff(1000, 800, PHOTOMETRIC_RGB).write(path); },
         ReadHook::kDecode, true},
    };
    for (const auto &read : reads) {
        const QString original = app + "/original-" + read.name;
        ASSERT_TRUE(read.write(original));
        QFile originalFile(original);
        ASSERT_TRUE(originalFile.open(QIODevice::ReadOnly));
        const QByteArray bytes = read.emptyWhenOpened ? originalFile.readAll() : QByteArray();
        for (const ReadChange::Named &way : ReadChange::kEveryWay) {
            SCOPED_TRACE(read.name);
            SCOPED_TRACE(way.name);
            const QString path = app + "/" + read.name;
            QFile::remove(path);
            if (read.emptyWhenOpened) {
                ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), ""));
            } else {
                ASSERT_TRUE(QFile::copy(original, path));
            }
            ASSERT_TRUE(ReadChange::makeOlder(path));
            auto d = make();
            const int mark = LogCapture::instance().mark();
            const auto logged = [&mark](const char *what) {
                return trelvo::test::waitUntil([&] {
                    QCoreApplication::processEvents();
                    return LogCapture::instance().since(mark).contains(what);
                });
            };
            {
                ReadChange change(path, read.atRow, way.how, small);
                change.fillWhenOpened(bytes);
                d->setImagePath(path);
                ASSERT_TRUE(logged("changed or could not be read"));
                EXPECT_TRUE(change.happened());
                EXPECT_EQ(change.filled(), read.emptyWhenOpened);
                // Read from the file's pages, which the change takes away;
                // never those of a file that was not mapped.
                if (read.emptyWhenOpened) {
                    EXPECT_EQ(change.mappingsBefore(), 0);
                } else {
                    EXPECT_GT(change.mappingsBefore(), 0);
                }
            }
            expectNoPreview(*d, "70.0");
            XLogger::instance()->flush();
            const QString log = LogCapture::instance().since(mark);
            EXPECT_EQ(log.count("changed or could not be read"), 1) << log.toStdString();
            EXPECT_FALSE(log.contains("too large")) << log.toStdString();
            // Chosen again: what the file holds now, read to its end.
            const int again = LogCapture::instance().mark();
            d->setImagePath(path);
            if (way.how == ReadChange::How::CopiedOver) {
                ASSERT_TRUE(waitPreview(*d));
                EXPECT_EQ(edit(d.get(), "lineEdit")->text(), "6.0"); // 60 pixels at 254 dpi
            } else {
                ASSERT_TRUE(trelvo::test::waitUntil([&] {
                    QCoreApplication::processEvents();
                    return button(d.get(), "btn_turnLeft")->isEnabled()
                           || LogCapture::instance().since(again).contains("ansyRun");
                }));
                XLogger::instance()->flush();
                EXPECT_FALSE(LogCapture::instance().since(again).contains("changed or could not be read"));
            }
        }
    }
}

// A picture whose file is cut short, written over with a small picture (as
// cp writes over it) or zeroed in place (its size kept) while the engine
// reads it for the operator's "RIP Start" fails that rip as any failed rip
// does: "RIP error!", the bar at 0, sigRipTaskFinished with false, and no
// print file, whole or in part. The dialog goes on: the picture put back
// is ripped. Whichever read the change meets in the engine: a CMYK TIFF in
// strips of 64 rows read strip by strip, a photograph in one LZW strip, or
// a BMP that the engine reads row by row.
TEST_F(RipDlgTest, APictureChangedWhileTheEngineReadsItFailsTheRipAndTheDialogGoesOn)
{
    linkEngine();
    store->setSchem(false);
    store->setEnableOutputSize(false);
    store->setNDpiX(50); // a small raster: the read is what matters
    store->setNDpiY(50);
    const QByteArray small = previewtest::quadrantTiffBytes(app + "/replacement.tif", 60, 40);
    ASSERT_FALSE(small.isEmpty());
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        qint64 atRow; // where the file changes: a row the engine reads, or its decode of the whole picture
    } reads[] = {
        {"strips.tif", previewtest::writeStripedCmykTiff, 1000},
        {"photo.tif", [](const QString &path) { return previewtest::writePhotoStripTiff(path, 2400, 1600, 300); }, 0},
        {"photo.bmp",
         [](const QString &path) {
             return previewtest::writeBmp(path, previewtest::quadrantImage(2000, 1500, 1, 1), 11811, 11811);
         },
         700},
    };
    for (const auto &read : reads) {
        const QString original = app + "/original-" + read.name;
        ASSERT_TRUE(read.write(original));
        ASSERT_GT(QFileInfo(original).size(), ReadChange::kZeroedBytes);
        for (const ReadChange::Named &change : ReadChange::kEveryWay) {
            SCOPED_TRACE(read.name);
            SCOPED_TRACE(change.name);
            const QString path = app + "/" + read.name;
            const QString prn = app + "/" + QString(read.name).replace('.', '-') + "-" + QString(change.name).remove(' ')
                                + ".prn";
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(original, path));
            ASSERT_TRUE(ReadChange::makeOlder(path));
            auto d = make();
            d->setImagePath(path);
            ASSERT_TRUE(waitPreview(*d));
            edit(d.get(), "lineEdit_PrnPath")->setText(prn);
            QSignalSpy finished(d.get(), &RipDlg::sigRipTaskFinished);
            const int mark = LogCapture::instance().mark();
            {
                const ReadChange changed(path, read.atRow, change.how, small);
                QTest::mouseClick(button(d.get(), "btn_RIP"), Qt::LeftButton);
                ASSERT_TRUE(waitEnd(finished));
                EXPECT_TRUE(changed.happened());
                // Read from the file's pages, which the change takes away.
                EXPECT_GT(changed.mappingsBefore(), 0);
            }
            EXPECT_FALSE(finished.at(0).at(0).toBool());
            // The engine's reason is in the program's log, beside the result.
            XLogger::instance()->flush();
            const QString log = LogCapture::instance().since(mark);
            EXPECT_TRUE(log.contains("RIP result :0")) << log.toStdString();
            EXPECT_TRUE(log.contains(QRegularExpression("RIP error: the picture changed (or could not be read )?while "
                                                        "it was read: " + QRegularExpression::escape(path))))
                << log.toStdString();
            // The operator is told why.
            EXPECT_TRUE(child<QLabel>(d.get(), "lb_RipSts")->text().startsWith("RIP error! the picture changed"))
                << child<QLabel>(d.get(), "lb_RipSts")->text().toStdString();
            EXPECT_EQ(child<QProgressBar>(d.get(), "ProBar_Rip")->value(), 0);
            EXPECT_EQ(d->ripState(), 2);
            EXPECT_TRUE(button(d.get(), "btn_RIP")->isEnabled());
            EXPECT_FALSE(QFileInfo::exists(prn));
            EXPECT_FALSE(QFileInfo::exists(prn + ".part"));
            EXPECT_EQ(ReadChange::mappingsOf(path), 0);
            // The picture put back is ripped by the same dialog.
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(original, path));
            finished.clear();
            QTest::mouseClick(button(d.get(), "btn_RIP"), Qt::LeftButton);
            ASSERT_TRUE(waitEnd(finished));
            EXPECT_TRUE(finished.at(0).at(0).toBool());
            EXPECT_EQ(child<QLabel>(d.get(), "lb_RipSts")->text(), "RIP completed!");
            EXPECT_GT(QFileInfo(prn).size(), 64);
        }
    }
}

// Width and Height come from the density a picture's file states where a
// print file can mean it, as the format rounds it: 10 dpi is 393 dots a
// metre in a BMP or PNG (9.98 dpi), 3.937 pixels a centimetre in a TIFF,
// not 96 dpi (ten times too small). One no print file means counts as none,
// 96 dpi: not hundreds of metres for a BMP's placeholder of 1 dot a metre,
// nor a fraction of a millimetre for a JFIF header of 65535 dpi.
TEST_F(RipDlgTest, ThePictureIsSizedAtADensityAPrintFileCanMean)
{
    linkEngine();
    const QImage sample = previewtest::quadrantImage(600, 400, 1, 1);
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        const char *width, *height;
    } rows[] = {
        {"metre.bmp", [&](const QString &path) { return previewtest::writeBmp(path, sample, 1, 1); }, "158.7",
         "105.8"},
        {"fine.jpg",
         [&](const QString &path) {
             QByteArray bytes;
             QBuffer buffer(&bytes);
             if (!buffer.open(QIODevice::WriteOnly) || !sample.save(&buffer, "JPG")
                 || bytes.mid(6, 5) != QByteArray("JFIF\0", 5))
                 return false;
             bytes[13] = 1; // dots an inch
             qToBigEndian<quint16>(65535, bytes.data() + 14);
             qToBigEndian<quint16>(65535, bytes.data() + 16);
             return trelvo::test::writeFile(path.toStdString(), bytes.toStdString());
         },
         "158.7", "105.8"},
        {"ten.bmp", [&](const QString &path) { return previewtest::writeBmp(path, sample, 393, 393); }, "1526.7",
         "1017.8"},
        {"ten.png",
         [&](const QString &path) {
             QImage image = sample;
             image.setDotsPerMeterX(393);
             image.setDotsPerMeterY(393);
             return image.save(path, "PNG");
         },
         "1526.7", "1017.8"},
        {"ten.tif",
         [](const QString &path) {
             SeparatedTiff t = previewtest::quadrantTiff(600, 400, PHOTOMETRIC_RGB);
             t.xres = t.yres = 3.937f;
             t.unit = RESUNIT_CENTIMETER;
             return t.write(path);
         },
         "1522.8", "1015.2"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = app + "/" + row.name;
        ASSERT_TRUE(row.write(path));
        const auto d = previewOf(path);
        ASSERT_TRUE(d);
        EXPECT_EQ(edit(d.get(), "lineEdit")->text().toStdString(), row.width);
        EXPECT_EQ(edit(d.get(), "lineEdit_2")->text().toStdString(), row.height);
    }
}

// A TIFF that states an orientation is shown as the file stores its rows,
// as the RIP prints them, whether its preview is decoded whole (600 x 300)
// or band by band (1500 x 750, beyond the preview's side); Width and Height
// are its stored size (254 dpi).
TEST_F(RipDlgTest, AnOrientedTiffIsShownAsStored)
{
    linkEngine();
    for (const QSize pixels : {QSize(600, 300), QSize(1500, 750)})
        for (int orientation = ORIENTATION_TOPLEFT; orientation <= ORIENTATION_LEFTBOT; ++orientation) {
            SCOPED_TRACE(pixels.width());
            SCOPED_TRACE(orientation);
            SeparatedTiff t = previewtest::quadrantTiff(pixels.width(), pixels.height(), PHOTOMETRIC_RGB);
            t.orientation = orientation;
            const QString path = app + QStringLiteral("/turned%1-%2.tif").arg(pixels.width()).arg(orientation);
            ASSERT_TRUE(t.write(path));
            auto d = make();
            d->setImagePath(path);
            ASSERT_TRUE(waitPreview(*d));
            const QImage shown = child<QLabel>(d.get(), "label_10")->pixmap(Qt::ReturnByValue).toImage();
            EXPECT_GT(shown.width(), shown.height());
            EXPECT_EQ(previewtest::quadrantsShown(shown),
                      previewtest::kQuadrantsInPlace);
            EXPECT_EQ(edit(d.get(), "lineEdit")->text(), QString::number(pixels.width() / 10.0, 'f', 1));
            EXPECT_EQ(edit(d.get(), "lineEdit_2")->text(), QString::number(pixels.height() / 10.0, 'f', 1));
        }
}

TEST_F(RipDlgTest, TransformsAndTheEngineRotationTheyGive)
{
    linkEngine();
    store->setRipReverse(false);
    store->setSchem(false);
    auto d = make();
    d->setImagePath(picture("t.png", 40, 20));
    ASSERT_TRUE(waitPreview(*d));
    for (int i = 0; i < 3; ++i) {
        d->onBtnTurnLeftClicked();
        EXPECT_FALSE(button(d.get(), "btn_turnRight")->isEnabled()); // held for a moment
        ASSERT_TRUE(waitPreview(*d));
    }
    EXPECT_EQ(d->previewRotation(), -270);
    const QPixmap turned = child<QLabel>(d.get(), "label_10")->pixmap(Qt::ReturnByValue);
    EXPECT_GT(turned.height(), turned.width());
    d->onBtnHorizontalMirrorClicked();
    ASSERT_TRUE(waitPreview(*d));
    d->onBtnHorizontalMirrorClicked();
    ASSERT_TRUE(waitPreview(*d));
    EXPECT_FALSE(d->horizontalMirror());
    d->onBtnVerticalMirrorClicked();

    QSignalSpy finished(d.get(), &RipDlg::sigRipTaskFinished);
    d->onBtnRIPClicked();
    ASSERT_TRUE(waitEnd(finished));
    EXPECT_EQ(d->param().rtAngle, -90); // as after one turn right
    EXPECT_EQ(d->param().MirrorMode, 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(child<QLabel>(d.get(), "lb_RipSts")->text(), "RIP completed!");
    EXPECT_EQ(child<QProgressBar>(d.get(), "ProBar_Rip")->value(), 100);
    EXPECT_TRUE(QFileInfo(app + "/t.prn").size() > 64);
}

TEST_F(RipDlgTest, OkStoresThePageAndCancelDoesNot)
{
    linkEngine();
    auto d = make();
    auto *tabs = child<QTabWidget>(d.get(), "tabWidget");
    tabs->setCurrentIndex(1);
    edit(d.get(), "ledit_dpiX")->setText("abc");
    edit(d.get(), "ledit_dpiY")->setText("600");
    edit(d.get(), "ledit_DensityWhite2")->setText("45");
    child<QCheckBox>(d.get(), "ckb_White2")->setChecked(true);
    EXPECT_TRUE(edit(d.get(), "ledit_DensityWhite2")->isEnabled());
    button(d.get(), "btn_Quit")->click();
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(store->nDpiY(), 1200);
    EXPECT_EQ(edit(d.get(), "ledit_dpiY")->text(), "600");
    button(d.get(), "btn_Para_Ok")->click();
    EXPECT_EQ(store->nDpiX(), 0);
    EXPECT_EQ(d->param().nDpiX, 0);
    EXPECT_EQ(store->nDpiY(), 600);
    EXPECT_TRUE(store->WhiteSpot2Enable());
    EXPECT_EQ(store->WhiteSpot2Density(), 45.0);
    EXPECT_EQ(d->param().WhiteSpot[1].density, 45.0f);
    RipParamStore reread(store->filePath());
    EXPECT_EQ(reread.nDpiY(), 600);
    // Return neither closes the dialog nor presses a button.
    d->show();
    QTest::keyClick(d.get(), Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
}

TEST_F(RipDlgTest, InteractiveStartChecksPathsAndAsksBeforeReplacing)
{
    linkEngine();
    store->setSchem(false);
    store->setEnableOutputSize(false);
    auto d = make();
    QLineEdit *pic = edit(d.get(), "lineEdit_PicPath"), *prn = edit(d.get(), "lineEdit_PrnPath");
    pic->setText(app + "/none.png");
    d->onBtnRIPClicked();
    EXPECT_EQ(texts().last(), "The image does not exist, please select again!");
    pic->setText(picture("p.png", 20, 20));
    prn->setText(app + "/nofolder/p.prn");
    d->onBtnRIPClicked();
    EXPECT_EQ(texts().last(), "The output file directory does not exist, please select again!");
    prn->setText(app + "/p.prn");
    trelvo::test::writeFile((app + "/p.prn").toStdString(), "old");
    trelvo::test::writeFile((app + "/p.prn.bmp").toStdString(), "old preview");
    answer = 0;
    d->onBtnRIPClicked();
    EXPECT_EQ(texts().last(), "The file already exists, do you want to replace it ?");
    EXPECT_EQ(d->ripState(), 0);
    answer = 1;
    QSignalSpy finished(d.get(), &RipDlg::sigRipTaskFinished);
    d->onBtnRIPClicked();
    EXPECT_FALSE(QFileInfo::exists(app + "/p.prn.bmp"));
    EXPECT_FALSE(button(d.get(), "btn_RIP")->isEnabled());
    ASSERT_TRUE(waitEnd(finished));
    EXPECT_TRUE(button(d.get(), "btn_RIP")->isEnabled());
    EXPECT_EQ(finished.at(0).at(1).toInt(), 0);
    EXPECT_EQ(finished.at(0).at(3).toString(), app + "/p.prn");
    double progress = 0;
    EXPECT_EQ(d->ripProgress(&progress), 2);
    EXPECT_EQ(progress, 100.0);
    // With "Auto Print" on, an existing file is replaced without asking, and the job carries mode 1.
    child<QRadioButton>(d.get(), "radioButton")->setChecked(true);
    EXPECT_TRUE(store->RIPAutoPrint());
    const int asked = int(boxes.size());
    finished.clear();
    d->onBtnRIPClicked();
    EXPECT_EQ(int(boxes.size()), asked);
    ASSERT_TRUE(waitEnd(finished));
    EXPECT_EQ(finished.at(0).at(1).toInt(), 1);
}

TEST_F(RipDlgTest, APdfCoverNameMapsBackInTheFileNameOnly)
{
    linkEngine();
    store->setSchem(false);
    store->setEnableOutputSize(false);
    QDir(app).mkpath("tifs");
    ASSERT_TRUE(riptest::writePdf((app + "/tifs/motif.pdf").toStdString(), 18, 0, 0, 1, 0));
    trelvo::test::writeFile((app + "/tifs/gswin_covermotif.tif").toStdString(), "cover");
    auto d = make();
    edit(d.get(), "lineEdit_PicPath")->setText(app + "/tifs/gswin_covermotif.tif");
    edit(d.get(), "lineEdit_PrnPath")->setText(app + "/motif.prn");
    QSignalSpy finished(d.get(), &RipDlg::sigRipTaskFinished);
    d->onBtnRIPClicked();
    ASSERT_TRUE(waitEnd(finished));
    EXPECT_EQ(RipJobFill::fieldText(d->paths().strImagePath, kRipPathChars), app + "/tifs/motif.pdf");
    EXPECT_EQ(finished.at(0).at(2).toString(), app + "/temp/motif.tif");
}

TEST_F(RipDlgTest, ACompletionMayDeleteTheDialogAndTwoDialogsRunTogether)
{
    linkEngine();
    store->setSchem(false);
    const QString a = picture("a.png", 30, 30), b = picture("b.png", 30, 30);
    QPointer<RipDlg> first = make().release();
    QPointer<RipDlg> second = make().release();
    bool firstEnded = false, secondEnded = false;
    QObject::connect(first, &RipDlg::sigRipTaskFinished, [&](bool ok, int, QString, QString) {
        firstEnded = ok;
        delete first.data();
    });
    QObject::connect(second, &RipDlg::sigRipTaskFinished, [&](bool ok, int, QString, QString) {
        secondEnded = ok;
        delete second.data();
    });
    ASSERT_TRUE(first->RipFileFun(a, app + "/a.prn", 0, 0, 0, 1));
    EXPECT_FALSE(first->RipFileFun(a, app + "/a2.prn", 0, 0, 0, 0)); // busy
    ASSERT_TRUE(second->RipFileFun(b, app + "/b.prn", 1, 0, 0, 0));
    ASSERT_TRUE(trelvo::test::waitUntil([&] {
        QCoreApplication::processEvents();
        return first.isNull() && second.isNull();
    }));
    EXPECT_TRUE(firstEnded);
    EXPECT_TRUE(secondEnded);
    EXPECT_TRUE(QFileInfo::exists(app + "/a.prn"));
    EXPECT_TRUE(QFileInfo::exists(app + "/b.prn"));
}

TEST_F(RipDlgTest, OutputBrowseSuggestsTheNameBeforeTheLastDot)
{
    linkEngine();
    auto d = make();
    QString start;
    d->setSaveFileChooser([&](const QString &s) {
        start = s;
        return QString();
    });
    edit(d.get(), "lineEdit_PicPath")->setText(picture("a.b.png", 5, 5));
    edit(d.get(), "lineEdit_PrnPath")->setText("kept");
    store->setPrnDir(app + "/nowhere");
    d->onBtnPrnFileNameSetClicked();
    EXPECT_EQ(start, QDir::homePath() + "/a.b");
    EXPECT_EQ(edit(d.get(), "lineEdit_PrnPath")->text(), "kept");
    store->setPrnDir(app);
    d->setSaveFileChooser([&](const QString &s) {
        start = s;
        return app + "/chosen.prn";
    });
    d->onBtnPrnFileNameSetClicked();
    EXPECT_EQ(start, app + "/a.b");
    EXPECT_EQ(edit(d.get(), "lineEdit_PrnPath")->text(), app + "/chosen.prn");
}

TEST_F(RipDlgTest, SchemeManagerIsOneWindowUntilItCloses)
{
    linkEngine();
    auto d = make();
    d->onButtonSchemeManagerClicked();
    RIPSchemeWidget *manager = d->schemeManager();
    ASSERT_TRUE(manager);
    d->onButtonSchemeManagerClicked();
    EXPECT_EQ(d->schemeManager(), manager);
    QPointer<RIPSchemeWidget> gone(manager);
    manager->onBtnCloseClicked();
    EXPECT_EQ(d->schemeManager(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    d->onButtonSchemeManagerClicked();
    EXPECT_NE(d->schemeManager(), nullptr);
}

namespace {

// Dots an edge shown in millimetres gives at dpi.
long dotsOf(const QString &shownMM, int dpi)
{
    return std::lround(shownMM.toDouble() / 25.4 * dpi);
}

} // namespace

// With "Size" off, every kind of picture, stating its density or not, is
// ripped at the size the dialog shows; by the dialog's "RIP Start" and by a
// file job (remote command, hot folder) alike.
TEST_F(RipDlgTest, EveryFormatIsRippedAtTheSizeTheDialogShows)
{
    linkEngine();
    store->setSchem(false);
    store->setEnableOutputSize(false);
    store->setNDpiX(100);
    store->setNDpiY(100);
    store->setNBit(1);
    // 300 x 150 pixels, magenta.
    const auto write = [this](const char *name, const char *how, int dotsPerMeter) {
        const QString path = app + "/" + name;
        QImage image(300, 150, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        const QByteArray kind(how);
        if (kind == "TIFF") {
            SeparatedTiff t;
            t.width = 300;
            t.height = 150;
            t.photometric = PHOTOMETRIC_RGB;
            t.channels = 3;
            t.xres = t.yres = dotsPerMeter * 0.0254f;
            t.unit = RESUNIT_INCH;
            EXPECT_TRUE(t.write(path));
        } else if (kind == "BMP") {
            // Pixels per metre, as stated here.
            EXPECT_TRUE(previewtest::writeBmp(path, image, dotsPerMeter, dotsPerMeter));
        } else {
            EXPECT_TRUE(image.save(path, how));
        }
        return path;
    };
    const struct
    {
        const char *name;
        const char *how;
        int dotsPerMeter;          // stated
        const char *width, *height; // shown, mm
        uint32_t dotsX, dotsY;     // at 100 dpi
    } rows[] = {
        // 300 dpi: 25.4 x 12.7 mm, one inch by half an inch.
        {"dense.png", "PNG", 11811, "25.4", "12.7", 100, 50},   // pHYs
        {"dense.jpg", "JPG", 11811, "25.4", "12.7", 100, 50},   // JFIF density
        {"dense.bmp", "BMP", 11811, "25.4", "12.7", 100, 50},   // pixels per metre
        {"dense.tif", "TIFF", 11811, "25.4", "12.7", 100, 50},  // resolution tags
        // 150 dpi across and down.
        {"half.png", "PNG", 5906, "50.8", "25.4", 200, 100},
        // None stated: 96 dpi (3780 dots a metre) on every road, 79.37 x
        // 39.68 mm.
        {"bare.bmp", "BMP", 0, "79.4", "39.7", 312, 156},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const QString picturePath = write(row.name, row.how, row.dotsPerMeter);
        auto d = make();
        d->setImagePath(picturePath);
        ASSERT_TRUE(waitPreview(*d));
        d->show();
        const QString width = edit(d.get(), "lineEdit")->text(), height = edit(d.get(), "lineEdit_2")->text();
        EXPECT_EQ(width.toStdString(), row.width);
        EXPECT_EQ(height.toStdString(), row.height);
        EXPECT_FALSE(child<QGroupBox>(d.get(), "groupBox")->isChecked());
        const TL_PRN_IMAGE_INFO shown = rippedByStart(*d);
        EXPECT_EQ(shown.nXDPI, 100u);
        EXPECT_EQ(shown.nYDPI, 100u);
        EXPECT_EQ(shown.nWidth, row.dotsX);
        EXPECT_EQ(shown.nHeight, row.dotsY);
        // Within the rounding of the one decimal shown.
        EXPECT_LE(std::abs(long(shown.nWidth) - dotsOf(width, 100)), 1);
        EXPECT_LE(std::abs(long(shown.nHeight) - dotsOf(height, 100)), 1);

        // A file job of the same picture: the saved 100 dpi, no size given.
        const QString filePrn = app + "/file-" + QFileInfo(row.name).completeBaseName() + ".prn";
        const TL_PRN_IMAGE_INFO filed =
            ripped(*d, [&] { EXPECT_TRUE(d->RipFileFun(picturePath, filePrn, 0, 0, 0, 0)); });
        EXPECT_EQ(filed.nWidth, row.dotsX);
        EXPECT_EQ(filed.nHeight, row.dotsY);
    }
}

// With "Size" off, each picture is ripped at the size the dialog shows for
// it, whatever the greyed fields hold: sizes typed and unticked again, the
// size shown for another picture, the saved size before the preview is
// read, an earlier job's size. Ticked again, the fields size the job. At
// 100 dpi; a picture stating no density is measured at 96 dpi (3780 dots a
// metre): 300 x 150 px is 79.37 x 39.68 mm, 100 x 400 px 26.46 x 105.82 mm.
TEST_F(RipDlgTest, WithSizeOffEachPictureIsRippedAtTheSizeShownForIt)
{
    linkEngine();
    store->setSchem(false);
    store->setNDpiX(100);
    store->setNDpiY(100);
    store->setNBit(1);
    store->setRIPScale(false);
    store->setRIPAutoPrint(false);
    store->setOutputWidth(500);
    store->setOutputHeight(500);
    const QString wide = app + "/wide.bmp", tall = app + "/tall.png", dense = app + "/dense.png";
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    ASSERT_TRUE(previewtest::writeBmp(wide, image, 0, 0));
    ASSERT_TRUE(riptest::writeSolidImage(tall.toStdString(), 100, 400, 255, 0, 255)); // no pHYs
    image.setDotsPerMeterX(11811); // 300 dpi: 25.4 x 12.7 mm
    image.setDotsPerMeterY(11811);
    ASSERT_TRUE(image.save(dense));
    // A page of one inch square, shown as the file list shows it: its cover.
    const QString pdf = app + "/page.pdf";
    ASSERT_TRUE(riptest::writePdf(pdf.toStdString(), 72, 0, 1, 0, 0));
    ASSERT_TRUE(PDFViewManager(app, nullptr).getPDFCover(pdf, QString()));
    const QString cover = PDFViewManager::defaultCoverPath(pdf);

    const struct
    {
        const char *what;
        bool savedOn;          // "Size" saved ticked at 500 x 500
        QString shown;         // the picture the dialog opens on
        bool readFirst;        // its preview read before the operator acts
        const char *typedSize; // typed into both fields with "Size" ticked
        QString typedPath;     // typed into "Image Path" then
        uint32_t dotsX, dotsY; // "Size" off
        uint32_t tickedX, tickedY; // ticked again, the fields as they then stand
    } rows[] = {
        // 200 mm = 787 dots; the fields' 79.4 x 39.7 mm = 313 x 156 dots.
        {"sizes typed, unticked again", false, wide, true, "200", {}, 312, 156, 787, 787},
        {"a PDF page, sizes typed, unticked again", false, cover, true, "200", {}, 100, 100, 787, 787},
        {"a stated density, sizes typed, unticked again", false, dense, true, "200", {}, 100, 50, 787, 787},
        {"another picture's path typed", false, wide, true, nullptr, tall, 104, 417, 313, 156},
        {"saved ticked, unticked before the preview is read", true, wide, false, nullptr, {}, 312, 156, 313, 156},
        {"saved ticked, unticked after the preview is read", true, wide, true, nullptr, {}, 312, 156, 313, 156},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        store->setEnableOutputSize(row.savedOn);
        auto d = make();
        d->setImagePath(row.shown);
        if (row.readFirst) {
            ASSERT_TRUE(waitPreview(*d));
        }
        d->show();
        auto *size = child<QGroupBox>(d.get(), "groupBox");
        if (row.typedSize) {
            driver::tick(size);
            ASSERT_TRUE(size->isChecked());
            for (const char *field : {"lineEdit", "lineEdit_2"})
                driver::type(edit(d.get(), field), row.typedSize);
        }
        if (size->isChecked())
            driver::tick(size);
        ASSERT_FALSE(size->isChecked());
        if (!row.typedPath.isEmpty())
            driver::type(edit(d.get(), "lineEdit_PicPath"), row.typedPath);
        const TL_PRN_IMAGE_INFO off = rippedByStart(*d);
        EXPECT_EQ(off.nXDPI, 100u);
        EXPECT_EQ(off.nYDPI, 100u);
        EXPECT_EQ(off.nWidth, row.dotsX);
        EXPECT_EQ(off.nHeight, row.dotsY);

        // Ticked again, then off again after that job.
        ASSERT_TRUE(waitPreview(*d));
        driver::tick(size);
        ASSERT_TRUE(size->isChecked());
        const TL_PRN_IMAGE_INFO ticked = rippedByStart(*d);
        EXPECT_EQ(ticked.nWidth, row.tickedX);
        EXPECT_EQ(ticked.nHeight, row.tickedY);
        driver::tick(size);
        const TL_PRN_IMAGE_INFO again = rippedByStart(*d);
        EXPECT_EQ(again.nWidth, row.dotsX);
        EXPECT_EQ(again.nHeight, row.dotsY);
    }
}

// A quarter turn turns the Size fields and the aspect lock with the
// picture; the job is ripped at the fields' size, turned. A 100 x 50 mm
// picture, "Size" on, 50 dpi.
TEST_F(RipDlgTest, AQuarterTurnTurnsTheSizeFieldsAndTheLock)
{
    linkEngine();
    store->setSchem(false);
    store->setEnableOutputSize(true);
    store->setNDpiX(50);
    store->setNDpiY(50);
    store->setNBit(1);
    store->setRipReverse(false);
    const QString path = picture("turn.png", 100, 50);
    const struct
    {
        const char *what;
        bool lock;
        const char *before;       // buttons clicked before the width is typed
        const char *typedWidth;   // nullptr: none typed
        const char *after;        // buttons clicked after it
        const char *width, *height;
        uint32_t dotsX, dotsY;    // 1 mm = 50 / 25.4 dots
    } rows[] = {
        {"not turned", false, "", nullptr, "", "100.0", "50.0", 197, 98},
        {"turned right", false, "R", nullptr, "", "50.0", "100.0", 98, 197},
        {"turned left", false, "L", nullptr, "", "50.0", "100.0", 98, 197},
        {"half a turn", false, "RR", nullptr, "", "100.0", "50.0", 197, 98},
        {"turned and back", false, "RL", nullptr, "", "100.0", "50.0", 197, 98},
        {"three turns left", false, "LLL", nullptr, "", "50.0", "100.0", 98, 197},
        {"locked, width typed after a turn", true, "R", "200", "", "200.0", "400.0", 394, 787},
        {"locked, width typed before a turn", true, "", "200", "R", "100.0", "200.0", 197, 394},
        {"unlocked, width typed after a turn", false, "R", "80", "", "80.0", "100.0", 157, 197},
    };
    const auto turn = [this](RipDlg &d, const char *buttons) {
        for (const char *b = buttons; *b; ++b) {
            ASSERT_TRUE(waitPreview(d)); // the buttons are held a moment after each click
            QTest::mouseClick(button(&d, *b == 'R' ? "btn_turnRight" : "btn_turnLeft"), Qt::LeftButton);
        }
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        store->setRIPScale(row.lock);
        auto d = make();
        d->setImagePath(path);
        ASSERT_TRUE(waitPreview(*d));
        d->show();
        QLineEdit *width = edit(d.get(), "lineEdit"), *height = edit(d.get(), "lineEdit_2");
        turn(*d, row.before);
        if (row.typedWidth) {
            width->selectAll();
            QTest::keyClicks(width, row.typedWidth);
            QTest::keyClick(width, Qt::Key_Return);
        }
        turn(*d, row.after);
        // As shown or as typed (the typed text moves with a turn as it is).
        EXPECT_EQ(width->text().toDouble(), QString(row.width).toDouble());
        EXPECT_EQ(height->text().toDouble(), QString(row.height).toDouble());
        const TL_PRN_IMAGE_INFO prn = rippedByStart(*d);
        EXPECT_EQ(prn.nWidth, row.dotsX);
        EXPECT_EQ(prn.nHeight, row.dotsY);
    }
}

// "Use Scheme" without its scheme rips at the defaults, not at the
// parameter page's resolution, and the status line says which.
TEST_F(RipDlgTest, UseSchemeWithoutItsSchemeSaysWhatTheRipUsed)
{
    linkEngine();
    store->setEnableOutputSize(false);
    store->setNDpiX(100); // what the parameter page shows
    store->setNDpiY(100);
    store->setNBit(1);
    const QString path = picture("scheme.png", 10, 5);
    const QString schemeRoot = app + "/RIP/Scheme";
    const auto makeScheme = [&](const QString &name, const char *ini) {
        QDir(schemeRoot).mkpath(name);
        trelvo::test::writeFile((schemeRoot + "/" + name + "/" + name + ".ini").toStdString(), ini);
        QFile::copy(app + "/RIP/Config/CurveData.bin", schemeRoot + "/" + name + "/" + name + ".bin");
    };
    const struct
    {
        const char *what;
        bool useScheme;
        const char *scheme;   // made before the dialog opens; "" none
        bool removed;         // its folder removed once listed
        const char *status;
        uint32_t dpiX, dpiY, bit;
        const char *statusUntoggled; // after "Use Scheme" is clicked again
    } rows[] = {
        {"no scheme made yet", true, "", false, "RIP completed! No RIP scheme: ripped at 720 x 1200 dpi, 1 bit.", 720,
         1200, 1, "RIP completed!"},
        {"the listed scheme removed", true, "Gone", true,
         "RIP completed! RIP scheme \"Gone\" not found: ripped at 720 x 1200 dpi, 2 bit.", 720, 1200, 2,
         "RIP completed!"},
        {"a scheme of its own", true, "Own", false, "RIP completed!", 360, 360, 1, "RIP completed!"},
        {"no scheme used", false, "", false, "RIP completed!", 100, 100, 1,
         "RIP completed! No RIP scheme: ripped at 720 x 1200 dpi, 1 bit."},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        QDir(schemeRoot).removeRecursively();
        QDir().mkpath(schemeRoot);
        if (*row.scheme)
            makeScheme(row.scheme, "[config]\nnDpiX=360\nnDpiY=360\nnBit=1\n");
        store->setSchem(row.useScheme);
        store->setRIPScheme(row.scheme);
        auto d = make();
        EXPECT_EQ(child<QComboBox>(d.get(), "comboBox_2")->currentText().toStdString(), row.scheme);
        if (row.removed)
            QDir(schemeRoot + "/" + row.scheme).removeRecursively();
        d->setImagePath(path);
        ASSERT_TRUE(waitPreview(*d));
        d->show();
        EXPECT_EQ(edit(d.get(), "ledit_dpiX")->text(), "100");
        const TL_PRN_IMAGE_INFO prn = rippedByStart(*d);
        EXPECT_EQ(child<QLabel>(d.get(), "lb_RipSts")->text().toStdString(), row.status);
        EXPECT_EQ(prn.nXDPI, row.dpiX);
        EXPECT_EQ(prn.nYDPI, row.dpiY);
        EXPECT_EQ(prn.nDotBit, row.bit);
        // "Use Scheme" the other way and the next job: it says what it used
        // in turn, nothing of the job before.
        QTest::mouseClick(child<QRadioButton>(d.get(), "radioButton_2"), Qt::LeftButton);
        EXPECT_NE(child<QRadioButton>(d.get(), "radioButton_2")->isChecked(), row.useScheme);
        rippedByStart(*d);
        EXPECT_EQ(child<QLabel>(d.get(), "lb_RipSts")->text().toStdString(), row.statusUntoggled);
    }
}
