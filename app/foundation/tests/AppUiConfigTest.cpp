/*
 * Checks the UI settings store over System/UiConfig.ini. Unlike the device settings, this store
 * fills a fresh file with default values, and some getters replace an unfit value in the file
 * while reading it. Tests therefore compare what a getter returns with what the file holds
 * afterwards: put() writes the text, the store reads it, and stored() or readFile() looks at the
 * result. Table tests call nextCase() before put(), so that no two rows share a file. The last
 * tests cover places that cannot be written and use by two threads.
 */
#include "AppCenterConfig.h"
#include "AppStartup.h"
#include "AppUiConfig.h"
#include "LogCapture.h"
#include "SettingsTestSupport.h"
#include "TestSupport.h"
#include "PermissionBits.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

class AppUiConfigTest : public ::testing::Test
{
protected:
    TempDir dir{"uicfg"};
    QString appDir = QString::fromStdString(dir.path());
    std::string iniPath = dir.path() + "/System/UiConfig.ini";
    int caseNo = 0;
    // Each case of a table in a folder of its own: the settings library
    // caches files by name and may not notice a rewrite within a millisecond.
    void nextCase()
    {
        // Built from dir and not from the previous appDir, so the folders lie side by side as
        // case1, case2 and so on. Both paths must move together, or put() would write where the
        // store does not look.
        appDir = QString::fromStdString(dir.path()) + QString("/case%1").arg(++caseNo);
        iniPath = appDir.toStdString() + "/System/UiConfig.ini";
    }
    RecordedBoxes boxes;
    void put(const std::string &text) { writeFile(iniPath, text); }
    // Reads past the store, so a getter that returned a repaired value without saving it would be
    // noticed. The key is "group/name"; an absent key gives an invalid QVariant, whose toInt() is
    // 0.
    QVariant stored(const QString &key)
    {
        QSettings s(QString::fromStdString(iniPath), QSettings::IniFormat);
        return s.value(key);
    }
};

TEST_F(AppUiConfigTest, FreshFileReceivesTheWholeDefaultList)
{
    QDir().mkpath(appDir + "/System");
    AppUiConfig s(appDir);
    EXPECT_TRUE(boxes.shown.isEmpty());
    QSettings file(QString::fromStdString(iniPath), QSettings::IniFormat);
    // The sum of the group counts below: 53 + 11 + 13 + 11 + 3 + 6 + 0 = 97. A key written outside
    // these groups would upset the total although each group still matched.
    EXPECT_EQ(file.allKeys().size(), 97);
    const std::pair<const char *, int> groups[] = {
        {"config", 53}, {"Canvas", 11}, {"Barcode", 13}, {"WebSocket", 11},
        {"SerialPort", 3}, {"DetectPort", 6}, {"AutoLayout", 0},
    };
    for (const auto &[group, count] : groups) {
        file.beginGroup(group);
        EXPECT_EQ(file.childKeys().size(), count) << group;
        // beginGroup nests, so without this the second round would look for "config/Canvas".
        file.endGroup();
    }
    EXPECT_EQ(s.webSocketServerPort(), 9821);
    EXPECT_EQ(s.uiShowMode(), 0);
    EXPECT_EQ(s.bmpItemWidth(), 200);
    EXPECT_EQ(s.scanlength(), 150.0);
    EXPECT_EQ(s.inkOrderName(9), "Oil");
    EXPECT_EQ(s.ripTcpSverPort(), 9100u);
    EXPECT_EQ(s.barcodeForegroundColor(), QColor(0, 0, 0, 255));
    EXPECT_EQ(s.barcodeBackgroundColor().alpha(), 0);
    // The default names a source the translation loader can read.
    EXPECT_EQ(s.translationFile(), "Translation_cn.ts");
    // AutoLayout has no key in the fresh file, so this 5.0 is the getter's own fallback.
    EXPECT_EQ(s.autoLayoutSpacing(), 5.0);
}

TEST_F(AppUiConfigTest, ExistingValuesAreKeptAndUnknownKeysSurvive)
{
    put("[config]\nUIShowMode=3\ntifDpi=1200\nfont=\n");
    AppUiConfig s(appDir);
    EXPECT_EQ(s.uiShowMode(), 3);
    // An empty value counts as present and is not replaced by the default font name.
    EXPECT_EQ(s.font(), "");
    // Makes the store write, so that the checks below show the other values surviving a save.
    s.setRemind(false);
    EXPECT_EQ(stored("config/tifDpi").toInt(), 1200);
    EXPECT_EQ(stored("config/UIShowMode").toInt(), 3);
}

// expected is what the getter returns, storedAfter the text in the file once it has run. They are
// kept apart because a getter could return the right number and leave the file as it was.
struct RepairCase
{
    const char *key;
    const char *text;
    int expected;
    const char *storedAfter;
};

TEST_F(AppUiConfigTest, RepairingGettersStoreTheirReplacement)
{
    // A bmpItemWidth below 40 becomes 100, not 40: 39 gives 100, 40 stays. A canvas size is
    // replaced when it reads as 0, so "word" gives 800 while -5 passes unchanged. A heartbeat
    // below 20 is raised to 20.
    const RepairCase cases[] = {
        {"config/bmpItemWidth", "39", 100, "100"},   {"config/bmpItemWidth", "40", 40, "40"},
        {"config/bmpItemWidth", "x", 100, "100"},    {"Canvas/CanvasWidth", "0", 800, "800"},
        {"Canvas/CanvasWidth", "word", 800, "800"},  {"Canvas/CanvasWidth", "-5", -5, "-5"},
        {"Canvas/CanvasHeight", "0", 800, "800"},    {"WebSocket/WebSocketServerHeartbeat", "19", 20, "20"},
        {"WebSocket/WebSocketServerHeartbeat", "20", 20, "20"},
    };
    for (const auto &c : cases) {
        const QString full = c.key;
        nextCase();
        // Splits the key at the slash: "config/bmpItemWidth" with "39" becomes a section [config]
        // holding the line bmpItemWidth=39.
        put("[" + full.section('/', 0, 0).toStdString() + "]\n" + full.section('/', 1).toStdString() + "=" +
            c.text + "\n");
        AppUiConfig s(appDir);
        int got = 0;
        if (full.endsWith("bmpItemWidth"))
            got = s.bmpItemWidth();
        else if (full.endsWith("CanvasWidth"))
            got = s.canvasWidth();
        else if (full.endsWith("CanvasHeight"))
            got = s.canvasHeight();
        else
            got = s.webSocketServerHeartbeat();
        EXPECT_EQ(got, c.expected) << c.key << "=" << c.text;
        // Has to follow the getter call, because it is the reading that brings about the repair.
        EXPECT_EQ(stored(full).toString(), c.storedAfter) << c.key << "=" << c.text;
    }
    AppUiConfig s(appDir);
    // The setter applies the same lower limit, so 5 reaches the file as 20 without a getter having
    // run.
    s.setWebSocketServerHeartbeat(5);
    EXPECT_EQ(stored("WebSocket/WebSocketServerHeartbeat").toInt(), 20);
    s.setWebSocketServerHeartbeat(25);
    EXPECT_EQ(stored("WebSocket/WebSocketServerHeartbeat").toInt(), 25);
}

TEST_F(AppUiConfigTest, StoredTextsConvertByTheirType)
{
    // "2.9" is no whole number, so the int and unsigned getters give 0, while previewMode cuts the
    // fraction off towards zero: 2.9 gives 2 and -2.9 gives -2. The bool getter is false for an
    // empty text, "0" and "false" in either case, and true for the other rows, even "-1".
    const std::tuple<const char *, int, bool, unsigned, int> cases[] = {
        // text, int getter, bool getter, unsigned getter, previewMode
        {"2.9", 0, true, 0, 2},      {"-2.9", 0, true, 0, -2}, {"FALSE", 0, false, 0, 0},
        {"0", 0, false, 0, 0},       {"", 0, false, 0, 0},     {"-1", -1, true, 0, -1},
        {"7", 7, true, 7, 7},
    };
    for (const auto &[text, asInt, asBool, asUnsigned, preview] : cases) {
        const std::string t = text;
        nextCase();
        put("[config]\nMTMode=" + t + "\nautoRun=" + t + "\nUdpSverPort=" + t + "\nPreviewMode=" + t + "\n");
        AppUiConfig s(appDir);
        EXPECT_EQ(s.mtMode(), asInt) << text;
        EXPECT_EQ(s.autoRun(), asBool) << text;
        EXPECT_EQ(s.udpSverPort(), asUnsigned) << text;
        EXPECT_EQ(s.previewMode(), preview) << text;
    }
}

TEST_F(AppUiConfigTest, InkNamesOutsideTheChannelsAreIgnored)
{
    AppUiConfig s(appDir);
    EXPECT_EQ(s.inkOrderName(15), "");
    EXPECT_EQ(s.inkOrderName(-1), "");
    // Taken after the store has written its defaults, so any difference later comes from the two
    // refused sets.
    const std::string before = readFile(iniPath);
    s.setInkOrderName(15, "X");
    s.setInkOrderName(-1, "X");
    EXPECT_EQ(readFile(iniPath), before);
    s.setInkOrderName(6, QString::fromUtf8("淡黄"));
    EXPECT_EQ(AppUiConfig(appDir).inkOrderName(6), QString::fromUtf8("淡黄"));
    EXPECT_NE(readFile(iniPath).find("inkOrderName6=淡黄"), std::string::npos); // UTF-8 text
}

TEST_F(AppUiConfigTest, DamagedFileIsReportedAndDefaultsTakeOver)
{
    const int mark = LogCapture::instance().mark();
    put("[config\nUIShowMode=3\n\xff\xfe\x01[Canvas]\nCanvasWidth=\"unterminated\n");
    AppUiConfig s(appDir);
    EXPECT_TRUE(LogCapture::instance().since(mark).contains("Damaged settings file"));
    // The value from the default list, not the getter's fallback of 9896: a damaged file still
    // receives its defaults.
    EXPECT_EQ(s.webSocketServerPort(), 9821);
    EXPECT_EQ(s.canvasWidth(), 800);
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(AppUiConfigTest, UnwritableFileIsReportedAndGettersUseFallbacks)
{
    // "System" is a file, so the settings file can be neither read nor made.
    writeFile(dir.path() + "/System", "");
    AppUiConfig s(appDir);
    EXPECT_FALSE(s.init());
    EXPECT_EQ(s.status(), AppUiConfig::Status::CannotCreate);
    EXPECT_TRUE(boxes.shown.isEmpty()); // the store reports; start-up shows
    AppStartup::openSettingsStores(appDir); // no device settings either
    // The UI settings are opened first, and their failure does not keep start-up from trying the
    // device settings, hence two messages in this order.
    EXPECT_EQ(boxes.shown, (QStringList{"error: Error : Failed to create Ui config file!",
                                        "error: Error : Core file missing!"}));
    EXPECT_EQ(s.ripTcpSverPort(), 9100u);
    // The getters' fallbacks are a set apart from the default list: a fresh file gives UIShowMode
    // 0 and port 9821, no file at all gives 1 and 9896. Changing one set does not change the
    // other.
    EXPECT_EQ(s.uiShowMode(), 1);
    EXPECT_EQ(s.webSocketServerPort(), 9896);
}

TEST_F(AppUiConfigTest, WriteProtectedFileKeepsItsValues)
{
    const trelvo::test::PermissionBits asOwner; // read-only for root too
    put("[config]\nUIShowMode=2\n");
    ::chmod(iniPath.c_str(), 0444);
    SettingsStores stores = AppStartup::openSettingsStores(appDir);
    // The store is there although it cannot write; s refers into stores, which must outlive it.
    AppUiConfig &s = *stores.ui;
    EXPECT_EQ(s.status(), AppUiConfig::Status::CannotWrite);
    EXPECT_EQ(boxes.shown, (QStringList{"error: Error : Failed to write Ui config file!",
                                        "error: Error : Core file missing!"}));
    EXPECT_EQ(s.uiShowMode(), 2);
    // The default list is not added either, so keys absent from the file stay absent.
    EXPECT_EQ(readFile(iniPath), "[config]\nUIShowMode=2\n");
}

// The WebSocket client worker reads the heartbeat (a read that may repair
// the file) while the GUI thread saves the settings.
TEST_F(AppUiConfigTest, TwoThreadsShareTheStore)
{
    AppUiConfig s(appDir);
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 60; ++i) {
            // i % 40 runs from 0 to 39 and then from 0 to 19, so 40 of the 60 sets carry a value
            // below 20 and must be raised before the reader can see them.
            s.setWebSocketServerHeartbeat(i % 40);
            s.setFont(QString("Font%1").arg(i));
        }
        done = true;
    });
    while (!done) {
        EXPECT_GE(s.webSocketServerHeartbeat(), 20);
        const QString font = s.font();
        // SimSun is the default seen until the worker's first setFont; anything else would be a
        // torn or foreign value.
        EXPECT_TRUE(font.startsWith("Font") || font == "SimSun") << font.toStdString();
        s.value("config/UIShowMode");
    }
    worker.join();
    QCoreApplication::processEvents();
    EXPECT_EQ(s.font(), "Font59");
    EXPECT_EQ(stored("WebSocket/WebSocketServerHeartbeat").toInt(), 20); // 59 % 40 = 19 is raised
}

} // namespace
