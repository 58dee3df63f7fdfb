/*
 * Checks the settings kept in System/taskConfig.ini, the pass table read from System/CfDpiDef.ini
 * and the reading of print file headers. Each test works on files in a temporary program folder:
 * it writes them first where the content matters, then builds a TaskConfigManager on that folder
 * and compares its getters with the file. The ini file is the shared state between managers, since
 * setters write to it at once while some getters answer from a copy kept in the instance. The
 * header tests call a static function and need no manager.
 */
#include "TaskConfigManager.h"
#include "LogCapture.h"
#include "PrnTestFiles.h"

#include <QDir>
#include <QSettings>

#include <gtest/gtest.h>

using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// Needs no simulated board, because nothing tested here makes a task or reads the printer
// configuration.
class TaskConfigTest : public ::testing::Test
{
protected:
    TempDir dir;
    QString programDir() const { return QString::fromStdString(dir.path()); }
    std::string systemFile(const char *name) const { return dir.file(std::string("System/") + name); }
};

} // namespace

TEST_F(TaskConfigTest, FirstRunWritesTheDefaults)
{
    // Building the manager is what writes the file, so it must come before the file is opened for
    // checking.
    TaskConfigManager cfg(programDir(), nullptr);
    QSettings file(QString::fromStdString(systemFile("taskConfig.ini")), QSettings::IniFormat);
    file.beginGroup("task");
    // The 9 task keys and 18 QRCode keys add up to the 27 written defaults that the next test
    // counts in the table.
    EXPECT_EQ(file.childKeys().size(), 9);
    file.endGroup();
    file.beginGroup("QRCode");
    EXPECT_EQ(file.childKeys().size(), 18);
    EXPECT_FALSE(file.contains("isShowText"));
    file.endGroup();
    EXPECT_FALSE(file.contains("ZMotor/ZAdjuestDistance"));
    EXPECT_EQ(file.value("task/nPage").toInt(), 1);
    EXPECT_EQ(cfg.getTaskXPage(), 1);
    EXPECT_FALSE(cfg.getQREnabled());
}

TEST_F(TaskConfigTest, TableGivesTheWrittenDefaultsAndTheFallbacks)
{
    TaskConfigManager fresh(programDir(), nullptr);
    QSettings file(QString::fromStdString(systemFile("taskConfig.ini")), QSettings::IniFormat);
    file.setIniCodec("UTF8");
    int written = 0;
    for (const SettingRow &row : taskSettingTable()) {
        SCOPED_TRACE(row.fullKey().toStdString());
        // A row without a written default has only a fallback, so its key must be absent from a
        // new file.
        if (row.written.isNone()) {
            EXPECT_FALSE(file.contains(row.fullKey()));
            continue;
        }
        ++written;
        // Compared as text because an ini file gives back strings, whatever type the table holds.
        EXPECT_EQ(file.value(row.fullKey()).toString(), row.written.toVariant().toString());
    }
    EXPECT_EQ(written, 27);

    // A file without the keys (and not completed) reads every fallback.
    TempDir other;
    ASSERT_TRUE(writeFile(other.file("System/taskConfig.ini"), "[Other]\nkeep=1\n"));
    TaskSettings settings(QString::fromStdString(other.path()));
    for (const SettingRow &row : taskSettingTable()) {
        SCOPED_TRACE(row.fullKey().toStdString());
        EXPECT_EQ(settings.get<QVariant>(TaskSetting(row.id)).toString(), row.fallback.toVariant().toString());
    }
    // Reading fallbacks must not store them: the file is still the same, byte for byte.
    EXPECT_EQ(trelvo::test::readFile(other.file("System/taskConfig.ini")), "[Other]\nkeep=1\n");
}

TEST_F(TaskConfigTest, ExistingFileIsNotCompleted)
{
    ASSERT_TRUE(writeFile(systemFile("taskConfig.ini"), "[task]\nnXPage=3\n"));
    TaskConfigManager cfg(programDir(), nullptr);
    EXPECT_EQ(cfg.getTaskPage(), 1); // missing key: the getter's default
    EXPECT_EQ(cfg.getTaskXPage(), 3);
    // A separate QSettings object looks at the file itself, since the manager's getter would hide
    // the missing key behind its default.
    EXPECT_FALSE(QSettings(QString::fromStdString(systemFile("taskConfig.ini")), QSettings::IniFormat)
                     .contains("task/nPage"));
}

TEST_F(TaskConfigTest, SettersWriteAtOnceAndCachesStayPerInstance)
{
    TaskConfigManager a(programDir(), nullptr);
    a.setTaskReverse(true);
    EXPECT_TRUE(a.isReverse());
    TaskConfigManager b(programDir(), nullptr);
    EXPECT_TRUE(b.isReverse());
    b.setTaskReverse(false);
    // readTaskReverse goes to the file, whereas isReverse answers from the value the instance
    // holds. After b's change the two differ in a.
    EXPECT_FALSE(a.readTaskReverse()); // the file changed
    EXPECT_TRUE(a.isReverse());        // the other instance's cache did not

    b.setQRText(QStringLiteral("订单 42"));
    // These values are not held per instance: what one manager writes or removes, the other sees
    // on its next read.
    b.setZAdjuestSpeed(2.5);
    EXPECT_EQ(a.getQRText(), QStringLiteral("订单 42"));
    EXPECT_DOUBLE_EQ(a.getZAdjuestSpeed(), 2.5);
    a.remove("ZMotor/ZAdjuestSpeed");
    EXPECT_DOUBLE_EQ(b.getZAdjuestSpeed(), 0.0);
    a.setValue("nW", 21, "QRCode");
    EXPECT_EQ(b.getQRWidth(), 21);
    EXPECT_EQ(b.value("QRCode/nW").toInt(), 21);
}

TEST_F(TaskConfigTest, PrintModeTable)
{
    ASSERT_TRUE(writeFile(systemFile("CfDpiDef.ini"),
                          "; modes\n"
                          "ModeNum=9\n"
                          "[720x600]\n"
                          "  Pass_2 = 6 \n"
                          "ModeNum=3\n"
                          "[360x360]\n"
                          "Pass_0=2\n"
                          "Pass_1=99999999999\n"
                          "Pass_999999=4\n"
                          "Other=1\n"
                          "[540x540]\n"
                          "Pass_0=8\n"
                          "[540x540]\n"
                          "Pass_1=5\n"));
    TaskConfigManager cfg(programDir(), nullptr);
    // Only Pass_2 is given, so the places before it are filled with 0, and pass 0 reads as 0.
    // Spaces around the key and the value do not matter.
    EXPECT_EQ(cfg.getPassList(720, 600), (QList<int>{0, 0, 6}));
    EXPECT_EQ(cfg.getPass0(720, 600), 0);
    EXPECT_EQ(cfg.getPassList(360, 360), (QList<int>{2, 0})); // too large is 0; absurd index ignored
    EXPECT_EQ(cfg.getPass0(360, 360), 2);
    // The first 540x540 section sets Pass_0=8, but the second drops it, which leaves 0 in that
    // place and 5 from Pass_1.
    EXPECT_EQ(cfg.getPassList(540, 540), (QList<int>{0, 5})); // a repeated section starts again
    EXPECT_EQ(cfg.getPass0(1, 1), 0);
    EXPECT_TRUE(cfg.getPassList(1, 1).isEmpty());
}

TEST_F(TaskConfigTest, PrnHeaderReadingOfEachVariant)
{
    using tasks_test::header;
    // Lays out a header by byte offset. Only the width, the bytes per line and the dot bits vary,
    // as these three decide the result.
    const auto legacy = [](uint32_t w, uint32_t bpl, uint32_t dotBit) {
        return header(0x12345678, 48, {{4, 720}, {8, 600}, {12, bpl}, {16, 10}, {20, w}, {28, 4}, {32, dotBit}, {36, 3}});
    };
    // With no dot bits given they are derived from the line length. At 1000 pixels, 157 bytes are
    // 1256 bits, 256 more than one bit per pixel needs, and still give 1; 158 bytes are 1264 bits
    // and give 2. The upper end is 2032 bytes, 16256 bits. For a stated 24 bits, 25 bytes hold 2
    // bits for each of 100 pixels, while 300 bytes hold a full 24 and are refused.
    struct Case {
        const char *name;
        std::string bytes;
        bool ok;
        uint32_t dotBit;
    } cases[] = {
        {"three bytes", "qmr", false, 0},
        {"qmrx of 60 bytes", header(prn::kTagQmrx, 60, {{20, 100}}), false, 0},
        {"qmrx", header(prn::kTagQmrx, 64, {{4, 720}, {8, 600}, {12, 25}, {16, 10}, {20, 100}, {24, 4}, {28, 2}, {32, 7}}), true, 2},
        {"BYHX", header(prn::kTagByhx, 84, {{8, 100}, {12, 10}, {16, 4}, {20, 0}, {24, 720}, {28, 600}, {36, 25}, {44, 7}}), true, 1},
        {"ATCM", header(prn::kTagAtcm, 84, {{8, 100}, {12, 10}, {16, 4}, {20, 0}, {24, 720}, {28, 600}, {36, 25}, {44, 7}}), true, 1},
        {"legacy 24 bits -> 2", legacy(100, 25, 24), true, 2},
        {"legacy 24 bits rejected", legacy(100, 300, 24), false, 0},
        {"derived 157 -> 1", legacy(1000, 157, 0), true, 1},
        {"derived 158 -> 2", legacy(1000, 158, 0), true, 2},
        {"derived 2032 -> 16", legacy(1000, 2032, 0), true, 16},
        {"derived 2033 stays 0", legacy(1000, 2033, 0), true, 0},
        {"legacy width 0", legacy(0, 25, 2), false, 0},
    };
    for (const auto &c : cases) {
        const std::string p = dir.file("h.prn");
        ASSERT_TRUE(writeFile(p, c.bytes));
        TL_PRN_IMAGE_INFO info{};
        // A marker value: the reader must leave the pass count alone, whether it succeeds or
        // fails.
        info.nPassNum = 0xBEEF;
        EXPECT_EQ(TaskConfigManager::GetPrnFileInfo(QString::fromStdString(p), &info), c.ok) << c.name;
        EXPECT_EQ(info.nPassNum, 0xBEEFu) << c.name;
        if (c.ok) {
            EXPECT_EQ(info.nDotBit, c.dotBit) << c.name;
            // The expected width depends on the case's name: names starting with "derived" stand
            // for 1000 pixels, the others for 100.
            EXPECT_EQ(info.nWidth, std::string(c.name).rfind("derived", 0) == 0 ? 1000u : 100u) << c.name;
        }
    }
    TL_PRN_IMAGE_INFO info{};
    EXPECT_FALSE(TaskConfigManager::GetPrnFileInfo(QString(), &info));
    EXPECT_FALSE(TaskConfigManager::GetPrnFileInfo(QString::fromStdString(dir.file("none.prn")), &info));
}

TEST_F(TaskConfigTest, PrnHeaderFailuresAreLogged)
{
    const std::string three = dir.file("three.prn"), shortQmrx = dir.file("short.prn");
    ASSERT_TRUE(writeFile(three, "abc"));
    // The tag plus 56 bytes makes 60, four short of the 64-byte header accepted above. This file
    // is refused without a log entry, unlike the other two.
    ASSERT_TRUE(writeFile(shortQmrx, std::string("qmrx") + std::string(56, '\0')));
    const QString missing = QString::fromStdString(dir.file("none.prn"));
    struct Case {
        QString path;
        std::string logged; // empty: nothing logged
    } cases[] = {
        {missing, "GetPrnFileInfo:File:" + missing.toStdString() + "does not exist!"},
        {QString::fromStdString(three), "GetPrnFileInfo:Failed to read prn file flag!"},
        {QString::fromStdString(shortQmrx), ""},
    };
    for (const auto &c : cases) {
        TL_PRN_IMAGE_INFO info{};
        const std::string log = tasks_test::errorsDuring([&] { TaskConfigManager::GetPrnFileInfo(c.path, &info); });
        if (c.logged.empty())
            EXPECT_TRUE(log.empty()) << log;
        else
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
}
