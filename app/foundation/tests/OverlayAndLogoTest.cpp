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
#include <QPointer>
#include <QScreen>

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
        main.show();
        MaskWidget::instance()->setDialogNames({"TLDIGLOG", "AdvancedTaskSetWidget"});
    }
    void TearDown() override { MaskWidget::releaseInstance(); }
    QWidget main;
};

TEST_F(MaskWidgetTest, ListedDialogsBringTheOverlayUpAndDown)
{
    MaskWidget *mask = MaskWidget::instance();
    EXPECT_EQ(mask->geometry(), QGuiApplication::primaryScreen()->geometry());
    mask->setMainWidget(&main);
    TLDialog::showMessage("T", "M", "OK", false, "", false, 0);
    EXPECT_TRUE(mask->isVisible());
    EXPECT_EQ(mask->geometry(), main.geometry());
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<TLDialog *>(w))
            box->onBtnOkClicked();
    EXPECT_FALSE(mask->isVisible());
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

} // namespace
