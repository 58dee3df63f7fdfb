// The least of the main window that start-up and the message box rely on.
#include "MaskWidget.h"
#include "OwnUiStore.h"
#include "TLDialog.h"
#include "TLLogoLabel.h"
#include "TLEvent.h"
#include "TrelvoPrinterClassic.h"
#include "AppCenterConfig.h"

#include <QApplication>
#include <QLabel>

#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(MainWindowFoundation, WindowShowsBoxesForWorkersAndKeepsItsRecord)
{
    useOwnUiStore();
    useOwnCenterStore();
    TL_PRINTER_CONFIG cfg;
    std::memset(&cfg, 0, sizeof cfg);
    std::strcpy(cfg.stBoardBaseCfg.BoardIp[0], "192.168.0.2");
    // The record holds the wave set's name in GBK ("wave\默认").
    std::strcpy(cfg.stCommonConfig.sWaveCfgPathName, "wave\\\xC4\xAC\xC8\xCF");
    auto *window = new TrelvoPrinterClassic(cfg, 0, false);
    EXPECT_EQ(TrelvoPrinterClassic::instance(), window);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_STREQ(window->config().stBoardBaseCfg.BoardIp[0], "192.168.0.2");
    EXPECT_EQ(window->deviceHandle(), 0);
    EXPECT_EQ(window->waveName(), QStringLiteral("wave\\默认"));
    window->show();

    // A worker asks for a non-modal box (type 1042); the box opens over the dimmed window.
    TLEvent::post(1042, {"Title", "From a worker", "OK", false, "", false, 21});
    QCoreApplication::processEvents();
    EXPECT_TRUE(TLDialog::isOpen());
    EXPECT_EQ(TLDialog::openMode(), 21);
    EXPECT_TRUE(MaskWidget::instance()->isVisible());
    TLDialog *box = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "TLDIGLOG" && w->isVisible())
            box = qobject_cast<TLDialog *>(w);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<QLabel *>("label_message")->text(), "From a worker");

    // The window lets a close event through to the box.
    TLEvent::post(1036, {true});
    QCoreApplication::processEvents();
    EXPECT_FALSE(TLDialog::isOpen());
    EXPECT_FALSE(MaskWidget::instance()->isVisible());

    window->close(); // releases the overlay
    delete window;
    EXPECT_EQ(TrelvoPrinterClassic::instance(), nullptr);
}

// The logo and the device message texts come from the program folder the
// window was given (this test program's own), not from the folder the test
// programs lie in, which holds neither.
TEST(MainWindowFoundation, LogoAndMessageTextsComeFromTheWindowsProgramFolder)
{
    useOwnUiStore();
    useOwnCenterStore();
    const std::string program = AppCenterEnvConfig::instance()->config()->appDirPath().toStdString();
    ASSERT_TRUE(trelvo::test::copyStaged(program, {"skin/trelvoprinter/logo.dat", "System/Language-20230829.xml"}));
    TL_PRINTER_CONFIG cfg;
    std::memset(&cfg, 0, sizeof cfg);
    TrelvoPrinterClassic window(cfg, 0, false);
    EXPECT_TRUE(window.findChild<TLLogoLabel *>("label_logo")->hasLogo());
    EXPECT_EQ(window.GetLanguageString(QStringLiteral("Clean head"), QStringLiteral("中文")).toStdString(), "清洗喷头");
    window.close();
}

} // namespace
