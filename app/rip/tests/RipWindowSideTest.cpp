// The main window's side of the RIP front end, offscreen on the simulated
// board: the UDP text RIP request, pictures opened from the file list, and
// the MainTop page.
#include "AppCenterConfig.h"
#include "AppStartup.h"
#include "AppUiConfig.h"
#include "DeviceFixture.h"
#include "FileDialogSeen.h"
#include "MemoryRoom.h"
#include "PicturePool.h"
#include "PngPictures.h"
#include "PreviewPictures.h"
#include "PrintTaskManager.h"
#include "ProcessStatus.h"
#include "ReadChange.h"
#include "ResizableLabel.h"
#include "RipDlg.h"
#include "RipPreviewLoader.h"
#include "RipTestImages.h"
#include "TLDialog.h"
#include "RowHold.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TrelvoPrinterClassic.h"
#include "WindowStart.h"
#include "XListWidget.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>
#include <QThreadPool>
#include <QToolButton>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

class RipWindowSideTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        TrelvoPrinterClassic::setStartupDelayMs(30);
        program = AppCenterEnvConfig::instance()->config()->appDirPath();
        QDir(program).mkpath("RIP");
        QDir(program).mkpath("temp");
        const QString bin = QString::fromStdString(trelvo::test::binDir());
        QFile::copy(bin + "/RIP/Rip.so", program + "/RIP/Rip.so");
        QFile::link(bin + "/MT", program + "/MT");
        picture = program + "/pic.png";
        riptest::writeSolidImage(picture.toStdString(), 40, 30, 0, 255, 0);
    }
    void TearDown() override
    {
        window.reset();
        TrelvoPrinterClassic::setStartupDelayMs(500);
        DeviceFixture::TearDown();
    }
    // The window, once its start step has run.
    TrelvoPrinterClassic *build(const TL_PRINTER_CONFIG &cfg)
    {
        window = std::make_unique<TrelvoPrinterClassic>(cfg, 0, false);
        EXPECT_TRUE(window_start::started(*window));
        return window.get();
    }
    bool settle(const std::function<bool()> &condition) { return waitUntil(condition, 20000); }
    // The window with the MainTop page, shown on it.
    void showMainTopPage()
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stUiConfig.nMtRipShowMode = 1;
        cfg.stHeadConfig.nHeadType = 257;
        build(cfg);
        window->show();
        QTest::mouseClick(window->findChild<QToolButton *>("btn_maintopRip"), Qt::LeftButton);
    }

    QString program, picture;
    std::unique_ptr<TrelvoPrinterClassic> window;
};

// The mean colour of an area of a picture.
QColor meanColour(const QImage &image, const QRect &area)
{
    long sum[3] = {}, count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            sum[0] += c.red(), sum[1] += c.green(), sum[2] += c.blue(), ++count;
        }
    return count ? QColor(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count)) : QColor();
}

} // namespace

TEST_F(RipWindowSideTest, AUdpRequestRipsThePictureAndItsPrnTakesTheAddRoad)
{
    build(readConfig());
    struct Row
    {
        const char *what;
        QMap<QString, QString> request;
        bool addsTask;
    } rows[] = {
        {"mode 0", {{"Mode", "0"}, {"Rotate", "1"}, {"task", "t"}, {"file", "f"}}, true},
        {"mode 7 counts as 1: the engine hands it on", {{"Mode", "7"}}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        window->ripRequestMap() = row.request;
        const int before = window->printTaskManager()->taskCount();
        TLEvent::post(tlevent::RipStart{picture});
        ASSERT_TRUE(settle([&] { return window->ripDialog() != nullptr; }));
        // The window lets the dialog go once it has made the job's task, or not.
        ASSERT_TRUE(settle([&] { return window->ripDialog() == nullptr; }));
        EXPECT_EQ(window->printTaskManager()->taskCount() - before, row.addsTask ? 1 : 0);
        EXPECT_TRUE(QFileInfo::exists(program + "/pic.prn"));
    }
    EXPECT_TRUE(log().contains("rtAngle:90"));
}

TEST_F(RipWindowSideTest, ARequestNamesOnlyAnExistingPicture)
{
    build(readConfig());
    trelvo::test::writeFile((program + "/System/notes.txt").toStdString(), "x");
    for (const QString &path : {program + "/System/notes.txt", program + "/temp/../pic.bmp", QString()}) {
        SCOPED_TRACE(path.toStdString());
        const int refused = log().count("RIP picture file error:");
        TLEvent::post(tlevent::RipStart{path});
        ASSERT_TRUE(waitUntil([&] { return log().count("RIP picture file error:") > refused; }));
        EXPECT_EQ(window->ripDialog(), nullptr);
        EXPECT_TRUE(log().contains("RIP picture file error:" + path));
    }
    EXPECT_TRUE(QFileInfo::exists(program + "/System/notes.txt"));
}

TEST_F(RipWindowSideTest, APictureFromTheListOpensTheDialogUntilItIsClosed)
{
    build(readConfig());
    window->onPreviewItemDoubleClicked(picture);
    RipDlg *dialog = window->ripDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->findChild<QLineEdit *>("lineEdit_PicPath")->text(), picture);
    // Opening another picture replaces an idle dialog.
    window->openRipDialog(picture);
    EXPECT_NE(window->ripDialog(), nullptr);
    dialog = window->ripDialog();
    dialog->findChild<QPushButton *>("btn_close")->click();
    EXPECT_EQ(window->ripDialog(), nullptr);
}

TEST_F(RipWindowSideTest, APictureTheOperatorRipsInTheDialogStaysWhereverItLies)
{
    build(readConfig());
    const struct
    {
        const char *what;
        QString folder;
    } rows[] = {
        {"the program's temp folder", program + "/temp"},
        {"the program folder", program},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const QString kept = row.folder + "/kept.png";
        riptest::writeSolidImage(kept.toStdString(), 40, 30, 255, 0, 0);
        const QString prn = row.folder + "/kept.prn";
        QFile::remove(prn);
        window->onPreviewItemDoubleClicked(kept);
        RipDlg *dialog = window->ripDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(dialog->findChild<QLineEdit *>("lineEdit_PrnPath")->text(), prn);
        QTest::mouseClick(dialog->findChild<QPushButton *>("btn_RIP"), Qt::LeftButton);
        ASSERT_TRUE(settle([&] { return dialog->ripState() == 2; }));
        EXPECT_TRUE(QFileInfo::exists(prn));
        EXPECT_TRUE(QFileInfo::exists(kept));
    }
}

// The operator double-clicks a picture in the file list and rips it in the
// dialog: the dialog stays open and shows the end, the PRN stays where the
// output path names it, and no task is made of it.
TEST_F(RipWindowSideTest, AJobFromTheFileListEndsInTheOpenDialog)
{
    build(readConfig());
    window->show();
    auto *list = window->findChild<XListWidget *>("listWidget_itemPreview");
    ASSERT_NE(list, nullptr);
    list->setPreviewMode(1);
    list->ListAddItem(picture);
    ASSERT_EQ(list->count(), 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QPoint at = list->visualItemRect(list->item(0)).center();
    ASSERT_TRUE(list->viewport()->rect().contains(at));
    // A double click: the press that selects, then the second one.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    RipDlg *dialog = window->ripDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    auto *autoPrint = dialog->findChild<QRadioButton *>("radioButton");
    if (autoPrint->isChecked())
        QTest::mouseClick(autoPrint, Qt::LeftButton);
    ASSERT_FALSE(autoPrint->isChecked());

    const QString broken = program + "/broken.png";
    trelvo::test::writeFile(broken.toStdString(), "not a picture at all");
    const struct
    {
        const char *what;
        QString picture, prn; // typed into the paths, when given
        const char *status;
        int bar;
    } rows[] = {
        {"a picture the engine cannot read", broken, program + "/broken.prn", "RIP error!", 0},
        {"the listed picture", picture, program + "/pic.prn", "RIP completed!", 100},
    };
    const int tasks = window->printTaskManager()->taskCount();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        for (const auto &[field, text] : {std::pair{"lineEdit_PicPath", row.picture}, std::pair{"lineEdit_PrnPath", row.prn}}) {
            auto *edit = dialog->findChild<QLineEdit *>(field);
            edit->selectAll();
            QTest::keyClicks(edit, text);
            ASSERT_EQ(edit->text(), text);
        }
        QTest::mouseClick(dialog->findChild<QPushButton *>("btn_RIP"), Qt::LeftButton);
        auto *status = dialog->findChild<QLabel *>("lb_RipSts");
        // A fresh program rips with "Use Scheme" and no scheme: what it used
        // follows the result.
        ASSERT_TRUE(settle([&] { return status->text().startsWith(row.status); })) << status->text().toStdString();
        // The end is told last; what its receivers posted or let go is taken now.
        const QPointer<RipDlg> kept(dialog);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(kept.isNull());
        EXPECT_EQ(window->ripDialog(), dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->findChild<QProgressBar *>("ProBar_Rip")->value(), row.bar);
        EXPECT_TRUE(dialog->findChild<QPushButton *>("btn_RIP")->isEnabled());
        EXPECT_EQ(window->printTaskManager()->taskCount(), tasks);
    }
    EXPECT_TRUE(QFileInfo(program + "/pic.prn").size() > 64);
    EXPECT_TRUE(QFileInfo::exists(picture));
    // Closed by the operator, it goes.
    QTest::mouseClick(dialog->findChild<QPushButton *>("btn_close"), Qt::LeftButton);
    EXPECT_EQ(window->ripDialog(), nullptr);
}

TEST_F(RipWindowSideTest, TheMainTopPageRipsThroughTheEngineAndShowsEachResult)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stUiConfig.nMtRipShowMode = 0;
    build(cfg);
    EXPECT_TRUE(window->findChild<QToolButton *>("btn_maintopRip")->isHidden());
    EXPECT_EQ(window->mainTopRipManager(), nullptr);
    window.reset();

    cfg.stUiConfig.nMtRipShowMode = 1;
    cfg.stHeadConfig.nHeadType = 257;
    build(cfg);
    ASSERT_NE(window->mainTopRipManager(), nullptr);
    EXPECT_FALSE(window->findChild<QToolButton *>("btn_maintopRip")->isHidden());
    auto *head = window->findChild<QComboBox *>("comboBox");
    EXPECT_EQ(head->count(), 1);
    EXPECT_EQ(head->currentText(), "XP600");
    EXPECT_GT(window->findChild<QComboBox *>("comboBox_3")->count(), 0);
    auto *info = window->findChild<QLabel *>("label_15");
    window->findChild<QLineEdit *>("lineEdit_11")->setText(program + "/none.png");
    window->onMainTopRipStartClicked();
    EXPECT_EQ(info->text(), "Input path error!");
    window->findChild<QLineEdit *>("lineEdit_11")->setText(picture);
    window->findChild<QLineEdit *>("lineEdit_10")->setText(program + "/mt.prn");
    window->onMainTopRipStartClicked();
    ASSERT_TRUE(settle([&] { return info->text() == "RIP successful"; })) << info->text().toStdString();
    EXPECT_TRUE(QFileInfo::exists(program + "/mt.prn"));
}

TEST_F(RipWindowSideTest, TheMainTopPictureBrowseListsEveryKindTheEngineTakes)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stUiConfig.nMtRipShowMode = 1;
    cfg.stHeadConfig.nHeadType = 257;
    build(cfg);
    QTest::mouseClick(window->findChild<QToolButton *>("btn_maintopRip"), Qt::LeftButton);
    const QString folder = program + "/pictures";
    ASSERT_TRUE(filedialogseen::putEveryKind(folder));
    const char *const filter = "*.tiff *.tif *.jpeg *.bitmap *.bmp *.jpg *.ps *.pdf";
    const QMap<QString, QStringList> expected = {
        {filter, {"P.TIF", "a.tiff", "b.tif", "c.jpeg", "d.jpg", "e.bmp", "f.bitmap", "h.ps", "i.pdf"}}};
    const FileDialogSeen seen = seeNextFileDialog(
        [&] { QTest::mouseClick(window->findChild<QPushButton *>("pushButton_4"), Qt::LeftButton); }, folder,
        expected);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.filters, QStringList{filter});
    EXPECT_EQ(seen.listed, expected);
    EXPECT_EQ(window->findChild<QLineEdit *>("lineEdit_11")->text(), "") << "cancelled";
}

// The MainTop page's "Browse" dialogs open over the main window: their
// captions stand out from the dialog's face in every skin.
TEST_F(RipWindowSideTest, TheMainTopBrowseDialogsCaptionsAreReadableInEverySkin)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stUiConfig.nMtRipShowMode = 1;
    cfg.stHeadConfig.nHeadType = 257;
    for (int skin : {0, 1, 2}) {
        SCOPED_TRACE(skin);
        AppUiEnvConfig::instance()->config()->setUiShowMode(skin);
        build(cfg);
        window->show();
        QTest::mouseClick(window->findChild<QToolButton *>("btn_maintopRip"), Qt::LeftButton);
        window->findChild<QLineEdit *>("lineEdit_11")->setText(picture);
        for (const char *browse : {"pushButton_4", "pushButton_6"}) {
            SCOPED_TRACE(browse);
            const QMap<QString, TextLook> captions = seeNextFileDialogCaptions(
                [&] { QTest::mouseClick(window->findChild<QPushButton *>(browse), Qt::LeftButton); });
            EXPECT_EQ(captions.keys(), (QStringList{"fileNameLabel", "fileTypeLabel", "lookInLabel"}));
            EXPECT_EQ(unreadableCaptions(captions, 4.5), QStringList());
        }
        window.reset();
    }
}

// The MainTop page's preview of a picture picked through "Browse" in Qt's
// own dialog: an intact picture shows; one cut short, written over (as cp
// writes over it) or zeroed in place while it is read shows nothing (not the
// picture before), logs that the preview failed, and the program goes on.
// The change comes as soon as the file is mapped, by whichever reader, or
// once the reader has opened it.
TEST_F(RipWindowSideTest, TheMainTopPreviewOfAPictureChangedWhileItIsReadFailsAndTheProgramGoesOn)
{
    showMainTopPage();
    auto *preview = window->findChild<QLabel *>("label_5");
    auto *browse = window->findChild<QPushButton *>("pushButton_4");
    const QString folder = program + "/pictures";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray small = previewtest::quadrantTiffBytes(folder + "/replacement.tif", 60, 40);
    ASSERT_FALSE(small.isEmpty());
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        double aspect; // width by height
    } pictures[] = {
        {"strips.tif", previewtest::writeStripedCmykTiff, 1.0},
        {"photo.bmp",
         [](const QString &path) {
             return previewtest::writeBmp(path, previewtest::quadrantImage(3000, 2000, 1, 1), 11811, 11811);
         },
         1.5},
    };
    const auto shown = [&] { return preview->pixmap(Qt::ReturnByValue).cacheKey(); };
    for (const auto &picture : pictures) {
        const QString original = folder + "/original-" + picture.name;
        ASSERT_TRUE(picture.write(original));
        ASSERT_GT(QFileInfo(original).size(), ReadChange::kZeroedBytes);
        const QString path = folder + "/" + picture.name;
        for (const ReadChange::Named &way : ReadChange::kEveryWay) {
            SCOPED_TRACE(picture.name);
            SCOPED_TRACE(way.name);
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(original, path));
            ASSERT_TRUE(ReadChange::makeOlder(path));
            // Intact, it shows, fitted into the page's preview.
            const qint64 before = shown();
            ASSERT_TRUE(pickInNextFileDialog([&] { QTest::mouseClick(browse, Qt::LeftButton); }, path));
            EXPECT_EQ(window->findChild<QLineEdit *>("lineEdit_11")->text(), path);
            ASSERT_TRUE(settle([&] { return shown() != before && shown() != 0; }));
            const QPixmap fitted = preview->pixmap(Qt::ReturnByValue);
            EXPECT_LE(fitted.width(), preview->width());
            EXPECT_LE(fitted.height(), preview->height());
            EXPECT_NEAR(double(fitted.width()) / fitted.height(), picture.aspect, 0.05);
            const qint64 intact = shown();
            const int failed = log().count("Monta RIP preview image failed!");
            EXPECT_TRUE(ReadChange::whileRead(path, way.how, small, [&] {
                EXPECT_TRUE(pickInNextFileDialog([&] { QTest::mouseClick(browse, Qt::LeftButton); }, path));
                EXPECT_TRUE(settle([&] { return log().count("Monta RIP preview image failed!") == failed + 1; }));
            }));
            EXPECT_TRUE(log().contains("onMainTopRipBrowseClicked:the file changed or could not be read while it was "
                                       "decoded: " + path));
            EXPECT_EQ(log().count("onMainTopRipBrowseClicked:Monta RIP preview image failed!"), failed + 1);
            EXPECT_TRUE(preview->pixmap(Qt::ReturnByValue).isNull()) << "no picture beside the path picked";
            // Put back and picked again, it shows again.
            QFile::remove(path);
            ASSERT_TRUE(QFile::copy(original, path));
            ASSERT_TRUE(pickInNextFileDialog([&] { QTest::mouseClick(browse, Qt::LeftButton); }, path));
            ASSERT_TRUE(settle([&] { return shown() != intact && shown() != 0; }));
            EXPECT_EQ(log().count("Monta RIP preview image failed!"), failed + 1);
        }
    }
}

// What the MainTop page shows of each pick, and what the read holds: the
// picture where the preview reads it (a BMP stored top down with its rows in
// place, a PNG banner of 2600 x 1 pixels as a row); where it does not, no
// picture beside the path picked (not the pick before's), and, for one
// refused, says why in the words every road says it with. A GIF named as a
// PNG (a 35-byte one stating 1 x 1 round a screen of 4000 x 4000) and an ICO
// named as a BMP (a PNG of 4000 x 4000 inside) are not decoded, nor is a BMP
// of 6000 x 4100 whose decode whole holds more than a read for display may
// take (64 MiB set here), which the engine still rips, nor a progressive
// JPEG of 12000 x 12000, held whole in its coefficients, whose decode and
// ink picture the memory room (512 MiB set here) could never hold. While a
// pick is read, the page shows no picture of the pick before. Then the first
// picture is picked again, and shows.
TEST_F(RipWindowSideTest, WhatTheMainTopPageShowsOfAPickIsThePicksOwn)
{
    const trelvo::test::ScopedVariable display(MemoryRoom::displaySetting().variable, "64");
    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "512");
    showMainTopPage();
    auto *preview = window->findChild<QLabel *>("label_5");
    auto *browse = window->findChild<QPushButton *>("pushButton_4");
    const QString folder = program + "/pictures";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString first = folder + "/first.bmp";
    ASSERT_TRUE(previewtest::writeBmp(first, previewtest::quadrantImage(60, 40, 1, 1), 11811, 11811));
    const QString big = folder + "/big.png";
    ASSERT_TRUE(pngtest::writeQuadrantPng(big, 4000, 4000, {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false}));
    QFile bigFile(big);
    ASSERT_TRUE(bigFile.open(QIODevice::ReadOnly));
    const QByteArray png = bigFile.readAll();
    const auto bytes = [](const QByteArray &content) {
        return [content](const QString &path) {
            return !content.isEmpty() && trelvo::test::writeFile(path.toStdString(), content.toStdString());
        };
    };
    const QString refused = "The picture is refused: ";
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        bool shown;
        QString text;      // what the page says where it shows no picture
        const char *logged; // the log's reason, where it shows none
        int rowsShown;      // of a picture shown: 0, the quadrants in place
    } picks[] = {
        {"gif.png", bytes(previewtest::gifOfScreen({4000, 4000})), false,
         refused + "a picture of the kind \"gif\", which the RIP does not take",
         "QImageReader cannot read image: a picture of the kind \"gif\"", 0},
        {"icon.bmp", bytes(previewtest::icoHolding(png)), false,
         refused + "a picture of the kind \"ico\", which the RIP does not take",
         "QImageReader cannot read image: a picture of the kind \"ico\"", 0},
        {"large.bmp",
         [](const QString &path) {
             return previewtest::writeBmp(path, previewtest::quadrantImage(60, 41, 1, 1), 11811, 11811, {6000, 4100});
         },
         false, "The picture is too large to preview.",
         "picture too large to preview: 6000 x 4100 pixels, held as 6000 x 4100 while decoded (at most 16777216 "
         "pixels)",
         0},
        {"huge.jpg", bytes(previewtest::jpegStating({12000, 12000})), false,
         refused + "picture of 12000 x 12000 pixels: its decode and its ink picture takes 866200576 bytes, more than "
                   "the 536870912 bytes of the memory room",
         "picture too large to preview: picture of 12000 x 12000 pixels", 0},
        {"topdown.bmp",
         [](const QString &path) {
             return previewtest::writeBmp(path, previewtest::quadrantImage(60, 40, 1, 1), 11811, 11811, QSize(), true);
         },
         true, "", "", 0},
        {"banner.png",
         [](const QString &path) { return previewtest::quadrantImage(2600, 1, 11811, 11811).save(path, "PNG"); },
         true, "", "", 1},
    };
    const auto pick = [&](const QString &path) {
        ASSERT_TRUE(pickInNextFileDialog([&] { QTest::mouseClick(browse, Qt::LeftButton); }, path));
        EXPECT_EQ(window->findChild<QLineEdit *>("lineEdit_11")->text(), path);
    };
    const auto shown = [&] { return preview->pixmap(Qt::ReturnByValue); };
    // Each picture shown is a pixmap of its own.
    const auto pickFirst = [&] {
        const qint64 before = shown().cacheKey();
        pick(first);
        ASSERT_TRUE(settle([&] { return !shown().isNull() && shown().cacheKey() != before; }));
        EXPECT_EQ(previewtest::quadrantsShown(shown().toImage()), previewtest::kQuadrantsInPlace);
    };
    for (const auto &p : picks) {
        SCOPED_TRACE(p.name);
        pickFirst();
        const QString path = folder + "/" + p.name;
        ASSERT_TRUE(p.write(path));
        const int failed = log().count("Monta RIP preview image failed!");
        const qint64 before = shown().cacheKey();
        const long grownKB = peakGrowthKB([&] {
            pick(path);
            ASSERT_TRUE(settle([&] {
                return p.shown ? !shown().isNull() && shown().cacheKey() != before
                               : log().count("Monta RIP preview image failed!") == failed + 1;
            }));
        });
        EXPECT_LT(grownKB, 32 * 1024);
        if (!p.shown) {
            EXPECT_TRUE(shown().isNull());
            EXPECT_EQ(preview->text().toStdString(), p.text.toStdString());
            EXPECT_TRUE(log().contains("onMainTopRipBrowseClicked:" + QString::fromUtf8(p.logged))) << log().toStdString();
            EXPECT_FALSE(log().mid(log().lastIndexOf("Monta RIP preview image failed!")).contains("strip or tile"));
            continue;
        }
        const QImage image = shown().toImage();
        if (p.rowsShown) {
            EXPECT_EQ(image.height(), p.rowsShown);
            EXPECT_EQ(image.width(), preview->width());
        } else {
            EXPECT_EQ(previewtest::quadrantsShown(image), previewtest::kQuadrantsInPlace);
        }
    }

    // While a pick is read, the page shows none of the pick before.
    pickFirst();
    const QString held = folder + "/held.bmp";
    ASSERT_TRUE(previewtest::writeBmp(held, previewtest::quadrantImage(60, 40, 1, 1), 11811, 11811));
    const std::string heldName = QFile::encodeName(held).toStdString();
    RowHold hold([&heldName](const std::string &path) { return path == heldName; }, ReadHook::kDecode);
    pick(held);
    EXPECT_TRUE(settle([&] { return hold.reached(); }));
    EXPECT_TRUE(shown().isNull()) << "the pick before shown beside the path being read";
    hold.release();
    EXPECT_TRUE(settle([&] { return !shown().isNull(); }));
    pickFirst();
}

// A TIFF of a coding whose decoder the readers do not hold to the memory
// room, picked through the MainTop page's "Browse" in a room of 48 MiB,
// shows no picture and says why in the words every road says it with; the
// program goes on. Each
// in a process of its own: the 144-byte JBIG TIFF stating 2^20 x 2^20
// pixels ended it.
TEST_F(RipWindowSideTest, AMainTopPickInACodingNotHeldToTheRoomIsRefusedByName)
{
    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "48");
    showMainTopPage();
    auto *preview = window->findChild<QLabel *>("label_5");
    auto *browse = window->findChild<QPushButton *>("pushButton_4");
    const auto picked = [&](const riptest::CodedTiff &tiff, const std::string &path) -> std::string {
        const int failed = log().count("Monta RIP preview image failed!");
        if (!pickInNextFileDialog([&] { QTest::mouseClick(browse, Qt::LeftButton); }, QString::fromStdString(path)))
            return "not picked";
        if (!settle([&] { return log().count("Monta RIP preview image failed!") == failed + 1; }))
            return "no end of the read";
        const std::string said = preview->text().toStdString();
        if (!preview->pixmap(Qt::ReturnByValue).isNull() || said != "The picture is refused: " + tiff.refusal())
            return "shown, or said: " + said;
        return {};
    };
    riptest::eachCodingInAChild(
        program.toStdString(), 64, 48, picked, [this] { TearDown(); },
        [](const riptest::CodedTiff &tiff) { return !tiff.held; });
}

// Five quick picks through the MainTop page's "Browse": only the last shows,
// whichever files they name. The first pick's read is held up until the
// others are made, meanwhile its file is written over (as cp writes over
// it) and picked again last: it shows what it holds then, and no failure is
// logged for the read it superseded. Held up, that read keeps no thread of
// Qt's shared pool, which the RIP, board saves and network changes use.
TEST_F(RipWindowSideTest, FiveQuickMainTopPicksShowOnlyTheLast)
{
    showMainTopPage();
    auto *preview = window->findChild<QLabel *>("label_5");
    auto *browse = window->findChild<QPushButton *>("pushButton_4");
    const QString folder = program + "/pictures";
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto solid = [](const QColor &colour) {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(colour);
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        image.save(&bytes, "BMP");
        return bytes.data();
    };
    const QString first = folder + "/first.bmp";
    ASSERT_TRUE(trelvo::test::writeFile(first.toStdString(), solid(Qt::red).toStdString()));
    ASSERT_TRUE(ReadChange::makeOlder(first));
    const std::string held = QFile::encodeName(first).toStdString();
    std::atomic<bool> reached{false}, release{false};
    ReadHook::set([&](const std::string &path, std::int64_t row) {
        if (row != ReadHook::kDecode || path != held || reached.exchange(true))
            return;
        for (int waited = 0; !release && waited < 20000; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    const int failed = log().count("Monta RIP preview image failed!");
    const int pool = QThreadPool::globalInstance()->activeThreadCount();
    ASSERT_TRUE(pickInNextFileDialog([&] { QTest::mouseClick(browse, Qt::LeftButton); }, first));
    ASSERT_TRUE(settle([&] { return reached.load(); }));
    const QColor others[] = {Qt::green, Qt::yellow, Qt::magenta};
    for (const QColor &colour : others) {
        const QString path = folder + "/" + colour.name().mid(1) + ".bmp";
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(), solid(colour).toStdString()));
        ASSERT_TRUE(pickInNextFileDialog([&] { QTest::mouseClick(browse, Qt::LeftButton); }, path));
    }
    ASSERT_TRUE(ReadChange::copyOver(first, solid(Qt::blue)));
    ASSERT_TRUE(pickInNextFileDialog([&] { QTest::mouseClick(browse, Qt::LeftButton); }, first));
    EXPECT_EQ(window->findChild<QLineEdit *>("lineEdit_11")->text(), first);
    EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), pool) << "the held read keeps a thread of it";
    release = true;
    // Every read ends, and the page shows the last pick.
    EXPECT_TRUE(settle([&] {
        return PicturePool::instance()->activeThreadCount() == 0 && !preview->pixmap(Qt::ReturnByValue).isNull();
    }));
    ReadHook::set({});
    const QPixmap shown = preview->pixmap(Qt::ReturnByValue);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.toImage().pixelColor(shown.rect().center()), QColor(Qt::blue));
    EXPECT_EQ(log().count("Monta RIP preview image failed!"), failed);
}

// The next pick of a picture calls off the read of the pick before, and is
// not queued behind it: on the MainTop page ("Browse") and in the RIP dialog
// (a double click in the list of pictures, which opens the dialog anew). The
// picture picked first is held as it is read: a PNG of 6000 x 4000 pixels
// read row by row, at its row 500; a progressive JPEG of 2000 x 2000 pixels,
// which Qt's reader decodes whole, at its first piece. A small picture picked
// next is read and shows meanwhile. Released, the first read reads no row or
// piece after it.
TEST_F(RipWindowSideTest, TheNextPickCallsOffTheReadBeforeAndIsNotQueuedBehindIt)
{
    showMainTopPage();
    const QString folder = program + "/pictures";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString poster = folder + "/poster.png";
    ASSERT_TRUE(pngtest::writeQuadrantPng(poster, 6000, 4000, {"grey8", PNG_COLOR_TYPE_GRAY, 8, false}));
    const QString photo = folder + "/photo.jpg";
    {
        QImageWriter writer(photo, "jpeg");
        writer.setProgressiveScanWrite(true);
        ASSERT_TRUE(writer.write(previewtest::quadrantImage(2000, 2000, 11811, 11811)));
    }
    const QString small = folder + "/small.bmp";
    ASSERT_TRUE(previewtest::writeBmp(small, previewtest::quadrantImage(60, 40, 1, 1), 11811, 11811));
    auto *list = window->findChild<XListWidget *>("listWidget_itemPreview");
    ASSERT_TRUE(settle([&] { return !list->currentFolder().isEmpty() && !list->isLoading(); }));
    QSignalSpy listed(list, &XListWidget::displayFinished);
    list->loadFolder(folder, 1);
    ASSERT_TRUE(listed.wait(20000));
    const auto doubleClick = [list](const QString &name) {
        const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        const QPoint at = list->visualItemRect(found.first()).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    };
    auto *browse = window->findChild<QPushButton *>("pushButton_4");
    auto *mainTopPreview = window->findChild<QLabel *>("label_5");
    const struct
    {
        const char *road;
        std::function<void(const QString &path)> pick;
        std::function<bool()> shows; // the small picture
    } roads[] = {
        {"MainTop's Browse",
         [&](const QString &path) {
             ASSERT_TRUE(pickInNextFileDialog([&] { QTest::mouseClick(browse, Qt::LeftButton); }, path));
         },
         [&] { return !mainTopPreview->pixmap(Qt::ReturnByValue).isNull(); }},
        {"the RIP dialog, from the list",
         [&](const QString &path) { doubleClick(QFileInfo(path).completeBaseName()); },
         [&] {
             RipDlg *dialog = window->ripDialog();
             return dialog && !dialog->findChild<QLabel *>("label_10")->pixmap(Qt::ReturnByValue).isNull();
         }},
    };
    const struct
    {
        const char *what;
        QString path;
        std::int64_t heldAt;
    } firsts[] = {
        {"a PNG read row by row", poster, 500},
        {"a JPEG decoded whole", photo, ReadHook::kPiece},
    };
    const std::string smallName = QFile::encodeName(small).toStdString();
    for (const auto &road : roads) {
        for (const auto &first : firsts) {
            SCOPED_TRACE(road.road);
            SCOPED_TRACE(first.what);
            const std::string firstName = QFile::encodeName(first.path).toStdString();
            std::atomic<bool> smallRead{false};
            RowHold hold(
                [&](const std::string &path) {
                    smallRead = smallRead || path == smallName;
                    return path == firstName;
                },
                first.heldAt);
            road.pick(first.path);
            ASSERT_TRUE(settle([&] { return hold.reached(); }));
            road.pick(small);
            EXPECT_TRUE(settle([&] { return smallRead && road.shows(); }));
            EXPECT_TRUE(hold.holding()) << "the next pick waited for the read before";
            hold.release();
            EXPECT_TRUE(settle([] { return PicturePool::instance()->activeThreadCount() == 0; }));
            EXPECT_EQ(hold.rowsAfter(), 0);
            EXPECT_TRUE(road.shows());
        }
    }
}

TEST_F(RipWindowSideTest, ARedCircleRippedOnAFreshBoardPreviewsRedOnTheTaskPage)
{
    seedFromShippedParameterFile();
    // A red disc on white paper.
    const QString folder = program + "/pictures";
    QDir().mkpath(folder);
    QImage circle(240, 240, QImage::Format_RGB32);
    circle.fill(Qt::white);
    QPainter painter(&circle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 0, 0));
    painter.drawEllipse(QPoint(120, 120), 90, 90);
    painter.end();
    ASSERT_TRUE(circle.save(folder + "/circle.png"));

    build(readConfig());
    window->show();
    auto *list = window->findChild<XListWidget *>("listWidget_itemPreview");
    ASSERT_NE(list, nullptr);
    // The operator double-clicks the picture in the preview list (showing
    // pictures) and rips it.
    QSignalSpy listed(list, &XListWidget::displayFinished);
    list->loadFolder(folder, 1);
    ASSERT_TRUE(listed.wait(20000));
    ASSERT_EQ(list->count(), 1);
    // A double click is a press and release, then the double-click event.
    const QPoint item = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item);
    RipDlg *dialog = window->ripDialog();
    ASSERT_NE(dialog, nullptr);
    // The print file goes to a folder of its own, typed as the operator would.
    QDir().mkpath(program + "/prints");
    const QString prn = program + "/prints/circle.prn";
    auto *prnPath = dialog->findChild<QLineEdit *>("lineEdit_PrnPath");
    prnPath->selectAll();
    QTest::keyClicks(prnPath, prn);
    ASSERT_EQ(prnPath->text(), prn);
    QTest::mouseClick(dialog->findChild<QPushButton *>("btn_RIP"), Qt::LeftButton);
    auto *status = dialog->findChild<QLabel *>("lb_RipSts");
    ASSERT_TRUE(settle([&] { return status->text().startsWith("RIP completed!"); })) << status->text().toStdString();
    QTest::mouseClick(dialog->findChild<QPushButton *>("btn_close"), Qt::LeftButton);
    ASSERT_EQ(window->ripDialog(), nullptr);
    // The print file becomes a task by a double click in the list of print files.
    ASSERT_TRUE(QFileInfo::exists(prn)) << prn.toStdString();
    QSignalSpy relisted(list, &XListWidget::displayFinished);
    list->loadFolder(QFileInfo(prn).absolutePath(), 0);
    ASSERT_TRUE(relisted.wait(20000));
    ASSERT_EQ(list->count(), 1);
    const QPoint file = list->visualItemRect(list->item(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, file);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, file);
    ASSERT_TRUE(settle([&] { return window->printTaskManager()->taskCount() == 1; }));

    // On the task page the operator clicks the task's row and sees its preview.
    auto *table = window->findChild<QTableView *>("tableView_task");
    ASSERT_TRUE(table->isVisible());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(0, 1)).center());
    auto *preview = window->findChild<ResizableLabel *>("label_40");
    ASSERT_TRUE(preview->isVisible());
    ASSERT_TRUE(settle([&] { return !preview->isReadingImageFile(); }));
    const QRect image = preview->imageRect();
    ASSERT_GE(image.width(), 40);
    ASSERT_GE(image.height(), 40);
    const QImage seen = preview->grab().toImage();
    const QPoint centre = image.center();
    const int side = image.width() / 10;
    const QColor disc = meanColour(seen, QRect(centre.x() - side / 2, centre.y() - side / 2, side, side));
    const QColor paper = meanColour(seen, QRect(image.left() + 3, image.top() + 3, side / 2, side / 2));
    SCOPED_TRACE(QString("disc %1, paper %2").arg(disc.name(), paper.name()).toStdString());
    EXPECT_GT(disc.red(), 160);
    EXPECT_LT(disc.green(), 90);
    EXPECT_LT(disc.blue(), 90);
    EXPECT_GT(paper.red(), 235);
    EXPECT_GT(paper.green(), 235);
    EXPECT_GT(paper.blue(), 235);
}

namespace {

// The visible message boxes' texts, and a click on one of them.
QStringList shownBoxes()
{
    QStringList texts;
    for (TLDialog *box : TLDialog::openBoxes())
        if (box->isVisible())
            texts << box->findChild<QLabel *>("label_message")->text();
    return texts;
}
// Acts on each message box the moment it shows, while it lives.
class OnBoxShown : public QObject
{
public:
    explicit OnBoxShown(std::function<void(TLDialog *)> act)
        : m_act(std::move(act))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~OnBoxShown() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            if (auto *box = qobject_cast<TLDialog *>(watched))
                m_act(box);
        return false;
    }

private:
    std::function<void(TLDialog *)> m_act;
};
// Runs road while the operator answers the box asking question with button
// as it shows; whether it was asked. The question waits for its answer, so
// the road has asked all it asks once it returns.
bool answering(const QString &question, const char *button, const std::function<void()> &road)
{
    bool asked = false;
    const OnBoxShown answerer([&](TLDialog *box) {
        if (box->findChild<QLabel *>("label_message")->text() != question)
            return;
        asked = true;
        // Once the box waits: a click while it is being shown ends no wait.
        QPushButton *answer = box->findChild<QPushButton *>(button);
        QMetaObject::invokeMethod(answer, [answer] { answer->click(); }, Qt::QueuedConnection);
    });
    road();
    return asked;
}
void closeShownBoxes()
{
    for (TLDialog *box : TLDialog::openBoxes())
        if (box->isVisible())
            box->findChild<QPushButton *>("btn_close")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// A job of the RIP dialog held half done by an engine that waits for the
// test: the main window's close button waits for it as the dialog's own ways
// out do, and works once it has ended; every other end of the program cuts
// it and leaves no part of its print file behind.
TEST_F(RipWindowSideTest, TheCloseWaitsForARipAndAnEndThatCutsOneLeavesNoPartialFile)
{
    const QString busy = QStringLiteral("RIP in progress, please try again later.");
    const QString exitQuestion = QStringLiteral("Are you sure to exit?");
    QFile::remove(program + "/RIP/Rip.so");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/fake_engine_hold.so", program + "/RIP/Rip.so"));
    const QString prn = program + "/pic.prn";
    const QString partial = prn + ".part";
    const QString go = prn + ".go";
    const auto startJob = [&] {
        QFile::remove(go);
        QFile::remove(prn);
        window->openRipDialog(picture);
        RipDlg *dialog = window->ripDialog();
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return dialog;
        auto *autoPrint = dialog->findChild<QRadioButton *>("radioButton");
        if (autoPrint->isChecked())
            QTest::mouseClick(autoPrint, Qt::LeftButton);
        EXPECT_EQ(dialog->findChild<QLineEdit *>("lineEdit_PrnPath")->text(), prn);
        QTest::mouseClick(dialog->findChild<QPushButton *>("btn_RIP"), Qt::LeftButton);
        EXPECT_TRUE(settle([&] { return QFileInfo::exists(partial); }));
        EXPECT_EQ(dialog->ripState(), 1);
        return dialog;
    };

    build(readConfig());
    window->show();
    RipDlg *dialog = startJob();
    ASSERT_NE(dialog, nullptr);
    // The main window's close button: refused before its question.
    auto *close = window->findChild<QPushButton *>("btn_close");
    EXPECT_FALSE(answering(exitQuestion, "btn_cancel", [&] { close->click(); }));
    EXPECT_EQ(shownBoxes(), QStringList{busy});
    closeShownBoxes();
    // The window system's close of the main window, as its close button.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(shownBoxes(), QStringList{busy});
    closeShownBoxes();
    // The dialog's Escape and the window system's close, as its close button.
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_EQ(shownBoxes(), QStringList{busy});
    closeShownBoxes();
    EXPECT_FALSE(dialog->close());
    EXPECT_EQ(shownBoxes(), QStringList{busy});
    closeShownBoxes();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ripState(), 1);
    EXPECT_TRUE(QFileInfo::exists(partial));

    // The job ends: the file is whole, and the program closes when asked.
    ASSERT_TRUE(trelvo::test::writeFile(go.toStdString(), ""));
    ASSERT_TRUE(settle([&] { return dialog->ripState() == 2; }));
    EXPECT_TRUE(QFileInfo::exists(prn));
    EXPECT_FALSE(QFileInfo::exists(partial));
    EXPECT_TRUE(answering(exitQuestion, "btn_ok", [&] { close->click(); }));
    EXPECT_FALSE(window->isVisible());
    window.reset();
    takeBackPendingQuit();

    // The ends that cut a job: each ends the event loop; the job's partial file goes with it.
    AppStartup::quitOnTerminationSignals();
    const QString restarts = QString::fromStdString(file("restarts.txt"));
    qputenv("TRELVO_RESTART_RECORD", QFile::encodeName(restarts));
    const struct
    {
        const char *what;
        std::function<void()> end;
    } ends[] = {
        {"a peer's exit_app", [&] { window->onSerialPortMessage(R"({"command":"exit_app","data":{}})"); }},
        {"a peer's restart_app", [&] { window->onSerialPortMessage(R"({"command":"restart_app","data":{}})"); }},
        {"a termination signal", [] { std::raise(SIGTERM); }},
    };
    for (const auto &end : ends) {
        SCOPED_TRACE(end.what);
        build(readConfig());
        window->setRemoteExitDelayMs(0);
        window->show();
        ASSERT_NE(startJob(), nullptr);
        bool timedOut = false;
        QTimer::singleShot(0, end.end);
        QTimer::singleShot(20000, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        QCoreApplication::exec();
        EXPECT_FALSE(timedOut);
        EXPECT_FALSE(QFileInfo::exists(partial));
        EXPECT_FALSE(QFileInfo::exists(prn));
        EXPECT_TRUE(log().contains("RIP job cut by the program's end: removed " + partial));
        // The engine's thread, still holding, lets the dialog go.
        ASSERT_TRUE(trelvo::test::writeFile(go.toStdString(), ""));
        window.reset();
        EXPECT_FALSE(QFileInfo::exists(prn));
    }
    qunsetenv("TRELVO_RESTART_RECORD");
    EXPECT_EQ(trelvo::test::readFile(restarts.toStdString()), QCoreApplication::applicationFilePath().toStdString() + " #2\n");
}
