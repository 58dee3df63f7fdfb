// The task page's small roads offscreen on the simulated board: the QR code
// window opened from its button, the pass list, and the test charts the
// program folder ships, added by Ctrl+P and printed by the adjustment buttons.
#include "DeviceCommand.h"
#include "FifoPicture.h"
#include "FileDialogSeen.h"
#include "MemoryRoom.h"
#include "PngPictures.h"
#include "PrintRoadWindowFixture.h"
#include "PrintTaskManager.h"
#include "ProcessStatus.h"
#include "QRCodeWid.h"
#include "ReadChange.h"
#include "ResizableLabel.h"
#include "RipTestImages.h"
#include "RowHold.h"
#include "TaskConfigManager.h"
#include "WidgetDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

class TaskPageWindowTest : public PrintRoadWindowFixture
{
protected:
    void TearDown() override
    {
        QDir(program + "/TestFile").removeRecursively();
        PrintRoadWindowFixture::TearDown();
    }
    // The QR code windows the main window holds.
    QList<QRCodeWid *> qrWindows() const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window->findChildren<QRCodeWid *>();
    }
    // The task page shown and its QR button clicked: the window it opens.
    QRCodeWid *openQrWindow()
    {
        window->findChild<QToolButton *>("btn_taskSet")->click();
        auto *open = window->findChild<QPushButton *>("pushButton_25");
        EXPECT_TRUE(open->isVisible());
        EXPECT_TRUE(open->isEnabled());
        QTest::mouseClick(open, Qt::LeftButton);
        const QList<QRCodeWid *> shown = qrWindows();
        EXPECT_EQ(shown.size(), 1);
        return shown.isEmpty() ? nullptr : shown.first();
    }
    template <typename T>
    static T *in(QWidget *w, const char *name)
    {
        T *found = w->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void confirm(QRCodeWid *qr) { QTest::mouseClick(in<QPushButton>(qr, "pushButton"), Qt::LeftButton); }
    // Runs road, which shows a print file's preview bitmap on the task page,
    // and waits for the end of the bitmap's read.
    void bitmapReadBy(const std::function<void()> &road)
    {
        QSignalSpy read(window->findChild<ResizableLabel *>("label_40"), &ResizableLabel::sigImageFileRead);
        road();
        EXPECT_TRUE(waitUntil([&] { return !read.isEmpty(); }));
    }
    void clickTaskRow(int row)
    {
        QTest::mouseClick(taskTable()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          taskTable()->visualRect(taskTable()->model()->index(row, 1)).center());
    }
    // What is stored, read as the next window would.
    template <typename Read>
    auto stored(Read read) const
    {
        TaskConfigManager store(program);
        return read(store);
    }

    // The charts of the build's program folder in the test's program folder.
    void installCharts()
    {
        const QDir bin(QString::fromStdString(trelvo::test::binDir()) + "/TestFile");
        ASSERT_TRUE(bin.exists()) << "no TestFile in the program folder";
        QDirIterator it(bin.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString from = it.next();
            const QString to = program + "/TestFile/" + bin.relativeFilePath(from);
            QDir().mkpath(QFileInfo(to).absolutePath());
            ASSERT_TRUE(QFile::copy(from, to)) << to.toStdString();
        }
    }
};

} // namespace

TEST_F(TaskPageWindowTest, TheQrWindowShowsAndStoresTheTaskCode)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stUiConfig.nQrCodeShowMode = 1; // the task page's QR group is shown
    saveConfig(cfg);
    {
        TaskConfigManager store(program);
        store.setQREnabled(true); // the group is ticked: its buttons work
        store.setQRRotateAngle(180);
        store.setQRMode(0); // a symbology that is offered nowhere
        store.setQRFromFile(false);
        store.setQRWidth(30);
    }
    build(false);
    // The QR group takes edits for a task of the table.
    post(prn("coded.prn"));
    // Stored 180 opens as "Clockwise 180"; an unknown symbology as the first offered.
    QRCodeWid *qr = openQrWindow();
    ASSERT_NE(qr, nullptr);
    EXPECT_TRUE(qr->isVisible());
    auto *rotation = in<QComboBox>(qr, "comboBox_2");
    EXPECT_EQ(rotation->currentText(), "Clockwise 180");
    auto *symbology = in<QComboBox>(qr, "comboBox");
    ASSERT_GT(symbology->count(), 1);
    EXPECT_EQ(symbology->currentIndex(), 0);
    const int lowest = symbology->itemData(0).toInt();
    for (int i = 1; i < symbology->count(); ++i)
        EXPECT_LT(lowest, symbology->itemData(i).toInt());

    // From File shows the file's Browse button in place of the step.
    auto *fromFile = in<QCheckBox>(qr, "checkBox_3");
    QTest::mouseClick(fromFile, Qt::LeftButton);
    EXPECT_TRUE(in<QPushButton>(qr, "pushButton_2")->isVisible());
    EXPECT_FALSE(in<QWidget>(qr, "widget_5")->isVisible());
    QTest::mouseClick(fromFile, Qt::LeftButton);
    EXPECT_FALSE(in<QPushButton>(qr, "pushButton_2")->isVisible());
    EXPECT_TRUE(in<QWidget>(qr, "widget_5")->isVisible());

    // A width that is no number is refused: nothing stored, the window stays.
    auto *width = in<QLineEdit>(qr, "lineEdit_3");
    width->clear();
    QTest::keyClicks(width, "4x");
    Operator ok([](TLDialog *box) { click(box, "btn_ok"); });
    ok.arm();
    confirm(qr);
    ASSERT_TRUE(waitUntil([&] { return !ok.messageSeen.isEmpty(); }));
    EXPECT_EQ(ok.messageSeen, "Please enter a whole number: 4x");
    EXPECT_TRUE(qr->isVisible());
    EXPECT_EQ(stored([](TaskConfigManager &s) { return s.getQRWidth(); }), 30);

    // Confirm stores the rotation as it came and the symbology shown; the
    // task page's QR group shows the new width.
    width->clear();
    QTest::keyClicks(width, "42");
    confirm(qr);
    EXPECT_FALSE(qr->isVisible());
    EXPECT_EQ(stored([](TaskConfigManager &s) { return s.getQRRotateAngle(); }), 180);
    EXPECT_EQ(stored([](TaskConfigManager &s) { return s.getQRMode(); }), lowest);
    EXPECT_EQ(stored([](TaskConfigManager &s) { return s.getQRWidth(); }), 42);
    EXPECT_EQ(window->findChild<QLineEdit *>("lineEdit_QR_width")->text(), "42");

    // The next window shows what was stored; another rotation goes round too.
    qr = openQrWindow();
    ASSERT_NE(qr, nullptr);
    rotation = in<QComboBox>(qr, "comboBox_2");
    EXPECT_EQ(rotation->currentText(), "Clockwise 180");
    rotation->setFocus();
    QTest::keyClick(rotation, Qt::Key_Down);
    EXPECT_EQ(rotation->currentText(), "Anticlockwise 90");
    confirm(qr);
    EXPECT_EQ(stored([](TaskConfigManager &s) { return s.getQRRotateAngle(); }), 270);

    // One window at a time.
    openQrWindow();
    EXPECT_EQ(qrWindows().size(), 1);
    openQrWindow();
    EXPECT_EQ(qrWindows().size(), 1);
    EXPECT_EQ(in<QComboBox>(qrWindows().first(), "comboBox_2")->currentText(), "Anticlockwise 90");
}

TEST_F(TaskPageWindowTest, TheLogoBrowseListsThePicturesItAsksFor)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stUiConfig.nQrCodeShowMode = 1;
    saveConfig(cfg);
    TaskConfigManager(program).setQREnabled(true);
    build(false);
    post(prn("logo.prn")); // the QR group takes edits for a task of the table
    window->findChild<QToolButton *>("btn_taskSet")->click();
    const QString folder = program + "/pictures";
    ASSERT_TRUE(filedialogseen::putEveryKind(folder));
    auto *browse = window->findChild<QPushButton *>("pushButton_24");
    ASSERT_TRUE(browse->isEnabled());
    const QMap<QString, QStringList> expected = {
        {"*.tiff *.tif *.jpeg *.bmp", {"P.TIF", "a.tiff", "b.tif", "c.jpeg", "e.bmp"}}};
    const FileDialogSeen seen =
        seeNextFileDialog([&] { QTest::mouseClick(browse, Qt::LeftButton); }, folder, expected);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.filters, QStringList{"*.tiff *.tif *.jpeg *.bmp"});
    EXPECT_EQ(seen.listed, expected);
    EXPECT_EQ(window->findChild<QLineEdit *>("lineEdit_QR_LogoPath")->text(), "") << "cancelled";
}

// The preview bitmap beside a print file may come with it from a hot
// folder or a peer, and may hold another kind of picture than its name
// says (a TIFF, which Qt's reader would map). Cut short, written over or
// zeroed in place while the task page reads it, as the file becomes a task
// or its row is clicked, it shows nothing and the program goes on; intact,
// it shows.
TEST_F(TaskPageWindowTest, APreviewBitmapChangedWhileItIsReadShowsNothingAndTheProgramGoesOn)
{
    build(false);
    auto *preview = window->findChild<ResizableLabel *>("label_40");
    QImage picture(3000, 2000, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString original = program + "/temp/original.tif";
    ASSERT_TRUE(picture.save(original, "TIFF"));
    ASSERT_GT(QFileInfo(original).size(), ReadChange::kZeroedBytes);
    QFile replacement(original);
    ASSERT_TRUE(replacement.open(QIODevice::ReadOnly));
    const QByteArray small = replacement.read(4096); // a TIFF's head, the rest of it gone
    const auto shown = [&] { return preview->pixmap(Qt::ReturnByValue); };
    int row = 0;
    for (const ReadChange::Named &way : ReadChange::kEveryWay) {
        SCOPED_TRACE(way.name);
        const QString path = prn(QStringLiteral("received-%1.prn").arg(row));
        const QString bitmap = path + ".bmp";
        ASSERT_TRUE(QFile::copy(original, bitmap));
        ASSERT_TRUE(ReadChange::makeOlder(bitmap));
        EXPECT_TRUE(ReadChange::whileRead(bitmap, way.how, small, [&] { bitmapReadBy([&] { post(path); }); }));
        EXPECT_TRUE(shown().isNull()) << "as the file becomes a task";
        // Put back, the row's click shows it; changed again, nothing.
        QFile::remove(bitmap);
        ASSERT_TRUE(QFile::copy(original, bitmap));
        bitmapReadBy([&] { clickTaskRow(row); });
        ASSERT_FALSE(shown().isNull());
        EXPECT_EQ(shown().toImage().pixelColor(shown().rect().center()), QColor(Qt::red));
        ASSERT_TRUE(ReadChange::makeOlder(bitmap));
        EXPECT_TRUE(ReadChange::whileRead(bitmap, way.how, small, [&] { bitmapReadBy([&] { clickTaskRow(row); }); }));
        EXPECT_TRUE(shown().isNull()) << "as its row is clicked";
        ++row;
    }
}

// The preview bitmap beside a print file handed over by a hot folder or a
// peer may be any picture. One of more pixels than a picture decoded whole
// may have is not read at all: a grey or palette PNG of 16000 x 16000 pixels
// or a 1-bit one of 30000 x 30000, some hundred kilobytes each, which Qt's
// reader would decode whole (1 to 4 GB, for seconds). The page shows nothing
// and the log says why. One within it shows, read row by row, whatever its
// kind.
TEST_F(TaskPageWindowTest, APreviewBitmapIsShownWithinTheBoundOrNotReadAtAll)
{
    build(false);
    auto *preview = window->findChild<ResizableLabel *>("label_40");
    const struct
    {
        const char *name;
        QSize pixels;
        pngtest::Kind kind;
        bool shown;
    } bitmaps[] = {
        {"grey", {16000, 16000}, {"grey8", PNG_COLOR_TYPE_GRAY, 8, false}, false},
        {"palette", {16000, 16000}, {"palette8", PNG_COLOR_TYPE_PALETTE, 8, false}, false},
        {"bits", {30000, 30000}, {"grey1", PNG_COLOR_TYPE_GRAY, 1, false}, false},
        // As many pixels as a picture decoded whole may have.
        {"interlaced", {6000, 4000}, {"grey8", PNG_COLOR_TYPE_GRAY, 8, true}, true},
        {"rgb16", {6000, 4000}, {"rgb16", PNG_COLOR_TYPE_RGB, 16, false}, true},
    };
    int row = 0;
    for (const auto &b : bitmaps) {
        SCOPED_TRACE(b.name);
        const QString path = prn(QStringLiteral("handed-%1.prn").arg(row++));
        ASSERT_TRUE(pngtest::writeQuadrantPng(path + ".bmp", b.pixels.width(), b.pixels.height(), b.kind));
        ASSERT_LT(QFileInfo(path + ".bmp").size(), 1024 * 1024);
        const int mark = log().size();
        const long grownKB = peakGrowthKB([&] { bitmapReadBy([&] { post(path); }); });
        EXPECT_LT(grownKB, 32 * 1024);
        const QPixmap shown = preview->pixmap(Qt::ReturnByValue);
        ASSERT_EQ(!shown.isNull(), b.shown);
        if (b.shown) {
            EXPECT_EQ(previewtest::quadrantsShown(shown.toImage()), pngtest::shownQuadrants(b.kind));
        } else {
            EXPECT_TRUE(log().mid(mark).contains(QStringLiteral("preview bitmap not shown: picture too large to "
                                                               "preview: %1 x %2 pixels")
                                                     .arg(b.pixels.width())
                                                     .arg(b.pixels.height())));
        }
    }
}

// The preview bitmap beside a print file is shown as the preview reads a
// picture, whatever its content: a BMP stored top down with its rows in
// place, a PNG banner of 2600 x 1 pixels as a row; a GIF named as the
// bitmap (35 bytes stating 1 x 1 round a screen of 4000 x 4000, as a peer
// or the hot folder may hand it over) is not decoded, on the window's
// thread or anywhere.
TEST_F(TaskPageWindowTest, APreviewBitmapIsShownAsThePreviewReadsAPicture)
{
    build(false);
    auto *preview = window->findChild<ResizableLabel *>("label_40");
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        bool shown;
        int rowsShown; // of one shown: 0, the quadrants in place
    } bitmaps[] = {
        {"gif",
         [](const QString &path) {
             return trelvo::test::writeFile(path.toStdString(), previewtest::gifOfScreen({4000, 4000}).toStdString());
         },
         false, 0},
        {"topdown",
         [](const QString &path) {
             return previewtest::writeBmp(path, previewtest::quadrantImage(60, 40, 1, 1), 11811, 11811, QSize(), true);
         },
         true, 0},
        {"banner",
         [](const QString &path) { return previewtest::quadrantImage(2600, 1, 11811, 11811).save(path, "PNG"); },
         true, 1},
    };
    for (const auto &b : bitmaps) {
        SCOPED_TRACE(b.name);
        const QString path = prn(QStringLiteral("bitmap-%1.prn").arg(b.name));
        ASSERT_TRUE(b.write(path + ".bmp"));
        const long grownKB = peakGrowthKB([&] { bitmapReadBy([&] { post(path); }); });
        EXPECT_LT(grownKB, 32 * 1024);
        const QPixmap shown = preview->pixmap(Qt::ReturnByValue);
        EXPECT_EQ(!shown.isNull(), b.shown);
        if (shown.isNull() || !b.shown)
            continue;
        if (b.rowsShown) {
            EXPECT_EQ(shown.height(), b.rowsShown);
        } else {
            EXPECT_EQ(previewtest::quadrantsShown(shown.toImage()), previewtest::kQuadrantsInPlace);
        }
    }
}

// The preview bitmap beside a print file, a TIFF of a coding whose decoder
// the readers do not hold to the memory room (as a peer or the hot folder may
// hand it over, named as the bitmap), is not decoded in a room of 48 MiB: no
// picture shows, the read holds a few megabytes and the program goes on.
// Each in a process of its own: the 144-byte JBIG TIFF stating 2^20 x 2^20
// pixels ended it.
TEST_F(TaskPageWindowTest, APreviewBitmapInACodingNotHeldToTheRoomIsNotDecoded)
{
    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "48");
    build(false);
    auto *preview = window->findChild<ResizableLabel *>("label_40");
    const auto shown = [&](const riptest::CodedTiff &, const std::string &path) -> std::string {
        const QString printFile = prn(QStringLiteral("bitmap.prn"));
        if (!QFile::copy(QString::fromStdString(path), printFile + ".bmp"))
            return "no bitmap beside the print file";
        const long grownKB = peakGrowthKB([&] { bitmapReadBy([&] { post(printFile); }); });
        if (!preview->pixmap(Qt::ReturnByValue).isNull())
            return "shown";
        return grownKB < 32 * 1024 ? std::string() : "grew " + std::to_string(grownKB) + " KB";
    };
    riptest::eachCodingInAChild(
        program.toStdString(), 64, 48, shown, [this] { TearDown(); },
        [](const riptest::CodedTiff &tiff) { return !tiff.held; });
}

// The bitmap beside a print file handed over by a peer or a hot folder may
// be slow to read (a picture of any kind, on a slow share) or a FIFO named
// so, on every road that shows it: the file handed over, a click on its
// row. It is read off the window's thread: while its read is held, the road
// has returned, the window's timers fire and the page shows no picture (not
// the one before); released, the bitmap shows. A FIFO is refused without a
// wait: nobody opens it, and the page shows nothing.
TEST_F(TaskPageWindowTest, APreviewBitmapIsReadOffTheWindowsThread)
{
    build(false);
    auto *preview = window->findChild<ResizableLabel *>("label_40");
    const auto shown = [&] { return preview->pixmap(Qt::ReturnByValue); };
    // What shows while a bitmap is read holds no picture.
    const auto blank = [&] {
        const QImage seen = shown().toImage();
        return seen.isNull() || seen.pixelColor(seen.rect().center()).alpha() == 0;
    };
    const auto bitmap = [](const QString &path, const QColor &colour) {
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(colour);
        return image.save(path, "BMP");
    };
    // A task whose bitmap shows before each road's.
    const QString first = prn("first.prn");
    ASSERT_TRUE(bitmap(first + ".bmp", Qt::blue));
    bitmapReadBy([&] { post(first); });
    int rows = 1;
    const auto showFirst = [&] {
        bitmapReadBy([&] { clickTaskRow(0); });
        ASSERT_FALSE(shown().isNull());
    };
    const struct
    {
        const char *road;
        bool handedOver; // the road adds the file; else it was added, and its row is clicked
    } roads[] = {{"the file handed over", true}, {"a click on its row", false}};
    for (const auto &road : roads) {
        SCOPED_TRACE(road.road);
        const auto add = [&](const QString &path) {
            post(path);
            ++rows;
        };
        const auto prepare = [&](const QString &path) {
            if (!road.handedOver)
                bitmapReadBy([&] { add(path); });
        };
        const auto show = [&](const QString &path) {
            if (road.handedOver)
                add(path);
            else
                clickTaskRow(rows - 1);
        };

        // A slow read, held once the bitmap is opened.
        const QString slow = prn(QStringLiteral("slow-%1.prn").arg(rows));
        ASSERT_TRUE(bitmap(slow + ".bmp", Qt::red));
        prepare(slow);
        showFirst();
        {
            const std::string held = QFile::encodeName(slow + ".bmp").toStdString();
            RowHold hold([&held](const std::string &path) { return path == held; }, ReadHook::kOpened);
            show(slow);
            bool ticked = false;
            QTimer::singleShot(0, window.get(), [&ticked] { ticked = true; });
            ASSERT_TRUE(waitUntil([&] { return hold.reached() || hold.reachedOnWindowThread(); }));
            EXPECT_FALSE(hold.reachedOnWindowThread()) << "read on the window's thread";
            EXPECT_TRUE(waitUntil([&] { return ticked; })) << "the window answers while the bitmap is read";
            EXPECT_TRUE(blank()) << "the picture before, beside the task being read";
            hold.release();
            ASSERT_TRUE(waitUntil([&] { return !blank(); }));
        }
        EXPECT_EQ(shown().toImage().pixelColor(shown().rect().center()), QColor(Qt::red));

        // A FIFO, which nobody writes to.
        const QString piped = prn(QStringLiteral("fifo-%1.prn").arg(rows));
        FifoPicture fifo(piped + ".bmp");
        ASSERT_TRUE(fifo.made());
        prepare(piped);
        showFirst();
        bitmapReadBy([&] { show(piped); });
        EXPECT_FALSE(fifo.waited()) << "a reader waited on the FIFO for a writer";
        EXPECT_TRUE(shown().isNull());
    }
}

// The pass list offers the passes of the three raster steps for the file,
// and shows the task's own pass when the machine's print resolution is none
// of them (after them, so the three keep their steps). A save of another
// field keeps the task's pass and the machine's resolution; choosing a step
// sets both. What the board is sent is what the list shows.
TEST_F(TaskPageWindowTest, ThePassListShowsTheTasksPassAndOnlyAChosenPassChangesTheResolution)
{
    const struct
    {
        const char *name;
        double precision, printDpi;
        uint32_t fileXDpi;
        QStringList items;
        const char *shown;
        int firstStepPass;
    } rows[] = {
        // 720 dpi across, four head lines down (720 / 180): 720 / 240 = 3 x 4.
        {"a print resolution between the raster steps", 720, 240, 720, {"4", "8", "16", "12"}, "12", 4},
        {"a print resolution above the raster precision", 600, 1200, 1200, {"8", "16", "32", "4"}, "4", 8},
        {"a print resolution on a raster step", 720, 360, 720, {"4", "8", "16"}, "8", 4},
    };
    int n = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        buildRunning(false, [&r](TL_PRINTER_CONFIG &cfg) {
            cfg.stBoardConfig.stRasterCfgInfo.fXRasterPrecision = r.precision;
            cfg.stHeadConfig.fPrintDPI = r.printDpi;
            cfg.stHeadConfig.fHeadLineDPI = 180;
            cfg.stHeadConfig.nHeadsVerGroup = 1;
        });
        const QString name = QStringLiteral("pass%1.prn").arg(n++);
        const QString path = program + "/temp/" + name;
        ASSERT_TRUE(trelvo::test::writeFile(
            path.toStdString(), tasks_test::qmrxFile(16, 4, 4, 2, tasks_test::noise(64, 3), r.fileXDpi, 720)));
        made << path;
        post(path);
        const QString id = window->lastCreatedTaskId();
        const int row = window->taskTables().rowOfTask(id);
        ASSERT_GE(row, 0);
        driver::click(taskTable(), taskTable()->model()->index(row, 1));
        auto *pass = window->findChild<QComboBox *>("comboBox_Pass");
        QStringList items;
        for (int i = 0; i < pass->count(); ++i)
            items << pass->itemText(i);
        EXPECT_EQ(items, r.items);
        EXPECT_EQ(pass->currentText(), r.shown);
        const auto stored = [&] {
            TL_PRINT_TASK_EA task{};
            EXPECT_TRUE(window->printTaskManager()->getTask(&task, id));
            return task.stTask;
        };
        EXPECT_EQ(QString::number(stored().ePass), r.shown);

        // Another field saved: the pass and the resolution stay.
        auto *save = window->findChild<QPushButton *>("btn_taskSetSave");
        driver::type(window->findChild<QLineEdit *>("lineEdit_nPage"), "2");
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(stored().nPage, 2u);
        EXPECT_EQ(QString::number(stored().ePass), r.shown);
        EXPECT_EQ(readConfig().stHeadConfig.fPrintDPI, r.printDpi);
        EXPECT_EQ(pass->currentText(), r.shown);
        tlsimClearCommands();
        QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
        ASSERT_EQ(tlsimCountCommands(("tlPrintSendTask file=" + name).toStdString().c_str()), 1);
        TL_PRINT_TASK sent{};
        ASSERT_EQ(tlsimGetLastTask(nullptr, &sent), 0);
        EXPECT_EQ(QString::number(sent.ePass), r.shown);
        EXPECT_EQ(sent.nPage, 2u);
        ASSERT_TRUE(settle([&] { return !window->isPrintFlg() && button("tbtn_print")->isEnabled(); }));

        // The first step chosen: the pass and the resolution follow it.
        driver::click(taskTable(), taskTable()->model()->index(row, 1));
        pass->setFocus();
        QTest::keyClick(pass, Qt::Key_Home);
        EXPECT_EQ(pass->currentIndex(), 0);
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(stored().ePass, r.firstStepPass);
        EXPECT_EQ(readConfig().stHeadConfig.fPrintDPI, r.precision);
        window.reset();
    }
}

TEST_F(TaskPageWindowTest, CtrlPAddsTheChartOfTheHeadsAndItPrints)
{
    installCharts();
    const struct
    {
        const char *what;
        uint16_t head;
        bool lightColours;
        const char *folder;
    } rows[] = {
        {"xp600, four colours", 261, false, "xp600_4C"},
        {"xp600 with light cyan and magenta", 261, true, "xp600_6C"},
        {"3200", 263, false, "i3200_4C"},
        {"G5I", 513, false, "g5i_4C"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stHeadConfig.nHeadType = r.head;
        cfg.stHeadConfig.nLinePerHead = 8;
        cfg.stHeadConfig.nHeadCount = 1;
        for (int c = 0; c < 8; ++c)
            cfg.stHeadConfig.nColorPerHeadLine[0][c] = r.lightColours ? c % 6 : c % 4;
        window.reset();
        buildRunning(false, [&](TL_PRINTER_CONFIG &c) { c.stHeadConfig = cfg.stHeadConfig; });

        QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier);
        ASSERT_EQ(window->taskTables().rowCount(), 1);
        EXPECT_EQ(window->taskTables().nameAt(0), "NozzleCheck.prn");
        EXPECT_EQ(window->taskTables().cellText(0, TaskTableModel::Path),
                  program + "/TestFile/" + r.folder + "/NozzleCheck.prn");
        EXPECT_EQ(window->findChild<QStackedWidget *>("stackedWidget_content")->currentWidget()->objectName(),
                  "page_taskSet");
        tlsimClearCommands();
        QTest::mouseClick(button("tbtn_print"), Qt::LeftButton);
        EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=NozzleCheck.prn"), 1);
        ASSERT_TRUE(settle([&] { return state(0) == "Finished"; }));
    }
}

TEST_F(TaskPageWindowTest, TheAdjustmentButtonsPrintTheShippedChartFiles)
{
    installCharts();
    TL_PRINTER_CONFIG cfg = readConfig();
    TL_TEST_CFG_PRN_PARA &t = cfg.stTestCfgPrnPara;
    t.nVerDistanceTestFileType = t.nLeftDistanceTestFileType = t.nRightDistanceTestFileType = 1;
    t.nLeftTabTestFileType = t.nRightTabTestFileType = 1;
    saveConfig(cfg);
    buildRunning(false);
    window->findChild<QToolButton *>("btn_adjustSet")->click();
    const struct
    {
        const char *button;
        const char *sent;
    } rows[] = {
        {"pushButton_12", "tlPrintSendTask file=HeadVerticalDistance.prn"},
        {"pushButton_10", "tlPrintSendTask file=HeadLeftDistance.prn"},
        {"pushButton_11", "tlPrintSendTask file=HeadRightDistance.prn"},
        {"pushButton_13", "tlPrintSendTask file=HeadLeftTab.prn"},
        {"pushButton_14", "tlPrintSendTask file=HeadRightTab.prn"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.button);
        tlsimClearCommands();
        QTest::mouseClick(window->findChild<QPushButton *>(QLatin1String(r.button)), Qt::LeftButton);
        EXPECT_EQ(tlsimCountCommands(r.sent), 1);
        printToEnd();
        ASSERT_TRUE(settle([&] { return DeviceCommand::functionStatus(handle) == 0; }));
    }
    EXPECT_EQ(window->taskTables().rowCount(), 0);
}
