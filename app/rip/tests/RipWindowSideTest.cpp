// The main window's side of the RIP front end, offscreen on the simulated
// board: the UDP text RIP request, pictures opened from the file list, and
// the MainTop page.
#include "AppCenterConfig.h"
#include "DeviceFixture.h"
#include "PrintTaskManager.h"
#include "RipDlg.h"
#include "RipTestImages.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TrelvoPrinterClassic.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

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
    TrelvoPrinterClassic *build(const TL_PRINTER_CONFIG &cfg)
    {
        window = std::make_unique<TrelvoPrinterClassic>(cfg, 0, false);
        return window.get();
    }
    bool settle(const std::function<bool()> &condition) { return waitUntil(condition, 20000); }

    QString program, picture;
    std::unique_ptr<TrelvoPrinterClassic> window;
};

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
        ASSERT_TRUE(settle([&] { return window->ripDialog() == nullptr; }));
        QTest::qWait(20);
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
        TLEvent::post(tlevent::RipStart{path});
        QTest::qWait(20);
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
        ASSERT_TRUE(settle([&] { return window->ripDialog() == nullptr; }));
        EXPECT_TRUE(QFileInfo::exists(prn));
        EXPECT_TRUE(QFileInfo::exists(kept));
    }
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
