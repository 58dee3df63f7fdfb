#include "OwnUiStore.h"
#include "MaskWidget.h"
#include "TLDialog.h"
#include "TLLogoLabel.h"
#include "TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

class MaskWidgetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { useOwnUiStore(); }
    void SetUp() override
    {
        main.setObjectName("TrelvoPrinterClassic");
        main.setGeometry(10, 20, 300, 200);
        QPalette white = main.palette();
        white.setColor(QPalette::Window, Qt::white);
        main.setPalette(white);
        main.setAutoFillBackground(true);
        main.show();
        MaskWidget::instance()->setDialogNames({"TLDIGLOG", "AdvancedTaskSetWidget"});
    }
    void TearDown() override
    {
        closeBox();
        MaskWidget::releaseInstance();
        MaskWidget::setCompositingProbe({});
    }
    static void desktopComposites(bool composites)
    {
        MaskWidget::setCompositingProbe([composites] { return composites; });
    }
    static TLDialog *openBox()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == "TLDIGLOG" && w->isVisible())
                return qobject_cast<TLDialog *>(w);
        return nullptr;
    }
    // The operator's answer: the box's own OK button.
    static void closeBox()
    {
        if (TLDialog *box = openBox())
            QTest::mouseClick(box->findChild<QPushButton *>("btn_ok"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QColor seen(const QPoint &at) { return main.grab().toImage().pixelColor(at); }
    QWidget main;
};

// White under the overlay's black at 0.7: 255 x 0.3 = 76.5, which the
// painter's 8-bit alpha (179) rounds to 76.
bool dimmedWhite(const QColor &c)
{
    return c.red() >= 76 && c.red() <= 77 && c.green() == c.red() && c.blue() == c.red();
}

// The choice is made each time the overlay comes up, both ways: a desktop
// that composes gets the overlay window with its opacity, one that does not
// gets the main window dimmed from inside, never black.
TEST_F(MaskWidgetTest, ListedDialogsBringTheOverlayUpAndDown)
{
    MaskWidget *mask = MaskWidget::instance();
    EXPECT_EQ(mask->geometry(), QGuiApplication::primaryScreen()->geometry());
    mask->setMainWidget(&main);
    const struct
    {
        const char *what;
        bool composites;
    } rows[] = {{"no compositor", false}, {"compositor", true}, {"no compositor again", false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        desktopComposites(row.composites);
        TLDialog::showMessage("T", "M", "OK", false, "", false, 0);
        ASSERT_NE(openBox(), nullptr);
        EXPECT_TRUE(mask->isVisible());
        const QColor behind = seen(QPoint(150, 100));
        if (row.composites) {
            EXPECT_TRUE(mask->isWindow());
            EXPECT_EQ(mask->geometry(), main.geometry());
            EXPECT_NEAR(mask->windowOpacity(), 0.7, 1 / 255.0); // kept in 8 bits
            EXPECT_EQ(mask->grab().toImage().pixelColor(150, 100), QColor(Qt::black));
            EXPECT_EQ(behind, QColor(Qt::white)); // the desktop lays the overlay over it
        } else {
            EXPECT_FALSE(mask->isWindow());
            EXPECT_EQ(mask->parentWidget(), &main);
            EXPECT_EQ(mask->geometry(), main.rect());
            EXPECT_TRUE(dimmedWhite(behind)) << behind.name().toStdString();
        }
        closeBox();
        EXPECT_FALSE(mask->isVisible());
        EXPECT_TRUE(mask->isWindow()); // the main window holds only its own widgets again
        EXPECT_EQ(seen(QPoint(150, 100)), QColor(Qt::white));
    }
}

// Drawing to memory composes no windows: left to the desktop's own answer,
// the offscreen platform gets the dimming inside the main window.
TEST_F(MaskWidgetTest, AnOffscreenDesktopCountsAsNotComposing)
{
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    MaskWidget::instance()->setMainWidget(&main);
    TLDialog::showMessage("T", "M", "OK", false, "", false, 0);
    EXPECT_EQ(MaskWidget::instance()->parentWidget(), &main);
    EXPECT_TRUE(dimmedWhite(seen(QPoint(150, 100))));
}

// Behind a box the window keeps changing (a print's progress): the dim follows
// each repaint and the window's size, rather than showing what was there when
// the box opened.
TEST_F(MaskWidgetTest, WithoutCompositingTheDimmedWindowStaysLive)
{
    desktopComposites(false);
    MaskWidget::instance()->setMainWidget(&main);
    QLabel progress("Printing:10.0%", &main);
    progress.setGeometry(0, 0, 100, 30);
    progress.setAutoFillBackground(true);
    progress.show();
    TLDialog::showMessage("T", "M", "OK", false, "", false, 0);
    EXPECT_TRUE(dimmedWhite(seen(QPoint(50, 15))));

    QPalette red = progress.palette();
    red.setColor(QPalette::Window, Qt::red);
    progress.setPalette(red);
    progress.setText("Printing:11.0%");
    const QColor after = seen(QPoint(50, 15));
    EXPECT_GE(after.red(), 76);
    EXPECT_LE(after.red(), 77);
    EXPECT_EQ(after.green(), 0);
    EXPECT_EQ(after.blue(), 0);

    main.resize(400, 260);
    QCoreApplication::processEvents();
    EXPECT_EQ(MaskWidget::instance()->geometry(), QRect(0, 0, 400, 260));
    EXPECT_TRUE(dimmedWhite(seen(QPoint(390, 250))));
}

// A click on the dimmed window must not leave the box behind it: with its
// own window the overlay comes forward, dimming inside the box gets the focus.
TEST_F(MaskWidgetTest, ActivatingTheDimmedWindowKeepsTheOverlayOrBoxInFront)
{
    for (bool composites : {false, true}) {
        SCOPED_TRACE(composites ? "compositor" : "no compositor");
        desktopComposites(composites);
        MaskWidget *mask = MaskWidget::instance();
        mask->setMainWidget(&main);
        TLDialog::showMessage("T", "M", "OK", false, "", false, 0);
        TLDialog *box = openBox();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(box));
        main.activateWindow();
        QCoreApplication::processEvents(); // the main window's activation arrives
        QWidget *expected = composites ? static_cast<QWidget *>(mask) : box;
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == expected; }, 2000));
        closeBox();
    }
}

TEST_F(MaskWidgetTest, FirstListedDialogToHideHidesTheOverlayAndCaseMatters)
{
    MaskWidget *mask = MaskWidget::instance();
    QDialog a, b, other;
    a.setObjectName("TLDIGLOG");
    b.setObjectName("AdvancedTaskSetWidget");
    other.setObjectName("tldiglog");
    other.show();
    EXPECT_FALSE(mask->isVisible());
    a.show();
    b.show();
    EXPECT_TRUE(mask->isVisible());
    a.hide();
    EXPECT_FALSE(mask->isVisible());
    EXPECT_TRUE(b.isVisible());
}

// The overlay is shown after the dialog that calls it up; a desktop that
// stacks windows by the order they appear would leave the dialog under it
// unless the dialog is raised once the overlay is up.
TEST_F(MaskWidgetTest, TheDialogIsRaisedAboveTheOverlay)
{
    MaskWidget *mask = MaskWidget::instance();
    QDialog dialog;
    dialog.setObjectName("AdvancedTaskSetWidget");
    bool raisedAfterMask = false;
    struct ZOrderSpy : QObject
    {
        MaskWidget *mask;
        bool *seen;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::ZOrderChange && mask->isVisible())
                *seen = true;
            return false;
        }
    } spy;
    spy.mask = mask;
    spy.seen = &raisedAfterMask;
    dialog.installEventFilter(&spy);
    dialog.show();
    EXPECT_TRUE(mask->isVisible());
    EXPECT_TRUE(raisedAfterMask);
}

TEST_F(MaskWidgetTest, ReleaseMakesANewOverlayNextTime)
{
    MaskWidget *first = MaskWidget::instance();
    EXPECT_EQ(MaskWidget::instance(), first);
    const QPointer<MaskWidget> released(first);
    MaskWidget::releaseInstance();
    EXPECT_TRUE(released.isNull());
    // The next one starts afresh: it knows none of the old one's dialogs.
    MaskWidget *next = MaskWidget::instance();
    QDialog box;
    box.setObjectName("TLDIGLOG");
    box.show();
    EXPECT_FALSE(next->isVisible());
}

class LogoTest : public ::testing::Test
{
protected:
    TempDir dir{"logo"};
    QString appDir = QString::fromStdString(dir.path());
    std::string skin(const char *name) const { return dir.path() + "/skin/trelvoprinter/" + name; }
    // A 6-byte header, then a PNG of an 8 x 8 checkerboard of red and blue.
    static std::string logoFile()
    {
        QImage img(8, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                img.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        return std::string("HEADER") + png.toStdString();
    }
};

TEST_F(LogoTest, MissingShortOrBrokenLogosPaintNothing)
{
    const std::vector<std::pair<std::string, std::string>> setups[] = {
        {},
        {{"logo.dat", "ABCDEF"}},
        {{"logo.dat", "HEADERnot a picture"}},
        {{"logo.dat", "HEADERnot a picture"}, {"applog.dat", logoFile()}},
    };
    for (const auto &files : setups) {
        TempDir d{"logo"};
        for (const auto &[name, content] : files)
            writeFile(d.path() + "/skin/trelvoprinter/" + name, content);
        TLLogoLabel label(nullptr, QString::fromStdString(d.path()));
        EXPECT_FALSE(label.hasLogo()) << files.size();
    }
    writeFile(skin("applog.dat"), logoFile());
    EXPECT_TRUE(TLLogoLabel(nullptr, appDir).hasLogo());
}

TEST_F(LogoTest, LogoIsStretchedFromTheOriginalOnEveryPaint)
{
    writeFile(skin("logo.dat"), logoFile());
    TLLogoLabel label(nullptr, appDir);
    label.resize(60, 30);
    QImage wide = label.grab().toImage();
    EXPECT_EQ(wide.size(), QSize(60, 30));
    EXPECT_EQ(QColor(wide.pixel(1, 1)), QColor(255, 0, 0)); // stretched, no border
    // A tiny paint first must not spoil a later larger one.
    label.resize(2, 2);
    label.grab();
    label.resize(8, 8);
    const QImage exact = label.grab().toImage();
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(QColor(exact.pixel(x, 3)), (x + 3) % 2 ? QColor(0, 0, 255) : QColor(255, 0, 0)) << x;
}

TEST_F(LogoTest, FreshInstallShowsItsLogoAtTheToolBarSize)
{
    ASSERT_TRUE(trelvo::test::copyStaged(dir.path(), {"skin"}));
    TLLogoLabel label(nullptr, appDir);
    ASSERT_TRUE(label.hasLogo());
    label.setAutoFillBackground(true);
    label.setPalette(QPalette(Qt::black));
    label.resize(60, 75);
    const QImage shown = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(60, 75));
    // The blue ink drop fills much of the upper part, the white word the
    // bottom; the black background shows around them.
    int blue = 0, white = 0, black = 0;
    for (int y = 0; y < 75; ++y)
        for (int x = 0; x < 60; ++x) {
            const QColor c(shown.pixel(x, y));
            if (y < 50 && c.blue() > c.red() + 80)
                ++blue;
            if (y >= 56 && c.red() > 180 && c.green() > 180 && c.blue() > 180)
                ++white;
            black += c.value() < 20;
        }
    EXPECT_GT(blue, 60 * 50 / 4);
    EXPECT_GT(white, 60 * 19 / 10);
    EXPECT_GT(black, 60 * 75 / 4);
}

} // namespace
