// Software options, the autostart entry and the print log's area.
#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "AutoStartEntry.h"
#include "EngineerEntries.h"
#include "EngineerSoftOptions.h"
#include "PrintLogReader.h"
#include "TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace {

using trelvo::test::readFile;
using trelvo::test::writeFile;

// Two escape layers stack in the expected values. The Exec quoting puts a backslash before a
// quote, dollar, backtick or backslash, and the desktop file's string rule then doubles each
// backslash. So one quote in the path ends up behind two backslashes, and one backslash becomes
// four. A percent sign is doubled because a single one starts a field code. An empty path or one
// with a line break has no valid form and gives an empty value.
TEST(AutoStart, ExecValueQuotesByTheDesktopEntryRules)
{
    const struct
    {
        const char *path;
        const char *exec;
    } rows[] = {
        {"/opt/trelvo/TrelvoPrinterApp", "\"/opt/trelvo/TrelvoPrinterApp\""},
        {"/opt/my printer/App", "\"/opt/my printer/App\""},
        {"/opt/a\"b$c`d/App", "\"/opt/a\\\\\"b\\\\$c\\\\`d/App\""},
        {"/opt/back\\slash/App", "\"/opt/back\\\\\\\\slash/App\""},
        {"/opt/100%/App", "\"/opt/100%%/App\""},
        {"/opt/new\nline", ""},
        {"", ""},
    };
    for (const auto &r : rows)
        EXPECT_EQ(AutoStartEntry::execValue(QString::fromUtf8(r.path)), QString::fromUtf8(r.exec)) << r.path;
}

// One entry file goes from absent to on to off, and each state is checked through isSet and, once
// written, through the text on disk.
TEST(AutoStart, OnOffAndAnotherProgram)
{
    trelvo::test::TempDir dir("autostart");
    const AutoStartEntry entry(QString::fromStdString(dir.path()));
    const QString program = "/opt/my printer/TrelvoPrinterApp";
    // No file exists yet, and that counts as off, not as an error.
    EXPECT_FALSE(entry.isSet(program));
    ASSERT_TRUE(entry.write(true, program));
    EXPECT_EQ(entry.filePath(), QString::fromStdString(dir.file("autostart/TrelvoPrinter.desktop")));
    EXPECT_TRUE(entry.isSet(program));
    // The whole path decides: the same program name in another directory is not this program.
    EXPECT_FALSE(entry.isSet("/opt/other/TrelvoPrinterApp"));
    const std::string text = readFile(dir.file("autostart/TrelvoPrinter.desktop"));
    EXPECT_NE(text.find("Exec=\"/opt/my printer/TrelvoPrinterApp\"\n"), std::string::npos);
    EXPECT_NE(text.find("Type=Application\n"), std::string::npos);

    // Switching off rewrites the file with an empty Exec line instead of removing it.
    ASSERT_TRUE(entry.write(false, program));
    EXPECT_FALSE(entry.isSet(program));
    const std::string off = readFile(dir.file("autostart/TrelvoPrinter.desktop"));
    EXPECT_NE(off.find("Hidden=true\n"), std::string::npos); // kept, switched off
    EXPECT_NE(off.find("Exec=\n"), std::string::npos);
    // execValue has no form for a path with a line break, so write must report failure.
    EXPECT_FALSE(entry.write(true, "/bad\npath"));
}

// The settings objects and the autostart entry live as long as one test and work inside its
// temporary directory. Tests change them directly, then look at them through options(), or the
// other way round.
class SoftOptions : public ::testing::Test
{
protected:
    // Must stay the first member: app and entry below are initialised from its path, and it is
    // destroyed after them.
    trelvo::test::TempDir dir{"softopts"};
    QString app = QString::fromStdString(dir.path());
    std::unique_ptr<AppCenterConfig> center;
    std::unique_ptr<AppUiConfig> ui;
    AutoStartEntry entry{QString::fromStdString(dir.file("config"))};
    const QString program = "/opt/trelvo/TrelvoPrinterApp";

    void SetUp() override
    {
        // Written before the two configuration objects are constructed, so that they start with
        // the file in place.
        ASSERT_TRUE(writeFile(dir.file("System/DeviceConfig.ini"), "[config]\npath=a.xml\nloadConfigSel=1\n"));
        center = std::make_unique<AppCenterConfig>(app);
        ui = std::make_unique<AppUiConfig>(app);
    }

    // Each call builds a new object over the same settings, so what a later load() returns has
    // gone through those settings and not through an earlier object.
    EngineerSoftOptions options() { return EngineerSoftOptions(*ui, *center, entry, program); }
};

TEST_F(SoftOptions, LoadConfigModes)
{
    // Pairs of stored value and list index. Stored modes count from 1 and the list from 0; a
    // stored 0 shows as the first mode, and values outside 0 to 3 show as the last.
    const int rows[][2] = {{-1, 2}, {0, 0}, {1, 0}, {2, 1}, {3, 2}, {7, 2}};
    for (const auto &r : rows)
        EXPECT_EQ(EngineerSoftOptions::loadModeIndex(r[0]), r[1]) << r[0];
    // Loading and saving normalises a stray value: 7 loads as index 2, and index 2 is saved as 3.
    center->setLoadConfigSel(7);
    auto v = options().load();
    EXPECT_EQ(v.loadConfigMode, 2);
    options().save(v);
    EXPECT_EQ(center->loadConfigSel(), 3);
}

// "Auto Run:" shows on only when the setting and the entry agree; saving
// stores the choice and writes the entry when it differs.
TEST_F(SoftOptions, AutoRun)
{
    ASSERT_TRUE(entry.write(true, program));
    // The entry is on but the setting is off, so the two disagree and the option loads as 0.
    ui->setAutoRun(false);
    auto v = options().load();
    EXPECT_EQ(v.autoRun, 0);
    v.autoRun = 1;
    options().save(v);
    EXPECT_TRUE(ui->autoRun());
    EXPECT_TRUE(entry.isSet(program));
    EXPECT_EQ(options().load().autoRun, 1);

    // Now the setting is still on from the save above, but the entry starts another program.
    // Saving must rewrite the entry although the setting itself does not change.
    ASSERT_TRUE(entry.write(true, "/opt/other/App"));
    EXPECT_EQ(options().load().autoRun, 0);
    v.autoRun = 1;
    options().save(v);
    EXPECT_TRUE(entry.isSet(program));

    v.autoRun = 0;
    options().save(v);
    EXPECT_FALSE(ui->autoRun());
    EXPECT_FALSE(entry.isSet(program));
    // The file stays behind when autostart is off; only its content says so.
    EXPECT_TRUE(QFile::exists(entry.filePath()));
}

// Values are edited as the texts and indexes the page holds, then read back from the configuration
// as numbers and flags.
TEST_F(SoftOptions, ValuesRoundTripAndTheFontStays)
{
    auto v = options().load();
    EXPECT_EQ(v.serverPort, "9821");
    v.previewSize = "180";
    v.heartbeat = "45";
    v.serverPort = "9900";
    v.clientShow = 0;
    v.clientUrl = "ws://127.0.0.1:1234";
    v.logMode = 1;
    v.font.clear(); // the stored family is not installed: none chosen
    EngineerEntries entries;
    // An empty font passes the check; saving it then leaves the stored SimSun untouched, as the
    // last line expects.
    ASSERT_TRUE(options().check(v, entries));
    options().save(v);
    EXPECT_EQ(ui->bmpItemWidth(), 180);
    EXPECT_EQ(ui->webSocketServerHeartbeat(), 45);
    EXPECT_EQ(ui->webSocketServerPort(), 9900);
    EXPECT_FALSE(ui->webSocketClientShow());
    EXPECT_EQ(ui->webSocketClientUrl(), "ws://127.0.0.1:1234");
    EXPECT_EQ(ui->printLogMode(), 1);
    EXPECT_EQ(ui->font(), "SimSun");
}

// Each row changes one field of freshly loaded values, so a refusal can only come from that field.
// For the port both sides of the upper limit are tried: 65535 passes and 65536 does not.
TEST_F(SoftOptions, OutOfRangeEntriesAreRefused)
{
    const struct
    {
        const char *what;
        QString EngineerSoftOptions::Values::*field;
        const char *text;
        bool accepted;
    } rows[] = {
        {"port 0", &EngineerSoftOptions::Values::serverPort, "0", false},
        {"port 65536", &EngineerSoftOptions::Values::serverPort, "65536", false},
        {"port text", &EngineerSoftOptions::Values::serverPort, "web", false},
        {"port 65535", &EngineerSoftOptions::Values::serverPort, "65535", true},
        {"heartbeat 5", &EngineerSoftOptions::Values::heartbeat, "5", false},
        {"preview 10", &EngineerSoftOptions::Values::previewSize, "10", false},
        {"preview 5000", &EngineerSoftOptions::Values::previewSize, "5000", false},
        {"preview 40", &EngineerSoftOptions::Values::previewSize, "40", true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        auto v = options().load();
        v.*r.field = QString::fromLatin1(r.text);
        EngineerEntries entries;
        EXPECT_EQ(options().check(v, entries), r.accepted);
    }
}

// Print log records of 368 bytes; the area is the double at 304.
std::string logRecord(const char *path, double area)
{
    // Starting from zeros gives the path and the time their terminators, since the copies below
    // leave them out.
    std::string r(PrintLogReader::kRecordSize, '\0');
    std::memcpy(&r[0], path, std::strlen(path));
    std::memcpy(&r[PrintLogReader::kAreaOffset], &area, sizeof area);
    const int page = 3;
    std::memcpy(&r[PrintLogReader::kPageOffset], &page, sizeof page);
    std::memcpy(&r[PrintLogReader::kEndTimeOffset], "2024-01-02 03:04:05", 19);
    return r;
}

TEST(PrintLog, WholeRecordsOnly)
{
    trelvo::test::TempDir dir("printlog");
    const QString path = QString::fromStdString(dir.file("Info.data"));
    // The file does not exist yet; that sums to 0.
    EXPECT_EQ(PrintLogReader::areaSum(path), 0);

    const std::string two = logRecord("a.prn", 1.0) + logRecord("b.prn", 2.0);
    // The third record is cut at 200 bytes, before its area at 304. The sum stays 1.0 + 2.0, and
    // read() still succeeds but reports the rest as partial.
    ASSERT_TRUE(writeFile(dir.file("Info.data"), two + logRecord("c.prn", 4.0).substr(0, 200)));
    EXPECT_DOUBLE_EQ(PrintLogReader::areaSum(path), 3.0);
    std::vector<PrintLogReader::Entry> entries;
    bool partial = false;
    ASSERT_TRUE(PrintLogReader::read(path, entries, &partial));
    EXPECT_TRUE(partial);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].filePath, "b.prn");
    EXPECT_EQ(entries[1].page, 3);
    EXPECT_EQ(entries[1].endTime, "2024-01-02 03:04:05");

    // Fields without their terminating zero and areas that are no number.
    std::string full(PrintLogReader::kRecordSize, 'x');
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::memcpy(&full[PrintLogReader::kAreaOffset], &nan, sizeof nan);
    ASSERT_TRUE(writeFile(dir.file("Info.data"), two + full));
    // Adding a NaN would turn the whole sum into NaN, so 3.0 shows that the third record's area
    // was skipped.
    EXPECT_DOUBLE_EQ(PrintLogReader::areaSum(path), 3.0);
    // The vector still holds two entries from the first read. Index 2 is the new record only if
    // read() replaces the content instead of appending to it.
    ASSERT_TRUE(PrintLogReader::read(path, entries, &partial));
    EXPECT_FALSE(partial);
    // Without a terminator the path ends at the field's length and does not run on into the next
    // field.
    EXPECT_EQ(entries[2].filePath.size(), PrintLogReader::kPathSize);
}

} // namespace
