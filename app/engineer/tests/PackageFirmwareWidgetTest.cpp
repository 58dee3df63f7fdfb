// The configuration pack builder window, driven offscreen against the
// simulated board: what it shows, what it asks, the pack it writes and the
// message the operator gets.
#include "BoxOperator.h"
#include "ConfigPack.h"
#include "EngineerBoardFixture.h"
#include "packageFirmwareWidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The last box the window opened, and closes it.
QString takeBoxMessage()
{
    // With no box open the result is a null string, so a check against an expected message fails
    // instead of crashing, and TearDown can call this whether or not a box is left.
    TLDialog *box = openBox();
    if (!box)
        return QString();
    // The text is copied out before the box is closed and handed over for deletion, as the label
    // goes with its box.
    const QString text = box->findChild<QLabel *>("label_message")->text();
    box->close();
    box->deleteLater();
    QCoreApplication::processEvents();
    return text;
}

} // namespace

class PackageFirmwareWidgetTest : public EngineerBoardFixture
{
protected:
    void SetUp() override
    {
        // The base runs first because the steps below already use its config() and h.
        EngineerBoardFixture::SetUp();
        // The configuration holder is shared by the whole process, so its former content is kept
        // here and put back in TearDown.
        m_processConfig = AppCenterEnvConfig::instance()->config();
        AppCenterEnvConfig::instance()->setConfig(config());
        // The name has two dots on purpose: the export test expects "a.b.xml" to suggest "a.cfg",
        // cut at the first dot, not "a.b.cfg".
        ASSERT_TRUE(trelvo::test::writeFile(file("SoftConfig/a.b.xml"),
                                            trelvo::test::readFile(trelvo::test::binDir() + "/SoftConfig/trelvo_default.xml")));
        ASSERT_TRUE(trelvo::test::writeFile(file("Action/clean.xml"), "<config><c/></config>"));
        config()->setPath(QStringLiteral("a.b.xml"));
        config()->setClean(QStringLiteral("clean.xml"));
        // Built only after both paths are set, since the first test expects to find them in the
        // fields.
        w = std::make_unique<packageFirmwareWidget>();
        w->setDevice(h);
        w->setDeviceSleep(boardSleep());
        packageFirmwareWidget::Dialogs d;
        d.openFile = d.folder = [this](QWidget *, const QString &caption, const QString &dir, const QString &filter) {
            asked << caption + QLatin1Char('|') + dir + QLatin1Char('|') + filter;
            return answer;
        };
        // The save dialog has its own answer, so a test can set an export target without filling
        // the browse fields.
        d.saveFile = [this](QWidget *, const QString &caption, const QString &dir, const QString &filter) {
            asked << caption + QLatin1Char('|') + dir + QLatin1Char('|') + filter;
            return saveAnswer;
        };
        w->setDialogs(d);
        // A child counts as visible only once its window is shown. Without this the visible rows
        // would fail, and the hidden wave row would pass for the wrong reason.
        w->show();
    }
    void TearDown() override
    {
        // The window goes first, while the configuration and the board it was given are still in
        // place.
        w.reset();
        // Takes away a box that a failed test left open, so that the next test does not read its
        // message.
        takeBoxMessage();
        AppCenterEnvConfig::instance()->setConfig(m_processConfig);
        EngineerBoardFixture::TearDown();
    }
    template <class T>
    T *child(const char *name) const
    {
        // A name or type that does not match gives null, and the callers use the result unchecked:
        // a widget renamed in the form must be renamed here too.
        return w->findChild<T *>(QLatin1String(name));
    }

    IAppCenterConfig *m_processConfig = nullptr;
    std::unique_ptr<packageFirmwareWidget> w;
    // One entry per dialog, as caption|folder|filter. An empty part keeps its bars, as in "action
    // file||bin file (*.bin)".
    QStringList asked;
    // Empty until a test sets it, which stands for a cancelled dialog.
    QString answer;
    QString saveAnswer;
};

TEST_F(PackageFirmwareWidgetTest, ShowsTheConfiguredFilesLockedAndTheWaveRowHidden)
{
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(child<QLineEdit>("lineEdit_config")->text(), config()->configFilePath());
    EXPECT_EQ(child<QLineEdit>("lineEdit_clean")->text(), appDir() + QStringLiteral("/Action/clean.xml"));
    EXPECT_TRUE(child<QLineEdit>("lineEdit_bin")->text().isEmpty());
    for (const char *name : {"lineEdit_config", "lineEdit_clean", "lineEdit_bin", "lineEdit_config2file"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(child<QLineEdit>(name)->isReadOnly());
        EXPECT_TRUE(child<QLineEdit>(name)->isVisible());
    }
    EXPECT_FALSE(child<QLineEdit>("lineEdit_wave")->isVisible());
    EXPECT_FALSE(child<QPushButton>("btn_browseWave")->isVisible());
    EXPECT_EQ(child<QLabel>("label_2")->text(), QStringLiteral("Power-on file"));
    EXPECT_EQ(child<QPushButton>("btn_export")->text(), QStringLiteral("Export"));

    // Browse: a cancelled dialog keeps the field; a chosen file fills it.
    child<QPushButton>("btn_browseBin")->click();
    EXPECT_TRUE(child<QLineEdit>("lineEdit_bin")->text().isEmpty());
    answer = QStringLiteral("/x/power.bin");
    child<QPushButton>("btn_browseBin")->click();
    EXPECT_EQ(child<QLineEdit>("lineEdit_bin")->text(), answer);
    EXPECT_EQ(asked.last(), QStringLiteral("action file||bin file (*.bin)"));
    child<QPushButton>("btn_browseConfig2File")->click();
    EXPECT_EQ(asked.last(), QStringLiteral("Config file|%1/SoftConfig/|xml file (*.xml)").arg(appDir()));
}

TEST_F(PackageFirmwareWidgetTest, ExportsThePackWithTheBoardBlock)
{
    saveAnswer = appDir() + QStringLiteral("/out.cfg");
    child<QPushButton>("btn_export")->click();
    EXPECT_EQ(takeBoxMessage(), QStringLiteral("Export successful!"));
    // Stops here on a wrong count, because the next lines read the first entry.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("cfg file|")));
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral("/a.cfg|cfg file (*.cfg)"))) << asked[0].toStdString();

    QFile pack(saveAnswer);
    ASSERT_TRUE(pack.open(QIODevice::ReadOnly));
    const ConfigPack::Read read = ConfigPack::read(pack);
    ASSERT_TRUE(read.ok());
    // The order is part of the check: configuration file, block read from the board, cleaning
    // file.
    EXPECT_EQ(read.entries.size(), 3u);
    EXPECT_EQ(read.entries.at(0).name, QStringLiteral("a.b.xml"));
    EXPECT_EQ(read.entries.at(1).name, QStringLiteral("temp.bin"));
    EXPECT_EQ(read.entries.at(1).data.size(), 4096);
    EXPECT_EQ(read.entries.at(2).data, QByteArray("<config><c/></config>"));
    // The board block reaches the pack as "temp.bin", but no file of that name may stay behind in
    // the folder.
    EXPECT_FALSE(QFile::exists(appDir() + QStringLiteral("/SoftConfig/temp.bin")));
}

TEST_F(PackageFirmwareWidgetTest, RefusalsTellTheOperatorWhy)
{
    saveAnswer = appDir() + QStringLiteral("/out.cfg");
    // A board read that fails.
    tlsimFailNext("tlSpiFlash", TL_ERR_BUSY);
    child<QPushButton>("btn_export")->click();
    EXPECT_EQ(takeBoxMessage(), QStringLiteral("Failed to export the bin file!"));
    EXPECT_FALSE(QFile::exists(saveAnswer));

    // An empty cleaning file passes the check but fails the build.
    ASSERT_TRUE(trelvo::test::writeFile(file("Action/clean.xml"), ""));
    // The board fault was meant for one call and is used up, so this export gets past the read and
    // ends with the other message.
    child<QPushButton>("btn_export")->click();
    EXPECT_EQ(takeBoxMessage(), QStringLiteral("Export failed!"));
    EXPECT_FALSE(QFile::exists(saveAnswer));

    // A missing cleaning file is refused before any dialog.
    QFile::remove(appDir() + QStringLiteral("/Action/clean.xml"));
    // Forgets the dialogs of the exports above, so that an entry could only come from the next
    // click.
    asked.clear();
    child<QPushButton>("btn_export")->click();
    EXPECT_EQ(takeBoxMessage(), QStringLiteral("The cleaning file or configuration file does not exist!"));
    EXPECT_TRUE(asked.isEmpty());

    // Offline comes first.
    tlsimSetPlugged(nullptr, false);
    child<QPushButton>("btn_export")->click();
    // The cleaning file is still missing here, so this message proves that the connection is
    // checked before the files.
    EXPECT_EQ(takeBoxMessage(), QStringLiteral("Device is offline!"));
}

TEST_F(PackageFirmwareWidgetTest, CloseEmitsWindowClosed)
{
    bool closed = false;
    QObject::connect(w.get(), &packageFirmwareWidget::windowClosed, [&] { closed = true; });
    // The lambda is connected without a context object and so runs inside click(); the flag is set
    // when click() returns.
    child<QPushButton>("btn_close")->click();
    EXPECT_TRUE(closed);
    // Closing may only hide the window: w still owns it, and a window that deleted itself would be
    // freed a second time in TearDown.
    EXPECT_FALSE(w->isVisible());
}
