// The layout page in the running main window, offscreen on the simulated
// board: its tool bar and shortcuts, the dialogs the operator fills (each
// answered by a timer), the variable codes, and the job rows of the pages
// sent to the RIP.
#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "BarcodeDialog.h"
#include "BarcodeItem.h"
#include "BoxOperator.h"
#include "CmykSource.h"
#include "DeviceFixture.h"
#include "FileChooser.h"
#include "FileDialogSeen.h"
#include "FloatingToolBar.h"
#include "LayoutDocumentJson.h"
#include "MemoryRoom.h"
#include "ImageItem.h"
#include "PngPictures.h"
#include "PreviewPictures.h"
#include "PrintTaskManager.h"
#include "ProcessStatus.h"
#include "QtGbk.h"
#include "RemoteChannels.h"
#include "RipTcpServer.h"
#include "RipCanvas.h"
#include "RipDlg.h"
#include "RipTestImages.h"
#include "RowHold.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TextItem.h"
#include "TiffFixtures.h"
#include "TrelvoPrinterClassic.h"
#include "UdpServerWorker.h"
#include "WindowStart.h"
#include "ZoomGraphicsView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>
#include <ctime>
#include <set>
#include <utility>
#include <vector>

namespace {

using trelvo::test::writeFile;

} // namespace

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Fills the next modal dialog once it is open, then accepts it (or rejects
// it when fill returns false).
void answerNextDialog(std::function<bool(QDialog *)> fill)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, fill] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        timer->stop();
        timer->deleteLater();
        if (fill(dialog))
            dialog->accept();
        else
            dialog->reject();
    });
    timer->start();
}

// With TRELVO_SHOT_DIR set, what the operator sees is kept as a picture
// there (to be looked at; nothing is compared).
void shot(QWidget *widget, const char *name)
{
    const QString dir = QString::fromLocal8Bit(qgetenv("TRELVO_SHOT_DIR"));
    if (!dir.isEmpty() && widget)
        widget->window()->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
}

template <typename T>
T *field(QDialog *dialog, const char *name)
{
    T *w = dialog->findChild<T *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

QToolButton *ball(FloatingToolBar *bar)
{
    return bar ? bar->findChild<QToolButton *>(QStringLiteral("floatBallBtn")) : nullptr;
}

class LayoutPageWindowTest : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        TrelvoPrinterClassic::setStartupDelayMs(30);
        IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
        ui->setCanvasWidth(300);
        ui->setCanvasHeight(200);
    }
    void TearDown() override
    {
        FileChooser::setAnswer({});
        closeBoxes();
        if (window) {
            window->close();
            window.reset();
        }
        TrelvoPrinterClassic::setStartupDelayMs(500);
        DeviceFixture::TearDown();
    }
    static void closeBoxes()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("TLDIGLOG") && w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents();
    }

    // The window shown, once its start step has run.
    TrelvoPrinterClassic *build(qint64 handle = 0)
    {
        window = std::make_unique<TrelvoPrinterClassic>(readConfig(), handle, false);
        EXPECT_TRUE(window_start::started(*window));
        window->resize(1600, 900);
        window->show();
        QCoreApplication::processEvents();
        return window.get();
    }
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        T *w = window->findChild<T *>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    RipCanvas *canvas() const { return window->canvas(); }
    // An entry of the canvas's context menu chosen. The entry may open a
    // dialog whose event loop deletes the closed menu.
    void menuEntry(const char *text)
    {
        emit canvas()->customContextMenuRequested(QPoint(20, 20));
        QPointer<QMenu> menu = window->findChild<QMenu *>(QStringLiteral("canvasContextMenu"));
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return;
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions())
            if (a->text() == QLatin1String(text))
                chosen = a;
        menu->close();
        if (chosen)
            chosen->trigger();
        delete menu;
    }
    void openLayoutPage() { child<QAbstractButton>("btn_RipLayout")->click(); }
    TextItem *addText(const QString &text)
    {
        canvas()->addText(text, QStringLiteral("Arial"), 24, Qt::black, false, false);
        QList<QGraphicsItem *> selected = canvas()->scene()->selectedItems();
        return selected.isEmpty() ? nullptr : dynamic_cast<TextItem *>(selected.first());
    }
    QString fileIn(const std::string &name) { return appDir() + QLatin1Char('/') + QString::fromStdString(name); }
    // Waits until the pictures the page reads off the window's thread are on
    // it (or told); the bound only keeps a broken read from hanging the test.
    void waitForPictures(int boundMs = 20000)
    {
        EXPECT_TRUE(waitUntil(
            [&] {
                QCoreApplication::processEvents();
                return !canvas()->isReadingPictures();
            },
            boundMs));
    }
    // A layout document of an image of widthMM x heightMM (all of it shown)
    // for each picture, naming the picture beside it.
    bool writeDocumentNaming(const QString &document, const QStringList &pictures, double widthMM = 30,
                             double heightMM = 20)
    {
        QStringList items;
        for (int k = 0; k < pictures.size(); ++k)
            items << QStringLiteral(R"({"type": "image", "pos": [%4, 10], "rotation": 0, "mirrorH": false,
             "mirrorV": false, "z": 0, "image": {"widthMM": %2, "heightMM": %3,
             "crop": {"x": 0, "y": 0, "w": %2, "h": %3}, "source": {"dpiX": 300, "dpiY": 300, "path": "%1"}}})")
                         .arg(QFileInfo(pictures[k]).fileName())
                         .arg(widthMM, 0, 'f', 3)
                         .arg(heightMM, 0, 'f', 3)
                         .arg(10 + k * 40);
        const QByteArray doc =
            (R"({"canvas": {"heightMM": 200, "widthMM": 300}, "items": [)" + items.join(", ") + "]}").toUtf8();
        return writeFile(document.toStdString(), doc.toStdString());
    }
    bool writeDocumentNaming(const QString &document, const QString &picture)
    {
        return writeDocumentNaming(document, QStringList{picture});
    }
    // A value typed into a field of the floating tool bar, and Return.
    void typeIntoToolBar(const char *name, const QString &text)
    {
        FloatingToolBar *bar = window->floatingToolBar();
        ASSERT_NE(bar, nullptr);
        auto *spin = bar->findChild<QDoubleSpinBox *>(QLatin1String(name));
        ASSERT_NE(spin, nullptr) << name;
        ASSERT_TRUE(spin->isEnabled()) << name;
        spin->selectAll();
        QTest::keyClicks(spin, text);
        QTest::keyClick(spin, Qt::Key_Return);
    }
    QString boxText()
    {
        TLDialog *box = openBox();
        return box ? box->findChild<QLabel *>(QStringLiteral("label_message"))->text() : QString();
    }
    QStandardItemModel *jobModel() const
    {
        return qobject_cast<QStandardItemModel *>(child<QTableView>("tableView_canvastasks")->model());
    }
    QString status(int row) const
    {
        const QStandardItem *item = jobModel()->item(row, 2);
        return item ? item->text() : QString();
    }

    std::unique_ptr<TrelvoPrinterClassic> window;
};

TEST_F(LayoutPageWindowTest, TheFloatingToolBarComesOnceEightyPixelsInFromTheCanvasCorner)
{
    build();
    EXPECT_EQ(window->floatingToolBar(), nullptr);
    openLayoutPage();
    FloatingToolBar *bar = window->floatingToolBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_DOUBLE_EQ(canvas()->canvasWidthMM(), 300);

    QToolButton *ball = ::ball(bar);
    ASSERT_NE(ball, nullptr);
    const QPoint canvasTopLeft = canvas()->mapTo(window.get(), QPoint(0, 0));
    const QPoint ballTopLeft = ball->mapTo(window.get(), QPoint(0, 0));
    EXPECT_EQ(ballTopLeft.x(), canvasTopLeft.x() + canvas()->width() - 1 - ball->width() - 80);
    EXPECT_EQ(ballTopLeft.y(), canvasTopLeft.y() + 80);

    // The job table hides it, the canvas brings it back; the View entry too.
    child<QAbstractButton>("btn_taskView")->click();
    EXPECT_FALSE(bar->isVisible());
    child<QAbstractButton>("btn_canvasView")->click();
    EXPECT_TRUE(bar->isVisible());
    child<QAbstractButton>("btn_taskPreview")->click();
    EXPECT_FALSE(bar->isVisible());

    canvas()->setCanvasSize(500, 400);
    openLayoutPage();
    EXPECT_EQ(window->floatingToolBar(), bar) << "one tool bar only";
    EXPECT_TRUE(bar->isVisible());
    EXPECT_DOUBLE_EQ(canvas()->canvasWidthMM(), 500) << "a later opening keeps the operator's size";
    EXPECT_EQ(window->findChildren<FloatingToolBar *>().size(), 1);
}

// The entries of a shown menu whose text does not stand out from the
// entry's own background.
QStringList unreadableEntries(QMenu *menu)
{
    const QImage image = menu->grab().toImage();
    const qreal ratio = image.devicePixelRatioF();
    QStringList unreadable;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        // Inside the menu's frame, which is no text.
        const QRect r = menu->actionGeometry(a).intersected(menu->rect().adjusted(4, 4, -4, -4));
        const int background = image.pixelColor(QPoint(r.left(), r.center().y()) * ratio).lightness();
        int marks = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                marks += qAbs(image.pixelColor(QPoint(x, y) * ratio).lightness() - background) > 90;
        if (marks < 10)
            unreadable << a->text();
    }
    return unreadable;
}

TEST_F(LayoutPageWindowTest, ThePagesMenusAreReadableInEverySkin)
{
    for (int skin : {0, 1, 2}) {
        SCOPED_TRACE(skin);
        AppUiEnvConfig::instance()->config()->setUiShowMode(skin);
        build();
        openLayoutPage();
        emit canvas()->customContextMenuRequested(QPoint(20, 20));
        auto *context = window->findChild<QMenu *>(QStringLiteral("canvasContextMenu"));
        auto *view = window->findChild<QMenu *>(QStringLiteral("canvasViewMenu"));
        ASSERT_NE(context, nullptr);
        ASSERT_NE(view, nullptr);
        view->popup(QPoint(0, 0));
        QCoreApplication::processEvents();
        for (QMenu *menu : {context, view}) {
            SCOPED_TRACE(menu->objectName().toStdString());
            ASSERT_GT(menu->actions().size(), 3);
            EXPECT_EQ(unreadableEntries(menu), QStringList());
            shot(menu, qPrintable(QStringLiteral("menu-%1-%2").arg(menu->objectName()).arg(skin)));
            menu->close();
        }
        window->close();
        window.reset();
    }
}

TEST_F(LayoutPageWindowTest, AStoredPageSizeIsHeldToTheCanvasSizeDialogsRange)
{
    const struct
    {
        const char *what;
        int width, height;
        double shownWidth, shownHeight;
    } cases[] = {
        {"negative and beyond the range", -5, 5000000, 10, 200000},
        {"zero reads as 800", 0, 0, 800, 800},
        {"inside the range", 10, 200000, 10, 200000},
    };
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ui->setCanvasWidth(c.width);
        ui->setCanvasHeight(c.height);
        build();
        EXPECT_DOUBLE_EQ(canvas()->canvasWidthMM(), c.shownWidth);
        EXPECT_DOUBLE_EQ(canvas()->canvasHeightMM(), c.shownHeight);
        openLayoutPage();
        EXPECT_DOUBLE_EQ(canvas()->canvasWidthMM(), c.shownWidth);
        EXPECT_DOUBLE_EQ(canvas()->canvasHeightMM(), c.shownHeight);
        window->close();
        window.reset();
    }
}

TEST_F(LayoutPageWindowTest, CanvasShortcutsActOnlyWhileTheCanvasIsShown)
{
    build();
    const QList<QKeySequence> canvasKeys{
        QKeySequence(QKeySequence::Undo),      QKeySequence(QKeySequence::Redo),   QKeySequence(QKeySequence::Delete),
        QKeySequence(QKeySequence::ZoomIn),    QKeySequence(QKeySequence::ZoomOut), QKeySequence(Qt::CTRL + Qt::Key_0),
        QKeySequence(QKeySequence::SelectAll), QKeySequence(QKeySequence::Copy),   QKeySequence(QKeySequence::Paste),
        QKeySequence(Qt::CTRL + Qt::Key_D)};
    QList<QShortcut *> shortcuts;
    QShortcut *del = nullptr;
    for (QShortcut *s : window->findChildren<QShortcut *>()) {
        if (canvasKeys.contains(s->key()))
            shortcuts << s;
        if (s->key() == QKeySequence(QKeySequence::Delete))
            del = s;
    }
    ASSERT_EQ(shortcuts.size(), 10);
    ASSERT_NE(del, nullptr);
    ASSERT_NE(addText(QStringLiteral("keep me")), nullptr);

    const struct
    {
        const char *what;
        const char *button;
        bool enabled;
    } cases[] = {
        {"preview page", "btn_taskPreview", false},
        {"layout page", "btn_RipLayout", true},
        {"layout page, job table", "btn_taskView", false},
        {"layout page, canvas again", "btn_canvasView", true},
        {"task settings page", "btn_taskSet", false},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        child<QAbstractButton>(k.button)->click();
        for (QShortcut *s : shortcuts)
            EXPECT_EQ(s->isEnabled(), k.enabled) << s->key().toString().toStdString();
    }
    // A disabled shortcut sends nothing; an enabled one reaches the canvas.
    child<QAbstractButton>("btn_taskSet")->click();
    QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &press);
    EXPECT_EQ(canvas()->canvasItemCount(), 1);
    openLayoutPage();
    emit del->activated();
    EXPECT_EQ(canvas()->canvasItemCount(), 0);
}

// Canvas Size over a page it cannot show as it is (half millimetres, below
// its range), opened from a layout document: OK leaves a field the operator
// did not change at the page's own size, a typed field gives its value; the
// store takes whole millimetres of what the page then is.
TEST_F(LayoutPageWindowTest, CanvasSizeOkLeavesAFieldNotTypedAtThePagesOwnSize)
{
    build();
    openLayoutPage();
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
    QString answer;
    FileChooser::setAnswer([&](const FileChooser::Request &) { return QStringList{answer}; });
    const struct
    {
        const char *what;
        const char *pageWidth, *pageHeight;   // the document's page, mm
        const char *typedWidth, *typedHeight; // nullptr: left as shown
        const char *shownWidth, *shownHeight;
        double width, height; // the page after OK
        int storedWidth, storedHeight;
    } rows[] = {
        {"half millimetres, untouched", "210.5", "297.5", nullptr, nullptr, "211 mm", "298 mm", 210.5, 297.5, 210, 297},
        {"below the range, untouched", "5", "5", nullptr, nullptr, "10 mm", "10 mm", 5, 5, 5, 5},
        {"the width typed", "210.5", "297.5", "300", nullptr, "211 mm", "298 mm", 300, 297.5, 300, 297},
        {"the height typed", "5", "5", nullptr, "12", "10 mm", "10 mm", 5, 12, 5, 12},
        {"both typed", "210.5", "297.5", "420", "594", "211 mm", "298 mm", 420, 594, 420, 594},
    };
    int n = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        answer = fileIn("page " + std::to_string(++n) + ".rpldoc");
        const std::string document = std::string("{\"version\":1,\"canvas\":{\"widthMM\":") + row.pageWidth
                                     + ",\"heightMM\":" + row.pageHeight + "},\"items\":[]}";
        ASSERT_TRUE(writeFile(answer.toStdString(), document));
        menuEntry("Open layout");
        ASSERT_DOUBLE_EQ(canvas()->canvasWidthMM(), QString(row.pageWidth).toDouble());
        ASSERT_DOUBLE_EQ(canvas()->canvasHeightMM(), QString(row.pageHeight).toDouble());
        QString shownWidth, shownHeight;
        answerNextDialog([&](QDialog *d) {
            shownWidth = field<QDoubleSpinBox>(d, "widthSpin")->text();
            shownHeight = field<QDoubleSpinBox>(d, "heightSpin")->text();
            for (const auto &typed : {std::make_pair("widthSpin", row.typedWidth),
                                      std::make_pair("heightSpin", row.typedHeight)}) {
                if (!typed.second)
                    continue;
                auto *spin = field<QDoubleSpinBox>(d, typed.first);
                spin->selectAll();
                QTest::keyClicks(spin, typed.second);
            }
            return true;
        });
        child<QAbstractButton>("canvasSizeBtn")->click();
        EXPECT_EQ(shownWidth, row.shownWidth);
        EXPECT_EQ(shownHeight, row.shownHeight);
        EXPECT_DOUBLE_EQ(canvas()->canvasWidthMM(), row.width);
        EXPECT_DOUBLE_EQ(canvas()->canvasHeightMM(), row.height);
        EXPECT_EQ(ui->canvasWidth(), row.storedWidth);
        EXPECT_EQ(ui->canvasHeight(), row.storedHeight);
        // OK again, untouched: the page stays as it now is.
        answerNextDialog([](QDialog *) { return true; });
        child<QAbstractButton>("canvasSizeBtn")->click();
        EXPECT_DOUBLE_EQ(canvas()->canvasWidthMM(), row.width);
        EXPECT_DOUBLE_EQ(canvas()->canvasHeightMM(), row.height);
    }
}

TEST_F(LayoutPageWindowTest, WhatEachDialogPassesToTheCanvasAndStores)
{
    build();
    openLayoutPage();
    IAppUiConfig *ui = AppUiEnvConfig::instance()->config();

    // Canvas Size: whole millimetres, as they are stored, so the page the
    // next start opens with is the one taken; typed as the operator types.
    const struct
    {
        const char *typedWidth, *typedHeight;
        int width, height; // the dialog's, the page's and the stored size
    } sizes[] = {
        {"210", "297", 210, 297},
        {"210.5", "297.4", 210, 297}, // no decimal to type
        {"1200", "800", 1200, 800},
    };
    for (const auto &size : sizes) {
        SCOPED_TRACE(size.typedWidth);
        double shown = 0;
        answerNextDialog([&](QDialog *d) {
            for (const auto &typed : {std::make_pair("widthSpin", size.typedWidth),
                                      std::make_pair("heightSpin", size.typedHeight)}) {
                auto *spin = field<QDoubleSpinBox>(d, typed.first);
                spin->selectAll();
                QTest::keyClicks(spin, typed.second);
            }
            shown = field<QDoubleSpinBox>(d, "widthSpin")->value();
            shot(d, "dialog-canvas-size");
            return true;
        });
        child<QAbstractButton>("canvasSizeBtn")->click();
        EXPECT_DOUBLE_EQ(shown, size.width);
        EXPECT_DOUBLE_EQ(canvas()->canvasWidthMM(), size.width);
        EXPECT_DOUBLE_EQ(canvas()->canvasHeightMM(), size.height);
        EXPECT_EQ(ui->canvasWidth(), size.width);
        EXPECT_EQ(ui->canvasHeight(), size.height);
    }
    // The dialog opens on the page as it is.
    QString reopened;
    answerNextDialog([&](QDialog *d) {
        reopened = field<QDoubleSpinBox>(d, "widthSpin")->text();
        return false;
    });
    child<QAbstractButton>("canvasSizeBtn")->click();
    EXPECT_EQ(reopened, QStringLiteral("1200 mm"));

    // Canvas Size cancelled: nothing.
    answerNextDialog([](QDialog *d) {
        field<QDoubleSpinBox>(d, "widthSpin")->setValue(999);
        return false;
    });
    child<QAbstractButton>("canvasSizeBtn")->click();
    EXPECT_DOUBLE_EQ(canvas()->canvasWidthMM(), 1200);

    // Add Text: an empty text adds nothing; a text adds one item.
    answerNextDialog([](QDialog *) { return true; });
    child<QAbstractButton>("addTextBtn")->click();
    EXPECT_EQ(canvas()->canvasItemCount(), 0);
    answerNextDialog([](QDialog *d) {
        field<QLineEdit>(d, "textEdit")->setText(QStringLiteral("Lot 7 · 批次"));
        field<QSpinBox>(d, "sizeSpin")->setValue(36);
        field<QCheckBox>(d, "boldCheck")->setChecked(true);
        shot(d, "dialog-add-text");
        return true;
    });
    child<QAbstractButton>("addTextBtn")->click();
    ASSERT_EQ(canvas()->canvasItemCount(), 1);
    auto *text = dynamic_cast<TextItem *>(canvas()->canvasChildItems().first());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Lot 7 · 批次"));
    EXPECT_DOUBLE_EQ(text->fontSizePt(), 36);
    EXPECT_TRUE(text->bold());

    // Matrix Duplicate of the selected text: 2 x 3 gives six items.
    text->setSelected(true);
    answerNextDialog([](QDialog *d) {
        field<QSpinBox>(d, "rowsSpin")->setValue(2);
        field<QSpinBox>(d, "colsSpin")->setValue(3);
        field<QDoubleSpinBox>(d, "hSpacingSpin")->setValue(1);
        field<QDoubleSpinBox>(d, "vSpacingSpin")->setValue(1);
        shot(d, "dialog-matrix");
        return true;
    });
    child<QAbstractButton>("matrixBtn")->click();
    EXPECT_EQ(canvas()->canvasItemCount(), 6);

    // Auto Layout: the four settings stored, a non-zero sort stored as 1.
    ui->setAutoLayoutSortByHeight(7);
    int sortShown = -1;
    answerNextDialog([&sortShown](QDialog *d) {
        sortShown = field<QComboBox>(d, "sortCombo")->currentIndex();
        field<QDoubleSpinBox>(d, "spacingSpin")->setValue(2.5);
        field<QDoubleSpinBox>(d, "marginSpin")->setValue(3.5);
        field<QCheckBox>(d, "rotateCheck")->setChecked(true);
        shot(d, "dialog-auto-layout");
        return true;
    });
    child<QAbstractButton>("autoLayoutBtn")->click();
    EXPECT_EQ(sortShown, 1);
    EXPECT_DOUBLE_EQ(ui->autoLayoutSpacing(), 2.5);
    EXPECT_DOUBLE_EQ(ui->autoLayoutMargin(), 3.5);
    EXPECT_TRUE(ui->autoLayoutAllowRotate());
    EXPECT_EQ(ui->autoLayoutSortByHeight(), 1);
    ball(window->floatingToolBar())->click();
    EXPECT_TRUE(window->floatingToolBar()->isExpanded());
    EXPECT_TRUE(window->floatingToolBar()->findChild<QWidget *>(QStringLiteral("floatBarPanel"))->isVisible());
    canvas()->scene()->clearSelection();
    canvas()->canvasChildItems().first()->setSelected(true);
    shot(window.get(), "layout-page");
}

TEST_F(LayoutPageWindowTest, AddImageTakesTheChosenFilesAndACancelledChoiceNothing)
{
    build();
    openLayoutPage();
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString path = fileIn("bilder/图片 1.png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(picture.save(path));
    QList<FileChooser::Request> asked;
    FileChooser::setAnswer([&](const FileChooser::Request &r) {
        asked << r;
        return asked.size() == 1 ? QStringList() : QStringList{path, path};
    });
    child<QAbstractButton>("addImageBtn")->click();
    waitForPictures();
    EXPECT_EQ(canvas()->canvasItemCount(), 0);
    child<QAbstractButton>("addImageBtn")->click();
    waitForPictures();
    EXPECT_EQ(canvas()->canvasItemCount(), 2);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].kind, FileChooser::OpenFiles);
    EXPECT_EQ(asked[0].filter, QStringLiteral("Images (*.png *.jpg *.bmp *.tiff *.tif)"));
}

// A picture the layout page is given, by its "Image" button or by a layout
// document naming it, is read off the window's thread and judged as every
// road judges one before any reader is asked anything of it, whatever it is
// named: a GIF named .png whose screen is 8000 x 8000 round a frame of one
// pixel, an ICO holding a PNG of 4000 x 4000, an SVG naming that PNG (kinds
// the RIP does not take, whose readers decode more than they state), a TIFF
// of 16 x 16 in one tile of 4096 x 4096 (a tile larger than its picture), a
// JPEG or an RLE BMP whose bytes cannot hold the 8000 x 8000 pixels they
// state, a progressive JPEG whose last scan comes 2000 times, one whose 704
// scans would pass over its blocks too often (2500 x 2500, within the
// room otherwise: seconds of the reading thread), a PNG whose read would
// hold more than the process's memory room (4000 x 3000, with its copies for
// the screen, in a room of 64 MiB set here: the bytes its road's read takes
// are told). None is placed and none makes the program hold more than
// a few megabytes; a box tells why, in the words every road says it with. A
// document keeps an image for each, a placeholder, and names it when saved
// again. What Qt's readers read is placed, in its own pixels: TIFFs of 1 bit
// (plain and CCITT group 4), with a palette, in tiles, in planes, an
// arithmetic-coded JPEG, a 16-bit RGB PNG whose see-through colour no pixel
// has (opaque, in its own colour), and the poster scaled down.
TEST_F(LayoutPageWindowTest, APictureIsJudgedByItsContentBeforeThePageDecodesIt)
{
    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "64");
    build();
    openLayoutPage();
    const QString big = fileIn("big.png");
    ASSERT_TRUE(pngtest::writeQuadrantPng(big, 4000, 4000, {"rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false}));
    QFile bigFile(big);
    ASSERT_TRUE(bigFile.open(QIODevice::ReadOnly));
    const QByteArray png = bigFile.readAll();
    const auto made = [this](const char *name, const std::function<bool(const QString &)> &write) {
        const QString path = fileIn(std::string("made-") + name);
        QFile file(path);
        return write(path) && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray tile = made("tile.tif", [](const QString &path) {
        SeparatedTiff oneTile = previewtest::quadrantTiff(16, 16, PHOTOMETRIC_RGB);
        oneTile.tiled = true;
        oneTile.tileSide = 4096;
        oneTile.compression = COMPRESSION_ADOBE_DEFLATE;
        return oneTile.write(path);
    });
    const QByteArray opaque = made("opaque.png", [](const QString &path) { return pngtest::writeSeeThroughPng(path, 60, 40, false); });
    const auto layout = [&](const char *name, QtTiffLayout l) {
        return made(name, [l](const QString &path) { return writeQtTiff(path, 60, 40, l); });
    };
    const QByteArray large = made("large.png", [](const QString &path) {
        return previewtest::quadrantImage(4000, 3000, 11811, 11811).save(path, "PNG");
    });
    const QByteArray poster = made("poster.jpg", [](const QString &path) {
        return previewtest::quadrantImage(1500, 1000, 11811, 11811).save(path, "JPG");
    });
    const QSize huge(8000, 8000);
    const QString notTaken = "\", which the RIP does not take";
    const struct
    {
        const char *what;
        const char *name;
        QByteArray bytes;
        QSize placed;       // empty: refused
        QString refusal;    // as every road says it
    } pictures[] = {
        {"a 16-bit RGB PNG whose see-through colour no pixel has", "opaque.png", opaque, {60, 40}, {}},
        {"a TIFF of 1 bit", "bilevel.tif", layout("bilevel.tif", QtTiffLayout::Bilevel), {60, 40}, {}},
        {"a TIFF of 1 bit in CCITT group 4", "g4.tif", layout("g4.tif", QtTiffLayout::G4), {60, 40}, {}},
        {"a TIFF with a palette", "palette.tif", layout("palette.tif", QtTiffLayout::Palette), {60, 40}, {}},
        {"a TIFF in tiles", "tiled.tif", layout("tiled.tif", QtTiffLayout::Tiled), {60, 40}, {}},
        {"a TIFF in planes", "planar.tif", layout("planar.tif", QtTiffLayout::Planar), {60, 40}, {}},
        {"an arithmetic-coded JPEG", "arithmetic.jpg", arithmeticJpeg(60, 40, true), {60, 40}, {}},
        {"the poster, scaled down", "poster.jpg", poster, {1500, 1000}, {}},
        {"a GIF named .png", "screen.png", previewtest::gifOfScreen(huge), {}, "a picture of the kind \"gif" + notTaken},
        {"an ICO holding a large PNG", "icon.png", previewtest::icoHolding(png), {}, "a picture of the kind \"ico" + notTaken},
        {"an SVG naming a large PNG", "named.png", previewtest::svgShowing(big), {}, "a picture of the kind \"svg" + notTaken},
        {"a TIFF in one large tile", "tile.tif", tile, {},
         "TIFF tiles of 4096 x 4096 pixels, larger than its picture of 16 x 16"},
        {"a JPEG in one scan stating 8000 x 8000", "frame.jpg", previewtest::jpegStating(huge, false, false), {},
         "JPEG file holds less data than the image it claims"},
        {"a progressive JPEG stating 8000 x 8000", "progressive.jpg", previewtest::jpegStating(huge, true, false), {},
         "JPEG file holds less data than the image it claims"},
        {"an RLE BMP stating 8000 x 8000", "rle.bmp", previewtest::rleBmpStating(huge, false), {},
         "BMP file holds less data than the image it claims"},
        {"a progressive JPEG whose last scan comes 2000 times", "scans.jpg",
         previewtest::jpegWithLastScanRepeated({1200, 1200}, 2000), {}, "JPEG file with more scans than its coding allows"},
        {"a JPEG whose scans pass over it too often", "passes.jpg", longestScanScriptJpeg({2500, 2500}), {},
         "JPEG of 2500 x 2500 pixels whose scans pass over its blocks more than 67108864 times beyond once: more than "
         "its read may take"},
        {"a PNG whose read holds more than the memory room", "large.png", large, {},
         "PNG of 4000 x 3000 pixels: its decode takes %1 bytes, more than the 67108864 bytes of the memory room"},
    };
    QString answer;
    FileChooser::setAnswer([&](const FileChooser::Request &) { return QStringList{answer}; });
    const QString document = fileIn("page.rpldoc");
    const struct
    {
        const char *what;
        bool keeps; // a placeholder for a picture refused
        const char *takes; // what the read of the large PNG takes: its pixels, their copy, its screen copy and preview
        std::function<void(const QString &picture)> give;
    } roads[] = {
        {"the Image button", false, "144000000",
         [&](const QString &picture) {
             answer = picture;
             child<QAbstractButton>("addImageBtn")->click();
         }},
        {"a layout document naming it", true, "96058140",
         [&](const QString &picture) {
             ASSERT_TRUE(writeDocumentNaming(document, picture));
             answer = document;
             menuEntry("Open layout");
         }},
    };
    for (const auto &picture : pictures) {
        ASSERT_FALSE(picture.bytes.isEmpty()) << picture.what;
        const QString path = fileIn(picture.name);
        ASSERT_TRUE(writeFile(path.toStdString(), picture.bytes.toStdString()));
        for (const auto &road : roads) {
            SCOPED_TRACE(std::string(road.what) + ": " + picture.what);
            for (QGraphicsItem *item : canvas()->canvasChildItems())
                delete item;
            ASSERT_EQ(canvas()->canvasItemCount(), 0);
            takeBoxTexts();
            const long grownKB = peakGrowthKB([&] {
                road.give(path);
                waitForPictures();
            });
            const QStringList told = takeBoxTexts();
            if (picture.placed.isEmpty()) {
                EXPECT_LT(grownKB, 32 * 1024);
                const QString refusal = picture.refusal.contains("%1") ? picture.refusal.arg(road.takes) : picture.refusal;
                EXPECT_EQ(told, QStringList{"These pictures could not be put on the page:\n" + QString(picture.name)
                                            + ": The picture is refused: " + refusal});
                ASSERT_EQ(canvas()->canvasItemCount(), road.keeps ? 1 : 0);
                if (!road.keeps)
                    continue;
                const auto *kept = dynamic_cast<ImageItem *>(canvas()->canvasChildItems().first());
                ASSERT_NE(kept, nullptr);
                EXPECT_TRUE(kept->originalPixmap().isNull());
                EXPECT_EQ(kept->sourcePath(), path);
                // Saved again, the document names it still.
                answer = document;
                menuEntry("Save layout");
                EXPECT_EQ(takeBoxTexts(), QStringList{"Saved successfully!"});
                QFile again(document);
                ASSERT_TRUE(again.open(QIODevice::ReadOnly));
                EXPECT_TRUE(again.readAll().contains(path.toUtf8()));
                continue;
            }
            EXPECT_TRUE(told.isEmpty()) << told.join(' ').toStdString();
            ASSERT_EQ(canvas()->canvasItemCount(), 1);
            const auto *item = dynamic_cast<ImageItem *>(canvas()->canvasChildItems().first());
            ASSERT_NE(item, nullptr);
            const QImage placed = item->originalPixmap().toImage().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(placed.size(), picture.placed);
            if (QLatin1String(picture.name) != QLatin1String("opaque.png"))
                continue;
            int other = 0;
            for (int y = 0; y < placed.height(); ++y)
                for (int x = 0; x < placed.width(); ++x)
                    other += placed.pixel(x, y) != pngtest::kOpaqueHalf;
            EXPECT_EQ(other, 0) << "pixels not opaque in the picture's colour";
        }
    }
}

// A picture given to the page, by its "Image" button or by a layout document
// naming it, is decoded off the window's thread: held at its decode, the
// window goes on (the test runs on its thread meanwhile), the page shows
// nothing of it yet (a document its image as a placeholder, in its place),
// and the picture comes once read. A placeholder the operator sizes and
// moves meanwhile (with the tool bar's fields) keeps what the operator did
// when its picture comes. When the operator moves on while it is read
// (another layout document opened), its read is called off: nothing of it
// comes to the new page nor is told, as a picture added after it, read after
// it on the same thread, shows.
TEST_F(LayoutPageWindowTest, APictureIsReadOffTheWindowsThreadAndCalledOffWhenThePageMovesOn)
{
    build();
    openLayoutPage();
    const QString held = fileIn("held.png");
    ASSERT_TRUE(previewtest::quadrantImage(60, 40, 11811, 11811).save(held, "PNG"));
    const QString later = fileIn("later.png");
    ASSERT_TRUE(previewtest::quadrantImage(30, 20, 11811, 11811).save(later, "PNG"));
    const QString document = fileIn("page.rpldoc");
    const QString other = fileIn("other.rpldoc");
    ASSERT_TRUE(writeFile(other.toStdString(), R"({"canvas": {"heightMM": 100, "widthMM": 100}, "items": []})"));
    QString answer;
    FileChooser::setAnswer([&](const FileChooser::Request &) { return QStringList{answer}; });
    const struct
    {
        const char *what;
        int shownMeanwhile; // items on the page while the picture is read
        std::function<void()> give;
    } roads[] = {
        {"the Image button", 0,
         [&] {
             answer = held;
             child<QAbstractButton>("addImageBtn")->click();
         }},
        {"a layout document naming it", 1,
         [&] {
             ASSERT_TRUE(writeDocumentNaming(document, held));
             answer = document;
             menuEntry("Open layout");
         }},
    };
    const struct
    {
        const char *what;
        bool movesOn;
        bool resizes; // the placeholder is sized to 150 x 100 mm and moved to (40, 25) mm
    } moments[] = {{"the read ends", false, false},
                   {"another layout document is opened", true, false},
                   {"the operator sizes and moves the placeholder", false, true}};
    const std::string heldName = QFile::encodeName(held).toStdString();
    for (const auto &road : roads)
        for (const auto &moment : moments) {
            if (moment.resizes && road.shownMeanwhile == 0)
                continue; // nothing on the page to size
            SCOPED_TRACE(std::string(road.what) + ", " + moment.what);
            for (QGraphicsItem *item : canvas()->canvasChildItems())
                delete item;
            takeBoxTexts();
            {
                RowHold hold([&heldName](const std::string &path) { return path == heldName; }, ReadHook::kDecode);
                road.give();
                ASSERT_TRUE(waitUntil(
                    [&] {
                        QCoreApplication::processEvents();
                        return hold.reached() || hold.reachedOnWindowThread();
                    },
                    20000));
                EXPECT_FALSE(hold.reachedOnWindowThread()) << "decoded on the window's thread";
                ASSERT_TRUE(hold.holding());
                EXPECT_TRUE(canvas()->isReadingPictures());
                ASSERT_EQ(canvas()->canvasItemCount(), road.shownMeanwhile);
                for (QGraphicsItem *item : canvas()->canvasChildItems())
                    EXPECT_TRUE(dynamic_cast<ImageItem *>(item)->originalPixmap().isNull());
                if (moment.movesOn) {
                    answer = other;
                    menuEntry("Open layout");
                    EXPECT_EQ(canvas()->canvasItemCount(), 0);
                    EXPECT_EQ(canvas()->canvasSizeMM(), QSizeF(100, 100));
                }
                if (moment.resizes) {
                    ASSERT_EQ(canvas()->scene()->selectedItems().size(), 1) << "the placeholder is the selection";
                    typeIntoToolBar("widthSpin", "150");
                    typeIntoToolBar("heightSpin", "100");
                    typeIntoToolBar("xSpin", "40");
                    typeIntoToolBar("ySpin", "25");
                }
                hold.release();
                if (moment.movesOn) {
                    // Read after the one called off, on the same thread.
                    answer = later;
                    child<QAbstractButton>("addImageBtn")->click();
                }
                waitForPictures();
            }
            EXPECT_EQ(takeBoxTexts(), QStringList());
            ASSERT_EQ(canvas()->canvasItemCount(), 1);
            const auto *item = dynamic_cast<ImageItem *>(canvas()->canvasChildItems().first());
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->sourcePath(), moment.movesOn ? later : held);
            EXPECT_EQ(item->originalPixmap().size(), moment.movesOn ? QSize(30, 20) : QSize(60, 40));
            EXPECT_FALSE(item->pixmap().isNull()) << "nothing shown";
            if (!moment.resizes)
                continue;
            EXPECT_DOUBLE_EQ(item->localWidthMM(), 150);
            EXPECT_DOUBLE_EQ(item->localHeightMM(), 100);
            EXPECT_EQ(item->pos(), QPointF(40, 25));
            EXPECT_EQ(item->cropRectInOriginal(), QRectF(0, 0, 30, 20)) << "the document's crop";
        }
}

namespace {

// How long the window's thread went without turning its event loop while
// `call` ran: a timer ticking every 10 ms notes the longest gap between its
// ticks, and the most time the thread itself worked within one gap (its own
// processor time: what it did, where the gap also counts the time a loaded
// machine gave other work).
struct Pause
{
    qint64 longestMs = 0;
    qint64 busiestMs = 0;
};

qint64 threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

Pause longestPause(const std::function<void()> &call)
{
    QElapsedTimer clock;
    clock.start();
    Pause pause;
    qint64 last = 0, lastCpu = threadCpuMs();
    const auto tick = [&] {
        const qint64 now = clock.elapsed(), cpu = threadCpuMs();
        pause.longestMs = std::max(pause.longestMs, now - last);
        pause.busiestMs = std::max(pause.busiestMs, cpu - lastCpu);
        last = now;
        lastCpu = cpu;
    };
    QTimer ticks;
    ticks.setInterval(10);
    QObject::connect(&ticks, &QTimer::timeout, tick);
    ticks.start();
    call();
    tick();
    return pause;
}

// A photo of paper size, or a picture of a few bytes that holds a large one.
struct LargePicture
{
    const char *what;
    const char *name;
    std::function<bool(const QString &path)> write;
    QSize pixels;
    double dpi;
    QRgb left, right; // the colours of its halves, as the page shows them
    const char *room = nullptr; // the room's setting in MiB; none: as the machine gives it
    const char *refusal = nullptr; // none: placed
    int files = 1; // given at once, each a file of its own
};

const QRgb kRed = qRgb(200, 30, 30), kBlue = qRgb(30, 60, 200);

// Groups of a test each a road: a photo of A0, one of a metre square, an
// A1 one in CMYK, one progressive, a few bytes holding a large one, and four
// of those at once.
const std::vector<LargePicture> kA0Photo = {
    {"an A0 RGB photo at 300 dpi (a baseline JPEG)", "a0.jpg",
     [](const QString &p) { return writeLargeJpeg(p, 9933, 14043, 300, false, kRed, kBlue); }, {9933, 14043}, 300,
     kRed, kBlue},
};
const std::vector<LargePicture> kMetrePhoto = {
    {"a picture of 1 x 1 m at 300 dpi", "metre.jpg",
     [](const QString &p) { return writeLargeJpeg(p, 11811, 11811, 300, false, kRed, kBlue); }, {11811, 11811}, 300,
     kRed, kBlue},
};
const std::vector<LargePicture> kA1Cmyk = {
    {"an A1 CMYK TIFF at 300 dpi", "a1.tif", [](const QString &p) { return writeLargeCmykTiff(p, 7016, 9933, 300); },
     {7016, 9933}, 300, qRgb(0, 255, 255), qRgb(255, 255, 255)},
};
const std::vector<LargePicture> kA1Progressive = {
    {"an A1 progressive JPEG at 300 dpi", "a1.jpg",
     [](const QString &p) { return writeLargeJpeg(p, 7016, 9933, 300, true, kBlue, kRed); }, {7016, 9933}, 300, kBlue,
     kRed},
};
const std::vector<LargePicture> kFewBytes = {
    {"a 1-bit G4 TIFF of 9800 x 9800", "g4.tif",
     [](const QString &p) { return writeQtTiff(p, 9800, 9800, QtTiffLayout::G4, 300); }, {9800, 9800}, 300,
     qRgb(0, 0, 0), qRgb(255, 255, 255)},
    {"a JPEG of 9000 x 9000 at 72 dpi", "at72.jpg",
     [](const QString &p) { return writeLargeJpeg(p, 9000, 9000, 72, false, kBlue, kRed); }, {9000, 9000}, 72, kBlue,
     kRed},
    // Its pixels at 4 bytes (384160000), its one strip decoded (12005000),
    // the fax decoder's runs (16 bytes a pixel of a row, and 1024 for its
    // rounding: 157824), their copy as the screen holds it (384160000), and
    // its screen copy of 2000 x 2000 with its colour preview and that
    // preview's conversion (3 x 16000000).
    {"a 1-bit G4 TIFF of 9800 x 9800 in a room of 512 MiB", "g4.tif",
     [](const QString &p) { return writeQtTiff(p, 9800, 9800, QtTiffLayout::G4, 300); }, {9800, 9800}, 300, 0, 0, "512",
     "TIFF of 9800 x 9800 pixels: its decode takes 828482824 bytes, more than the 536870912 bytes of the memory room"},
};
const std::vector<LargePicture> kFourAtOnce = {
    {"four 1-bit G4 TIFFs of 9800 x 9800 at once", "g4.tif",
     [](const QString &p) { return writeQtTiff(p, 9800, 9800, QtTiffLayout::G4, 300); }, {9800, 9800}, 300,
     qRgb(0, 0, 0), qRgb(255, 255, 255), nullptr, nullptr, 4},
};

// Whether two colours are alike within what a JPEG of low quality and a
// colour profile change of a flat colour.
bool alike(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 40 && qAbs(qGreen(a) - qGreen(b)) <= 40 && qAbs(qBlue(a) - qBlue(b)) <= 40;
}

} // namespace

// Photos of paper size are placed as the program placed them before, at
// their own size in pixels, and show their own colours; the window goes on
// meanwhile: while a picture is read, put on the page and first drawn, its
// thread works no more than 0.3 s at a stretch and is never held for more
// than 3 s, however loaded the machine (the reading thread makes what the
// window draws: the picture as its pixmaps hold it, the screen copy and its
// colour preview). Each by the "Image" button, or by a stored layout naming
// it at its size.
// What the process's memory room cannot hold (a room set small) is refused
// by name, the room's sizes told, and holds nothing meanwhile; the stored
// layout keeps its frame.
class LargePictureRoads : public LayoutPageWindowTest
{
protected:
    void placeEach(const std::vector<LargePicture> &pictures, bool byDocument)
    {
        build();
        openLayoutPage();
        QStringList answer;
        FileChooser::setAnswer([&](const FileChooser::Request &) { return answer; });
        const QString document = fileIn("page.rpldoc");
        for (const LargePicture &picture : pictures) {
            SCOPED_TRACE(picture.what);
            for (QGraphicsItem *item : canvas()->canvasChildItems())
                delete item;
            canvas()->undoStack()->clear();
            const QString path = fileIn(picture.name);
            ASSERT_TRUE(picture.write(path));
            QStringList paths{path};
            for (int k = 1; k < picture.files; ++k) {
                paths << fileIn(std::to_string(k) + "-" + picture.name);
                QFile::remove(paths.last());
                ASSERT_TRUE(QFile::copy(path, paths.last()));
            }
            const double widthMM = picture.pixels.width() / picture.dpi * 25.4;
            const double heightMM = picture.pixels.height() / picture.dpi * 25.4;
            if (byDocument) {
                ASSERT_TRUE(writeDocumentNaming(document, paths, widthMM, heightMM));
            }
            takeBoxTexts();
            std::unique_ptr<trelvo::test::ScopedVariable> room;
            if (picture.room)
                room = std::make_unique<trelvo::test::ScopedVariable>(MemoryRoom::roomSetting().variable, picture.room);
            long grownKB = 0;
            const Pause pause = longestPause([&] {
                grownKB = peakGrowthKB([&] {
                    answer = byDocument ? QStringList{document} : paths;
                    if (byDocument)
                        menuEntry("Open layout");
                    else
                        child<QAbstractButton>("addImageBtn")->click();
                    // Reads of a few hundred million pixels: on a loaded
                    // machine, a minute.
                    waitForPictures(300000);
                });
                canvas()->grab(); // its first drawing
            });
            EXPECT_LE(pause.busiestMs, 300) << "the window's thread worked at a stretch";
            EXPECT_LE(pause.longestMs, 3000) << "the window held";
            const QStringList told = takeBoxTexts();
            if (picture.refusal) {
                EXPECT_EQ(told, QStringList{"These pictures could not be put on the page:\n" + QString(picture.name)
                                            + ": The picture is refused: " + picture.refusal});
                EXPECT_LT(grownKB, 32 * 1024);
                ASSERT_EQ(canvas()->canvasItemCount(), byDocument ? 1 : 0);
                if (byDocument) {
                    const auto *frame = dynamic_cast<ImageItem *>(canvas()->canvasChildItems().first());
                    ASSERT_NE(frame, nullptr);
                    EXPECT_TRUE(frame->originalPixmap().isNull());
                    EXPECT_EQ(frame->sourcePath(), path);
                }
                continue;
            }
            EXPECT_EQ(told, QStringList());
            ASSERT_EQ(canvas()->canvasItemCount(), picture.files);
            for (QGraphicsItem *placed : canvas()->canvasChildItems()) {
                const auto *item = dynamic_cast<ImageItem *>(placed);
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->originalPixmap().size(), picture.pixels);
                // At the density the file states, as its reader rounds it.
                EXPECT_NEAR(item->localWidthMM(), widthMM, widthMM * 1e-3);
                EXPECT_NEAR(item->localHeightMM(), heightMM, heightMM * 1e-3);
                const QImage shown = item->pixmap().toImage();
                ASSERT_FALSE(shown.isNull());
                EXPECT_LE(std::max(shown.width(), shown.height()), ImageItem::kMaxDisplayPixels);
                const QRgb left = shown.pixel(shown.width() / 4, shown.height() / 2);
                const QRgb right = shown.pixel(shown.width() * 3 / 4, shown.height() / 2);
                EXPECT_TRUE(alike(left, picture.left)) << std::hex << left;
                EXPECT_TRUE(alike(right, picture.right)) << std::hex << right;
            }
        }
        for (QGraphicsItem *item : canvas()->canvasChildItems())
            delete item;
    }
};

TEST_F(LargePictureRoads, AnA0PhotoByTheImageButton)
{
    placeEach(kA0Photo, false);
}

TEST_F(LargePictureRoads, AnA0PhotoByAStoredLayout)
{
    placeEach(kA0Photo, true);
}

TEST_F(LargePictureRoads, APhotoOfAMetreSquareByTheImageButton)
{
    placeEach(kMetrePhoto, false);
}

TEST_F(LargePictureRoads, APhotoOfAMetreSquareByAStoredLayout)
{
    placeEach(kMetrePhoto, true);
}

TEST_F(LargePictureRoads, AnA1CmykTiffByTheImageButton)
{
    placeEach(kA1Cmyk, false);
}

TEST_F(LargePictureRoads, AnA1CmykTiffByAStoredLayout)
{
    placeEach(kA1Cmyk, true);
}

TEST_F(LargePictureRoads, AnA1ProgressiveJpegByTheImageButton)
{
    placeEach(kA1Progressive, false);
}

TEST_F(LargePictureRoads, AnA1ProgressiveJpegByAStoredLayout)
{
    placeEach(kA1Progressive, true);
}

TEST_F(LargePictureRoads, LargePicturesInFewBytesByTheImageButton)
{
    placeEach(kFewBytes, false);
}

TEST_F(LargePictureRoads, LargePicturesInFewBytesByAStoredLayout)
{
    placeEach(kFewBytes, true);
}

TEST_F(LargePictureRoads, FourLargePicturesAtOnceByTheImageButton)
{
    placeEach(kFourAtOnce, false);
}

TEST_F(LargePictureRoads, FourLargePicturesAtOnceByAStoredLayout)
{
    placeEach(kFourAtOnce, true);
}

namespace {

// What the images of the page hold: their pictures' pixels, screen copies
// and colour previews, each buffer once however many images share it, and
// the separations of a separated picture.
std::uint64_t pageHolds(const QList<QGraphicsItem *> &items)
{
    std::set<const uchar *> counted;
    std::uint64_t bytes = 0;
    const auto count = [&](const QPixmap &pixmap) {
        const QImage image = pixmap.toImage();
        if (!image.isNull() && counted.insert(image.constBits()).second)
            bytes += std::uint64_t(image.sizeInBytes());
    };
    for (QGraphicsItem *item : items) {
        if (auto *image = dynamic_cast<ImageItem *>(item)) {
            count(image->originalPixmap());
            count(image->pixmap());
            count(image->previewDisplayPixmap());
            if (const CmykSource *cmyk = image->cmykSource())
                bytes += std::uint64_t(cmyk->samples.size());
        }
        bytes += pageHolds(item->childItems());
    }
    return bytes;
}

} // namespace

// The pictures on the page hold the process's memory room for as long as
// they hold its memory: the room's account is what the page's images hold
// while they stay; an image removed is kept, and held, for Undo, and lets
// go once nothing can bring it back (another edit in place of the undone
// ones, another layout opened). A picture the room cannot hold beside what
// the page keeps is refused by name, at once: waiting for the page would
// never end.
TEST_F(LayoutPageWindowTest, ThePagesPicturesHoldTheMemoryRoomWhileTheyStay)
{
    const trelvo::test::ScopedVariable roomSize(MemoryRoom::roomSetting().variable, "400");
    MemoryRoom &room = MemoryRoom::process();
    ASSERT_EQ(room.held(), 0u);
    build();
    openLayoutPage();
    QShortcut *undo = nullptr;
    for (QShortcut *s : window->findChildren<QShortcut *>())
        if (s->key() == QKeySequence(QKeySequence::Undo))
            undo = s;
    ASSERT_NE(undo, nullptr);
    QStringList answer;
    FileChooser::setAnswer([&](const FileChooser::Request &) { return answer; });
    const QString a = fileIn("a.jpg"), b = fileIn("b.jpg"), small = fileIn("small.jpg"), large = fileIn("large.jpg");
    ASSERT_TRUE(writeLargeJpeg(a, 4000, 3000, 300, false, kRed, kBlue));
    ASSERT_TRUE(writeLargeJpeg(b, 3000, 2000, 300, false, kBlue, kRed));
    ASSERT_TRUE(writeLargeJpeg(small, 600, 400, 300, false, kRed, kBlue));
    ASSERT_TRUE(writeLargeJpeg(large, 7500, 5000, 300, false, kBlue, kRed));
    const QString another = fileIn("another.rpldoc"), empty = fileIn("empty.rpldoc");
    ASSERT_TRUE(writeDocumentNaming(another, b));
    ASSERT_TRUE(writeDocumentNaming(empty, QStringList()));
    const auto addByButton = [&](const QStringList &paths) {
        answer = paths;
        child<QAbstractButton>("addImageBtn")->click();
        waitForPictures();
    };
    const auto open = [&](const QString &document) {
        answer = QStringList{document};
        menuEntry("Open layout");
        waitForPictures();
    };

    enum class Held { AsThePageHolds, AsBefore, Nothing };
    const struct
    {
        const char *what;
        std::function<void()> act;
        Held held;
        int items;
        const char *told;
    } steps[] = {
        {"two pictures by the Image button", [&] { addByButton({a, b}); }, Held::AsThePageHolds, 2, nullptr},
        // Its read (7500 x 5000 x 4 bytes decoded and as pixmaps hold them,
        // and 3 x 2000 x 2000 x 4 for its screen copies) fits the room
        // alone, not beside the two: 4000 x 3000 and 3000 x 2000 pixels at 4
        // bytes, with their screen copies of 960 x 720 and 720 x 480 and
        // their previews.
        {"a picture the room holds alone, not beside the page's", [&] { addByButton({large}); },
         Held::AsThePageHolds, 2,
         "These pictures could not be put on the page:\nlarge.jpg: The picture is refused: JPEG of 7500 x 5000 pixels: "
         "its decode takes 348000000 bytes, more than the 419430400 bytes of the memory room hold beside the 80294400 "
         "bytes the pictures of the page (placed, copied or kept for Undo) keep"},
        {"one removed by the Delete button: kept for Undo",
         [&] {
             canvas()->scene()->clearSelection();
             canvas()->canvasChildItems().first()->setSelected(true);
             child<QAbstractButton>("deleteBtn")->click();
         },
         Held::AsBefore, 1, nullptr},
        {"its removal undone", [&] { emit undo->activated(); }, Held::AsThePageHolds, 2, nullptr},
        {"their add undone: kept for Redo", [&] { emit undo->activated(); }, Held::AsBefore, 0, nullptr},
        {"another picture in place of what Redo would bring back", [&] { addByButton({small}); },
         Held::AsThePageHolds, 1, nullptr},
        {"another layout opened, naming a picture", [&] { open(another); }, Held::AsThePageHolds, 1, nullptr},
        {"another layout opened, naming none", [&] { open(empty); }, Held::Nothing, 0, nullptr},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.what);
        const std::uint64_t before = room.held();
        takeBoxTexts();
        step.act();
        ASSERT_EQ(canvas()->canvasItemCount(), step.items);
        const QStringList told = takeBoxTexts();
        EXPECT_EQ(told, step.told ? QStringList{QString::fromUtf8(step.told)} : QStringList());
        switch (step.held) {
        case Held::AsThePageHolds:
            EXPECT_GT(room.held(), 0u);
            EXPECT_EQ(room.held(), pageHolds(canvas()->canvasChildItems()));
            break;
        case Held::AsBefore: EXPECT_EQ(room.held(), before); break;
        case Held::Nothing: EXPECT_EQ(room.held(), 0u); break;
        }
    }
}

TEST_F(LayoutPageWindowTest, AVariableCodeFromADataFileAndItsEdit)
{
    build();
    openLayoutPage();
    const QString rows = fileIn("codes/序号.txt");
    ASSERT_TRUE(writeFile(rows.toStdString(), "  A1  \n\nA2\nA3\n"));
    FileChooser::setAnswer([&](const FileChooser::Request &) { return QStringList{rows}; });

    answerNextDialog([](QDialog *d) {
        QList<QListWidget *> lists = d->findChildren<QListWidget *>();
        EXPECT_EQ(lists.size(), 3);
        lists[2]->setCurrentRow(1); // dynamic
        for (QPushButton *b : d->findChildren<QPushButton *>())
            if (b->text() == QStringLiteral("Browse..."))
                b->click();
        shot(d, "dialog-variable-code");
        return true;
    });
    child<QAbstractButton>("addBarcodeBtn")->click();
    ASSERT_EQ(canvas()->allBarcodes().size(), 1);
    BarcodeItem *code = canvas()->allBarcodes().first();
    EXPECT_EQ(code->mode(), BarcodeModeDynamic);
    EXPECT_EQ(code->filePath(), rows);
    EXPECT_EQ(code->rowDataMap(), (QMap<int, QString>{{0, "A1"}, {1, "A2"}, {2, "A3"}}));

    // Editing opens with the code's own values: OK alone keeps them, and
    // the change is one undo step.
    code->setRowOffset(2);
    const int steps = canvas()->undoStack()->count();
    QString title;
    int startRowShown = -1;
    answerNextDialog([&](QDialog *d) {
        title = d->windowTitle();
        for (QSpinBox *s : d->findChildren<QSpinBox *>())
            if (s->maximum() == 9999)
                startRowShown = s->value();
        return true;
    });
    emit canvas()->barcodeDoubleClicked(code);
    EXPECT_EQ(title, QStringLiteral("Edit Variable Code"));
    EXPECT_EQ(startRowShown, 3);
    EXPECT_EQ(code->filePath(), rows);
    EXPECT_EQ(code->rowDataMap().size(), 3);
    EXPECT_EQ(code->rowOffset(), 2);
    EXPECT_EQ(canvas()->undoStack()->count(), steps + 1);
}

TEST_F(LayoutPageWindowTest, AnUnreadableDataFileLeavesTheDialogsRowsAsTheyWere)
{
    struct Case
    {
        const char *name;
        const char *file; // made with content unless missing
        std::string content;
        bool missing;
        const char *message; // how the dialog's message starts
    };
    const Case cases[] = {
        {"binary workbook", "bad.xlsx", std::string("PK\x03\x04\xff\xfe garbage", 14), false,
         "Cannot read Excel file: "},
        {"cut workbook", "cut.xlsx", std::string("PK\x03\x04\x14\x00\x06\x00", 8), false, "Cannot read Excel file: "},
        {"text named as a workbook", "rows.xls", "A1\nA2\n", false, "Cannot read Excel file: "},
        {"a value too long to be a code", "long.txt", std::string(5000, 'Z') + "\n", false,
         "Cannot read file: A value of the file is longer than"},
        {"empty text", "empty.txt", "", false, "Cannot read file: "},
        {"missing text", "missing.txt", "", true, "Cannot open file: "},
    };
    const QString good = fileIn("good.txt");
    ASSERT_TRUE(writeFile(good.toStdString(), "X1\nX2\n"));
    QString next = good;
    FileChooser::setAnswer([&](const FileChooser::Request &) { return QStringList{next}; });
    // The error boxes of the dialog are answered as they come.
    QStringList errors;
    QTimer boxes;
    boxes.setInterval(5);
    QObject::connect(&boxes, &QTimer::timeout, [&errors] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            errors << box->text();
            box->accept();
        }
    });
    boxes.start();

    BarcodeDialog dialog;
    QPushButton *browse = nullptr;
    for (QPushButton *b : dialog.findChildren<QPushButton *>())
        if (b->text() == QStringLiteral("Browse..."))
            browse = b;
    ASSERT_NE(browse, nullptr);
    browse->click();
    ASSERT_EQ(dialog.values().rows.size(), 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        next = fileIn(c.file);
        if (!c.missing) {
            ASSERT_TRUE(writeFile(next.toStdString(), c.content));
        }
        errors.clear();
        browse->click();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors.first().startsWith(QLatin1String(c.message))) << errors.first().toStdString();
        EXPECT_EQ(dialog.values().filePath, good) << "the path changes only with rows read from it";
        EXPECT_EQ(dialog.values().rows, (QMap<int, QString>{{0, "X1"}, {1, "X2"}}));
    }
    boxes.stop();
}

TEST_F(LayoutPageWindowTest, JobRowsOfTwoOverlappingPagesKeepTheirOwnStatuses)
{
    build();
    openLayoutPage();
    const QString tiff1 = fileIn("temp/101010001.tif");
    const QString tiff2 = fileIn("temp/101010002.tif");
    const QString prn1 = fileIn("temp/101010001.prn");
    ASSERT_TRUE(writeFile(prn1.toStdString(), "an older PRN of the same name"));

    // "RIP Settings" road: its export reports, finishes, and the RIP dialog shows.
    const int first = window->beginCanvasRipJob(tiff1, false);
    EXPECT_EQ(child<QStackedWidget>("stackedWidget_canvas")->currentIndex(), 1);
    emit canvas()->exportProgress(40);
    EXPECT_EQ(status(0), QStringLiteral("Exporting:40%"));
    emit canvas()->exportFinished(tiff1, RipCanvas::NoError);
    EXPECT_EQ(status(0), QStringLiteral("export finished"));
    QPointer<RipDlg> dialog1 = window->ripDialog();
    ASSERT_NE(dialog1, nullptr);
    EXPECT_TRUE(dialog1->isVisible());
    closeBoxes(); // the engine is not in this test's program folder

    // A second page starts before the first one's RIP has ended.
    window->beginCanvasRipJob(tiff2, false);
    emit canvas()->exportProgress(5);
    emit dialog1->sigRipProgress(12.34);
    EXPECT_EQ(status(0), QStringLiteral("riping:12.3%"));
    EXPECT_EQ(status(1), QStringLiteral("Exporting:5%"));

    // Its export fails: only its own row goes; the error is shown.
    emit canvas()->exportFinished(tiff2, RipCanvas::ExportWriteFailed);
    emit canvas()->errorOccurred(RipCanvas::ExportWriteFailed);
    ASSERT_EQ(jobModel()->rowCount(), 1);
    EXPECT_EQ(boxText(), RipCanvas::errorString(RipCanvas::ExportWriteFailed));
    closeBoxes();

    // An alignment refusal shows its message and removes no row.
    emit canvas()->errorOccurred(RipCanvas::AlignNothingSelected);
    EXPECT_EQ(jobModel()->rowCount(), 1);
    closeBoxes();

    // The first RIP fails: the row says so and the older PRN is no task.
    const int tasks = child<QTableView>("tableView_task")->model()->rowCount();
    QSignalSpy gone(dialog1.data(), &QObject::destroyed);
    emit dialog1->sigRipTaskFinished(false, 0, tiff1, prn1);
    EXPECT_EQ(status(0), QStringLiteral("rip failed"));
    EXPECT_EQ(window->ripDialog(), nullptr);
    EXPECT_TRUE(gone.wait(1000) || dialog1.isNull());
    EXPECT_TRUE(window->canvasJobs()->contains(first));
    EXPECT_EQ(child<QTableView>("tableView_task")->model()->rowCount(), tasks);
}

TEST_F(LayoutPageWindowTest, PrintRoadWithTheBoardUnpluggedSaysDeviceNotConnected)
{
    build(0);
    openLayoutPage();
    // The button itself: no export, no row.
    addText(QStringLiteral("Offline"));
    child<QAbstractButton>("printBtn")->click();
    EXPECT_EQ(boxText(), QStringLiteral("Device not connected!"));
    closeBoxes();
    EXPECT_FALSE(canvas()->isExporting());
    EXPECT_EQ(jobModel()->rowCount(), 0);

    // Unplugged while the page was exported: the RIP does not start.
    const QString tiff = fileIn("temp/111111111.tif");
    window->beginCanvasRipJob(tiff, true);
    emit canvas()->exportFinished(tiff, RipCanvas::NoError);
    EXPECT_EQ(boxText(), QStringLiteral("Device not connected!"));
    EXPECT_EQ(status(0), QStringLiteral("export finished"));
    EXPECT_EQ(window->ripDialog(), nullptr);
}

TEST_F(LayoutPageWindowTest, AFailedOrCancelledPageExportRemovesOnlyItsRow)
{
    build();
    openLayoutPage();
    const QString tiff = fileIn("temp/121212121.tif");
    window->beginCanvasRipJob(tiff, false);
    emit canvas()->exportFinished(tiff, RipCanvas::ExportCancelled);
    EXPECT_EQ(jobModel()->rowCount(), 0) << "a cancelled page export removes its own row";
    // No job's export runs now: progress goes nowhere.
    window->beginCanvasRipJob(tiff, false);
    emit canvas()->exportFinished(tiff, RipCanvas::NoError);
    closeBoxes();
    emit canvas()->exportProgress(70);
    EXPECT_EQ(status(0), QStringLiteral("export finished"));
}

TEST_F(LayoutPageWindowTest, ExportButtonWritesTheTiffWithTheSettingsChosen)
{
    build();
    openLayoutPage();

    // An empty page: nothing to export, no dialog.
    child<QAbstractButton>("printBtn_Export")->click();
    EXPECT_EQ(boxText(), QStringLiteral("The canvas is empty!"));
    closeBoxes();

    addText(QStringLiteral("Export"));
    const QRectF bounds = canvas()->contentBoundsMM();
    const QString path = fileIn("导出/page one.tif");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QList<FileChooser::Request> asked;
    FileChooser::setAnswer([&](const FileChooser::Request &r) {
        asked << r;
        return QStringList{path};
    });
    QString infoAtStart;
    QString infoAt100Dpi;
    answerNextDialog([&](QDialog *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Export Settings"));
        auto *dpi = field<QDoubleSpinBox>(d, "dpiSpin");
        EXPECT_FALSE(dpi->isEnabled());
        EXPECT_EQ(dpi->value(), 300) << "text only: 300 DPI";
        EXPECT_EQ(field<QComboBox>(d, "colorCombo")->currentData().toInt(), 1);
        infoAtStart = field<QLabel>(d, "infoLabel")->text();
        shot(d, "dialog-export-settings");
        field<QCheckBox>(d, "dpiAutoCheck")->setChecked(false);
        EXPECT_TRUE(dpi->isEnabled());
        // The largest figures still fit the information lines unbroken, so
        // the rows above never shrink as the figures grow.
        dpi->setValue(2400);
        for (const char *size : {"width", "height"}) {
            field<QCheckBox>(d, (std::string(size) + "AutoCheck").c_str())->setChecked(false);
            field<QDoubleSpinBox>(d, (std::string(size) + "Spin").c_str())->setValue(5000);
        }
        auto *info = field<QLabel>(d, "infoLabel");
        EXPECT_TRUE(info->text().contains(QStringLiteral("5000.0 x 5000.0 mm @ 2400 DPI")));
        EXPECT_EQ(info->heightForWidth(info->width()), info->heightForWidth(100000)) << "the lines wrap";
        for (const char *size : {"width", "height"})
            field<QCheckBox>(d, (std::string(size) + "AutoCheck").c_str())->setChecked(true);
        dpi->setValue(100);
        infoAt100Dpi = field<QLabel>(d, "infoLabel")->text();
        field<QComboBox>(d, "colorCombo")->setCurrentIndex(0);
        return true;
    });
    child<QAbstractButton>("printBtn_Export")->click();
    EXPECT_TRUE(infoAtStart.startsWith(
        QStringLiteral("Content: %1 x %2 mm\n").arg(bounds.width(), 0, 'f', 1).arg(bounds.height(), 0, 'f', 1)))
        << infoAtStart.toStdString();
    EXPECT_TRUE(infoAtStart.endsWith(QStringLiteral("@ 300 DPI)"))) << infoAtStart.toStdString();
    EXPECT_TRUE(infoAt100Dpi.endsWith(QStringLiteral("@ 100 DPI)"))) << infoAt100Dpi.toStdString();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].kind, FileChooser::SaveFile);
    EXPECT_EQ(asked[0].filter, QStringLiteral("TIFF Files (*.tif *.tiff)"));

    ASSERT_TRUE(waitUntil([&] { return !canvas()->isExporting(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(QFileInfo(path).size() > 0);
    EXPECT_EQ(canvas()->lastExportSettings().dpi, 100);
    EXPECT_EQ(canvas()->lastExportSettings().colorMode, 0);
    EXPECT_EQ(canvas()->lastExportSettings().widthMM, 0) << "width left automatic";
    EXPECT_EQ(window->findChild<QProgressDialog *>(QStringLiteral("exportProgressDialog")), nullptr)
        << "the progress dialog closes at the end";
    EXPECT_EQ(openBox(), nullptr) << "a finished export says nothing";
    EXPECT_EQ(jobModel()->rowCount(), 0) << "the Export button's file is no job";

    // Settings dialog cancelled: no file is asked for.
    answerNextDialog([](QDialog *) { return false; });
    child<QAbstractButton>("printBtn_Export")->click();
    EXPECT_EQ(asked.size(), 1);
}

// The Export button's export holds what it takes of the memory room beside
// the page's pictures: its bands of rendered rows and its pictures' copies
// at the export's resolution. One the room holds is written as before and
// the process's memory rises no more than it reserved; while another work
// holds the room it waits, the window going on, and is written once the
// room is given back, or ends at Cancel; one the room cannot hold beside
// the page is refused by name, the room's sizes told, and writes nothing.
TEST_F(LayoutPageWindowTest, ThePagesExportIsHeldToTheMemoryRoom)
{
    const trelvo::test::ScopedVariable roomSize(MemoryRoom::roomSetting().variable, "200");
    MemoryRoom &room = MemoryRoom::process();
    build();
    openLayoutPage();
    QStringList answer{fileIn("left.jpg"), fileIn("right.jpg")};
    ASSERT_TRUE(writeLargeJpeg(answer[0], 1500, 1000, 300, false, kRed, kBlue));
    ASSERT_TRUE(writeLargeJpeg(answer[1], 1500, 1000, 300, false, kBlue, kRed));
    FileChooser::setAnswer([&](const FileChooser::Request &) { return answer; });
    child<QAbstractButton>("addImageBtn")->click();
    waitForPictures();
    ASSERT_EQ(canvas()->canvasItemCount(), 2);
    const std::uint64_t pageKeeps = room.held();
    ASSERT_GT(pageKeeps, 0u);

    enum class Other { None, GivesBack, Cancel }; // another work holding the room meanwhile
    const char *const at600 = "6e22378be1fb14f04cbb5d649f330694"; // as the export wrote it before it reserved
    const struct
    {
        const char *what;
        int dpi;
        const char *told; // none: written, or cancelled
        const char *md5; // of the file written
        Other other;
    } rows[] = {
        {"at 600 dpi: two copies of 3000 x 2000 and two bands of 6000 x 1024", 600, nullptr, at600, Other::None},
        {"at 600 dpi while another work holds the room, until it gives it back", 600, nullptr, at600,
         Other::GivesBack},
        {"at 600 dpi while another work holds the room, cancelled meanwhile", 600, nullptr, nullptr, Other::Cancel},
        // The room holds it alone (two copies of 4750 x 3167, two bands of
        // 9987 x 1024 and two strips of 64 rows, at 4 bytes a pixel), not
        // beside the page's two pictures (1500 x 1000 pixels at 4 bytes, a
        // screen copy of 360 x 240 and its preview, each).
        {"at 950 dpi: more than the room holds beside the page", 950,
         "Export refused: the memory room cannot hold it.\nthe page's export of 9987 x 3167 pixels takes 207272848 "
         "bytes, more than the 209715200 bytes of the memory room hold beside the 13382400 bytes the pictures of "
         "the page (placed, copied or kept for Undo) keep",
         nullptr, Other::None},
        {"at 1200 dpi: more than the room holds", 1200,
         "Export refused: the memory room cannot hold it.\nthe page's export of 12615 x 4001 pixels takes 301800960 "
         "bytes, more than the 209715200 bytes of the memory room",
         nullptr, Other::None},
    };
    int written = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const QString path = fileIn(std::to_string(++written) + ".tif");
        answer = QStringList{path};
        answerNextDialog([&](QDialog *d) {
            field<QCheckBox>(d, "dpiAutoCheck")->setChecked(false);
            field<QDoubleSpinBox>(d, "dpiSpin")->setValue(row.dpi);
            field<QComboBox>(d, "colorCombo")->setCurrentIndex(0);
            return true;
        });
        takeBoxTexts();
        // All but 16 MiB of the room beside the page.
        MemoryRoom::Reservation other;
        if (row.other != Other::None)
            other = room.reserve(room.capacity() - pageKeeps - (std::uint64_t(16) << 20), "another work");
        room.resetPeak();
        const long riseKB = peakAnonGrowthKB([&] {
            child<QAbstractButton>("printBtn_Export")->click();
            if (row.other != Other::None) {
                ASSERT_TRUE(waitUntil([&] { return room.waiting() == 1; }, 60000));
                EXPECT_TRUE(canvas()->isExporting());
                if (row.other == Other::GivesBack) {
                    other.release();
                } else {
                    QProgressDialog *progress = nullptr;
                    for (QWidget *w : QApplication::topLevelWidgets())
                        if (w->objectName() == QLatin1String("exportProgressDialog"))
                            progress = qobject_cast<QProgressDialog *>(w);
                    ASSERT_NE(progress, nullptr);
                    progress->findChild<QPushButton *>()->click();
                }
            }
            ASSERT_TRUE(waitUntil([&] { return !canvas()->isExporting(); }, 120000));
            QCoreApplication::processEvents();
        });
        other.release();
        EXPECT_EQ(room.waiting(), 0);
        const std::uint64_t reserved = room.peakHeld() - pageKeeps;
        EXPECT_EQ(room.held(), pageKeeps) << "the export's given back";
        if (row.other == Other::Cancel) {
            EXPECT_EQ(takeBoxTexts(), QStringList()) << "a cancel says nothing";
            EXPECT_FALSE(QFileInfo::exists(path));
            continue;
        }
        if (row.told) {
            EXPECT_EQ(takeBoxTexts(), QStringList{QString::fromUtf8(row.told)});
            EXPECT_FALSE(QFileInfo::exists(path));
            EXPECT_LT(riseKB, 16 * 1024);
            continue;
        }
        EXPECT_EQ(takeBoxTexts(), QStringList());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex(), row.md5);
        EXPECT_GT(reserved, 0u);
        if (kResidentRiseMeasured) {
            EXPECT_LE(riseKB, long(reserved >> 10) + 16 * 1024) << "resident rise in kB, " << reserved << " reserved";
        }
    }
}

// The Export Settings dialog's pixels are those the export writes, at
// every size: 76.2 mm at 300 dpi is 900 pixels, not 901.
TEST_F(LayoutPageWindowTest, TheExportDialogCountsThePixelsTheExportWrites)
{
    build();
    openLayoutPage();
    addText(QStringLiteral("Pixel"));
    const QString folder = fileIn("exports");
    QDir().mkpath(folder);
    const struct
    {
        double widthMM, heightMM, dpi;
        uint32_t pixelsX, pixelsY; // ceil(mm / 25.4 x dpi), worked by hand
    } rows[] = {
        {76.2, 38.1, 300, 900, 450},    // 3 x 1.5 inches
        {25.4, 12.7, 300, 300, 150},    // 1 x 0.5 inch
        {152.4, 114.3, 300, 1800, 1350}, // 6 x 4.5 inches
        {38.1, 76.2, 600, 900, 1800},   // 1.5 x 3 inches
        {10.0, 10.1, 300, 119, 120},    // 118.1 and 119.3: rounded up
    };
    int n = 0;
    for (const auto &row : rows) {
        const QString what = QStringLiteral("%1 x %2 mm at %3 dpi").arg(row.widthMM).arg(row.heightMM).arg(row.dpi);
        SCOPED_TRACE(what.toStdString());
        const QString path = folder + QStringLiteral("/page%1.tif").arg(++n);
        FileChooser::setAnswer([&](const FileChooser::Request &) { return QStringList{path}; });
        QString info;
        answerNextDialog([&](QDialog *d) {
            field<QCheckBox>(d, "dpiAutoCheck")->setChecked(false);
            field<QDoubleSpinBox>(d, "dpiSpin")->setValue(row.dpi);
            for (const char *size : {"width", "height"})
                field<QCheckBox>(d, (std::string(size) + "AutoCheck").c_str())->setChecked(false);
            field<QDoubleSpinBox>(d, "widthSpin")->setValue(row.widthMM);
            field<QDoubleSpinBox>(d, "heightSpin")->setValue(row.heightMM);
            info = field<QLabel>(d, "infoLabel")->text();
            return true;
        });
        child<QAbstractButton>("printBtn_Export")->click();
        EXPECT_TRUE(info.contains(QStringLiteral("Output: %1 x %2 px").arg(row.pixelsX).arg(row.pixelsY)))
            << info.toStdString();
        ASSERT_TRUE(waitUntil([&] { return !canvas()->isExporting(); }, 10000));
        QCoreApplication::processEvents();
        const TiffContent written = readTiff(path);
        ASSERT_TRUE(written.ok);
        EXPECT_EQ(written.width, row.pixelsX);
        EXPECT_EQ(written.height, row.pixelsY);
    }
}

TEST_F(LayoutPageWindowTest, CancelInTheExportProgressDialogLeavesNoFile)
{
    build();
    openLayoutPage();
    addText(QStringLiteral("Abbruch"));
    const QString folder = fileIn("exports");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/abgebrochen.tif");
    FileChooser::setAnswer([&](const FileChooser::Request &) { return QStringList{path}; });
    answerNextDialog([](QDialog *d) {
        // Many strips, so the export is still running when Cancel comes.
        field<QCheckBox>(d, "dpiAutoCheck")->setChecked(false);
        field<QDoubleSpinBox>(d, "dpiSpin")->setValue(2400);
        return true;
    });
    child<QAbstractButton>("printBtn_Export")->click();
    ASSERT_TRUE(canvas()->isExporting());
    auto *progress = window->findChild<QProgressDialog *>(QStringLiteral("exportProgressDialog"));
    if (!progress)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("exportProgressDialog"))
                progress = qobject_cast<QProgressDialog *>(w);
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    shot(progress, "export-progress");
    QPushButton *cancel = progress->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    const QPointer<QProgressDialog> watched(progress);
    cancel->click();

    ASSERT_TRUE(waitUntil([&] { return !canvas()->isExporting(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no file, whole or partial";
    EXPECT_TRUE(watched.isNull() || !watched->isVisible());
    EXPECT_EQ(jobModel()->rowCount(), 0);
}

TEST_F(LayoutPageWindowTest, LayoutDocumentsRoundTripThroughTheContextMenu)
{
    build();
    openLayoutPage();
    addText(QStringLiteral("Dokument"));
    QString answer;
    FileChooser::setAnswer([&](const FileChooser::Request &) { return QStringList{answer}; });

    struct Case
    {
        const char *what;
        const char *entry;
        QString path;
        const char *message;
        int itemsAfter;
    };
    const QString doc = fileIn("版面/ohne Endung");
    QDir().mkpath(QFileInfo(doc).absolutePath());
    const QString notADoc = fileIn("版面/notes.txt");
    ASSERT_TRUE(writeFile(notADoc.toStdString(), "no layout here"));
    const QString tooMany = fileIn("版面/too many.rpldoc");
    std::string items = "{\"items\":[{\"type\":\"text\"}";
    for (int i = 0; i < LayoutDocumentJson::kMaxItems; ++i)
        items += ",{\"type\":\"text\"}";
    ASSERT_TRUE(writeFile(tooMany.toStdString(), items + "]}"));
    const Case cases[] = {
        {"saved under exactly the path chosen", "Save layout", doc, "Saved successfully!", 1},
        {"a folder that does not exist", "Save layout", fileIn("missing/folder/x.rpldoc"), "Save failed!", 1},
        {"any other file", "Open layout", notADoc, "Cannot open the layout.", 1},
        {"more items than a page takes", "Open layout", tooMany, "Cannot open the layout.", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        answer = c.path;
        menuEntry(c.entry);
        EXPECT_EQ(boxText(), QLatin1String(c.message));
        closeBoxes();
        EXPECT_EQ(canvas()->canvasItemCount(), c.itemsAfter);
    }
    EXPECT_TRUE(QFileInfo::exists(doc));
    EXPECT_FALSE(QFileInfo::exists(doc + QStringLiteral(".rpldoc")));

    // The saved page comes back in place of what the canvas holds now.
    addText(QStringLiteral("Zweiter"));
    ASSERT_EQ(canvas()->canvasItemCount(), 2);
    answer = doc;
    menuEntry("Open layout");
    EXPECT_EQ(openBox(), nullptr) << "nothing is missing";
    EXPECT_EQ(canvas()->canvasItemCount(), 1);

    // A cancelled choice does nothing.
    answer.clear();
    menuEntry("Open layout");
    EXPECT_EQ(canvas()->canvasItemCount(), 1);

    // "Outline" switches the outline view on and off.
    const bool outline = canvas()->outlinePreview();
    menuEntry("Outline");
    EXPECT_NE(canvas()->outlinePreview(), outline);
    menuEntry("Outline");
    EXPECT_EQ(canvas()->outlinePreview(), outline);
}

TEST_F(LayoutPageWindowTest, TheLayoutDocumentDialogsListEveryFileUnderAllFiles)
{
    build();
    openLayoutPage();
    addText(QStringLiteral("Dokument"));
    const QString folder = fileIn("every kind");
    ASSERT_TRUE(filedialogseen::putEveryKind(folder));
    // A document may have no suffix: "All files" lists it too.
    QStringList everything = filedialogseen::kEveryKind;
    everything.sort();
    const QMap<QString, QStringList> expected = {{"Layout documents (*.rpldoc)", {"n.rpldoc"}},
                                                 {"All files (*)", everything}};
    for (const char *entry : {"Open layout", "Save layout"}) {
        SCOPED_TRACE(entry);
        const FileDialogSeen seen = seeNextFileDialog([&] { menuEntry(entry); }, folder, expected);
        ASSERT_TRUE(seen.opened);
        EXPECT_EQ(seen.filters, (QStringList{"Layout documents (*.rpldoc)", "All files (*)"}));
        EXPECT_EQ(seen.listed, expected);
        EXPECT_EQ(canvas()->canvasItemCount(), 1) << "cancelled";
        EXPECT_EQ(openBox(), nullptr);
    }
}

// The layout document dialogs open over the main window, in every skin:
// their captions stand out from the dialog's face, and the scroll bars of
// their file list, in its list and its detail view, keep to the skin's face
// (the platform's light bar glares on the dark skin's list) with their
// handles showing on them.
TEST_F(LayoutPageWindowTest, TheLayoutDocumentDialogsAreReadableInEverySkin)
{
    // More documents than the list shows at once, with names wider than its
    // columns: both bars in the detail view, the sideways one in the list.
    const QString folder = fileIn("many documents");
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(writeFile(
            (folder + QStringLiteral("/a rather long name of a layout document %1.rpldoc").arg(i)).toStdString(), ""));
    for (int skin : {0, 1, 2}) {
        SCOPED_TRACE(skin);
        AppUiEnvConfig::instance()->config()->setUiShowMode(skin);
        build();
        openLayoutPage();
        addText(QStringLiteral("Dokument"));
        for (const char *entry : {"Open layout", "Save layout"}) {
            SCOPED_TRACE(entry);
            const QMap<QString, TextLook> captions = seeNextFileDialogCaptions([&] { menuEntry(entry); });
            EXPECT_EQ(captions.keys(), (QStringList{"fileNameLabel", "fileTypeLabel", "lookInLabel"}));
            EXPECT_EQ(unreadableCaptions(captions, 4.5), QStringList());
            const QMap<QString, ScrollBarLook> bars = seeNextFileDialogScrollBars([&] { menuEntry(entry); }, folder);
            EXPECT_EQ(bars.keys(), (QStringList{"detail horizontal", "detail vertical", "list horizontal"}));
            for (auto it = bars.cbegin(); it != bars.cend(); ++it) {
                SCOPED_TRACE(it.key().toStdString() + ": groove " + it->groove.name().toStdString() + ", handle "
                             + it->handle.name().toStdString() + " on " + it->face.name().toStdString());
                EXPECT_LT(contrast(it->face, it->groove), 1.5);
                EXPECT_LT(contrast(it->face, it->handle), 3.0);
                EXPECT_NE(it->handle, it->groove);
            }
        }
        window->close();
        window.reset();
    }
}

} // namespace

namespace {

// The pages' road through the RIP engine stand-in, the board plugged in.
class LayoutPageRipRoadTest : public LayoutPageWindowTest
{
protected:
    void SetUp() override
    {
        LayoutPageWindowTest::SetUp();
        program = AppCenterEnvConfig::instance()->config()->appDirPath();
        for (const char *f : {"RIP/Config", "temp"})
            QDir(program).mkpath(QLatin1String(f));
        const QString bin = QString::fromStdString(trelvo::test::binDir());
        QFile::remove(program + "/RIP/Rip.so");
        QFile::copy(bin + "/RIP/Rip.so", program + "/RIP/Rip.so");
        QFile::copy(bin + "/RIP/Config/CurveData.bin", program + "/RIP/Config/CurveData.bin");
        // The engine hands a mode-1 PRN over through the program's client
        // library to the servers the settings name: ports the system picks.
        QFile::link(bin + "/libTrelvoLink.so", program + "/libTrelvoLink.so");
        IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
        ui->setUdpSverPort(0);
        ui->setRipTcpSverPort(0);
        ui->setWebSocketServerEnable(false);
        ui->setSerialPortEnable(false);
    }
    // The window with the board connected and its raster server listening,
    // the settings naming the ports its servers took.
    void buildConnected()
    {
        build(openReady());
        emit window->sigConnectSuccessed();
        RemoteChannels *channels = window->remoteChannels();
        ASSERT_TRUE(channels->ripTcpServer()->isRunning());
        IAppUiConfig *ui = AppUiEnvConfig::instance()->config();
        ui->setUdpSverPort(channels->udpServer()->boundPort());
        ui->setRipTcpSverPort(channels->ripTcpServer()->port());
    }
    // The tasks of the list whose print file holds the bytes of prn.
    int tasksPrinting(const QString &prn) const
    {
        const std::string bytes = trelvo::test::readFile(prn.toStdString());
        PrintTaskManager *tasks = window->printTaskManager();
        int found = 0;
        for (int i = 0; i < tasks->taskCount(); ++i) {
            TL_PRINT_TASK_EA task{};
            if (tasks->getTaskAt(&task, i)
                && trelvo::test::readFile(trelvo::text::fromGbkField(task.stTask.cImageFilePath).toStdString())
                       == bytes)
                ++found;
        }
        return found;
    }
    QString page(const char *name)
    {
        const QString path = program + QStringLiteral("/temp/") + QLatin1String(name) + QStringLiteral(".tif");
        const uint8_t cmyk[4] = {0, 128, 255, 0};
        EXPECT_TRUE(riptest::writeCmykTiff(path.toStdString(), 60, 40, cmyk));
        return path;
    }
    // Every text the status cell of a row took, in order.
    QStringList statusesOf(int row)
    {
        return seen.value(row);
    }
    void watchStatuses()
    {
        QObject::connect(jobModel(), &QStandardItemModel::dataChanged, [this](const QModelIndex &a) {
            if (a.column() == 2)
                seen[a.row()] << a.data().toString();
        });
    }

    QString program;
    QMap<int, QStringList> seen;
};

TEST_F(LayoutPageRipRoadTest, TwoOverlappingPrintJobsEachKeepTheirRow)
{
    buildConnected();
    openLayoutPage();
    watchStatuses();
    const QString first = page("100000001");
    const QString second = page("100000002");

    window->beginCanvasRipJob(first, true);
    emit canvas()->exportProgress(100);
    emit canvas()->exportFinished(first, RipCanvas::NoError);
    ASSERT_NE(window->ripDialog(), nullptr);
    ASSERT_EQ(window->ripDialog()->ripState(), 1) << "ripped without a dialog";
    EXPECT_FALSE(window->ripDialog()->isVisible());

    // The second page is ready while the first one rips: the RIP is busy,
    // and its row says so.
    window->beginCanvasRipJob(second, true);
    emit canvas()->exportFinished(second, RipCanvas::NoError);
    EXPECT_EQ(status(1), QStringLiteral("rip busy"));

    ASSERT_TRUE(waitUntil([&] { return window->ripDialog() == nullptr; }, 20000));
    EXPECT_EQ(status(0), QStringLiteral("rip finished"));
    EXPECT_EQ(status(1), QStringLiteral("rip busy"));
    EXPECT_TRUE(QFileInfo::exists(program + QStringLiteral("/temp/100000001.prn")));
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("/temp/100000002.prn")));
    // Only the ripped page became a task; the busy one none.
    ASSERT_TRUE(waitUntil([&] { return window->printTaskManager()->taskCount() > 0; }, 20000));
    QTest::qWait(50);
    EXPECT_EQ(window->printTaskManager()->taskCount(), 1);
    EXPECT_EQ(tasksPrinting(program + QStringLiteral("/temp/100000001.prn")), 1);

    const QStringList firstRow = statusesOf(0);
    ASSERT_GE(firstRow.size(), 3);
    EXPECT_EQ(firstRow.first(), QStringLiteral("Exporting:100%"));
    EXPECT_EQ(firstRow.at(1), QStringLiteral("export finished"));
    EXPECT_EQ(firstRow.last(), QStringLiteral("rip finished"));
    for (int i = 2; i + 1 < firstRow.size(); ++i)
        EXPECT_TRUE(firstRow.at(i).startsWith(QStringLiteral("riping:"))) << firstRow.at(i).toStdString();
}

// A RIP beside a page whose pictures stay placed: the two are held to the
// one memory room. One that the room cannot hold beside the page waits for
// it (the page's pictures are counted) and runs once the operator opens
// another layout; the process's resident memory, from before the page's
// picture was placed to the RIP's end, stays within the room.
TEST_F(LayoutPageRipRoadTest, ARipBesideThePagesPicturesStaysWithinTheMemoryRoom)
{
    MemoryRoom &room = MemoryRoom::process();
    buildConnected();
    openLayoutPage();
    const uint8_t ink[4] = {40, 120, 200, 10};
    const auto pageFor = [&](const char *name) {
        const QString tiff = program + QStringLiteral("/temp/") + QLatin1String(name) + QStringLiteral(".tif");
        EXPECT_TRUE(riptest::writeCmykTiff(tiff.toStdString(), 4500, 3000, ink));
        return tiff;
    };
    const auto rip = [&](const QString &tiff, const std::function<void()> &meanwhile) -> void {
        window->beginCanvasRipJob(tiff, true);
        emit canvas()->exportFinished(tiff, RipCanvas::NoError);
        meanwhile();
        EXPECT_TRUE(waitUntil([&] { return window->ripDialog() == nullptr; }, 120000));
    };
    // What the RIP alone holds of the room.
    room.resetPeak();
    rip(pageFor("100000011"), [] {});
    const std::uint64_t ripHolds = room.peakHeld();
    ASSERT_GT(ripHolds, 0u);
    EXPECT_EQ(room.held(), 0u);

    // The memory the process allocates (the pages of files it maps, which
    // the system may drop, aside).
    malloc_trim(0);
    const long beforeKB = statusKB("RssAnon");
    QStringList answer{fileIn("photo.jpg")};
    ASSERT_TRUE(writeLargeJpeg(answer.first(), 6000, 4000, 300, false, kRed, kBlue));
    FileChooser::setAnswer([&](const FileChooser::Request &) { return answer; });
    child<QAbstractButton>("addImageBtn")->click();
    waitForPictures();
    ASSERT_EQ(canvas()->canvasItemCount(), 1);
    // Its 6000 x 4000 pixels at 4 bytes, its screen copy of 1440 x 960 and
    // that copy's colour preview.
    const std::uint64_t pageHolds = 107059200;
    EXPECT_EQ(room.held(), pageHolds);

    // A room that holds the RIP or the page, not both.
    const std::uint64_t roomMiB =
        (std::max(ripHolds, pageHolds) + std::min(ripHolds, pageHolds) / 2 + (1 << 20) - 1) >> 20;
    const trelvo::test::ScopedVariable roomSize(MemoryRoom::roomSetting().variable, std::to_string(roomMiB).c_str());
    const QString empty = fileIn("empty.rpldoc");
    ASSERT_TRUE(writeDocumentNaming(empty, QStringList()));
    const QString second = pageFor("100000012");
    room.resetPeak();
    malloc_trim(0);
    const long startKB = statusKB("RssAnon");
    const long riseKB = peakAnonGrowthKB([&] {
        rip(second, [&] {
            EXPECT_TRUE(waitUntil([&] { return room.waiting() == 1; }, 60000)) << "waits beside the page's picture";
            EXPECT_NE(window->ripDialog(), nullptr);
            answer = QStringList{empty};
            menuEntry("Open layout");
        });
    });
    EXPECT_EQ(canvas()->canvasItemCount(), 0);
    EXPECT_EQ(status(0), QStringLiteral("rip finished"));
    EXPECT_EQ(status(1), QStringLiteral("rip finished"));
    EXPECT_LE(room.peakHeld(), roomMiB << 20);
    if (kResidentRiseMeasured) {
        EXPECT_LE(startKB + riseKB - beforeKB, long(roomMiB << 10) + 16 * 1024) << "resident rise in kB";
    }
    EXPECT_EQ(room.held(), 0u);
}

TEST_F(LayoutPageRipRoadTest, RipSettingsShowsTheDialogAndItsPrnTakesTheAddRoad)
{
    build(openReady());
    openLayoutPage();
    const QString tiff = page("100000003");
    window->beginCanvasRipJob(tiff, false);
    emit canvas()->exportFinished(tiff, RipCanvas::NoError);
    RipDlg *dialog = window->ripDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ripState(), 0) << "the operator starts it";
    QTimer::singleShot(0, dialog, [dialog] { dialog->onBtnRIPClicked(); });
    ASSERT_TRUE(waitUntil([&] { return window->ripDialog() == nullptr; }, 20000));
    EXPECT_EQ(status(0), QStringLiteral("rip finished"));
    const QString prn = program + QStringLiteral("/temp/100000003.prn");
    EXPECT_TRUE(QFileInfo::exists(prn));
    EXPECT_FALSE(QFileInfo::exists(tiff)) << "the page was exported for this job alone";
    EXPECT_TRUE(log().contains(prn)) << "the PRN went to the add road";
    ASSERT_TRUE(waitUntil([&] { return tasksPrinting(prn) > 0; }, 5000));
    EXPECT_EQ(window->printTaskManager()->taskCount(), 1);
}

TEST_F(LayoutPageRipRoadTest, APrintPageThatFailsOrIsRefusedAtTheRipBecomesNoTask)
{
    struct Case
    {
        const char *name;
        bool pageReadable; // false: the engine fails on it
        bool engineThere;  // false: the job is refused at once
        const char *status;
    };
    const Case cases[] = {
        {"the engine cannot read the page", false, true, "rip failed"},
        {"no engine in the RIP folder", true, false, "rip refused"},
    };
    buildConnected();
    openLayoutPage();
    int row = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("2000000%1").arg(row + 10);
        const QString tiff = page(name.toLatin1().constData());
        if (!c.pageReadable) {
            ASSERT_TRUE(writeFile(tiff.toStdString(), "II*\0 not a page"));
        }
        if (!c.engineThere)
            QFile::remove(program + "/RIP/Rip.so");
        window->beginCanvasRipJob(tiff, true);
        emit canvas()->exportFinished(tiff, RipCanvas::NoError);
        closeBoxes(); // the engine's load error, where there is none
        ASSERT_TRUE(waitUntil([&] { return window->ripDialog() == nullptr; }, 20000));
        EXPECT_EQ(status(row), QLatin1String(c.status));
        QTest::qWait(50);
        EXPECT_EQ(window->printTaskManager()->taskCount(), 0);
        ++row;
    }
}

} // namespace

namespace {

TEST_F(LayoutPageRipRoadTest, PrintExportsThePageRipsItAndARefusedSecondExportLeavesNoRow)
{
    buildConnected();
    openLayoutPage();
    watchStatuses();
    addText(QStringLiteral("Druck"));

    // The first click exports; the second comes while that export still
    // runs: the canvas refuses it, its row goes, the first job keeps its own.
    child<QAbstractButton>("printBtn")->click();
    ASSERT_EQ(jobModel()->rowCount(), 1);
    EXPECT_EQ(jobModel()->item(0, 3)->text(), QStringLiteral("Network"));
    const QString tiff = jobModel()->item(0, 4)->text();
    EXPECT_TRUE(tiff.startsWith(program + QStringLiteral("/temp/"))) << tiff.toStdString();
    EXPECT_EQ(child<QStackedWidget>("stackedWidget_canvas")->currentIndex(), 1);
    ASSERT_TRUE(canvas()->isExporting());
    child<QAbstractButton>("printBtn")->click();
    EXPECT_EQ(boxText(), RipCanvas::errorString(RipCanvas::ExportInProgress));
    closeBoxes();
    EXPECT_EQ(jobModel()->rowCount(), 1);

    ASSERT_TRUE(waitUntil([&] { return statusesOf(0).contains(QStringLiteral("rip finished")); }, 20000));
    const QString prn = QFileInfo(tiff).absolutePath() + QLatin1Char('/') + QFileInfo(tiff).completeBaseName()
                        + QStringLiteral(".prn");
    EXPECT_TRUE(QFileInfo::exists(prn));
    EXPECT_FALSE(QFileInfo::exists(tiff)) << "the page was exported for this job alone";
    // The page prints as wide as it was laid out: its width in mm at the
    // PRN's resolution (within a pixel of the 300 dpi export).
    const riptest::PrnContent printed = riptest::readPrn(prn.toStdString());
    ASSERT_TRUE(printed.ok);
    const double widthMM = canvas()->exportBoundsMM().width();
    ASSERT_GT(widthMM, 1.0);
    EXPECT_NEAR(double(printed.info.nWidth), widthMM / 25.4 * printed.info.nXDPI, printed.info.nXDPI / 300.0 + 1)
        << widthMM << " mm at " << printed.info.nXDPI << " dpi";
    const QStringList row = statusesOf(0);
    ASSERT_FALSE(row.isEmpty());
    EXPECT_TRUE(row.first().startsWith(QStringLiteral("Exporting:"))) << row.first().toStdString();
    EXPECT_TRUE(row.contains(QStringLiteral("export finished")));
    // The engine hands the PRN to the raster server: it becomes one task.
    ASSERT_TRUE(waitUntil([&] { return tasksPrinting(prn) > 0; }, 20000));
    QTest::qWait(50);
    EXPECT_EQ(tasksPrinting(prn), 1);
}

} // namespace

namespace {

// Rows of an exported page that carry no ink at all.
int blankRows(const TiffContent &t)
{
    int blank = 0;
    for (uint32_t y = 0; y < t.height; ++y) {
        const uint8_t *row = t.pixel(0, int(y));
        blank += std::all_of(row, row + std::size_t(t.width) * t.samplesPerPixel, [](uint8_t v) { return v == 0; });
    }
    return blank;
}

TEST_F(LayoutPageRipRoadTest, TheCanvasTakesNoEditWhilePrintExportsItsPage)
{
    buildConnected();
    openLayoutPage();
    watchStatuses();
    QApplication::setActiveWindow(window.get());
    // A picture taller than one render of the export (1024 rows): 1100 rows
    // at 300 dpi. Its add is the last step an undo would take back.
    QImage tall(40, 1100, QImage::Format_RGB32);
    tall.fill(QColor(200, 30, 30));
    tall.setDotsPerMeterX(11811);
    tall.setDotsPerMeterY(11811);
    const QString picture = program + QStringLiteral("/temp/tall.png");
    ASSERT_TRUE(tall.save(picture));
    ImageItem *image = nullptr;
    int history = 0;
    auto keptPage = [this](int row) { return fileIn(QStringLiteral("page%1.tif").arg(row).toStdString()); };
    FloatingToolBar *bar = window->floatingToolBar();
    ASSERT_NE(bar, nullptr);
    // Each page as the export left it, kept before the RIP takes it.
    QObject::connect(jobModel(), &QStandardItemModel::dataChanged, window.get(), [&](const QModelIndex &a) {
        if (a.column() == 2 && a.data().toString() == QLatin1String("export finished"))
            QFile::copy(jobModel()->item(a.row(), 4)->text(), keptPage(a.row()));
    });

    const struct
    {
        const char *what;
        std::function<void()> edit;
    } edits[] = {
        {"Ctrl+Z", [&] { QTest::keyClick(window->windowHandle(), Qt::Key_Z, Qt::ControlModifier); }},
        {"the floating tool bar's Undo",
         [&] {
             QToolButton *ballButton = ball(bar);
             if (!ballButton->isChecked())
                 QTest::mouseClick(ballButton, Qt::LeftButton);
             QTest::mouseClick(bar->findChild<QToolButton *>(QStringLiteral("undoBtn")), Qt::LeftButton);
         }},
        {"a drag of the picture on the canvas",
         [&] {
             QWidget *viewport = canvas()->view()->viewport();
             const QPoint from = canvas()->view()->mapFromScene(
                 canvas()->contentRoot()->mapToScene(image->mapToParent(image->boundingRect().center())));
             QTest::mousePress(viewport, Qt::LeftButton, {}, from);
             for (int step = 1; step <= 4; ++step) {
                 QMouseEvent move(QEvent::MouseMove, from + QPoint(10 * step, 0), Qt::NoButton, Qt::LeftButton,
                                  Qt::NoModifier);
                 QApplication::sendEvent(viewport, &move);
             }
             QTest::mouseRelease(viewport, Qt::LeftButton, {}, from + QPoint(40, 0));
         }},
    };
    int row = 0;
    for (const auto &e : edits) {
        SCOPED_TRACE(e.what);
        canvas()->clearScene();
        canvas()->addImages({picture});
        waitForPictures();
        image = canvas()->currentSelectedImage();
        ASSERT_NE(image, nullptr);
        history = canvas()->undoStack()->index();
        QSignalSpy progress(canvas(), &RipCanvas::exportProgress);
        child<QAbstractButton>("printBtn")->click();
        ASSERT_TRUE(progress.wait(10000));
        ASSERT_TRUE(canvas()->isExporting()) << "the first strip is out, the rest to come";
        const QString tiff = jobModel()->item(row, 4)->text();

        // Back on the canvas, the operator sees what cannot be used now.
        child<QAbstractButton>("btn_canvasView")->click();
        for (const char *button : {"addImageBtn", "addTextBtn", "addBarcodeBtn", "deleteBtn", "autoLayoutBtn",
                                   "canvasSizeBtn", "splitBtn", "matrixBtn"})
            EXPECT_FALSE(child<QAbstractButton>(button)->isEnabled()) << button;
        EXPECT_FALSE(bar->isEnabled());
        e.edit();
        EXPECT_EQ(canvas()->canvasItemCount(), 1);
        EXPECT_EQ(canvas()->undoStack()->index(), history);

        // The page goes whole to the RIP, as it was when Print was clicked.
        ASSERT_TRUE(waitUntil([&] { return statusesOf(row).contains(QStringLiteral("rip finished")); }, 20000));
        EXPECT_TRUE(statusesOf(row).contains(QStringLiteral("export finished")));
        const TiffContent page = readTiff(keptPage(row));
        ASSERT_TRUE(page.ok);
        EXPECT_EQ(page.height, 1100u);
        EXPECT_EQ(blankRows(page), 0);
        const QString prn = QFileInfo(tiff).absolutePath() + QLatin1Char('/') + QFileInfo(tiff).completeBaseName()
                            + QStringLiteral(".prn");
        ASSERT_TRUE(waitUntil([&] { return tasksPrinting(prn) > 0; }, 20000));

        // Afterwards the page is the operator's again.
        EXPECT_TRUE(child<QAbstractButton>("addImageBtn")->isEnabled());
        EXPECT_TRUE(bar->isEnabled());
        EXPECT_TRUE(canvas()->view()->isEnabled());
        ++row;
    }
}

} // namespace
