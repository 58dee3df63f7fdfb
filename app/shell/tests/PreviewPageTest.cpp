// The preview page as the operator uses it, offscreen on the simulated
// board, with a desktop of the test's own: the "Preview Mode" box, double
// clicks in both folder trees, the search line, the thumbnail list's menu
// and a picture walked through the RIP dialog into a task.
#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "BoxOperator.h"
#include "CustomTreeView.h"
#include "DeviceFixture.h"
#include "FifoPicture.h"
#include "OwnHome.h"
#include "PngPictures.h"
#include "PrnCutter.h"
#include "PrnTestFiles.h"
#include "RipDlg.h"
#include "RowHold.h"
#include "TaskTableModel.h"
#include "TrelvoPrinterClassic.h"
#include "WidgetDriver.h"
#include "WindowStart.h"
#include "XListWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QDropEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <QWheelEvent>

#include <algorithm>

namespace {

class PreviewPageTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        TrelvoPrinterClassic::setStartupDelayMs(30);
        AppUiEnvConfig::instance()->config()->setPreviewMode(0);
        program = AppCenterEnvConfig::instance()->config()->appDirPath();
        QDir().mkpath(home.desktop());
    }
    void TearDown() override
    {
        if (window)
            window->close();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AppUiEnvConfig::instance()->config()->setPreviewMode(0);
        TrelvoPrinterClassic::setStartupDelayMs(500);
        DeviceFixture::TearDown();
    }

    // The window on a board that answers, once its start step shows the desktop.
    void build()
    {
        TL_PRINTER_CONFIG cfg = readConfig();
        cfg.stUiConfig.nPrnDivideShowMode = 1; // the cut entries are offered
        saveConfig(cfg);
        const TLHANDLE handle = openReady();
        window = std::make_unique<TrelvoPrinterClassic>(readConfig(), handle, false);
        window->setCutEventPauseMs(0);
        list = window->findChild<XListWidget *>("listWidget_itemPreview");
        mode = window->findChild<QComboBox *>("comboBox_previewMode");
        ASSERT_TRUE(window_start::started(*window));
        ASSERT_EQ(list->currentFolder(), home.desktop());
    }

    QString desktopFile(const QString &name) const { return home.desktop() + QLatin1Char('/') + name; }
    static void writePrn(const QString &path, uint32_t rows = 4)
    {
        ASSERT_TRUE(trelvo::test::writeFile(path.toStdString(),
                                            tasks_test::qmrxFile(16, rows, 4, 2, tasks_test::noise(4 * 4 * rows, 7))));
    }
    static void writePicture(const QString &path, QColor colour = Qt::red)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(path));
    }

    // The names the list shows once it has ended its loads.
    QStringList shown() const
    {
        QStringList names;
        for (int row = 0; row < list->count(); ++row)
            names << list->item(row)->text();
        names.sort();
        return names;
    }
    bool shows(const QStringList &names) const
    {
        return waitUntil([&] { return !list->isLoading() && shown() == names; });
    }
    QListWidgetItem *item(const QString &text) const
    {
        const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.first();
    }
    QModelIndex indexOf(const QString &text) const
    {
        QListWidgetItem *at = item(text);
        EXPECT_NE(at, nullptr) << text.toStdString();
        return at ? list->model()->index(list->row(at), 0) : QModelIndex();
    }
    // The operator picks an entry of the box with the keyboard.
    void chooseMode(int index)
    {
        mode->setFocus();
        while (mode->currentIndex() != index)
            QTest::keyClick(mode, mode->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
    }
    QStringList taskNames() const
    {
        QStringList names;
        for (int row = 0; row < window->taskTables().rowCount(); ++row)
            names << window->taskTables().nameAt(row);
        return names;
    }
    // The list's context menu on an item, and the entry chosen there.
    driver::MenuSeen menuOn(const QString &text, const QString &entry)
    {
        driver::MenuChooser chooser(entry);
        QListWidgetItem *at = item(text);
        EXPECT_NE(at, nullptr) << text.toStdString();
        if (at)
            driver::rightClick(list, list->model()->index(list->row(at), 0));
        EXPECT_TRUE(waitUntil([&] { return chooser.done(); }, 3000)) << entry.toStdString();
        return chooser.seen();
    }

    // The operator's way to a folder's row in the drive tree: each folder on
    // the way brought into the tree and opened by its arrow, then the point
    // on the row's name. Empty, and a failure, when the tree cannot show the
    // row.
    QPoint driveTreePoint(const QString &folder)
    {
        auto *view = window->findChild<QTreeView *>("fileTreeView");
        auto *model = qobject_cast<QFileSystemModel *>(view->model());
        QList<QPersistentModelIndex> way; // the folder and the folders above it, the top first
        for (QModelIndex at = model->index(folder); at.isValid(); at = at.parent())
            way.prepend(at);
        for (int i = 0; i < way.size(); ++i) {
            const QPersistentModelIndex &index = way[i]; // the model sorts its rows as it reads them
            // The tree lists a folder once the model has read its parent.
            if (!waitUntil([&] { return view->visualRect(index).isValid(); }) || !showRow(view, index)) {
                ADD_FAILURE() << "the drive tree cannot show the row of " << model->filePath(index).toStdString();
                return QPoint();
            }
            const QRect row = view->visualRect(index);
            if (i + 1 == way.size())
                return QPoint((row.left() + std::min(nameEnd(view, index), view->viewport()->width())) / 2,
                              row.center().y());
            if (!view->isExpanded(index))
                QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  QPoint(row.left() - view->indentation() / 2, row.center().y()));
            EXPECT_TRUE(view->isExpanded(index)) << model->filePath(index).toStdString();
        }
        return QPoint();
    }
    // Where the tree's drawing of a row's icon and name ends in its viewport:
    // the end of the name, or where the column cuts it.
    static int nameEnd(QTreeView *view, const QPersistentModelIndex &index)
    {
        const int end = view->visualRect(index).left() + view->sizeHintForIndex(index).width();
        return std::min(end, view->columnViewportPosition(0) + view->columnWidth(0));
    }
    // Scrolls the tree until the row shows its arrow, icon and name (as much
    // of the name as fits beside the arrow), as the operator scrolls it: the
    // mouse wheel up and down, the tree's scroll bar across. False when the
    // row cannot be brought in, or the tree cuts off more than half its name.
    static bool showRow(QTreeView *view, const QPersistentModelIndex &index)
    {
        QWidget *port = view->viewport();
        QScrollBar *across = view->horizontalScrollBar();
        QScrollBar *down = view->verticalScrollBar();
        for (int turn = 0; turn < 5000; ++turn) {
            QCoreApplication::processEvents();
            const QRect row = view->visualRect(index);
            if (!row.isValid() || nameEnd(view, index) - row.left() < view->sizeHintForIndex(index).width() / 2)
                return false;
            const int left = row.left() - view->indentation();
            const int right = std::min(nameEnd(view, index), left + port->width());
            const int position = down->value() + across->value();
            if (row.top() < 0 || row.bottom() >= port->height()) {
                const QPoint centre = port->rect().center();
                QWheelEvent wheel(centre, port->mapToGlobal(centre), QPoint(), QPoint(0, row.top() < 0 ? 120 : -120),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(port, &wheel);
            } else if (left < 0 || right > port->width()) {
                if (!across->isVisible())
                    return false;
                // The bar's slider dragged by as far as the row lies outside.
                across->setValue(across->value() + (left < 0 ? left : right - port->width()));
            } else {
                return true;
            }
            if (down->value() + across->value() == position)
                return false; // at the end of the scroll bar
        }
        return false;
    }
    // An index of the desktop tree shown and drawn.
    QModelIndex desktopTreeIndex(const QString &name)
    {
        auto *view = window->findChild<CustomTreeView *>("treeView");
        EXPECT_TRUE(waitUntil([&] { return !view->isFilling() && view->model() && view->model()->rowCount() == 1; }));
        QStandardItemModel *model = view->treeModel();
        QStandardItem *root = model->item(0);
        view->expand(root->index());
        for (int row = 0; row < root->rowCount(); ++row)
            if (root->child(row)->text() == name) {
                const QModelIndex index = root->child(row)->index();
                EXPECT_TRUE(waitUntil([&] { return view->visualRect(index).isValid(); }));
                return index;
            }
        ADD_FAILURE() << "no desktop folder " << name.toStdString();
        return QModelIndex();
    }

    OwnHome home;
    QString program;
    std::unique_ptr<TrelvoPrinterClassic> window;
    XListWidget *list = nullptr;
    QComboBox *mode = nullptr;
};

} // namespace

TEST_F(PreviewPageTest, TheModeSwitchShowsTheFolderShownInTheNewMode)
{
    writePicture(desktopFile("sunrise.png"));
    writePicture(desktopFile("harbour.jpg"), Qt::blue);
    writePrn(desktopFile("job.prn"));
    build();
    ASSERT_TRUE(shows({"job.prn"}));

    chooseMode(1);
    EXPECT_TRUE(shows({"harbour", "sunrise"})) << shown().join(",").toStdString();
    EXPECT_EQ(AppUiEnvConfig::instance()->config()->previewMode(), 1);
    chooseMode(0);
    EXPECT_TRUE(shows({"job.prn"})) << shown().join(",").toStdString();
    EXPECT_EQ(AppUiEnvConfig::instance()->config()->previewMode(), 0);

    // Switched there and back while the first reload still runs: the list
    // ends in the mode the box shows.
    chooseMode(1);
    ASSERT_TRUE(list->isLoading());
    chooseMode(0);
    EXPECT_TRUE(shows({"job.prn"})) << shown().join(",").toStdString();
    EXPECT_EQ(list->previewMode(), 0);
}

TEST_F(PreviewPageTest, ADoubleClickInEitherTreeShowsTheFolderInTheCurrentMode)
{
    // The desktop tree shows the desktop's own folders; the drive tree is
    // walked to a folder nested deeper than the tree is wide.
    const QString deep = QStringLiteral("nested/one/two/three/four/five/six/seven/eight/nine/ten/jobs");
    for (const QString &folder : {QStringLiteral("jobs"), deep}) {
        home.mkdir(folder);
        writePrn(desktopFile(folder + "/poster.prn"));
        writePicture(desktopFile(folder + "/logo.png"));
    }
    build();
    window->show();
    const struct
    {
        const char *what;
        bool desktopTree;
        int mode;
        QStringList names;
    } rows[] = {
        {"drive tree, print files", false, 0, {"poster.prn"}},
        {"drive tree, picture files", false, 1, {"logo"}},
        {"desktop tree, print files", true, 0, {"poster.prn"}},
        {"desktop tree, picture files", true, 1, {"logo"}},
    };
    auto *driveTree = window->findChild<QTreeView *>("fileTreeView");
    auto *desktopTree = window->findChild<CustomTreeView *>("treeView");
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        chooseMode(r.mode);
        ASSERT_TRUE(waitUntil([&] { return !list->isLoading(); }));
        if (r.desktopTree) {
            driver::doubleClick(desktopTree, desktopTreeIndex("jobs"));
        } else {
            const QPoint at = driveTreePoint(desktopFile(deep));
            ASSERT_FALSE(at.isNull());
            driver::doubleClick(driveTree->viewport(), at);
        }
        EXPECT_TRUE(shows(r.names)) << shown().join(",").toStdString();
        EXPECT_EQ(QDir::cleanPath(list->currentFolder()), desktopFile(r.desktopTree ? "jobs" : deep));
    }

    // A double click on the folder shown reads it again.
    writePicture(desktopFile(deep + "/stamp.bmp"), Qt::green);
    driver::doubleClick(driveTree->viewport(), driveTreePoint(desktopFile(deep)));
    EXPECT_TRUE(shows({"logo", "stamp"})) << shown().join(",").toStdString();
    writePicture(desktopFile("jobs/tile.png"), Qt::yellow);
    driver::doubleClick(desktopTree, desktopTreeIndex("jobs"));
    EXPECT_TRUE(shows({"logo", "tile"})) << shown().join(",").toStdString();
}

// A folder picked while another loads calls that load off: nobody waits for
// it any more. A folder holding a PNG of 6000 x 4000 pixels, read row by row
// and held at its row 500, then another folder picked in the desktop tree:
// the read reads no row after it, and the list shows the folder picked.
// Picked again, the first folder is read whole.
TEST_F(PreviewPageTest, AFolderPickedWhileAnotherLoadsCallsThatLoadOff)
{
    home.mkdir("posters");
    home.mkdir("jobs");
    const QString poster = desktopFile("posters/poster.png");
    ASSERT_TRUE(pngtest::writeQuadrantPng(poster, 6000, 4000, {"grey8", PNG_COLOR_TYPE_GRAY, 8, false}));
    writePicture(desktopFile("jobs/logo.png"));
    build();
    window->show();
    chooseMode(1);
    ASSERT_TRUE(waitUntil([&] { return !list->isLoading(); }));
    auto *desktopTree = window->findChild<CustomTreeView *>("treeView");
    const std::string held = QFile::encodeName(poster).toStdString();
    {
        RowHold hold([&held](const std::string &path) { return path == held; }, 500);
        driver::doubleClick(desktopTree, desktopTreeIndex("posters"));
        ASSERT_TRUE(waitUntil([&] { return hold.reached(); }));
        driver::doubleClick(desktopTree, desktopTreeIndex("jobs"));
        hold.release();
        EXPECT_TRUE(shows({"logo"})) << shown().join(",").toStdString();
        EXPECT_EQ(QDir::cleanPath(list->currentFolder()), desktopFile("jobs"));
        EXPECT_EQ(hold.rowsAfter(), 0);
    }
    driver::doubleClick(desktopTree, desktopTreeIndex("posters"));
    EXPECT_TRUE(shows({"poster"})) << shown().join(",").toStdString();
}

// A FIFO named as a print file's preview bitmap, which nobody writes to, is
// refused without a wait: the folder's load ends without it, and the next
// folder picked shows.
TEST_F(PreviewPageTest, AFifoNamedAsAPreviewBitmapEndsNoFoldersLoad)
{
    home.mkdir("piped");
    home.mkdir("jobs");
    writePrn(desktopFile("piped/held.prn"));
    FifoPicture fifo(desktopFile("piped/held.prn.bmp"));
    ASSERT_TRUE(fifo.made());
    writePrn(desktopFile("jobs/job.prn"));
    build();
    window->show();
    auto *desktopTree = window->findChild<CustomTreeView *>("treeView");
    driver::doubleClick(desktopTree, desktopTreeIndex("piped"));
    EXPECT_TRUE(shows({})) << shown().join(",").toStdString();
    EXPECT_EQ(QDir::cleanPath(list->currentFolder()), desktopFile("piped"));
    driver::doubleClick(desktopTree, desktopTreeIndex("jobs"));
    EXPECT_TRUE(shows({"job.prn"})) << shown().join(",").toStdString();
    EXPECT_FALSE(fifo.waited()) << "a reader waited on the FIFO for a writer";
}

TEST_F(PreviewPageTest, TheSearchLineFiltersWhatTheOperatorTyped)
{
    writePrn(desktopFile("zqalpha.prn"));
    writePrn(desktopFile("zqbeta.prn"));
    build();
    ASSERT_TRUE(shows({"zqalpha.prn", "zqbeta.prn"}));
    auto *search = window->findChild<QLineEdit *>("lineEdit_search");
    // Every key reloads; the keys typed while a reload runs are taken up after it.
    QTest::keyClicks(search, "zqa");
    EXPECT_TRUE(shows({"zqalpha.prn"})) << shown().join(",").toStdString();
    EXPECT_EQ(list->searchText(), "zqa");
    search->selectAll();
    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_TRUE(shows({"zqalpha.prn", "zqbeta.prn"})) << shown().join(",").toStdString();
}

TEST_F(PreviewPageTest, TheListMenuPrintsAddsDeletesRemakesRefreshesAndCuts)
{
    for (const char *name : {"a.prn", "b.prn", "c.prn"})
        writePrn(desktopFile(name));
    // 2900 rows at 720 dpi: 102 mm, long enough to cut.
    writePrn(desktopFile("tall.prn"), 2900);
    build();
    ASSERT_TRUE(shows({"a.prn", "b.prn", "c.prn", "tall.prn"}));

    // Print: the file becomes a task and goes to the board.
    driver::click(list, indexOf("a.prn"));
    tlsimClearCommands();
    const driver::MenuSeen one = menuOn("a.prn", "Print");
    EXPECT_TRUE(one.isEnabled("Print"));
    EXPECT_TRUE(one.isEnabled("Horizontal Cut"));
    EXPECT_FALSE(one.isEnabled("Add Selected"));
    EXPECT_EQ(taskNames(), QStringList{"a.prn"});
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask file=a.prn"), 1);

    // Add Selected: both, in the list's order.
    driver::click(list, indexOf("b.prn"));
    driver::click(list, indexOf("c.prn"), Qt::ControlModifier);
    QStringList selected;
    for (QListWidgetItem *i : list->selectedItems())
        selected << i->text();
    const driver::MenuSeen two = menuOn("c.prn", "Add Selected");
    EXPECT_FALSE(two.isEnabled("Print"));
    EXPECT_FALSE(two.isEnabled("Horizontal Cut"));
    EXPECT_EQ(taskNames(), QStringList{"a.prn"} + selected);
    EXPECT_EQ(taskNames().size(), 3);

    // Delete asks; Yes removes the file and its preview.
    driver::click(list, indexOf("c.prn"));
    Operator yes([](TLDialog *box) { click(box, "btn_ok"); });
    yes.arm();
    menuOn("c.prn", "Delete");
    EXPECT_EQ(yes.messageSeen, "Are you sure to del?");
    EXPECT_FALSE(QFileInfo::exists(desktopFile("c.prn")));
    EXPECT_FALSE(QFileInfo::exists(desktopFile("c.prn.bmp")));
    EXPECT_TRUE(shows({"a.prn", "b.prn", "tall.prn"}));

    // Preview makes the previews again.
    const QString preview = desktopFile("b.prn.bmp");
    writePicture(preview, Qt::green);
    const qint64 fakeSize = QFileInfo(preview).size();
    menuOn("b.prn", "Preview");
    ASSERT_TRUE(shows({"a.prn", "b.prn", "tall.prn"}));
    EXPECT_NE(QFileInfo(preview).size(), fakeSize);

    // Refresh reads the folder again.
    writePrn(desktopFile("d.prn"));
    menuOn("b.prn", "Refresh");
    EXPECT_TRUE(shows({"a.prn", "b.prn", "d.prn", "tall.prn"}));

    // Horizontal Cut: both halves become tasks, the top one first.
    driver::click(list, indexOf("tall.prn"));
    menuOn("tall.prn", "Horizontal Cut");
    ASSERT_TRUE(waitUntil([&] { return taskNames().size() == 5; }, 20000));
    EXPECT_EQ(taskNames().mid(3), (QStringList{"tall_half_top.prn", "tall_half_bottom.prn"}));
    EXPECT_TRUE(QFileInfo::exists(desktopFile("tall_half_top.prn")));
}

// A double click adds a print file only when it holds what its header says:
// one cut short or longer than its header says is refused with a message
// that names it and adds no row (the list shows no file whose header states
// nothing to print). Once the copy is whole the same file is taken.
TEST_F(PreviewPageTest, ADoubleClickedPrintFileThatCannotPrintAsItsHeaderSaysIsRefusedByName)
{
    const std::vector<uint8_t> rows = tasks_test::noise(4 * 4 * 4, 7);
    const std::string whole = tasks_test::qmrxFile(16, 4, 4, 2, rows);
    const char *cut = " is shorter than its header says and was not added.";
    const struct
    {
        const char *name;
        std::string bytes;
        const char *told; // after "The print file <path>"; null when added
    } files[] = {
        {"cut.prn", whole.substr(0, whole.size() - 5), cut},
        {"headeronly.prn", whole.substr(0, 64), cut},
        {"whole.prn", whole, nullptr},
        {"padded.prn", whole + std::string(16, '\0'), " is longer than its header says and was not added."},
    };
    QStringList names;
    for (const auto &f : files) {
        ASSERT_TRUE(trelvo::test::writeFile(desktopFile(f.name).toStdString(), f.bytes));
        names << f.name;
    }
    names.sort();
    build();
    ASSERT_TRUE(shows(names)) << shown().join(",").toStdString();
    const auto boxTexts = [] {
        QStringList texts;
        for (TLDialog *box : TLDialog::openBoxes())
            if (box->isVisible()) {
                texts << box->findChild<QLabel *>("label_message")->text();
                box->close();
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return texts;
    };
    boxTexts();
    QStringList added;
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        driver::doubleClick(list, indexOf(f.name));
        if (f.told) {
            EXPECT_EQ(boxTexts(), QStringList{"The print file " + desktopFile(f.name) + f.told});
        } else {
            EXPECT_EQ(boxTexts(), QStringList());
            added << f.name;
        }
        EXPECT_EQ(taskNames(), added);
    }
    EXPECT_EQ(tlsimCountCommands("tlPrintSendTask"), 0);

    // The copy of the cut file ends: the same double click takes it.
    ASSERT_TRUE(trelvo::test::writeFile(desktopFile("cut.prn").toStdString(), whole));
    driver::doubleClick(list, indexOf("cut.prn"));
    EXPECT_EQ(boxTexts(), QStringList());
    EXPECT_EQ(taskNames(), added << "cut.prn");
}

// The operator keeps a file of their own under a half's name: the menu's cut
// leaves it whole and its halves take the next free names.
TEST_F(PreviewPageTest, AMenuCutBesideTheOperatorsOwnHalfFileTakesFreeNames)
{
    writePrn(desktopFile("tall.prn"), 2900);
    writePrn(desktopFile("tall_half_top.prn"), 7);
    const std::string own = trelvo::test::readFile(desktopFile("tall_half_top.prn").toStdString());
    build();
    ASSERT_TRUE(shows({"tall.prn", "tall_half_top.prn"}));
    driver::click(list, indexOf("tall.prn"));
    menuOn("tall.prn", "Horizontal Cut");
    ASSERT_TRUE(waitUntil([&] { return taskNames().size() == 2; }, 20000));
    EXPECT_EQ(taskNames(), (QStringList{"tall_half_top_1.prn", "tall_half_bottom_1.prn"}));
    EXPECT_EQ(trelvo::test::readFile(desktopFile("tall_half_top.prn").toStdString()), own);
    EXPECT_FALSE(QFileInfo::exists(desktopFile("tall_half_bottom.prn")));
}

// A file is cut, made again longer and cut again: the second cut's halves
// take the names of the first cut's, which are the window's own to replace.
TEST_F(PreviewPageTest, ASecondMenuCutOfAFileReplacesTheFirstCutsHalves)
{
    const struct
    {
        const char *entry;
        const char *file;
        uint32_t width; // 1-bit pixels; 4096 at 720 dpi: 144 mm, wide enough to cut
        uint32_t rows[2]; // of the first cut, of the second
        QStringList halves; // in the order they become tasks
        uint32_t halfRows; // of the second cut's halves
    } rows[] = {
        // 2900 and 3000 rows at 720 dpi: 102 and 106 mm, long enough. Half of
        // them and 512 rows beyond the middle: 1962 and 2012.
        {"Horizontal Cut", "tall.prn", 64, {2900, 3000}, {"tall_half_top.prn", "tall_half_bottom.prn"}, 2012},
        {"Vertical Cut", "wide.prn", 4096, {2, 3}, {"wide_half_right.prn", "wide_half_left.prn"}, 3},
    };
    // The seam mask of 1-bit files: all of the seam to one side.
    ASSERT_TRUE(trelvo::test::writeFile((program + "/SpecialPRN/SaveInkHaze_1.prn").toStdString(),
                                        std::string(std::size_t(PrnCutter::maskBytesNeeded(1)), '\xff')));
    const auto writeSource = [&](const auto &r, int cut) {
        const uint32_t lineBytes = r.width / 8;
        ASSERT_TRUE(trelvo::test::writeFile(
            desktopFile(r.file).toStdString(),
            tasks_test::qmrxFile(r.width, r.rows[cut], 1, 1, tasks_test::noise(lineBytes * r.rows[cut], 5 + cut))));
    };
    for (const auto &r : rows)
        writeSource(r, 0);
    build();
    ASSERT_TRUE(shows({"tall.prn", "wide.prn"}));
    for (const auto &r : rows) {
        SCOPED_TRACE(r.entry);
        const int before = taskNames().size();
        for (int cut = 0; cut < 2; ++cut) {
            if (cut == 1)
                writeSource(r, cut);
            driver::click(list, indexOf(r.file));
            menuOn(r.file, r.entry);
            ASSERT_TRUE(waitUntil([&] { return taskNames().size() == before + 2 * (cut + 1); }, 20000));
        }
        EXPECT_EQ(taskNames().mid(before), r.halves + r.halves);
        for (const QString &half : r.halves) {
            SCOPED_TRACE(half.toStdString());
            EXPECT_FALSE(QFileInfo::exists(desktopFile(QFileInfo(half).completeBaseName() + "_1.prn")));
            TL_PRN_IMAGE_INFO info{};
            ASSERT_EQ(prn::readHeader(desktopFile(half).toStdString(), &info), prn::ReadStatus::Ok);
            EXPECT_EQ(info.nHeight, r.halfRows);
        }
    }
}

TEST_F(PreviewPageTest, APictureDoubleClickedIsRippedInTheRipDialogAndItsPrintFileBecomesATask)
{
    const QString rip = program + "/RIP/Rip.so";
    QDir(program).mkpath("RIP");
    if (!QFileInfo::exists(rip)) {
        ASSERT_TRUE(QFile::copy(QString::fromStdString(trelvo::test::binDir()) + "/RIP/Rip.so", rip));
    }
    writePicture(desktopFile("badge.png"));
    build();
    chooseMode(1);
    ASSERT_TRUE(shows({"badge"}));
    driver::doubleClick(list, indexOf("badge"));
    RipDlg *dialog = window->ripDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->findChild<QLineEdit *>("lineEdit_PicPath")->text(), desktopFile("badge.png"));
    EXPECT_EQ(dialog->findChild<QLineEdit *>("lineEdit_PrnPath")->text(), desktopFile("badge.prn"));

    // The dialog rips it and shows the end; the print file stays beside the picture.
    QTest::mouseClick(dialog->findChild<QPushButton *>("btn_RIP"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dialog->ripState() == 2; }, 30000));
    EXPECT_TRUE(QFileInfo::exists(desktopFile("badge.prn")));
    dialog->findChild<QPushButton *>("btn_close")->click();

    // Shown among the print files, a double click makes it a task.
    chooseMode(0);
    ASSERT_TRUE(shows({"badge.prn"}));
    driver::doubleClick(list, indexOf("badge.prn"));
    EXPECT_EQ(taskNames(), QStringList{"badge.prn"});
    EXPECT_EQ(window->taskTables().cellText(0, TaskTableModel::Path), desktopFile("badge.prn"));
}

// Several files of the RIP's road (a print file's suffix in capitals is
// one) added at once go to the one RIP dialog in turn, in their order,
// whether added from the list's selection or dropped with their folder:
// each is offered once the operator has closed the dialog of the one
// before, and none is dropped without a word.
TEST_F(PreviewPageTest, SeveralFilesForTheRipAddedAtOnceAreOfferedInTheRipDialogInTurn)
{
    const QString rip = program + "/RIP/Rip.so";
    QDir(program).mkpath("RIP");
    if (!QFileInfo::exists(rip)) {
        ASSERT_TRUE(QFile::copy(QString::fromStdString(trelvo::test::binDir()) + "/RIP/Rip.so", rip));
    }
    const QString folder = desktopFile("pictures");
    QDir().mkpath(folder);
    QStringList files;
    for (const char *name : {"first.PRN", "second.PRN", "third.PRN"}) {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(folder + "/" + name, "PNG"));
        // The preview an earlier look left, so that the list offers it.
        ASSERT_TRUE(image.save(folder + "/" + name + ".bmp", "BMP"));
        files << folder + "/" + name;
    }
    build();
    const struct
    {
        const char *name;
        std::function<void()> add;
    } roads[] = {
        {"a drop of their folder on the window",
         [&] {
             QMimeData dropped;
             dropped.setUrls({QUrl::fromLocalFile(folder)});
             QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(window.get(), &enter);
             ASSERT_TRUE(enter.isAccepted());
             QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(window.get(), &drop);
         }},
        {"Add Selected of the list",
         [&] {
             window->findChild<QLineEdit *>("lineEdit_search")->clear();
             list->showFolder(folder, 0, QString());
             ASSERT_TRUE(shows({"first.PRN", "second.PRN", "third.PRN"})) << shown().join(",").toStdString();
             driver::click(list, indexOf("first.PRN"));
             driver::click(list, indexOf("second.PRN"), Qt::ControlModifier);
             driver::click(list, indexOf("third.PRN"), Qt::ControlModifier);
             menuOn("third.PRN", "Add Selected");
         }},
    };
    for (const auto &road : roads) {
        SCOPED_TRACE(road.name);
        road.add();
        QStringList offered;
        for (int turn = 0; turn < 3; ++turn) {
            SCOPED_TRACE(turn);
            RipDlg *dialog = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (dialog = window->ripDialog()) && dialog->isVisible(); }, 5000));
            offered << dialog->findChild<QLineEdit *>("lineEdit_PicPath")->text();
            dialog->findChild<QPushButton *>("btn_close")->click();
            ASSERT_TRUE(waitUntil([&] { return window->ripDialog() != dialog; }, 5000));
        }
        EXPECT_EQ(offered, files);
        // The last closed, none is left to offer.
        ASSERT_TRUE(waitUntil([&] { return window->ripDialog() == nullptr; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(window->ripDialog(), nullptr);
        EXPECT_EQ(taskNames(), QStringList());
    }
}
