/*
 * Checks the device settings store over System/DeviceConfig.ini below the application folder. A
 * test writes the ini text first and constructs the store afterwards, because the state of the
 * file is judged when the store opens it. Results are then checked from two sides: through the
 * getters, and through the raw bytes of the file or a second store over it. The store only reports
 * trouble by status, return value or log record; messages appear when
 * AppStartup::openSettingsStores runs over the same folder.
 */
#include "AppCenterConfig.h"
#include "AppStartup.h"
#include "AppUiConfig.h"
#include "LogCapture.h"
#include "SettingsTestSupport.h"
#include "TestSupport.h"
#include "PermissionBits.h"

#include <QDir>
#include <QCoreApplication>
#include <QTextCodec>

#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// Members are initialised in the order of declaration, so dir has to stay ahead of the two paths
// made from it. The fixture writes no settings file: a test that writes none starts with a missing
// one.
class AppCenterConfigTest : public ::testing::Test
{
protected:
    TempDir dir{"devcfg"};
    QString appDir = QString::fromStdString(dir.path());
    std::string iniPath = dir.path() + "/System/DeviceConfig.ini";
    RecordedBoxes boxes;
};

TEST_F(AppCenterConfigTest, MissingOrUnwritableFileStopsWithTheCoreFileMessage)
{
    // The order of the rows matters: both use the same path, and the folder made for the second
    // row would stay in the way of the first.
    const std::tuple<bool, AppCenterConfig::Status, const char *> cases[] = {
        {false, AppCenterConfig::Status::Missing, "Error : Core file missing!"},
        {true, AppCenterConfig::Status::ReadOnly, "Error : Core file read only!"},
    };
    for (const auto &[present, status, message] : cases) {
        SCOPED_TRACE(message);
        if (present) // a folder in place of the file cannot be written, even by root
            QDir().mkpath(QString::fromStdString(iniPath));
        // The start-up call of the row before has left its message here, which would break the
        // check that the store itself shows nothing.
        boxes.shown.clear();
        {
            // The store reports; it shows nothing itself.
            AppCenterConfig store(appDir);
            EXPECT_EQ(store.status(), status);
            EXPECT_FALSE(store.init());
            EXPECT_EQ(AppCenterConfig::statusMessage(store.status()), message);
            EXPECT_TRUE(boxes.shown.isEmpty());
            store.setPath("x.xml"); // nothing to write to
            // The refused name is not held in memory either.
            EXPECT_EQ(store.path(), "");
        }
        // Start-up shows the message and stops.
        const SettingsStores stores = AppStartup::openSettingsStores(appDir);
        EXPECT_FALSE(stores.usable);
        // Start-up may report the UI settings before the device settings, so the message to
        // compare is the last one.
        EXPECT_EQ(boxes.shown.last(), QString("error: ") + message);
    }
    EXPECT_FALSE(QFileInfo(QString::fromStdString(iniPath)).isFile());
}

TEST_F(AppCenterConfigTest, WriteProtectedFileIsRefused)
{
    // Has to live to the end of the test, so that both the store and start-up meet a file they
    // cannot write.
    const trelvo::test::PermissionBits asOwner; // read-only for root too
    writeFile(iniPath, "[config]\npath=a.xml\n");
    ::chmod(iniPath.c_str(), 0444);
    AppCenterConfig store(appDir);
    EXPECT_EQ(store.status(), AppCenterConfig::Status::ReadOnly);
    EXPECT_FALSE(AppStartup::openSettingsStores(appDir).usable);
    EXPECT_EQ(readFile(iniPath), "[config]\npath=a.xml\n");
}

TEST_F(AppCenterConfigTest, AbsentKeysReadAsTheirFallbacks)
{
    // The file must exist, even if empty; without it the status would be Missing, as in the first
    // test.
    writeFile(iniPath, "");
    AppCenterConfig s(appDir);
    EXPECT_EQ(s.path(), "");
    EXPECT_EQ(s.clean(), "");
    // The fallback is 1 here, not 0 as for the other integers. It stands for an absent key; a
    // stored text that is no number reads as 0.
    EXPECT_EQ(s.loadConfigSel(), 1);
    EXPECT_EQ(s.language(), "");
    EXPECT_EQ(s.waveDir(), "");
    EXPECT_EQ(s.waveSel0(), 0);
    EXPECT_EQ(s.waveSel1(), 0);
    EXPECT_EQ(s.xMotorMoveDistance(), 0);
    EXPECT_EQ(s.yMotorMoveDistance(), 0);
    EXPECT_EQ(s.y2MotorMoveDistance(), 0);
    EXPECT_FALSE(s.taskIsReverse());
    EXPECT_FALSE(s.taskIsHorizontalMirror());
    // The name is appended to the folder, so an empty name leaves the bare folder with its closing
    // slash.
    EXPECT_EQ(s.configFilePath(), QDir(appDir).absolutePath() + "/SoftConfig/");
    EXPECT_EQ(s.appDirPath(), QDir(appDir).absolutePath());
    EXPECT_EQ(readFile(iniPath), ""); // no defaults are written
}

TEST_F(AppCenterConfigTest, DamagedFileIsReportedAndFallbacksTakeOver)
{
    // Taken before the store is constructed, since the damage is logged while the file is being
    // read.
    const int mark = LogCapture::instance().mark();
    writeFile(iniPath, "[config\npath=\"unterminated\n\xff\xfe\x01[task]\nisReverse=1\n");
    AppCenterConfig s(appDir);
    XLogger::instance()->flush();
    EXPECT_TRUE(LogCapture::instance().since(mark).contains("Damaged settings file"));
    EXPECT_EQ(s.loadConfigSel(), 1);
    // Damage is no reason to refuse the file: the status stays Ok, and the fallbacks carry on.
    EXPECT_EQ(s.status(), AppCenterConfig::Status::Ok);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

// A setting the file cannot take while the program runs is refused: the
// store says so and goes on giving what the file holds (another object over
// the same file too). Writable again, the next set reaches the file.
TEST_F(AppCenterConfigTest, ASettingTheFileCannotTakeIsRefusedAndNotShown)
{
    writeFile(iniPath, "[config]\npath=a.xml\nwaveDir=XP600\n");
    AppCenterConfig s(appDir);
    {
        // The inner block ends the guard once the mode is back at 0644, so the later sets run
        // under ordinary conditions.
        const trelvo::test::PermissionBits asOwner; // read-only for root too
        ::chmod(iniPath.c_str(), 0444);
        EXPECT_FALSE(s.setPath("b.xml"));
        EXPECT_FALSE(s.setWaveDir("XP600B"));
        ::chmod(iniPath.c_str(), 0644);
    }
    EXPECT_EQ(s.path(), "a.xml");
    EXPECT_EQ(s.configFilePath(), QDir(appDir).absolutePath() + "/SoftConfig/a.xml");
    EXPECT_EQ(s.waveDir(), "XP600");
    EXPECT_EQ(AppCenterConfig(appDir).path(), "a.xml");
    EXPECT_EQ(readFile(iniPath), "[config]\npath=a.xml\nwaveDir=XP600\n");

    EXPECT_TRUE(s.setPath("b.xml"));
    EXPECT_EQ(s.path(), "b.xml");
    EXPECT_EQ(s.waveDir(), "XP600");
    // The refused XP600B is not kept back for a later write: setPath changes the path line and
    // leaves waveDir at XP600.
    EXPECT_EQ(readFile(iniPath), "[config]\npath=b.xml\nwaveDir=XP600\n");
}

TEST_F(AppCenterConfigTest, StoredTextsConvertLikeTheGetterTypes)
{
    // In these rows the flag is true just where the integer is above zero: "-1" reads as -1 and
    // gives false. "2.5" is no whole number, so it reads as 0 rather than 2, and its flag is
    // false.
    const std::tuple<const char *, bool, int> cases[] = {
        // stored text, task flag, integer
        {"2", true, 2}, {"1", true, 1}, {"0", false, 0}, {"-1", false, -1},
        {"word", false, 0}, {"", false, 0}, {"2.5", false, 0},
    };
    for (const auto &[text, flag, number] : cases) {
        // Each case in its own folder: the settings library caches files by name.
        TempDir caseDir{"devcfg"};
        const QString appDir = QString::fromStdString(caseDir.path());
        writeFile(caseDir.path() + "/System/DeviceConfig.ini", std::string("[task]\nisReverse=") + text + "\n[XMotor]\nMoveDistance=" + text +
                               "\n[config]\nloadConfigSel=" + text + "\n");
        AppCenterConfig s(appDir);
        EXPECT_EQ(s.taskIsReverse(), flag) << text;
        EXPECT_EQ(s.xMotorMoveDistance(), number) << text;
        EXPECT_EQ(s.loadConfigSel(), number) << text;
    }
}

TEST_F(AppCenterConfigTest, SettersWriteAtOnceAndKeepForeignKeys)
{
    // The section "Other" and the key "extra" are not the store's own; they are there to show that
    // its writes leave them alone.
    writeFile(iniPath, "[Other]\nmine=42\n[config]\npath=old.xml\nextra=keep\n");
    AppCenterConfig s(appDir);
    EXPECT_TRUE(s.configFilePath().endsWith("/SoftConfig/old.xml"));
    const QString name = QString::fromUtf8("中文.xml");
    s.setPath(name);
    EXPECT_EQ(s.configFilePath(), QDir(appDir).absolutePath() + "/SoftConfig/" + name);
    s.setTaskIsReverse(true);
    s.setTaskIsHorizontalMirror(false);
    s.setWaveSel1(7);

    // Read without closing the store or running the event loop, so a setter that put its write off
    // would be caught here.
    const std::string text = readFile(iniPath);
    // The name is stored as GBK bytes, while the UI settings file is UTF-8; a search for the UTF-8
    // text would not find it.
    const QByteArray gbk = QTextCodec::codecForName("GBK")->fromUnicode(name);
    EXPECT_NE(text.find("path=" + gbk.toStdString()), std::string::npos);
    // Flags are stored as 1 and 0, not as the words true and false.
    EXPECT_NE(text.find("isReverse=1"), std::string::npos);
    EXPECT_NE(text.find("isHorizontalMirror=0"), std::string::npos);
    EXPECT_NE(text.find("mine=42"), std::string::npos);
    EXPECT_NE(text.find("extra=keep"), std::string::npos);

    // A change through setValue is not seen by configFilePath until setPath.
    s.setValue("path", "other.xml", "config");
    EXPECT_TRUE(s.configFilePath().endsWith(name));
    s.remove("Other");
    EXPECT_EQ(readFile(iniPath).find("mine=42"), std::string::npos);

    AppCenterConfig again(appDir);
    // A new store takes the name from the file, so the value written through setValue becomes the
    // current one here.
    EXPECT_EQ(again.path(), "other.xml");
    EXPECT_EQ(again.waveSel1(), 7);
}

// The device-open worker changes the current file while the GUI thread
// reads the settings: neither may see a half-changed store.
TEST_F(AppCenterConfigTest, TwoThreadsShareTheStore)
{
    // The reader may run before the worker's first set, so the path must end in ".xml" from the
    // start.
    writeFile(iniPath, "[config]\npath=a.xml\n");
    AppCenterConfig s(appDir);
    const QString softConfig = QDir(appDir).absolutePath() + "/SoftConfig/";
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 60; ++i) {
            s.setPath(QString("worker%1.xml").arg(i));
            s.setClean(QString("clean%1.xml").arg(i));
        }
        // Set after the last change, so the reading loop overlaps the worker's sets and then ends.
        done = true;
    });
    int reads = 0;
    while (!done) {
        const QString current = s.configFilePath();
        // Folder and name must fit together in one answer; a torn read would fail at the front or
        // at the end.
        EXPECT_TRUE(current.startsWith(softConfig) && current.endsWith(".xml")) << current.toStdString();
        EXPECT_TRUE(s.path().endsWith(".xml"));
        EXPECT_EQ(s.loadConfigSel(), 1);
        s.value("config/clean");
        ++reads;
    }
    worker.join();
    QCoreApplication::processEvents(); // the settings library's deferred write, if any
    EXPECT_GT(reads, 0);
    // The worker counts from 0 to 59, so its last names are worker59.xml and clean59.xml, both in
    // memory and in the file.
    EXPECT_EQ(s.configFilePath(), softConfig + "worker59.xml");
    AppCenterConfig again(appDir);
    EXPECT_EQ(again.path(), "worker59.xml");
    EXPECT_EQ(again.clean(), "clean59.xml");
}

} // namespace
